/*
 * Checks how windows, message boxes and choosers are shown, activated and closed. Most tests use
 * ScopedScriptedUi, which answers without a person, runs handlers registered by window name and
 * records what was shown. The others use RealUi, whose modal calls block until the dialog closes,
 * so a timer or FirstDialog must be set up before the call and does its work inside the dialog's
 * event loop. What these callbacks note in local variables is checked once the call has returned.
 */
#include "platform/ui/QtUi.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/support/RealUi.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

// A window that counts its activations and can open others.
class CountingWindow : public QDialog, public ui::Activatable {
    Q_OBJECT
public:
    // The object name is what the scripted UI's handlers and its list of shown windows go by.
    explicit CountingWindow(const QString& name) { setObjectName(name); }
    void activate() override { ++activations; }
    int activations = 0;
};

// Runs `look` on the first modal dialog of the real UI that comes up, then lets the caller's
// call return by rejecting it.
class FirstDialog : public QObject {
public:
    // Looks for a dialog every 10 ms from construction on, so it has to be created before the call
    // that opens one. The timer fires in the dialog's own event loop while that call is blocked.
    explicit FirstDialog(std::function<void(QDialog*)> look) : m_look(std::move(look))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            // Stopped before m_look runs, so that look happens once, even if it lets further timer
            // events through.
            m_timer.stop();
            m_look(d);
            // Ends the dialog as a refusal, so the blocked call returns with its cancelled result.
            d->reject();
        });
        m_timer.start(10);
    }

private:
    std::function<void(QDialog*)> m_look;
    QTimer m_timer;
};

}  // namespace

class TestModalHost : public QObject {
    Q_OBJECT
private slots:
    void activationOnShowAndWhenAWindowAboveCloses();
    void messageBoxesDoNotActivate();
    void closeAndShowChainsDoNotNest();
    void messageAnswersAndRecords();
    void hiddenWindowEndsItsModalShowing();
    void windowSteppedAsideKeepsItsModalShowing();
    void noPrinterIsSaidWhereOneIsChosen();
    void boxesShowTheirWholeTitle_data();
    void boxesShowTheirWholeTitle();
    void saveDialogSaysSave();
    void messageDetailsCanBeOpenedAndCopied();
};

void TestModalHost::activationOnShowAndWhenAWindowAboveCloses()
{
    ui::ScopedScriptedUi s;
    CountingWindow main("frmMain");
    s.showMain(&main);
    QCOMPARE(main.activations, 1);
    CountingWindow child("frmChild");
    // The check runs while the child is up, which shows that activation comes before the window's
    // handler.
    s.onWindow("frmChild", [&](QWidget*) { QCOMPARE(child.activations, 1); });
    s.showModal(&child);
    // One activation from showMain and one when the child closed above it.
    QCOMPARE(main.activations, 2);
    QCOMPARE(s.windowsShown(), (QStringList{"frmMain", "frmChild"}));
}

// Message, type and input boxes come and go above the main window, yet its count stays at the 1
// from showMain.
void TestModalHost::messageBoxesDoNotActivate()
{
    ui::ScopedScriptedUi s;
    CountingWindow main("frmMain");
    s.showMain(&main);
    s.message("Hello");
    s.type("x");
    s.input("Name?");
    QCOMPARE(main.activations, 1);
}

void TestModalHost::closeAndShowChainsDoNotNest()
{
    ui::ScopedScriptedUi s;
    CountingWindow main("frmMain");
    s.showMain(&main);
    int maxDepth = 0;
    int shown = 0;
    // Each window closes itself and opens the next, fifty times over.
    std::function<void(QWidget*)> driver = [&](QWidget* w) {
        // The stack is measured while each link is up. If closeAndShow opened the next window
        // inside the old one's showing, the depth would grow towards 51.
        maxDepth = qMax(maxDepth, int(s.windowStack().size()));
        // The first 49 runs ask for another window and the fiftieth does not, which ends the chain
        // with shown at 50.
        if (++shown < 50)
            s.closeAndShow(w, [] { return std::make_unique<CountingWindow>("frmLink"); });
    };
    s.onEveryWindow("frmLink", driver);
    s.showModal(std::make_unique<CountingWindow>("frmLink"));
    QCOMPARE(shown, 50);
    QCOMPARE(maxDepth, 2);  // the main window and one link, never deeper
    // The main window is activated again once, after the whole chain, and not between two links.
    QCOMPARE(main.activations, 2);
}

void TestModalHost::messageAnswersAndRecords()
{
    ui::ScopedScriptedUi s;
    // The answer is queued for the next message and has to be set before it.
    s.answer(ui::Answer::No);
    QCOMPARE(s.message("Delete?", ui::Buttons::YesNo, ui::Icon::Question, "Confirm"), ui::Answer::No);
    QCOMPARE(s.lastBox().title, QString("Confirm"));
    QCOMPARE(s.lastBox().icon, ui::Icon::Question);
    s.message("Done");
    QCOMPARE(s.lastBox().title, QString("The Korvaning RaduRer"));
    // A cancelled input must not hand back its default text, though the record still keeps
    // "MyGroup".
    s.cancelInput();
    QCOMPARE(s.input("Name?", "", "MyGroup"), QString(""));
    QCOMPARE(s.lastBox().answer, ui::Answer::Cancel);
    QCOMPARE(s.lastBox().defaultText, QString("MyGroup"));
    s.beep(3);
    QCOMPARE(s.beeps(), 3);
    // Three buttons: the queued answer, else the default button.
    s.answer(ui::Answer::Cancel);
    QCOMPARE(s.message("Save?", ui::Buttons::YesNoCancel), ui::Answer::Cancel);
    // The queued answer was used up by the call before, so the default button decides. It counts
    // from 1: Yes here, then No for 2 and Cancel for 3.
    QCOMPARE(s.message("Save?", ui::Buttons::YesNoCancel), ui::Answer::Yes);
    QCOMPARE(s.message("Save?", ui::Buttons::YesNoCancel, ui::Icon::None, {}, 2), ui::Answer::No);
    QCOMPARE(s.message("Save?", ui::Buttons::YesNoCancel, ui::Icon::None, {}, 3), ui::Answer::Cancel);
}

void TestModalHost::hiddenWindowEndsItsModalShowing()
{
    ui::ScopedScriptedUi s;
    CountingWindow w("frmHide");
    // The window is only hidden, not closed, and that too must end showModal and take it off the
    // stack.
    s.onWindow("frmHide", [](QWidget* w) { w->hide(); });
    s.showModal(&w);
    QVERIFY(!w.isVisible());
    QVERIFY(s.windowStack().isEmpty());
}

// The real host: a window that steps aside for another is hidden meanwhile, yet its own modal
// showing goes on until it is closed; it is shown and activated again when the other closes.
void TestModalHost::windowSteppedAsideKeepsItsModalShowing()
{
    testsupport::RealUi r;
    CountingWindow outer("frmOuter");
    bool hiddenMeanwhile = false;
    bool shownAfter = false;
    bool closedLater = false;
    // showModal at the end of the test blocks, so the steps are queued first and run once the
    // outer window's event loop turns.
    QTimer::singleShot(0, &outer, [&] {
        auto inner = std::make_unique<CountingWindow>("frmInner");
        // The unique_ptr is moved away before this timer fires, so the lambda keeps a raw pointer.
        // With the window as the timer's context, the call is dropped if the window is destroyed
        // earlier.
        QTimer::singleShot(20, inner.get(), [&, w = inner.get()] {
            hiddenMeanwhile = !outer.isVisible() && r.real.steppedAside(&outer);
            w->close();
        });
        // Returns only after the inner window has closed, so the next line sees the outer window
        // already back.
        r.real.showModalAside(&outer, std::move(inner));
        shownAfter = outer.isVisible() && !r.real.steppedAside(&outer);
        // Closing is left to a later turn of the event loop. closedLater can become true only if
        // the outer window's modal showing survived being hidden.
        QTimer::singleShot(20, &outer, [&] {
            closedLater = true;
            outer.close();
        });
    });
    r.real.showModal(&outer);
    QVERIFY(hiddenMeanwhile);
    QVERIFY(shownAfter);
    QVERIFY(closedLater);
    // Activated once when first shown and once when the inner window closed.
    QCOMPARE(outer.activations, 2);
}

// With no printer installed, every printer dialog says so instead, and nothing is chosen.
void TestModalHost::noPrinterIsSaidWhereOneIsChosen()
{
    ui::ScopedScriptedUi s;
    s.setInstalledPrinters({});
    // An accepting answer is prepared on purpose: the empty printer list has to win over it, and
    // no request may be recorded.
    s.choosePrinterAnswer(ui::PrinterChoice{true, QStringLiteral("Ghost"), 1});
    const ui::PrinterChoice choice = s.choosePrinter(ui::PrinterRequest{});
    QVERIFY(!choice.accepted);
    QVERIFY(s.printerRequests().isEmpty());
    QCOMPARE(s.messageTexts(), QStringList{"No printer is installed: use Screen Preview and Save as PDF"});
    QCOMPARE(s.lastBox().icon, ui::Icon::Exclamation);
    s.setInstalledPrinters({QStringLiteral("Office Laser")});
    // The same request is accepted once a printer exists, so the refusal came from the empty list.
    QVERIFY(s.choosePrinter(ui::PrinterRequest{}).accepted);
}

void TestModalHost::boxesShowTheirWholeTitle_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("title");
    QTest::newRow("message, the application's title") << false << "";
    QTest::newRow("message, a title of its own") << false << "Multiple Form Warning";
    QTest::newRow("input box") << true << "";
}

// A box with a short text is still wide enough for its whole title beside the window's buttons.
void TestModalHost::boxesShowTheirWholeTitle()
{
    QFETCH(bool, input);
    QFETCH(QString, title);
    testsupport::RealUi real;
    int width = 0;
    QString shownTitle;
    // The width and title are read while the dialog is visible, since it is gone when the blocking
    // call returns.
    FirstDialog look([&](QDialog* d) {
        width = d->width();
        shownTitle = d->windowTitle();
    });
    if (input)
        real.real.input(QStringLiteral("Name?"), title);
    else
        real.real.message(QStringLiteral("Done."), ui::Buttons::Ok, ui::Icon::None, title);
    QCOMPARE(shownTitle, title.isEmpty() ? ui::applicationTitle() : title);
    QVERIFY2(width >= ui::titleRoom(shownTitle), qPrintable(QStringLiteral("%1 < %2").arg(width).arg(ui::titleRoom(shownTitle))));
}

// The dialog that saves a file says so on its button.
void TestModalHost::saveDialogSaysSave()
{
    testsupport::RealUi real;
    QTemporaryDir dir;
    QStringList accept;
    FirstDialog look([&](QDialog* d) {
        // Reads only the buttons with the accept role. This relies on the dialog being built from
        // Qt widgets, as a native file dialog has no such children. The ampersand in the expected
        // "&Save" marks the shortcut letter.
        for (QDialogButtonBox* box : d->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    accept << b->text();
    });
    ui::OpenFileRequest request;
    request.title = QStringLiteral("Save as PDF");
    request.initialFolder = dir.path();
    request.fileName = QStringLiteral("Type Table.pdf");
    request.forSaving = true;
    // FirstDialog rejects the dialog, so no file comes back and nothing is written.
    QVERIFY(!real.real.openFile(request));
    QCOMPARE(accept, QStringList{"&Save"});
}

// A message's details are under the box's own button, in a text the person can select and copy.
void TestModalHost::messageDetailsCanBeOpenedAndCopied()
{
    testsupport::RealUi real;
    QString detailed;
    bool readOnlyText = false;
    FirstDialog look([&](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        // A failed check leaves only this lambda, and FirstDialog still rejects the box, so the
        // test does not hang.
        QVERIFY(box);
        detailed = box->detailedText();
        // QMessageBox keeps its details in a text edit, which findChild finds even while it is
        // folded away. Without one, readOnlyText stays false and the check after the call fails.
        if (auto* text = box->findChild<QTextEdit*>())
            readOnlyText = text->isReadOnly() && text->toPlainText() == detailed;
    });
    const QString details = QStringLiteral("Fields of your old data that were not copied:\nGroups.Counter, MBTI.Q97");
    real.real.showMessage(ui::Message{QStringLiteral("Done."), ui::Buttons::Ok, ui::Icon::None, {}, 1, details});
    QCOMPARE(detailed, details);
    QVERIFY(readOnlyText);

    // The scripted UI opens no box, so its record is where tests can see that the details were
    // passed on.
    ui::ScopedScriptedUi scripted;
    scripted.showMessage(ui::Message{QStringLiteral("Done."), ui::Buttons::Ok, ui::Icon::None, {}, 1, details});
    QCOMPARE(scripted.lastBox().details, details);
}

QTEST_MAIN(TestModalHost)
#include "tst_modalhost.moc"
