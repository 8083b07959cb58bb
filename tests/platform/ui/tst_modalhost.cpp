#include "platform/ui/ScriptedUi.h"

#include <QDialog>
#include <QtTest>

namespace {

// A window that counts its activations and can open others.
class CountingWindow : public QDialog, public ui::Activatable {
    Q_OBJECT
public:
    explicit CountingWindow(const QString& name) { setObjectName(name); }
    void activate() override { ++activations; }
    int activations = 0;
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
};

void TestModalHost::activationOnShowAndWhenAWindowAboveCloses()
{
    ui::ScopedScriptedUi s;
    CountingWindow main("frmMain");
    s.showMain(&main);
    QCOMPARE(main.activations, 1);
    CountingWindow child("frmChild");
    s.onWindow("frmChild", [&](QWidget*) { QCOMPARE(child.activations, 1); });
    s.showModal(&child);
    QCOMPARE(main.activations, 2);
    QCOMPARE(s.windowsShown(), (QStringList{"frmMain", "frmChild"}));
}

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
        maxDepth = qMax(maxDepth, int(s.windowStack().size()));
        if (++shown < 50)
            s.closeAndShow(w, [] { return std::make_unique<CountingWindow>("frmLink"); });
    };
    s.onEveryWindow("frmLink", driver);
    s.showModal(std::make_unique<CountingWindow>("frmLink"));
    QCOMPARE(shown, 50);
    QCOMPARE(maxDepth, 2);  // the main window and one link, never deeper
    QCOMPARE(main.activations, 2);
}

void TestModalHost::messageAnswersAndRecords()
{
    ui::ScopedScriptedUi s;
    s.answer(ui::Answer::No);
    QCOMPARE(s.message("Delete?", ui::Buttons::YesNo, ui::Icon::Question, "Confirm"), ui::Answer::No);
    QCOMPARE(s.lastBox().title, QString("Confirm"));
    QCOMPARE(s.lastBox().icon, ui::Icon::Question);
    s.message("Done");
    QCOMPARE(s.lastBox().title, QString("The Korvaning RaduRer"));
    s.cancelInput();
    QCOMPARE(s.input("Name?", "", "MyGroup"), QString(""));
    QCOMPARE(s.lastBox().answer, ui::Answer::Cancel);
    QCOMPARE(s.lastBox().defaultText, QString("MyGroup"));
    s.beep(3);
    QCOMPARE(s.beeps(), 3);
    // Three buttons: the queued answer, else the default button.
    s.answer(ui::Answer::Cancel);
    QCOMPARE(s.message("Save?", ui::Buttons::YesNoCancel), ui::Answer::Cancel);
    QCOMPARE(s.message("Save?", ui::Buttons::YesNoCancel), ui::Answer::Yes);
    QCOMPARE(s.message("Save?", ui::Buttons::YesNoCancel, ui::Icon::None, {}, 2), ui::Answer::No);
    QCOMPARE(s.message("Save?", ui::Buttons::YesNoCancel, ui::Icon::None, {}, 3), ui::Answer::Cancel);
}

void TestModalHost::hiddenWindowEndsItsModalShowing()
{
    ui::ScopedScriptedUi s;
    CountingWindow w("frmHide");
    s.onWindow("frmHide", [](QWidget* w) { w->hide(); });
    s.showModal(&w);
    QVERIFY(!w.isVisible());
    QVERIFY(s.windowStack().isEmpty());
}

QTEST_MAIN(TestModalHost)
#include "tst_modalhost.moc"
