#include "app/navigation/Navigation.h"
#include "catalogue/Choosers.h"
#include "catalogue/PairChoosers.h"
#include "session/CurrentGroup.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/DataFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/printing/HandedRequests.h"
#include "tests/support/WindowParts.h"
#include "tests/support/printing/CouplePairs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QtTest>

using session::RequestSource;
using session::Window;
using testsupport::grid;
using testsupport::part;

// What every chooser does alike, driven through the real windows: the empty OK, the accepted OK,
// Cancel and the select-all boxes.

namespace {

struct Chooser {
    const char* window;
    std::unique_ptr<QWidget> (*make)();
    const char* box;  // one box that names something printable
    const char* ok;
    const char* cancel;
    // What the person may do and still leave nothing printable ticked.
    void (*untick)(QWidget*);
    // What a freshly loaded chooser shows besides clear boxes.
    bool (*fresh)(QWidget*);
};

void tickAndUntick(QWidget* window, std::initializer_list<const char*> boxes)
{
    for (const bool on : {true, false})
        for (const char* name : boxes)
            part<QCheckBox>(window, name)->setChecked(on);
}

void pickPair(QWidget* w)
{
    grid(w, "TDBGridYou")->setCurrentRow(2);
    grid(w, "TDBGridPartner")->setCurrentRow(1);
    part<QCheckBox>(w, "chkBoth")->setChecked(true);
}

bool pairAtTheTop(QWidget* w)
{
    return grid(w, "TDBGridYou")->currentRow() == 0 && grid(w, "TDBGridPartner")->currentRow() == 0;
}

const Chooser kChoosers[] = {
    {"frmMultipleChooser", catalogue::makeMultipleChooser, "chkLabel", "SSCommand2", "SSCommand1",
     [](QWidget* w) {
         // A select-all box ticked and unticked, a cut-off typed.
         part<QCheckBox>(w, "chkRosters10")->click();
         part<QCheckBox>(w, "chkRosters10")->click();
         part<QLineEdit>(w, "numUser")->setText("25");
     },
     [](QWidget* w) { return part<QLineEdit>(w, "numUser")->text() == QLatin1String("18"); }},
    {"frmHandoutChooser", catalogue::makeHandoutChooser, "Check24", "SSCommand2", "SSCommand1",
     [](QWidget* w) {
         // Every type picked, copies typed: types alone are no handout.
         part<QPushButton>(w, "Command2")->click();
         part<QLineEdit>(w, "sitxEdit13")->setText("4");
         tickAndUntick(w, {"Check36"});
     },
     [](QWidget* w) {
         for (QLineEdit* copies : w->findChildren<QLineEdit*>())
             if (copies->text() != QLatin1String("1"))
                 return false;
         return true;
     }},
    {"frmTipChooser", catalogue::makeTipChooser, "Check1", "SSCommand2", "SSCommand1",
     [](QWidget* w) { tickAndUntick(w, {"Check4", "Check8"}); }, [](QWidget*) { return true; }},
    {"frmWorkshop", catalogue::makeWorkshopChooser, "chkEI1", "OKButton", "CancelButton",
     [](QWidget* w) {
         tickAndUntick(w, {"chkTeam2"});
         part<QTabWidget>(w, "SSTab1")->setCurrentIndex(8);
     },
     [](QWidget* w) { return part<QTabWidget>(w, "SSTab1")->currentIndex() == 0; }},
    {"frmCounselling", [] { return catalogue::makeCounsellingChooser(); }, "chkCommunication", "SSCommand2", "SSCommand3",
     pickPair, pairAtTheTop},
    {"frmWorkRelationships", [] { return catalogue::makeWorkRelationshipsChooser(); }, "chkCommunication", "SSCommand2",
     "SSCommand3", pickPair, pairAtTheTop},
    {"frmPelkStudy", catalogue::makeStudyChooser, "chkThemes", "OKButton", "CancelButton", [](QWidget*) {},
     [](QWidget*) { return true; }},
};

const Chooser& chooser(const QString& window)
{
    for (const Chooser& c : kChoosers)
        if (window == QLatin1String(c.window))
            return c;
    qFatal("no chooser %s", qPrintable(window));
}

// Buttons are push buttons or picture buttons; both answer to a click.
void press(QWidget* window, const char* name)
{
    QWidget* w = part<QWidget>(window, name);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->click();
    else
        QMetaObject::invokeMethod(w, "clicked");
}

bool boxesClear(QWidget* window)
{
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->isChecked() || !box->isEnabled())
            return false;
    return true;
}

// A fresh world with the people the pair choosers list; every window a chooser hands over to
// closes at once.
// The request the dialog handed over to carries.
struct World {
    testsupport::TestEnvironment env;
    testsupport::HandedRequests requests;
    std::optional<session::PrintRequest> handed;
    World()
    {
        testsupport::makeLinkedFrontEnd();
        session::resetPrintRequest();
        for (const char* next : {"frmWhoPrint", "frmHowManyPrint"})
            env.ui().onEveryWindow(QLatin1String(next), [this](QWidget* w) {
                handed = requests.last();
                w->close();
            });
    }
    void show(const Chooser& c) { ui::current().showModal(c.make()); }
};

void addChooserRows()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("emptyText");
    QTest::addColumn<bool>("beepsOnAccept");
    QTest::addColumn<QString>("handOver");
    // The pair choosers write the pair picked before they look at the boxes, so even an empty OK
    // keeps it.
    QTest::addColumn<bool>("writesPair");
    QTest::newRow("reports") << "frmMultipleChooser" << int(RequestSource::ReportChooser) << int(Window::MultipleChooser)
                             << "Choose at least one report!" << true << "frmWhoPrint" << false;
    QTest::newRow("handouts") << "frmHandoutChooser" << int(RequestSource::HandoutChooser) << int(Window::HandoutChooser)
                              << "Choose at least one handout!" << false << "frmHowManyPrint" << false;
    QTest::newRow("tips") << "frmTipChooser" << int(RequestSource::TipChooser) << int(Window::TipChooser)
                          << "Choose at least one Trainer Tip!" << true << "frmHowManyPrint" << false;
    QTest::newRow("workshop") << "frmWorkshop" << int(RequestSource::WorkshopChooser) << int(Window::WorkshopChooser)
                              << "Choose at least one item!" << false << "frmHowManyPrint" << false;
    QTest::newRow("couples") << "frmCounselling" << int(RequestSource::Couples) << int(Window::CounsellingChooser)
                             << "Choose at least one handout or report!" << false << "frmHowManyPrint" << true;
    QTest::newRow("workplace") << "frmWorkRelationships" << int(RequestSource::Workplace) << int(Window::WorkRelationshipsChooser)
                               << "Choose at least one handout or report!" << false << "frmHowManyPrint" << true;
    QTest::newRow("study") << "frmPelkStudy" << int(RequestSource::Study) << int(Window::StudyChooser) << "Choose at least one report!"
                           << true << "frmWhoPrint" << false;
}

}  // namespace

class TestChooserProtocol : public QObject {
    Q_OBJECT
private slots:
    // The windows under test open windows of other subsystems through the navigation.
    void initTestCase() { app::registerWindows(); }
    void emptyOkWarnsAndShowsAgain_data() { addChooserRows(); }
    void emptyOkWarnsAndShowsAgain();
    void acceptedOkHandsOver_data() { addChooserRows(); }
    void acceptedOkHandsOver();
    void cancelKeepsTheChooserKind_data() { addChooserRows(); }
    void cancelKeepsTheChooserKind();
    void selectAllLocksItsMembers_data();
    void selectAllLocksItsMembers();
};

// Nothing printable ticked, whatever else the person did first: the stop-icon warning, a beep
// only with the sound on, nothing handed over, and the same chooser again, freshly loaded over the
// same connections; the chooser used last stays the one before.
void TestChooserProtocol::emptyOkWarnsAndShowsAgain()
{
    QFETCH(QString, window);
    QFETCH(QString, emptyText);
    QFETCH(bool, writesPair);
    const Chooser& c = chooser(window);
    for (const qint16 soundOn : {qint16(0), qint16(1)}) {
        World world;
        session::gSoundOn = soundOn;
        // An earlier chooser, which an empty OK leaves alone.
        const Window kindBefore =
            window == QLatin1String("frmTipChooser") ? Window::MultipleChooser : Window::TipChooser;
        session::setChooserUsedLast(kindBefore);
        bool fresh = false;
        QStringList firstConnections, againConnections;
        world.env.ui().onWindow(window, [&](QWidget* w) {
            firstConnections = QSqlDatabase::connectionNames();
            c.untick(w);
            press(w, c.ok);
        });
        world.env.ui().onWindow(window, [&](QWidget* w) {
            fresh = boxesClear(w) && c.fresh(w);
            againConnections = QSqlDatabase::connectionNames();
            press(w, c.cancel);
        });
        world.show(c);
        // The fresh chooser is shown in the first one's place once it has closed.
        QCOMPARE(world.env.ui().windowsShown(), (QStringList{window, window}));
        QVERIFY(fresh);
        QCOMPARE(againConnections, firstConnections);
        QCOMPARE(world.env.ui().messageTexts(), QStringList{emptyText});
        QCOMPARE(world.env.ui().lastBox().icon, ui::Icon::Critical);
        QCOMPARE(world.env.ui().lastBox().buttons, ui::Buttons::Ok);
        QCOMPARE(world.env.ui().lastBox().title, QString("The Korvaning RaduRer"));
        QCOMPARE(world.env.ui().beeps(), int(soundOn));
        QVERIFY(!world.handed);
        QCOMPARE(session::chooserUsedLast(), std::optional<Window>(kindBefore));
        if (writesPair) {
            QVERIFY(!firstConnections.isEmpty());
            QCOMPARE(testsupport::couplePairRow(), testsupport::listedPerson(2) + testsupport::listedPerson(1));
        }
    }
}

// One box ticked: the request names the chooser, has no report number, is for the current group,
// and the chooser hands it over to its dialog; the beep comes only from the choosers that give one,
// with the sound on.
void TestChooserProtocol::acceptedOkHandsOver()
{
    QFETCH(QString, window);
    QFETCH(int, source);
    QFETCH(int, kind);
    QFETCH(bool, beepsOnAccept);
    QFETCH(QString, handOver);
    const Chooser& c = chooser(window);
    for (const qint16 soundOn : {qint16(0), qint16(1)}) {
        World world;
        session::gSoundOn = soundOn;
        session::gGroupID = 3;
        session::setFormKind(session::FormKind::PCI);
        world.env.ui().onWindow(window, [&](QWidget* w) {
            part<QCheckBox>(w, c.box)->setChecked(true);
            press(w, c.ok);
        });
        world.show(c);
        QCOMPARE(world.env.ui().windowsShown(), (QStringList{window, handOver}));
        QVERIFY(world.env.ui().messageTexts().isEmpty());
        QVERIFY(world.handed);
        QCOMPARE(int(world.handed->requestSource), source);
        QCOMPARE(world.handed->chooserKind, std::optional<Window>(Window(kind)));
        QCOMPARE(world.handed->reportNumber, qint16(0));
        QCOMPARE(world.handed->groupID, qint16(3));
        QVERIFY(world.handed->formM && world.handed->formPCI);
        QCOMPARE(session::chooserUsedLast(), std::optional<Window>(Window(kind)));
        QCOMPARE(world.env.ui().beeps(), beepsOnAccept && soundOn == 1 ? 1 : 0);
    }
}

void TestChooserProtocol::cancelKeepsTheChooserKind()
{
    QFETCH(QString, window);
    const Chooser& c = chooser(window);
    World world;
    session::setChooserUsedLast(Window::HandoutChooser);
    world.env.ui().onWindow(window, [&](QWidget* w) {
        part<QCheckBox>(w, c.box)->setChecked(true);
        press(w, c.cancel);
    });
    world.show(c);
    QCOMPARE(world.env.ui().windowsShown(), QStringList{window});
    QCOMPARE(session::chooserUsedLast(), std::optional<Window>(Window::HandoutChooser));
    QVERIFY(!world.handed);
    QVERIFY(world.env.ui().messageTexts().isEmpty());
}

void TestChooserProtocol::selectAllLocksItsMembers_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("all");
    QTest::addColumn<QStringList>("members");
    QTest::newRow("opposite lists") << "frmMultipleChooser" << "chkOpposites2"
                                    << QStringList{"chkEI4", "chkTF1", "chkSN3", "chkJP16"};
    QTest::newRow("profiles") << "frmMultipleChooser" << "chkProfiles15"
                              << QStringList{"chkQK14", "chkQKAW13", "chkVelmora12", "chkStress0", "chkTempProfile"};
    QTest::newRow("rosters") << "frmMultipleChooser" << "chkRosters10"
                             << QStringList{"chkName9", "chkType8", "chkTemperament5", "chkDominant6", "chkFunction7"};
    QTest::newRow("teamwork") << "frmMultipleChooser" << "chkTeamwork0"
                              << QStringList{"chkTeamComm", "chkTeamConflict", "chkTeamGoal", "chkTeamLead",
                                             "chkTeamProblem"};
    QTest::newRow("preference highlights") << "frmHandoutChooser" << "Check13"
                                           << QStringList{"Check9", "Check12", "Check8", "Check7"};
    QTest::newRow("temperament handouts") << "frmHandoutChooser" << "Check3"
                                          << QStringList{"Check28", "Check27", "Check26", "Check25", "Check23",
                                                         "Check17"};
    QTest::newRow("generic temperament profiles") << "frmHandoutChooser" << "Check1"
                                                  << QStringList{"Check4_0", "Check4_1", "Check4_2", "Check4_3"};
    QTest::newRow("non-diverse groups") << "frmTipChooser" << "Check8" << QStringList{"Check9", "Check10"};
}

// Ticking a select-all box ticks and locks its members; unticking it unticks and frees them, and a
// member ticked by hand before is not ticked again.
void TestChooserProtocol::selectAllLocksItsMembers()
{
    QFETCH(QString, window);
    QFETCH(QString, all);
    QFETCH(QStringList, members);
    const Chooser& c = chooser(window);
    World world;
    world.env.ui().onWindow(window, [&](QWidget* w) {
        auto* allBox = part<QCheckBox>(w, qPrintable(all));
        auto member = [&](const QString& name) { return part<QCheckBox>(w, qPrintable(name)); };
        member(members.first())->setChecked(true);
        allBox->setChecked(true);
        for (const QString& m : members) {
            QVERIFY2(member(m)->isChecked(), qPrintable(m));
            QVERIFY2(!member(m)->isEnabled(), qPrintable(m));
        }
        allBox->setChecked(false);
        for (const QString& m : members) {
            QVERIFY2(!member(m)->isChecked(), qPrintable(m));
            QVERIFY2(member(m)->isEnabled(), qPrintable(m));
        }
        press(w, c.cancel);
    });
    world.show(c);
}

QTEST_MAIN(TestChooserProtocol)
#include "tst_chooserprotocol.moc"
