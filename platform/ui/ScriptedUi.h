#pragma once
// The UI that tests install: answers come from queues, and every box, beep, pointer change and
// window shown is recorded. Modal windows are driven by functions the test registers by window
// name; they run synchronously, so whole chains of windows run with no timers and no sleeps.

#include "platform/ui/Ui.h"

#include <QMap>
#include <QQueue>
#include <QStringList>

namespace ui {

struct ShownBox {
    enum Kind { MessageBox, InputBox } kind = MessageBox;
    QString text;    // message text, or the input box's prompt
    QString details; // message boxes: the details below the message
    QString title;   // as shown (the application title when none was given)
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1;
    QString defaultText;  // input boxes
    Answer answer = Answer::Ok;
    QString typed;        // input boxes: what was answered ("" for Cancel)
};

class ScriptedUi : public Ui {
public:
    using Driver = std::function<void(QWidget*)>;

    ScriptedUi();
    ~ScriptedUi() override;

    // Queued answers, used in order. A message box with no queued answer takes its default button;
    // an input box with none is a test error and stops the test run.
    void answer(Answer a) { m_answers.enqueue(a); }
    void type(const QString& text) { m_typed.enqueue(text); }
    void cancelInput() { m_typed.enqueue(QString()); }
    void chooseFile(std::optional<QString> path) { m_files.enqueue(path); }
    void choosePrinterAnswer(const PrinterChoice& choice) { m_printers.enqueue(choice); }
    // The printers this computer has; one unless a test says otherwise.
    void setInstalledPrinters(const QStringList& names) { m_installed = names; }

    // Drives the next window of that objectName once (FIFO per name), or every one.
    void onWindow(const QString& objectName, Driver driver) { m_once[objectName].enqueue(driver); }
    void onEveryWindow(const QString& objectName, Driver driver) { m_every[objectName] = driver; }
    // A window shown with no driver is closed at once, as if by its close box.

    const QList<ShownBox>& boxes() const { return m_boxes; }
    QStringList messageTexts() const;
    const ShownBox& lastBox() const { return m_boxes.last(); }
    void clearBoxes() { m_boxes.clear(); }
    int beeps() const { return m_beeps; }
    QList<Pointer> pointerHistory() const { return m_pointerHistory; }
    QStringList windowsShown() const { return m_windowsShown; }
    QStringList modelessShown() const { return m_modeless; }
    QList<OpenFileRequest> fileRequests() const { return m_fileRequests; }
    QList<PrinterRequest> printerRequests() const { return m_printerRequests; }
    int unansweredMessages() const { return m_unanswered; }
    void setScreenSize(QSize size) { m_screen = size; }

    Answer showMessage(const Message& message) override;
    void setPointer(Pointer pointer) override;
    Pointer pointer() const override { return m_pointer; }
    QSize screenSize() const override { return m_screen; }
    std::optional<QString> openFile(const OpenFileRequest& request) override;
    QStringList installedPrinters() const override { return m_installed; }
    void showModeless(QWidget* window) override;

protected:
    QString showInput(const QString& prompt, const QString& title, const QString& defaultText) override;
    PrinterChoice showPrinterDialog(const PrinterRequest& request) override;
    void soundBeep() override { ++m_beeps; }
    void openWindow(QWidget* window) override;
    void runUntilClosed(QWidget* window) override;

private:
    QQueue<Answer> m_answers;
    QQueue<QString> m_typed;
    QQueue<std::optional<QString>> m_files;
    QQueue<PrinterChoice> m_printers;
    QStringList m_installed{QStringLiteral("Scripted Printer")};
    QMap<QString, QQueue<Driver>> m_once;
    QMap<QString, Driver> m_every;
    QList<ShownBox> m_boxes;
    QStringList m_windowsShown;
    QStringList m_modeless;
    QList<OpenFileRequest> m_fileRequests;
    QList<PrinterRequest> m_printerRequests;
    QList<Pointer> m_pointerHistory;
    Pointer m_pointer = Pointer::Default;
    QSize m_screen{1024, 768};
    int m_beeps = 0;
    int m_unanswered = 0;
    Ui* m_previous = nullptr;
};

// Installs a ScriptedUi for the lifetime of a test function.
class ScopedScriptedUi : public ScriptedUi {
public:
    ScopedScriptedUi() { install(this); }
    ~ScopedScriptedUi() override { install(nullptr); }
};

}  // namespace ui
