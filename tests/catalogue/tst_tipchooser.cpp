#include "app/navigation/Navigation.h"
#include "catalogue/Choosers.h"
#include "platform/ui/Ui.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/printing/RecordingRunner.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/printing/HandedRequests.h"
#include "tests/support/WindowParts.h"

#include <QCheckBox>
#include <QtTest>

// The trainer tips chooser driven through its real window: each box's flag, the select-all box,
// Cancel and the hand-over to the printing options dialog. An empty OK is tested with every
// chooser's in tst_chooserprotocol.

using testsupport::button;
using testsupport::part;

namespace {

using Driver = std::function<void(QWidget*)>;

// Left column then right column, each from the top.
const QStringList kBoxes{"Check1",  "Check2",  "Check3",     "Check4",  "Check5",  "Check7",  "Check8",
                         "Check9",  "Check10", "Check11",    "Check12", "Check13", "Check14", "chkStartSN",
                         "Check15", "Check16", "Check17",    "Check6",  "Check18", "Check19", "Check29"};

// The request the printing options dialog was handed last.
std::optional<session::PrintRequest> handed;

// Shows the chooser; `inside` runs while it is up. The printing options dialog it hands over to
// is closed at once unless the test drives it; the request it was handed is kept.
void showChooser(testsupport::TestEnvironment& env, const Driver& inside)
{
    testsupport::HandedRequests requests;
    env.ui().onWindow("frmTipChooser", inside);
    env.ui().onEveryWindow("frmHowManyPrint", [](QWidget* options) { options->close(); });
    ui::current().showModal(catalogue::makeTipChooser());
    handed = requests.to(session::Window::HowManyPrint);
}

void press(QWidget* w, const char* name) { button(w, name)->click(); }
QCheckBox* box(QWidget* w, const QString& name) { return part<QCheckBox>(w, qPrintable(name)); }

// Tips 1 to 21 ticked in the request handed over, as "number=1".
QStringList setFlags()
{
    QStringList out;
    for (int i = 1; handed && i <= 21; ++i)
        if (handed->ticked.tips.contains(i))
            out << QStringLiteral("%1=1").arg(i);
    return out;
}

}  // namespace

class TestTipChooser : public QObject {
    Q_OBJECT
private slots:
    // The windows under test open windows of other subsystems through the navigation.
    void initTestCase() { app::registerWindows(); }
    void init()
    {
        session::resetPrintRequest();
        session::gSoundOn = 0;
        session::gClosePrint = 1;
    }
    void cleanup()
    {
        session::gSoundOn = 0;
        session::gClosePrint = 1;
    }

    void eachBoxWritesItsFlag_data();
    void eachBoxWritesItsFlag();
    void everyBoxTickedCoversTheTips();
    void selectAllBox();
    void selectAllThenUntickLeavesMembersClear();
    void cancelChangesNothing();
    void twoBatchesWithClosePrintZero();
    void columnsAndLook();
};

// Box -> caption and flag index: ticked alone, it writes 1 at its index and 0 at every other index
// the chooser owns; entry 8 is never written.
void TestTipChooser::eachBoxWritesItsFlag_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("flag");
    const struct {
        const char* name;
        const char* caption;
        int flag;
    } rows[] = {
        {"Check1", "&Administering the MBTI", 1},
        {"Check2", "&Ethical Considerations", 2},
        {"Check3", "&Group and Modal Type Considerations", 3},
        {"Check4", "Arc&hiving Your Data With ZARU", 4},
        {"Check5", "&Large Group Considerations", 5},
        {"Check7", "&Materials List", 7},
        {"Check9", "&Dealing with Non-Diverse Groups", 9},
        {"Check10", "An E&xercise for Non-Diverse Groups", 10},
        {"Check11", "&Organizing and Analyzing Your Data", 11},
        {"Check12", "Contracting &Questions to Ask", 12},
        {"Check13", "&Room Set-Up", 13},
        {"Check14", "&Conducting Workshops/Exercises", 14},
        {"chkStartSN", "Starting w&ith S/N", 18},
        {"Check15", "&Selecting Groups for Exercises", 15},
        {"Check16", "S&toring Your Scored Data", 16},
        {"Check17", "&Working With Two Trainers", 17},
        {"Check6", "Matc&hing Your Type With Your Client's", 6},
        {"Check18", "What's New With &Form M?", 19},
        {"Check19", "Type Concepts Introduction", 20},
        {"Check29", "&Introductory Workshop Memo", 21},
    };
    for (const auto& r : rows)
        QTest::newRow(r.name) << r.name << r.caption << r.flag;
}

void TestTipChooser::eachBoxWritesItsFlag()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, flag);
    testsupport::TestEnvironment env;
    session::gSoundOn = 1;
    showChooser(env, [&](QWidget* w) {
        QCOMPARE(box(w, name)->text(), caption);
        QVERIFY(!box(w, name)->isChecked());
        box(w, name)->setChecked(true);
        press(w, "SSCommand2");
    });
    QCOMPARE(setFlags(), QStringList{QStringLiteral("%1=1").arg(flag)});
    QVERIFY(handed);
    QCOMPARE(handed->requestSource, session::RequestSource::TipChooser);
    QCOMPARE(handed->chooserKind, std::optional<session::Window>(session::Window::TipChooser));
    QCOMPARE(handed->reportNumber, qint16(0));
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmTipChooser", "frmHowManyPrint"}));
    QVERIFY(env.ui().messageTexts().isEmpty());
    QCOMPARE(env.ui().beeps(), 1);
}

// All boxes ticked: every tip index 1 to 7 and 9 to 21 is 1, so the twenty boxes cover twenty
// different indexes; the window has exactly the boxes of the table, in column order.
void TestTipChooser::everyBoxTickedCoversTheTips()
{
    testsupport::TestEnvironment env;
    QStringList names;
    showChooser(env, [&](QWidget* w) {
        for (QCheckBox* b : w->findChildren<QCheckBox*>())
            names << b->objectName();
        for (const QString& n : kBoxes)
            if (n != "Check8")
                box(w, n)->setChecked(true);
        press(w, "SSCommand2");
    });
    QCOMPARE(names, kBoxes);
    QStringList all;
    for (int i = 1; i <= 21; ++i)
        if (i != 8)
            all << QStringLiteral("%1=1").arg(i);
    QCOMPARE(setFlags(), all);
}

// "All Non-Diverse Groups" ticked alone is a choice: its two members are ticked and locked, and
// their flags are written; the select-all box has none of its own.
void TestTipChooser::selectAllBox()
{
    testsupport::TestEnvironment env;
    showChooser(env, [&](QWidget* w) {
        box(w, "Check8")->setChecked(true);
        for (const char* m : {"Check9", "Check10"}) {
            QVERIFY(box(w, m)->isChecked());
            QVERIFY(!box(w, m)->isEnabled());
        }
        QVERIFY(box(w, "Check11")->isEnabled());
        press(w, "SSCommand2");
    });
    QCOMPARE(setFlags(), (QStringList{"9=1", "10=1"}));
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmTipChooser", "frmHowManyPrint"}));
}

void TestTipChooser::selectAllThenUntickLeavesMembersClear()
{
    testsupport::TestEnvironment env;
    showChooser(env, [&](QWidget* w) {
        box(w, "Check9")->setChecked(true);
        box(w, "Check8")->setChecked(true);
        box(w, "Check8")->setChecked(false);
        for (const char* m : {"Check9", "Check10"}) {
            QVERIFY(!box(w, m)->isChecked());
            QVERIFY(box(w, m)->isEnabled());
        }
        box(w, "Check2")->setChecked(true);
        press(w, "SSCommand2");
    });
    QCOMPARE(setFlags(), QStringList{"2=1"});
}

void TestTipChooser::cancelChangesNothing()
{
    testsupport::TestEnvironment env;
    session::setChooserUsedLast(session::Window::HandoutChooser);
    showChooser(env, [&](QWidget* w) {
        box(w, "Check2")->setChecked(true);
        press(w, "SSCommand1");
    });
    QVERIFY(!handed);
    QCOMPARE(session::chooserUsedLast(), std::optional<session::Window>(session::Window::HandoutChooser));
    QCOMPARE(env.ui().windowsShown(), QStringList{"frmTipChooser"});
}

// With ClosePrint 0 the chooser comes back empty once the printing options dialog has gone, and
// a second batch prints from it; a flag of the first batch is 0 in the second. The dialog offers
// no colour for tips.
void TestTipChooser::twoBatchesWithClosePrintZero()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    session::gClosePrint = 0;
    session::gSoundOn = 1;
    testsupport::HandedRequests requests;
    const auto printDialog = [&](QWidget* w) {
        QVERIFY(part<QWidget>(w, "chkColor")->isHidden());
        press(w, "SSCommand1");
    };
    env.ui().onWindow("frmHowManyPrint", printDialog);
    env.ui().onWindow("frmHowManyPrint", printDialog);
    bool comesBackAlone = false;
    env.ui().onWindow("frmTipChooser", [&](QWidget* w) {
        box(w, "chkStartSN")->setChecked(true);
        box(w, "Check18")->setChecked(true);
        press(w, "SSCommand2");
    });
    env.ui().onWindow("frmTipChooser", [&](QWidget* again) {
        comesBackAlone = env.ui().windowStack().size() == 2;  // the main window and the chooser
        for (const QString& n : kBoxes)
            QVERIFY(!box(again, n)->isChecked());
        box(again, "Check2")->setChecked(true);
        press(again, "SSCommand2");
    });
    env.ui().onWindow("frmTipChooser", [&](QWidget* third) { press(third, "SSCommand1"); });
    ui::current().showModal(catalogue::makeTipChooser());
    handed = requests.to(session::Window::HowManyPrint);
    QVERIFY(comesBackAlone);
    QCOMPARE(runs.names(), (QStringList{"Starting with SN.RSW", "Whats New With Form M.RSW", "Ethical Considerations.RSW"}));
    QCOMPARE(setFlags(), QStringList{"2=1"});
    QCOMPARE(env.ui().windowsShown(),
             (QStringList{"frmReports", "frmTipChooser", "frmHowManyPrint", "frmTipChooser", "frmHowManyPrint",
                          "frmTipChooser"}));
    // One beep at each accepted OK and one at the end of each batch.
    QCOMPARE(env.ui().beeps(), 4);
    QVERIFY(env.ui().messageTexts().isEmpty());
}

// Two columns inside the frame, the buttons under it with OK to the right of Cancel; the members
// of the select-all box indented under it in the normal weight, every other box bold; no caption
// clipped.
void TestTipChooser::columnsAndLook()
{
    testsupport::TestEnvironment env;
    auto w = catalogue::makeTipChooser();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto at = [&](const QString& n) { return box(w.get(), n)->mapTo(w.get(), QPoint(0, 0)); };
    const int leftX = at("Check1").x();
    const int rightX = at("Check12").x();
    QVERIFY(rightX > leftX + box(w.get(), "Check3")->width() / 2);
    for (int i = 0; i < kBoxes.size(); ++i) {
        const QString& n = kBoxes[i];
        QCheckBox* b = box(w.get(), n);
        const bool member = n == "Check9" || n == "Check10";
        const bool left = i < kBoxes.indexOf("Check12");
        QCOMPARE(b->font().bold(), !member);
        if (member)
            QVERIFY(at(n).x() > leftX);
        else
            QCOMPARE(at(n).x(), left ? leftX : rightX);
        if (i > 0 && n != "Check12")
            QVERIFY2(at(n).y() > at(kBoxes[i - 1]).y(), qPrintable(n));
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(n));
        QVERIFY(QRect(QPoint(0, 0), w->size()).contains(QRect(at(n), b->size())));
    }
    QPushButton* cancel = button(w.get(), "SSCommand1");
    QPushButton* ok = button(w.get(), "SSCommand2");
    QCOMPARE(cancel->text(), QString("&Cancel"));
    QCOMPARE(ok->text(), QString("&OK"));
    QVERIFY(ok->mapTo(w.get(), QPoint(0, 0)).x() > cancel->mapTo(w.get(), QPoint(0, 0)).x());
    QVERIFY(cancel->mapTo(w.get(), QPoint(0, 0)).y() > at("Check11").y());
    QCOMPARE(w->minimumSize(), w->maximumSize());  // a fixed frame
    const QString out = qEnvironmentVariable("QZRM_SCREENSHOTS", QDir::tempPath());
    QVERIFY(w->grab().save(out + "/frmTipChooser.png"));
}

QTEST_MAIN(TestTipChooser)
#include "tst_tipchooser.moc"
