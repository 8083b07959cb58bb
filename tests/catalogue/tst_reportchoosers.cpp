// The reports chooser and the study chooser, driven as a person would: which box writes which
// flag, the select-all boxes, the cut-off boxes, Cancel and the buttons that lead elsewhere. An
// empty OK is tested with every chooser's in tst_chooserprotocol.

#include "app/navigation/Navigation.h"
#include "catalogue/Choosers.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/DataFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/printing/HandedRequests.h"
#include "tests/support/WindowParts.h"
#include "tests/support/printing/TickedItemNames.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QtTest>

using testsupport::button;
using testsupport::part;

namespace {

using Driver = std::function<void(QWidget*)>;

// Every item of the chooser by its name, 1 when ticked.
QMap<QString, qint16> flagsOf(const QString& chooser, const session::TickedItems& ticked)
{
    // Any name other than "frmPelkStudy" is read as the reports chooser, here and in make(), so a
    // mistyped name does not fail on the spot but is compared against the reports flags.
    return chooser == QLatin1String("frmPelkStudy") ? testsupport::studyFlags(ticked) : testsupport::reportFlags(ticked);
}

// The request whom-to-print is handed, which is closed at once.
void catchRequest(testsupport::TestEnvironment& env, const testsupport::HandedRequests& requests,
                  std::optional<session::PrintRequest>& handed)
{
    // Runs only when whom-to-print opens, inside the later showChooser call. Both captures are
    // references, so the caller's `requests` and `handed` must outlive that call. If the window
    // never opens, `handed` stays empty, and the caller's QVERIFY(handed) reports it.
    env.ui().onWindow("frmWhoPrint", [&requests, &handed](QWidget* w) {
        handed = requests.to(session::Window::WhoPrint);
        w->close();
    });
}

// Builds the window without showing it. Tests that only inspect the controls keep the returned
// owner themselves; showChooser passes it on to showModal.
std::unique_ptr<QWidget> make(const QString& chooser)
{
    return chooser == QLatin1String("frmPelkStudy") ? catalogue::makeStudyChooser() : catalogue::makeMultipleChooser();
}

// Shows the chooser with `inside` as its driver; whatever it hands over to is closed at once.
void showChooser(testsupport::TestEnvironment& env, const QString& chooser, const Driver& inside)
{
    // The driver has to be registered before showModal, because it runs while the chooser is up.
    // By the time this function returns the chooser is done with, so callers can check what was
    // handed over.
    env.ui().onWindow(chooser, inside);
    ui::current().showModal(make(chooser));
}

// Pairs the object name of a check box with the key its flag has in the map from flagsOf. Both are
// compared as whole strings, so "gPrintTeamwork(1)" is simply a key and is not taken apart.
struct BoxFlag {
    const char* box;
    const char* flag;
};

// Feeds the rows of boxWritesItsFlag and the completeness test. A box added to the window needs a
// row here, or boxTablesAreCompleteAndUnique fails. The order of the rows has no meaning.
const BoxFlag kReportBoxes[] = {
    {"chkTypeChart0", "gPrintTypeTable"}, {"chkTypeChart1", "gPrintTypeTablePercents"},
    {"chkGenderNumber", "gPrintGenderTable"}, {"chkTeamProfile", "gPrintTeamProfile"},
    {"chkQK14", "gPrintProfile"}, {"chkQKAW13", "gPrintProfileAtWork"},
    {"chkVelmora12", "gPrintProfileVelmora"}, {"chkStress0", "gPrintStress"},
    {"chkTempProfile", "gPrintTemperamentProfile"}, {"chkTeamComm", "gPrintTeamwork(1)"},
    {"chkTeamConflict", "gPrintTeamwork(2)"}, {"chkTeamGoal", "gPrintTeamwork(3)"},
    {"chkTeamLead", "gPrintTeamwork(4)"}, {"chkTeamProblem", "gPrintTeamwork(5)"},
    {"chkEI4", "gPrintOppositesEI"}, {"chkTF1", "gPrintOppositesTF"},
    {"chkSN3", "gPrintOppositesSN"}, {"chkJP16", "gPrintOppositesJP"},
    {"chkUser0", "gPrintCutOffRoster"}, {"chkReportForm11", "gPrintReportForm"},
    {"chkReportForm0", "gPrintReportForm2"}, {"chkHighScores", "gPrintHighScores"},
    {"chkLabel", "gPrintLabels"}, {"chkEnvelopeLabels", "gPrintEnvelopeLabels"},
    {"chkCertificate", "gPrintCertificates"}, {"chkNameTag", "gPrintNameTags"},
    {"chkNameTagType", "gPrintNameTagsType"}, {"chkName9", "gPrintByName"},
    {"chkType8", "gPrintByType"}, {"chkTemperament5", "gPrintByTemperament"},
    {"chkFunction7", "gPrintFunctionPairs"}, {"chkDominant6", "gPrintDominant"},
};
// These boxes have no flag of their own, only those of their members, so they stand apart from
// kReportBoxes: they count as boxes of the window but get no row in boxWritesItsFlag. Their
// members are listed in selectAllTicksAndLocks_data.
const char* const kReportSelectAll[] = {"chkProfiles15", "chkTeamwork0", "chkOpposites2", "chkRosters10"};

// The study chooser has no select-all box, so these four rows must account for every check box it
// has.
const BoxFlag kStudyBoxes[] = {
    {"chkRiskFactors", "gStudyRiskFactors"},
    {"chkConstellations", "gStudyConstellations"},
    {"chkSortConstellations", "gStudySortedConstellations"},
    {"chkThemes", "gStudyThemes"},
};

}  // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. Some tests drive a shown chooser through showChooser and then examine the
// request and the windows opened; others build the window with make() or makeMultipleChooser() and
// look at its controls directly.
class TestReportChoosers : public QObject {
    Q_OBJECT
private slots:
    // The windows under test open windows of other subsystems through the navigation.
    void initTestCase() { app::registerWindows(); }
    // Qt Test calls this before each test function and again before each data row, so a session
    // value changed by one row, such as gSoundOn in boxWritesItsFlag, does not reach the next.
    void init()
    {
        session::resetPrintRequest();
        session::gSoundOn = 0;
        // cutOffsReachTheirTexts expects to find 18 in both cut-off boxes when the chooser opens;
        // change the two together.
        session::gCutOff = 18;
    }

    void boxWritesItsFlag_data();
    void boxWritesItsFlag();
    void boxTablesAreCompleteAndUnique_data();
    void boxTablesAreCompleteAndUnique();
    void captionsAndKeys_data();
    void captionsAndKeys();
    void selectAllTicksAndLocks_data();
    void selectAllTicksAndLocks();
    void selectAllAloneIsAChoice();
    void rosterBoxesStandInTheirOrder();
    void cutOffsReachTheirTexts_data();
    void cutOffsReachTheirTexts();
    void unusableCutOffIsNamed_data();
    void unusableCutOffIsNamed();
    void cancelHandsNothingOver_data();
    void cancelHandsNothingOver();
    void buttonsLeadOn_data();
    void buttonsLeadOn();
    void controlsFitWithoutOverlapping_data();
    void controlsFitWithoutOverlapping();
};

// Each box alone: its flag 1, every other flag of the chooser 0; the request names the chooser and
// goes to whom-to-print, with a beep.
void TestReportChoosers::boxWritesItsFlag_data()
{
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("flag");
    // One row per box: 32 for the reports and 4 for the study, so the test opens a chooser 36
    // times.
    for (const BoxFlag& b : kReportBoxes)
        QTest::addRow("reports: %s", b.box) << "frmMultipleChooser" << b.box << b.flag;
    for (const BoxFlag& b : kStudyBoxes)
        QTest::addRow("study: %s", b.box) << "frmPelkStudy" << b.box << b.flag;
}

void TestReportChoosers::boxWritesItsFlag()
{
    QFETCH(QString, chooser);
    QFETCH(QString, box);
    QFETCH(QString, flag);
    testsupport::TestEnvironment env;
    // Sound is off after init(), so a test that counts beeps has to turn it on itself.
    session::gSoundOn = 1;
    // No real count is -1, so a hand-over that never took place cannot be mistaken for one without
    // a beep.
    int beepsBeforeHandOver = -1;
    testsupport::HandedRequests requests;
    std::optional<session::PrintRequest> handed;
    // The request as it reaches whom-to-print.
    env.ui().onWindow("frmWhoPrint", [&](QWidget* w) {
        // Counted on arrival at whom-to-print, which proves that the beep came before the
        // hand-over and not after it. This extra reading is why catchRequest is not used here.
        beepsBeforeHandOver = env.ui().beeps();
        handed = requests.to(session::Window::WhoPrint);
        w->close();
    });
    showChooser(env, chooser, [&](QWidget* w) {
        part<QCheckBox>(w, qPrintable(box))->setChecked(true);
        // The OK button has a different object name in each of the two windows.
        button(w, chooser == "frmPelkStudy" ? "OKButton" : "SSCommand2")->click();
    });
    QVERIFY(handed);
    // For "chkQK14" the key "gPrintProfile" must be 1 and each other key 0. A flag name that is no
    // key at all would never be compared with 1, so this test relies on
    // boxTablesAreCompleteAndUnique to match the table with the keys.
    const QMap<QString, qint16> flags = flagsOf(chooser, handed->ticked);
    for (auto it = flags.begin(); it != flags.end(); ++it)
        QCOMPARE(it.value(), qint16(it.key() == flag ? 1 : 0));
    const bool study = chooser == "frmPelkStudy";
    QCOMPARE(handed->requestSource, study ? session::RequestSource::Study : session::RequestSource::ReportChooser);
    // QCOMPARE wants the same type on both sides, hence the explicit optional around the expected
    // window and the qint16 casts.
    QCOMPARE(handed->chooserKind,
             std::optional<session::Window>(study ? session::Window::StudyChooser : session::Window::MultipleChooser));
    QCOMPARE(handed->reportNumber, qint16(0));
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(env.ui().windowsShown(), (QStringList{chooser, "frmWhoPrint"}));
    QCOMPARE(beepsBeforeHandOver, 1);
    QVERIFY(env.ui().messageTexts().isEmpty());
}

// The table above names every box of the window, and every flag exactly once.
void TestReportChoosers::boxTablesAreCompleteAndUnique_data()
{
    QTest::addColumn<QString>("chooser");
    QTest::newRow("reports") << "frmMultipleChooser";
    QTest::newRow("study") << "frmPelkStudy";
}

void TestReportChoosers::boxTablesAreCompleteAndUnique()
{
    QFETCH(QString, chooser);
    testsupport::TestEnvironment env;
    const bool study = chooser == "frmPelkStudy";
    QSet<QString> boxes, flags, selectAll;
    // The two arrays differ in length and so in type; copying each into a QList gives the
    // conditional one common type to loop over.
    for (const BoxFlag& b : study ? QList<BoxFlag>(std::begin(kStudyBoxes), std::end(kStudyBoxes))
                                  : QList<BoxFlag>(std::begin(kReportBoxes), std::end(kReportBoxes))) {
        // Has to be asked before the insert, since a set swallows a duplicate silently and the
        // comparisons below would still pass.
        QVERIFY2(!boxes.contains(b.box), b.box);
        QVERIFY2(!flags.contains(b.flag), b.flag);
        boxes.insert(b.box);
        flags.insert(b.flag);
    }
    if (!study)
        for (const char* s : kReportSelectAll)
            selectAll.insert(s);
    // The window need not be shown: findChildren walks the object tree, which exists as soon as
    // the window is built.
    auto w = make(chooser);
    QSet<QString> inWindow;
    for (QCheckBox* b : w->findChildren<QCheckBox*>())
        inWindow.insert(b->objectName());
    // Equality works both ways: a box missing from the table fails, and so does a table row
    // without a box. For the reports that makes 32 + 4 = 36 names, for the study 4.
    QCOMPARE(inWindow, boxes + selectAll);
    // The map holds every item whether ticked or not, so an untouched TickedItems is enough to get
    // the full list of keys.
    const QStringList allFlags = flagsOf(chooser, session::TickedItems()).keys();
    QCOMPARE(flags, QSet<QString>(allFlags.begin(), allFlags.end()));
}

void TestReportChoosers::captionsAndKeys_data()
{
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("bold");
    // A sample of the controls, not all of them. The ampersand is part of the expected text and
    // marks the shortcut key: "1&6 Types and Stress" answers to 6. Among the check boxes here the
    // members of a select-all group are in normal weight and the others bold. `bold` is ignored
    // for anything that is not a check box.
    const struct {
        const char *name, *caption;
        bool bold;
    } reports[] = {
        {"chkTypeChart0", "T&ype Table With Numbers", true}, {"chkProfiles15", "All Individual &Profiles", true},
        {"chkQK14", "&Quorra", false}, {"chkStress0", "1&6 Types and Stress", false},
        {"chkTeamwork0", "All Teamwor&k Profiles", true}, {"chkTeamProblem", "Problem Sol&ving", false},
        {"chkOpposites2", "All &Opposite Lists", true}, {"chkJP16", "&J/P", false},
        {"chkUser0", "User-D&efined Cutoff Roster", true}, {"chkReportForm0", "Side &2", true},
        {"chkHighScores", "&High Scores - Scores >=", true}, {"chkNameTagType", "Name Tags &w/Type", true},
        {"chkRosters10", "All &Rosters", true}, {"chkDominant6", "&Dominant Alike Groups", false},
        {"SSCommand2", "&OK", false}, {"SSCommand1", "&Cancel", false}, {"SSCommand4", "&Workplace", false},
        {"SSCommand5", "&Relational", false}, {"cmdDragDrop", "&Drag-Drop Workshop Groups", false},
        {"SSCommand3", "Pelk's Study", false}, {"sivbLB1", " Cutoff = ", false},
    };
    for (const auto& r : reports)
        QTest::addRow("reports: %s", r.name) << "frmMultipleChooser" << r.name << r.caption << r.bold;
    const struct {
        const char *name, *caption;
    } study[] = {{"chkSortConstellations", "Constellations Sorted By Risk Factors"},
                 {"OKButton", "OK"},
                 {"CancelButton", "Cancel"}};
    // The false is a real expectation for chkSortConstellations, which is a check box and must not
    // be bold; for the two buttons it has no effect.
    for (const auto& r : study)
        QTest::addRow("study: %s", r.name) << "frmPelkStudy" << r.name << r.caption << false;
}

void TestReportChoosers::captionsAndKeys()
{
    QFETCH(QString, chooser);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, bold);
    testsupport::TestEnvironment env;
    auto w = make(chooser);
    auto* control = w->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // Reading the caption as a property lets one line serve check boxes, buttons and the label
    // alike. A control without such a property would give an empty string and fail here.
    QCOMPARE(control->property("text").toString(), caption);
    if (qobject_cast<QCheckBox*>(control))
        QCOMPARE(control->font().bold(), bold);
}

void TestReportChoosers::selectAllTicksAndLocks_data()
{
    QTest::addColumn<QString>("all");
    QTest::addColumn<QStringList>("members");
    // The first member in each list is the one the test ticks by hand beforehand.
    QTest::newRow("profiles") << "chkProfiles15"
                              << QStringList{"chkQK14", "chkQKAW13", "chkVelmora12", "chkStress0", "chkTempProfile"};
    QTest::newRow("teamwork") << "chkTeamwork0"
                              << QStringList{"chkTeamComm", "chkTeamConflict", "chkTeamGoal", "chkTeamLead",
                                             "chkTeamProblem"};
    QTest::newRow("opposites") << "chkOpposites2" << QStringList{"chkEI4", "chkSN3", "chkTF1", "chkJP16"};
    QTest::newRow("rosters") << "chkRosters10"
                             << QStringList{"chkName9", "chkType8", "chkTemperament5", "chkFunction7",
                                            "chkDominant6"};
}

// Ticked: members ticked and locked; unticked: members clear and free, an earlier own tick
// not restored. Nothing outside the group moves.
void TestReportChoosers::selectAllTicksAndLocks()
{
    QFETCH(QString, all);
    QFETCH(QStringList, members);
    testsupport::TestEnvironment env;
    auto w = catalogue::makeMultipleChooser();
    auto* allBox = part<QCheckBox>(w.get(), qPrintable(all));
    // This tick is there to be lost: if the select-all box remembered earlier ticks, this member
    // would still be ticked after the second click.
    part<QCheckBox>(w.get(), qPrintable(members.first()))->setChecked(true);
    allBox->click();
    // For "chkOpposites2", 5 of the 36 boxes must be ticked (the box and its four members), 4
    // locked, and the remaining 31 clear and free.
    for (QCheckBox* b : w->findChildren<QCheckBox*>()) {
        const bool member = members.contains(b->objectName());
        QCOMPARE(b->isChecked(), member || b == allBox);
        QCOMPARE(b->isEnabled(), !member);
    }
    allBox->click();
    for (QCheckBox* b : w->findChildren<QCheckBox*>()) {
        QVERIFY(!b->isChecked());
        QVERIFY(b->isEnabled());
    }
}

// The rosters under "All Rosters", from the top: by name, by type, temperament, function pairs,
// dominant alike groups.
void TestReportChoosers::rosterBoxesStandInTheirOrder()
{
    testsupport::TestEnvironment env;
    auto w = catalogue::makeMultipleChooser();
    w->show();
    const QStringList order{"chkRosters10", "chkName9", "chkType8", "chkTemperament5", "chkFunction7", "chkDominant6"};
    QList<QPair<int, QString>> byHeight;
    for (const QString& name : order) {
        auto* b = part<QCheckBox>(w.get(), qPrintable(name));
        // A box's own y() counts from its direct parent, which may be a frame, so the position is
        // mapped to the window to make the heights comparable.
        byHeight.append({b->mapTo(w.get(), QPoint(0, 0)).y(), name});
    }
    // Pairs sort by their first part, the height, so the names come out from top to bottom.
    std::sort(byHeight.begin(), byHeight.end());
    QStringList shown;
    for (const auto& [y, name] : byHeight)
        shown << name;
    QCOMPARE(shown, order);
}

// "All Opposite Lists" alone: the four opposites flags and nothing else.
void TestReportChoosers::selectAllAloneIsAChoice()
{
    testsupport::TestEnvironment env;
    testsupport::HandedRequests requests;
    std::optional<session::PrintRequest> handed;
    // Must come before showChooser, because clicking OK opens whom-to-print while showChooser is
    // still running.
    catchRequest(env, requests, handed);
    showChooser(env, "frmMultipleChooser", [](QWidget* w) {
        part<QCheckBox>(w, "chkOpposites2")->click();
        button(w, "SSCommand2")->click();
    });
    QVERIFY(handed);
    const QMap<QString, qint16> flags = testsupport::reportFlags(handed->ticked);
    // The prefix matches exactly four keys: those ending in EI, TF, SN and JP.
    for (auto it = flags.begin(); it != flags.end(); ++it)
        QCOMPARE(it.value(), qint16(it.key().startsWith("gPrintOpposites") ? 1 : 0));
    QCOMPARE(handed->requestSource, session::RequestSource::ReportChooser);
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmMultipleChooser", "frmWhoPrint"}));
}

void TestReportChoosers::cutOffsReachTheirTexts_data()
{
    QTest::addColumn<QString>("roster");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("ticked");
    QTest::newRow("as set up") << "18" << "18" << "chkUser0";
    QTest::newRow("typed, roster box not ticked") << "5" << "99" << "chkLabel";
    // An empty roster cut-off passes although its report is ticked, and it arrives as an empty
    // text, not as 0 or 18.
    QTest::newRow("empty and zero") << "" << "0" << "chkUser0";
    QTest::newRow("blanks around a number") << " 7 " << "30" << "chkUser0";
    // A box is checked only when its report is ticked: beside a report not printed it stops nothing.
    QTest::newRow("both unusable, neither report ticked") << "150" << "-3" << "chkLabel";
    // The 150 would be refused if "chkUser0" were ticked; here only the 20 is looked at.
    QTest::newRow("roster unusable, high scores ticked") << "150" << "20" << "chkHighScores";
    QTest::newRow("high scores unusable, roster ticked") << "30" << "abc" << "chkUser0";
}

void TestReportChoosers::cutOffsReachTheirTexts()
{
    QFETCH(QString, roster);
    QFETCH(QString, high);
    QFETCH(QString, ticked);
    testsupport::TestEnvironment env;
    testsupport::HandedRequests requests;
    std::optional<session::PrintRequest> handed;
    catchRequest(env, requests, handed);
    showChooser(env, "frmMultipleChooser", [&](QWidget* w) {
        // A failed QCOMPARE in here returns from the lambda only, not from the test function.
        QCOMPARE(part<QLineEdit>(w, "numCutoff")->text(), QStringLiteral("18"));
        QCOMPARE(part<QLineEdit>(w, "numUser")->text(), QStringLiteral("18"));
        // The names mislead: numCutoff belongs to the roster, whose tick box is chkUser0, while
        // numUser belongs to the high scores.
        part<QLineEdit>(w, "numCutoff")->setText(roster);
        part<QLineEdit>(w, "numUser")->setText(high);
        part<QCheckBox>(w, qPrintable(ticked))->setChecked(true);
        button(w, "SSCommand2")->click();
    });
    // Checked ahead of `handed`, so that an unexpected refusal shows its message in the test log.
    QVERIFY2(env.ui().messageTexts().isEmpty(), qPrintable(env.ui().messageTexts().join('\n')));
    QVERIFY(handed);
    // The cut-offs travel as texts with the outer blanks removed: " 7 " arrives as "7", and an
    // unticked report's "150" or "abc" arrives unchanged.
    QCOMPARE(handed->ticked.rosterCutOff, roster.trimmed());
    QCOMPARE(handed->ticked.highScoreCutOff, high.trimmed());
    QCOMPARE(handed->requestSource, session::RequestSource::ReportChooser);
}

void TestReportChoosers::unusableCutOffIsNamed_data()
{
    // `named` is the caption without its ampersand, as the message has to quote it; `focused` is
    // the box that must receive the focus.
    QTest::addColumn<QString>("roster");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("focused");
    QTest::newRow("roster: a word") << "abc" << "18" << "User-Defined Cutoff Roster" << "numCutoff";
    QTest::newRow("roster: negative") << "-1" << "18" << "User-Defined Cutoff Roster" << "numCutoff";
    QTest::newRow("high: too large") << "18" << "100" << "High Scores - Scores >=" << "numUser";
    QTest::newRow("high: a fraction") << "18" << "1.5" << "High Scores - Scores >=" << "numUser";
    QTest::newRow("high: a sign") << "18" << "+5" << "High Scores - Scores >=" << "numUser";
}

// Refused at OK: the box is named, the chooser stays open with the focus on it, and nothing is
// handed over.
void TestReportChoosers::unusableCutOffIsNamed()
{
    QFETCH(QString, roster);
    QFETCH(QString, high);
    QFETCH(QString, named);
    QFETCH(QString, focused);
    testsupport::TestEnvironment env;
    bool stayed = false;
    QString focus;
    showChooser(env, "frmMultipleChooser", [&](QWidget* w) {
        part<QLineEdit>(w, "numCutoff")->setText(roster);
        part<QLineEdit>(w, "numUser")->setText(high);
        // Labels alone would be a valid request, so this tick shows that one bad cut-off holds
        // back everything ticked.
        part<QCheckBox>(w, "chkLabel")->setChecked(true);
        // A cut-off is checked only when its own report is ticked, so the report has to match the
        // box under test.
        part<QCheckBox>(w, focused == QLatin1String("numCutoff") ? "chkUser0" : "chkHighScores")->setChecked(true);
        button(w, "SSCommand2")->click();
        // Visibility and focus must be read between the two clicks: after OK has refused, and
        // before Cancel closes the chooser so that showChooser can return.
        stayed = w->isVisible();
        // focusWidget() is null when no control has had the focus; the empty name then fails the
        // comparison instead of crashing the test.
        focus = w->focusWidget() ? w->focusWidget()->objectName() : QString();
        button(w, "SSCommand1")->click();
    });
    QVERIFY(stayed);
    QCOMPARE(focus, focused);
    QCOMPARE(env.ui().messageTexts().size(), 1);
    QVERIFY2(env.ui().messageTexts().first().contains("\"" + named + "\""), qPrintable(env.ui().messageTexts().first()));
    QCOMPARE(env.ui().windowsShown(), QStringList{"frmMultipleChooser"});
}

void TestReportChoosers::cancelHandsNothingOver_data()
{
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("reports") << "frmMultipleChooser" << "SSCommand1";
    QTest::newRow("study") << "frmPelkStudy" << "CancelButton";
}

// Cancel with every box ticked prints nothing, hands nothing over and leaves the chooser used
// last as it was.
void TestReportChoosers::cancelHandsNothingOver()
{
    QFETCH(QString, chooser);
    QFETCH(QString, cancel);
    testsupport::TestEnvironment env;
    // A marker that is neither of the choosers under test, so that any write by them would show.
    session::setChooserUsedLast(session::Window::TipChooser);
    showChooser(env, chooser, [&](QWidget* w) {
        // With everything ticked, OK would have had plenty to hand over, so an empty result can
        // only be due to Cancel.
        for (QCheckBox* b : w->findChildren<QCheckBox*>())
            b->setChecked(true);
        button(w, qPrintable(cancel))->click();
    });
    QCOMPARE(session::chooserUsedLast(), std::optional<session::Window>(session::Window::TipChooser));
    QCOMPARE(env.ui().windowsShown(), QStringList{chooser});
    QVERIFY(env.ui().messageTexts().isEmpty());
}

void TestReportChoosers::buttonsLeadOn_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("source");  // the source of the request handed on, -1: none handed on
    QTest::newRow("workplace") << "SSCommand4" << "frmWorkRelationships" << -1;
    QTest::newRow("relational") << "SSCommand5" << "frmCounselling" << -1;
    QTest::newRow("board (never visible)") << "cmdDragDrop" << "frmWhoPrint" << int(session::RequestSource::Board);
    QTest::newRow("study (never visible)") << "SSCommand3" << "frmPelkStudy" << -1;
}

// Each closes the chooser and shows the next window in its place; only the board button hands a
// request on, and none of them changes the chooser used last or names a report.
void TestReportChoosers::buttonsLeadOn()
{
    QFETCH(QString, button);
    QFETCH(QString, next);
    QFETCH(int, source);
    testsupport::TestEnvironment env;
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
    // The marker serves twice: it must survive every button, and the board's request must carry it
    // as its chooserKind.
    session::setChooserUsedLast(session::Window::WorkshopChooser);
    testsupport::HandedRequests requests;
    std::optional<session::PrintRequest> handed;
    bool hidden = false;
    env.ui().onWindow(next, [&](QWidget* w) {
        // Asked in whichever window comes next. `handed` stays empty unless a request for
        // whom-to-print was made, which gives the -1 expected of the three other rows.
        handed = requests.to(session::Window::WhoPrint);
        w->close();
    });
    showChooser(env, "frmMultipleChooser", [&](QWidget* w) {
        // The fetched QString `button` hides the helper of the same name, so the helper needs its
        // full name here.
        QPushButton* b = testsupport::button(w, qPrintable(button));
        // Read before the click, which closes the chooser. isHidden() reports the button's own
        // hidden state, and click() works on a hidden button too, so the two invisible ones can
        // still be driven.
        hidden = b->isHidden();
        b->click();
    });
    QCOMPARE(hidden, button == "cmdDragDrop" || button == "SSCommand3");
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmMultipleChooser", next}));
    QCOMPARE(handed ? int(handed->requestSource) : -1, source);
    if (handed) {
        QCOMPARE(handed->reportNumber, qint16(0));
        QCOMPARE(handed->chooserKind, std::optional<session::Window>(session::Window::WorkshopChooser));
    }
    QCOMPARE(session::chooserUsedLast(), std::optional<session::Window>(session::Window::WorkshopChooser));
}

void TestReportChoosers::controlsFitWithoutOverlapping_data()
{
    QTest::addColumn<QString>("chooser");
    QTest::newRow("reports") << "frmMultipleChooser";
    QTest::newRow("study") << "frmPelkStudy";
}

// Every control lies inside the window, and no two visible ones overlap.
void TestReportChoosers::controlsFitWithoutOverlapping()
{
    QFETCH(QString, chooser);
    testsupport::TestEnvironment env;
    auto w = make(chooser);
    w->show();
    // isVisible() and the final geometry used below depend on the window really being on screen.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QList<QWidget*> controls;
    // Hidden buttons such as cmdDragDrop are left out and may share a place with others. Labels
    // are not examined either.
    for (QWidget* c : w->findChildren<QWidget*>())
        if (c->isVisible() && (qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c)))
            controls << c;
    for (QWidget* c : controls) {
        // Everything is measured in window coordinates, so controls with different parents can be
        // compared.
        const QRect r(c->mapTo(w.get(), QPoint(0, 0)), c->size());
        QVERIFY2(w->rect().contains(r), qPrintable(c->objectName()));
        QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(c->objectName()));
        // Touching is allowed: a control at x 0 with width 10 covers 0 to 9 and does not intersect
        // one that starts at 10.
        for (QWidget* o : controls)
            if (o != c)
                QVERIFY2(!r.intersects(QRect(o->mapTo(w.get(), QPoint(0, 0)), o->size())),
                         qPrintable(c->objectName() + " / " + o->objectName()));
    }
    // Pictures are saved only when this variable names a folder, for instance as frmPelkStudy.png
    // in it. The folder must exist and be writable, or the row fails.
    const QString out = qEnvironmentVariable("QZRM_SCREENSHOTS");
    if (!out.isEmpty())
        QVERIFY(w->grab().save(out + "/" + chooser + ".png"));
}

// Supplies main(). The moc file has to be included below because the Q_OBJECT class is defined in
// a source file and not in a header.
QTEST_MAIN(TestReportChoosers)
#include "tst_reportchoosers.moc"
