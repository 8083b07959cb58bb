/*
 * Turns requests for boxes, files, printers and windows into Qt dialogs and windows on screen. The
 * dialog methods build a fresh dialog, run it modally and translate its outcome, holding a
 * ProgressAside meanwhile so that progress windows do not cover the question. A modal window goes
 * through openWindow first and runUntilClosed second: the one makes it visible, the other spins an
 * event loop that CloseWatcher ends. The window stack kept by Ui decides which windows become
 * modal.
 */
#include "platform/ui/QtUi.h"

#include "platform/ui/Progress.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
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

// Ends a modal loop when its window is hidden (unless it only stepped aside), closed or destroyed.
class CloseWatcher : public QObject {
    Q_OBJECT
public:
    // The watcher keeps a reference and a bare pointer, so the Ui and the loop must both outlive
    // it.
    CloseWatcher(const Ui& ui, QWidget* window, QEventLoop* loop) : m_ui(ui), m_loop(loop)
    {
        window->installEventFilter(this);
        // A window deleted while the loop runs must end it too, or the loop would wait for a hide
        // that cannot come.
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            auto* w = static_cast<QWidget*>(watched);
            // Minimizing also sends a hide event but leaves isVisible() true, so a minimized
            // window keeps its loop running.
            if (!w->isVisible() && !m_ui.steppedAside(w))
                m_loop->quit();
        }
        return false;
    }

private:
    const Ui& m_ui;
    QEventLoop* m_loop;
};

}  // namespace

// A title measuring 300 pixels in the bold font gives 300 + 160 = 460.
int titleRoom(const QString& title)
{
    // Window managers set titles in a bold face of about the application's size, beside the
    // window's icon and its close button; narrower, the title is cut short ("The Ko...duRer").
    QFont font = QApplication::font();
    font.setBold(true);
    constexpr int kDecorations = 160;
    return QFontMetrics(font).horizontalAdvance(title) + kDecorations;
}

Answer QtUi::showMessage(const Message& m)
{
    const ProgressAside aside;
    QMessageBox box(toQt(m.icon), m.title.isEmpty() ? applicationTitle() : m.title, m.text,
                    QMessageBox::NoButton, QApplication::activeWindow());

    // Kept in the order of adding, which may differ from the order on screen. The default button's
    // number and the fallback answer both count in this order.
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
    // Adds the box's own "Show Details..." button, which opens the text selectable for copying.
    if (!m.details.isEmpty())
        box.setDetailedText(m.details);
    // Turns the 1-based number into an index and clamps it: with Yes and No, 0 gives index 0 (Yes)
    // and 3 gives index 1 (No).
    const int def = qBound(1, m.defaultButton, int(buttons.size())) - 1;
    box.setDefaultButton(buttons[def].first);
    // Escape and the close box count as the last button added: Cancel where there is one, No for
    // Yes/No, and Ok when it stands alone.
    box.setEscapeButton(buttons.last().first);
    // A message box sizes itself to its text and ignores a minimum width; a spacer across its
    // layout (added last: changing the box rebuilds the layout) keeps it wide enough for its title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleRoom(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    for (const auto& [button, answer] : buttons)
        if (box.clickedButton() == button)
            return answer;
    // When no listed button was clicked, the answer is the one Escape would give.
    return buttons.last().second;
}

QString QtUi::showInput(const QString& prompt, const QString& title, const QString& defaultText)
{
    const ProgressAside aside;
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // The dialog's layout sets its minimum size from its contents, so the prompt holds the width.
    if (auto* label = dialog.findChild<QLabel*>())
        label->setMinimumWidth(titleRoom(dialog.windowTitle()));
    // Cancel gives a null string, which is also empty, so isEmpty() does not tell it from OK on a
    // blank field.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

void QtUi::soundBeep() { QApplication::beep(); }

void QtUi::setPointer(Pointer pointer)
{
    // Qt keeps override cursors on a stack. Emptying it first makes each call replace the pointer
    // instead of nesting, so two Hourglass calls need just one Default to undo them. Default
    // pushes nothing, and widgets show their own cursors again.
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
    // Qt returns null when there is no screen; callers then still get a usable size.
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->size();
    return QSize(1024, 768);
}

// For example, "Data" with "*.mdb; *.txt" gives "Data (*.mdb *.MDB *.txt *.TXT)". The upper-case
// forms matter where file names are case-sensitive.
QString qtNameFilter(const QString& description, const QString& patterns)
{
    QStringList list;
    for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        list << t;
        // The uppercase form is skipped when it adds nothing: "*.*" stays single, and
        // "*.MDB;*.mdb" does not list "*.MDB" twice.
        if (t.toUpper() != t && !list.contains(t.toUpper()))
            list << t.toUpper();
    }
    // Both values go in with one arg() call, so a "%2" inside the description is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2)").arg(description, list.join(QLatin1Char(' ')));
}

std::optional<QString> QtUi::openFile(const OpenFileRequest& r)
{
    const ProgressAside aside;
    QFileDialog dialog(QApplication::activeWindow());
    if (!r.title.isEmpty())
        dialog.setWindowTitle(r.title);
    if (r.forSaving) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Save"));
        // The caller asks before replacing a file, so Qt's own question would be a second one.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    QStringList filters;
    for (const auto& [description, pattern] : r.filters)
        filters << qtNameFilter(description, pattern);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The request counts from 1. With three filters, 2 selects index 1, while 0, 4 or a
        // negative number falls back to the first.
        const int index = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex - 1 : 0;
        dialog.selectNameFilter(filters[index]);
    }
    if (!r.initialFolder.isEmpty())
        dialog.setDirectory(r.initialFolder);
    if (!r.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(r.defaultExtension);
    // Done after setDirectory, because a bare name is taken relative to the dialog's current
    // folder.
    if (!r.fileName.isEmpty())
        dialog.selectFile(r.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

QStringList QtUi::installedPrinters() const { return QPrinterInfo::availablePrinterNames(); }

PrinterChoice QtUi::showPrinterDialog(const PrinterRequest& r)
{
    const ProgressAside aside;
    QPrinter printer;
    if (!r.printerName.isEmpty())
        printer.setPrinterName(r.printerName);
    // A request for zero or fewer copies becomes one.
    printer.setCopyCount(qMax(1, r.copies));
    // The dialog writes the person's choices into this printer object, which is why the result is
    // read from it afterwards.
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
        // A minimized window still counts as visible, so it arrives here. Clearing just that one
        // bit keeps a maximized window maximized when it comes back.
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
        return;
    }
    window->show();
}

// Showing order matters here: flags and modality are set before show(), since Qt hides a widget
// whose window flags change and applies modality when the window is shown. Ui pushes the window on
// the stack before calling this, so the main window finds itself at the bottom and stays
// non-modal.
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
    // The window's activation steps may already have closed it. No further hide event would come
    // then, and the loop would never end.
    if (!isOpen(window))
        return;
    QEventLoop loop;
    // Declared after the loop, so it is destroyed first and never holds a pointer to a dead loop.
    CloseWatcher watcher(*this, window, &loop);
    loop.exec(QEventLoop::DialogExec);
}

}  // namespace ui

#include "QtUi.moc"
