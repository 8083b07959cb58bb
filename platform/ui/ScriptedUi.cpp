/*
 * Stands in for the person: it takes answers from queues, notes what was asked or shown, and
 * returns without waiting for input. Boxes and dialogs never reach the screen, but windows are
 * really shown, so their visibility can be tested. Modal windows are run by a registered driver
 * inside runUntilClosed, which leaves the window closed or hidden when it returns.
 */
#include "platform/ui/ScriptedUi.h"

#include <QWidget>

namespace ui {

ScriptedUi::ScriptedUi() = default;
ScriptedUi::~ScriptedUi() = default;

QStringList ScriptedUi::messageTexts() const
{
    QStringList texts;
    for (const ShownBox& b : m_boxes)
        texts << b.text;
    return texts;
}

Answer ScriptedUi::showMessage(const Message& m)
{
    ShownBox box;
    box.kind = ShownBox::MessageBox;
    box.text = m.text;
    box.details = m.details;
    box.title = m.title.isEmpty() ? applicationTitle() : m.title;
    box.icon = m.icon;
    box.buttons = m.buttons;
    box.defaultButton = m.defaultButton;
    // A box with just an OK button uses up a queued Ok but leaves another answer in place. With
    // Yes queued, a notice followed by a Yes/No question still gives Yes to the question.
    if (m.buttons == Buttons::Ok) {
        if (!m_answers.isEmpty() && m_answers.head() == Answer::Ok)
            m_answers.dequeue();
        box.answer = Answer::Ok;
    } else if (!m_answers.isEmpty()) {
        box.answer = m_answers.dequeue();
    } else {
        // Counts questions that fell back to their default button; OK-only boxes are not counted.
        ++m_unanswered;
        const bool second = m.defaultButton == 2;
        if (m.buttons == Buttons::YesNoCancel)
            box.answer = m.defaultButton == 3 ? Answer::Cancel : second ? Answer::No : Answer::Yes;
        else
            box.answer = m.buttons == Buttons::YesNo ? (second ? Answer::No : Answer::Yes)
                                                     : (second ? Answer::Cancel : Answer::Ok);
    }
    m_boxes << box;
    return box.answer;
}

QString ScriptedUi::showInput(const QString& prompt, const QString& title, const QString& defaultText)
{
    if (m_typed.isEmpty())
        qFatal("ScriptedUi: no answer queued for the input box \"%s\"", qPrintable(prompt));
    ShownBox box;
    box.kind = ShownBox::InputBox;
    box.text = prompt;
    box.title = title.isEmpty() ? applicationTitle() : title;
    box.defaultText = defaultText;
    box.typed = m_typed.dequeue();
    // A null string marks a cancelled box, as queued by cancelInput(), while type("") counts as OK
    // with nothing typed. The caller gets empty text for both; the recorded answer keeps them
    // apart.
    box.answer = box.typed.isNull() ? Answer::Cancel : Answer::Ok;
    m_boxes << box;
    return box.typed.isNull() ? QString("") : box.typed;
}

void ScriptedUi::setPointer(Pointer pointer)
{
    m_pointer = pointer;
    m_pointerHistory << pointer;
}

std::optional<QString> ScriptedUi::openFile(const OpenFileRequest& request)
{
    m_fileRequests << request;
    if (m_files.isEmpty())
        return std::nullopt;  // as if cancelled
    return m_files.dequeue();
}

PrinterChoice ScriptedUi::showPrinterDialog(const PrinterRequest& request)
{
    m_printerRequests << request;
    if (m_printers.isEmpty())
        return {};
    return m_printers.dequeue();
}

void ScriptedUi::showModeless(QWidget* window)
{
    m_modeless << window->objectName();
    window->show();
}

void ScriptedUi::openWindow(QWidget* window)
{
    m_windowsShown << window->objectName();
    window->show();
}

void ScriptedUi::runUntilClosed(QWidget* window)
{
    // The driver may delete the window, so each later step checks this guard first.
    QPointer<QWidget> guard(window);
    const QString name = window->objectName();
    Driver driver;
    // One-time drivers go before the standing one. The driver leaves the queue before it runs, so
    // if it opens another window of the same name, that one gets the next driver.
    if (m_once.contains(name) && !m_once[name].isEmpty())
        driver = m_once[name].dequeue();
    else if (m_every.contains(name))
        driver = m_every[name];
    if (driver && guard && isOpen(guard))
        driver(guard);
    if (guard && isOpen(guard))
        guard->close();
    // A window can refuse close() in its close event; hiding it ensures that the showing ends.
    if (guard && isOpen(guard))
        guard->hide();
}

}  // namespace ui
