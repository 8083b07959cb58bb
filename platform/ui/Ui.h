#pragma once
// Everything that talks to the person goes through this interface: message and input boxes, beep,
// mouse pointer, screen size, showing windows, and the file and printer dialogs. The program uses
// QtUi; tests install ScriptedUi, which answers from queues and records what was shown.

#include <QList>
#include <QPair>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace ui {

// Window sizes and places are given in twips (1/1440 inch), 15 to a pixel.
inline constexpr int kTwipsPerPixel = 15;
inline QSize twipsToPixels(int width, int height)
{
    return QSize(width / kTwipsPerPixel, height / kTwipsPerPixel);
}

// Caption of the main window; message and input boxes given no title show it.
QString applicationTitle();

// What every road that would print tells when this computer has no printer installed.
QString noPrinterText();

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Critical, Question, Exclamation };
enum class Answer { Ok, Cancel, Yes, No };
enum class Pointer { Default, Arrow, Hourglass };

struct Message {
    // Every part after the text may be left out, as in {text, buttons, icon, title}.
    Message(QString text = {}, Buttons buttons = Buttons::Ok, Icon icon = Icon::None, QString title = {},
            int defaultButton = 1, QString details = {})
        : text(std::move(text)), buttons(buttons), icon(icon), title(std::move(title)),
          defaultButton(defaultButton), details(std::move(details))
    {
    }

    QString text;
    Buttons buttons;
    Icon icon;
    QString title;      // empty: the application title
    int defaultButton;  // 1 the first button, 2 the second
    QString details;    // longer text the person may open below the message, and copy
};

struct OpenFileRequest {
    QString title;                           // empty: the dialog's own title
    QString initialFolder;
    QString fileName;                        // shown in the name box
    QString defaultExtension;                // added to a typed name without one
    QList<QPair<QString, QString>> filters;  // description, pattern ("*.mdb", "*.a;*.b")
    int filterIndex = 0;                     // 1-based; 0 the first
    bool mustExist = false;
    // A file to be written: the dialog's button reads "Save", and a name that does not exist yet
    // may be typed. The caller asks before it replaces a file.
    bool forSaving = false;
};

struct PrinterRequest {
    QString title;
    bool setupOnly = false;   // the set-up form: no page range, no copies
    QString printerName;      // preselected; empty: the program's default printer
    int copies = 1;
};

struct PrinterChoice {
    bool accepted = false;
    QString printerName;
    int copies = 1;
};

// A window whose activation steps run when it is first shown and whenever a window of the program
// shown over it closes (never when a message box or input box closes).
class Activatable {
public:
    virtual ~Activatable() = default;
    virtual void activate() = 0;
};

using WindowFactory = std::function<std::unique_ptr<QWidget>()>;

class Ui {
public:
    virtual ~Ui();

    Answer message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                   const QString& title = {}, int defaultButton = 1);
    virtual Answer showMessage(const Message& message) = 0;
    // Cancel gives empty text.
    QString input(const QString& prompt, const QString& title = {}, const QString& defaultText = {})
    {
        return showInput(prompt, title, defaultText);
    }
    void beep(int times = 1);

    virtual void setPointer(Pointer pointer) = 0;
    virtual Pointer pointer() const = 0;
    virtual QSize screenSize() const = 0;
    void centre(QWidget* window) const;

    virtual std::optional<QString> openFile(const OpenFileRequest& request) = 0;
    // The printers installed on this computer, by name.
    virtual QStringList installedPrinters() const = 0;
    bool printerInstalled() const { return !installedPrinters().isEmpty(); }
    // The printer dialog. With no printer installed the person is told so (noPrinterText()) and
    // nothing is chosen.
    PrinterChoice choosePrinter(const PrinterRequest& request);

    // The program's main window: the bottom of the window stack, activated now.
    void showMain(QWidget* window);
    // Shows the window modally and returns when it is closed or hidden; the window beneath is
    // activated afterwards. The caller keeps ownership.
    void showModal(QWidget* window);
    // The same for a window made for this showing; it is deleted after it closes.
    void showModal(std::unique_ptr<QWidget> window);
    // Shows `window` modally in place of `beneath`, a window of this host: `beneath` is hidden
    // while `window` is open without ending its own modal showing, then shown and activated again.
    void showModalAside(QWidget* beneath, std::unique_ptr<QWidget> window);
    // True while `window` is hidden by showModalAside: its hiding is no closing.
    bool steppedAside(const QWidget* window) const;
    // Closes `closing` and, once it is closed, shows the window that `next` makes modally in its
    // place. When `closing` is a modal window of this host, the next window is shown by the same
    // host frame, so chains of windows that close themselves and open the next do not nest.
    void closeAndShow(QWidget* closing, WindowFactory next);
    // The one modeless window: shown, or brought forward when already open.
    virtual void showModeless(QWidget* window) = 0;

    // Windows shown modally by this host, bottom first (the main window included).
    QList<QWidget*> windowStack() const;

protected:
    virtual QString showInput(const QString& prompt, const QString& title,
                              const QString& defaultText) = 0;
    virtual PrinterChoice showPrinterDialog(const PrinterRequest& request) = 0;
    virtual void soundBeep() = 0;
    virtual void openWindow(QWidget* window) = 0;      // make it visible
    virtual void runUntilClosed(QWidget* window) = 0;  // return once it is hidden or gone
    static bool isOpen(QWidget* window);

private:
    struct Frame {
        QPointer<QWidget> window;
        WindowFactory next;
    };
    void activateTop();
    void runModal(QWidget* window);
    std::vector<Frame> m_stack;
    QList<const QWidget*> m_aside;
};

// The process-wide UI. The program installs QtUi in main(); tests install ScriptedUi.
Ui& current();
void install(Ui* ui);  // not owned; nullptr restores nothing and makes current() fail

}  // namespace ui
