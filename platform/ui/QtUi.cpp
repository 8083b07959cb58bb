#include "platform/ui/QtUi.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QWidget>

namespace ui {

namespace {

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Ends a modal loop when its window is hidden, closed or destroyed.
class CloseWatcher : public QObject {
    Q_OBJECT
public:
    CloseWatcher(QWidget* window, QEventLoop* loop) : m_loop(loop)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            auto* w = static_cast<QWidget*>(watched);
            if (!w->isVisible())
                m_loop->quit();
        }
        return false;
    }

private:
    QEventLoop* m_loop;
};

}  // namespace

Answer QtUi::showMessage(const Message& m)
{
    QMessageBox box(toQt(m.icon), m.title.isEmpty() ? applicationTitle() : m.title, m.text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    QList<QPair<QPushButton*, Answer>> buttons;
    auto add = [&](QMessageBox::StandardButton b, Answer a) {
        buttons << qMakePair(box.addButton(b), a);
    };
    switch (m.buttons) {
    case Buttons::Ok: add(QMessageBox::Ok, Answer::Ok); break;
    case Buttons::OkCancel: add(QMessageBox::Ok, Answer::Ok); add(QMessageBox::Cancel, Answer::Cancel); break;
    case Buttons::YesNo: add(QMessageBox::Yes, Answer::Yes); add(QMessageBox::No, Answer::No); break;
    case Buttons::YesNoCancel:
        add(QMessageBox::Yes, Answer::Yes);
        add(QMessageBox::No, Answer::No);
        add(QMessageBox::Cancel, Answer::Cancel);
        break;
    }
    const int def = qBound(1, m.defaultButton, int(buttons.size())) - 1;
    box.setDefaultButton(buttons[def].first);
    box.setEscapeButton(buttons.last().first);
    box.exec();
    for (const auto& [button, answer] : buttons)
        if (box.clickedButton() == button)
            return answer;
    return buttons.last().second;
}

QString QtUi::showInput(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(),
                                               title.isEmpty() ? applicationTitle() : title, prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

void QtUi::soundBeep() { QApplication::beep(); }

void QtUi::setPointer(Pointer pointer)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (pointer == Pointer::Hourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (pointer == Pointer::Arrow)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    m_pointer = pointer;
}

QSize QtUi::screenSize() const
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->size();
    return QSize(1024, 768);
}

QString qtNameFilter(const QString& description, const QString& patterns)
{
    QStringList list;
    for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        list << t;
        if (t.toUpper() != t && !list.contains(t.toUpper()))
            list << t.toUpper();
    }
    return QStringLiteral("%1 (%2)").arg(description, list.join(QLatin1Char(' ')));
}

std::optional<QString> QtUi::openFile(const OpenFileRequest& r)
{
    QFileDialog dialog(QApplication::activeWindow());
    if (!r.title.isEmpty())
        dialog.setWindowTitle(r.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& [description, pattern] : r.filters)
        filters << qtNameFilter(description, pattern);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex - 1 : 0;
        dialog.selectNameFilter(filters[index]);
    }
    if (!r.initialFolder.isEmpty())
        dialog.setDirectory(r.initialFolder);
    if (!r.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(r.defaultExtension);
    if (!r.fileName.isEmpty())
        dialog.selectFile(r.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

PrinterChoice QtUi::choosePrinter(const PrinterRequest& r)
{
    QPrinter printer;
    if (!r.printerName.isEmpty())
        printer.setPrinterName(r.printerName);
    printer.setCopyCount(qMax(1, r.copies));
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (!r.title.isEmpty())
        dialog.setWindowTitle(r.title);
    // Callers print to a named printer; saving a PDF is offered by the windows themselves.
    if (r.setupOnly)
        dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    else
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return PrinterChoice{true, printer.printerName(), printer.copyCount()};
}

void QtUi::showModeless(QWidget* window)
{
    if (window->isVisible()) {
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
        return;
    }
    window->show();
}

void QtUi::openWindow(QWidget* window)
{
    if (!window->windowFlags().testFlag(Qt::Window))
        window->setWindowFlag(Qt::Window);
    // The main window stays usable under nothing; modal windows block the rest of the program.
    if (!windowStack().isEmpty() && windowStack().constFirst() != window)
        window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
}

void QtUi::runUntilClosed(QWidget* window)
{
    if (!isOpen(window))
        return;
    QEventLoop loop;
    CloseWatcher watcher(window, &loop);
    loop.exec(QEventLoop::DialogExec);
}

}  // namespace ui

#include "QtUi.moc"
