/*
 * Drives the handout chooser through its widgets' object names and checks what reaches the
 * printing options dialog. Tests that press OK or Cancel go through showChooser, which runs a
 * driver inside the window and leaves the resulting request, or nothing, in the shared variable
 * handed. Tests of locking and layout build the window directly and read its widgets. One table of
 * boxes, captions and flags feeds both the test of each single box and the test that table, window
 * and owned handout numbers agree, so a box added to the window needs a row there and its number
 * in ownedIndexes.
 */
#include "app/navigation/Navigation.h"
#include "catalogue/Choosers.h"
#include "platform/ui/Ui.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/printing/HandedRequests.h"
#include "tests/support/WindowParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// "Additional Handouts" driven as the person uses it: boxes, select-all boxes, type picks and copy
// counts, OK with a choice, Cancel. OK without one is tested with every chooser's in
// tst_chooserprotocol.

using testsupport::button;
using testsupport::part;

namespace {

using Driver = std::function<void(QWidget*)>;

// The handout numbers the chooser owns.
QSet<int> ownedIndexes()
{
    // Three single numbers plus the ranges below, which include both ends: 3 + 4 + 8 + 6 + 3 + 7 +
    // 17 makes 48 handouts.
    QSet<int> s{4, 7, 27};
    for (auto [from, to] : {std::pair{12, 15}, {18, 25}, {33, 38}, {40, 42}, {48, 54}, {56, 72}})
        for (int i = from; i <= to; ++i)
            s.insert(i);
    return s;
}

// The position is the type's number everywhere here: in chkType0 to chkType15, in typePicks and in
// typeCopies. ENFJ is 0, ESTJ is 6 and ISTP is 15, so the order must not change.
const char* const kTypes[16] = {"ENFJ", "ENFP", "ENTJ", "ENTP", "ESFJ", "ESFP", "ESTJ", "ESTP",
                                "INFJ", "INFP", "INTJ", "INTP", "ISFJ", "ISFP", "ISTJ", "ISTP"};

// The request the printing options dialog was handed.
std::optional<session::PrintRequest> handed;

// Shows the chooser with `inside` driving it (and `again` the fresh one an empty choice shows);
// the printing options dialog it hands over to is closed at once.
void showChooser(testsupport::TestEnvironment& env, const Driver& inside, const Driver& again = {})
{
    // Made before the chooser is shown, so that it is in place when the request is handed over.
    testsupport::HandedRequests requests;
    // Drivers registered for the same window serve one showing each, in the order registered: this
    // one gets the chooser opened below, the next one the fresh chooser that follows an empty
    // choice.
    env.ui().onWindow(QStringLiteral("frmHandoutChooser"), inside);
    if (again)
        env.ui().onWindow(QStringLiteral("frmHandoutChooser"), again);
    env.ui().onEveryWindow(QStringLiteral("frmHowManyPrint"), [](QWidget* w) { w->close(); });
    // The drivers run during this call, so what they capture by reference from the test stays
    // valid and can be read once it returns.
    ui::current().showModal(catalogue::makeHandoutChooser());
    // Assigned on each call, so a request from an earlier showing can't linger: after a cancel or
    // a refused OK it is empty.
    handed = requests.to(session::Window::HowManyPrint);
}

// The pattern wants digits up to the end of the name, so chkType12 matches while
// chkTypeTableAnalysis, which is a handout box, does not.
bool isTypeBox(const QObject* box) { return QRegularExpression(QStringLiteral("^chkType\\d+$")).match(box->objectName()).hasMatch(); }

// The handouts ticked in the request handed over.
QList<int> setIndexes()
{
    QList<int> out;
    // Without a request the loop ends at once and the list stays empty. Counting upwards gives a
    // sorted list, and going on to 100, past the highest owned number 72, catches stray flags as
    // well.
    for (int i = 0; handed && i <= 100; ++i)
        if (handed->ticked.handouts.contains(i))
            out << i;
    return out;
}

// Every box of the window with the flags it writes ticked alone (a select-all box: its members'),
// its own flag (-1: a select-all box without one) and whether it is in bold.
struct BoxRow {
    // The object name. It also names the data row in boxWritesItsFlags, so a failure tells which
    // box it was.
    const char* box;
    const char* caption;
    // For a select-all box these are the members' flags, because ticking it ticks them too. The
    // order matters for ownFlag, which looks at the first entry: Check1 starts with its own 57,
    // followed by its members' 58 to 61.
    QList<int> flags;
    bool bold;
};

const QList<BoxRow>& boxTable()
{
    // Built once, at the first call, and shared by the tests through the returned reference.
    static const QList<BoxRow> rows = {
        {"Check24", "&History of the MBTI", {4}, true},
        {"chkTimeline", "MBTI Time&line", {40}, true},
        {"Check39", "&Current MBTI Forms", {42}, true},
        {"Check13", "All &Preference Highlights", {12, 13, 14, 15}, true},
        {"Check9", "E/I", {12}, false},
        {"Check12", "S/N", {13}, false},
        {"Check8", "T/F", {14}, false},
        {"Check7", "J/P", {15}, false},
        {"Check36", "&Understanding Your Scores", {36}, true},
        {"chkProblemOrder", "Problem Sol&ving Preferences", {7}, true},
        {"Check37", "Functio&ns and Problem Solving", {41}, true},
        {"Check18", "Types Und&er Stress", {49}, true},
        {"chkStressIntro", "&Stress Introduction", {50}, true},
        {"Check16", "Wo&rkshop Evaluation Form", {27}, true},
        {"chkMirror", "Typolo&gical Mirror Handout", {56}, true},
        {"Check19", "Ten Co&mmandments", {24}, true},
        {"Check3", "All &Temperament Handouts", {18, 19, 20, 21, 22, 65}, true},
        {"Check27", "Learning Style", {19}, false},
        {"Check25", "Leadership Style", {21}, false},
        {"Check26", "Teaching Style", {20}, false},
        {"Check28", "Temperament Stick Figures", {18}, false},
        {"Check17", "Temperament Pictures ZNQ-VJ", {65}, false},
        {"Check23", "High Performing Teams", {22}, false},
        {"Check2", "Si&xteen Types and Teamwork", {48}, true},
        {"Check38", "The &Basic Three", {38}, true},
        {"Check11", "Fi&ve Steps to Resolving Conflict", {25}, true},
        {"chkJPStrengths", "&J/P Strengths and Weaknesses", {37}, true},
        {"Check6", "B&lank Report Form", {51}, true},
        {"Check14", "Blan&k Type Table", {23}, true},
        {"Check15", "Type Table - &User Inputs Numbers", {64}, true},
        {"chk41", "Type and &Communication Handout", {66}, true},
        {"chkTeamTypeAnalysis", "Team Type Anal&ysis Worksheet", {67}, true},
        {"chkTypeTableAnalysis", "Type Table &Analysis Worksheet", {68}, true},
        {"chkDecisionMakingHandout", "Decision Ma&king Handout", {69}, true},
        {"chkChangeInitiativeActionPlan", "Change &Initiative Action Plan", {70}, true},
        {"chkRelationshipActionPlan", "&Relationship Action Plan", {71}, true},
        {"chkTeamBuildingActionPlan", "&Team Building Action Plan", {72}, true},
        {"Check34", "All", {34}, false},
        {"chkGenericTypes", "Individual", {52}, false},
        {"Check35", "All", {35}, false},
        {"Check22", "Individual", {53}, false},
        {"Check33", "All", {33}, false},
        {"Check40", "Individual", {54}, false},
        {"Check5", "All", {62}, false},
        {"Check10", "Individual", {63}, false},
        {"Check1", "All", {57, 58, 59, 60, 61}, false},
        {"Check4_0", "NF", {58}, false},
        {"Check4_1", "NT", {59}, false},
        {"Check4_2", "SJ", {60}, false},
        {"Check4_3", "SP", {61}, false},
    };
    return rows;
}

// The flag a box writes for itself: a select-all box writes none, except the temperament "All".
int ownFlag(const BoxRow& r) { return r.flags.size() == 1 || r.flags.first() == 57 ? r.flags.first() : -1; }

}  // namespace

// Qt Test runs these slots in the order declared and feeds each test from the slot of the same
// name ending in _data, where there is one.
class TestHandoutChooser : public QObject {
    Q_OBJECT
private slots:
    // The windows under test open windows of other subsystems through the navigation.
    void initTestCase() { app::registerWindows(); }
    // Runs before each test and each data row. The variable handed is not cleared here, as
    // showChooser overwrites it before a test reads it.
    void init() { session::resetPrintRequest(); }

    void boxWritesItsFlags_data();
    void boxWritesItsFlags();
    void everyBoxIsInTheTable();
    void selectAllLocksItsMembers_data();
    void selectAllLocksItsMembers();
    void boxesStandInTheirLines_data();
    void boxesStandInTheirLines();
    void typePicksAndCopies();
    void copyBoxCountsWhereItsTypePrints_data();
    void copyBoxCountsWhereItsTypePrints();
    void cancelKeepsTheRequest();
    void controlsFitInTheirColumns();
};

// Each box (or select-all box) ticked alone: the flags it writes, and its font.
void TestHandoutChooser::boxWritesItsFlags_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<int>>("flags");
    QTest::addColumn<bool>("bold");
    for (const BoxRow& r : boxTable())
        QTest::newRow(r.box) << r.box << r.caption << r.flags << r.bold;
}

// Ticks one box, presses OK and compares the whole range of flags, so a box that writes too much
// fails just like one that writes too little.
void TestHandoutChooser::boxWritesItsFlags()
{
    QFETCH(QString, box);
    QFETCH(QString, caption);
    QFETCH(QList<int>, flags);
    QFETCH(bool, bold);
    testsupport::TestEnvironment env;
    // With the sound off the check for no beeps would prove nothing about an accepted choice.
    session::gSoundOn = 1;
    // A check that fails in here leaves only the lambda; the test function itself goes on after
    // showChooser.
    showChooser(env, [&](QWidget* w) {
        auto* b = part<QCheckBox>(w, qPrintable(box));
        QCOMPARE(b->text(), caption);
        QCOMPARE(b->font().bold(), bold);
        QVERIFY(b->isEnabled() && !b->isChecked());
        // setChecked emits toggled but not clicked, so the select-all rows also show that the
        // members follow the state of their box and not the mouse click.
        b->setChecked(true);
        button(w, "SSCommand2")->click();
    });
    // The setting is global and outlives this test. It goes back before the checks below, since a
    // failing one returns from the function at once.
    session::gSoundOn = 0;
    QVERIFY(handed);
    const QSet<int> owned = ownedIndexes();
    for (int i = 0; i <= 100; ++i) {
        // For Check3 this expects 18 to 22 and 65 and nothing else; 23 is an owned number too, but
        // belongs to Check14.
        const bool expected = owned.contains(i) && flags.contains(i);
        QCOMPARE(handed->ticked.handouts.contains(i), expected);
    }
    QCOMPARE(handed->requestSource, session::RequestSource::HandoutChooser);
    QCOMPARE(handed->chooserKind, std::optional<session::Window>(session::Window::HandoutChooser));
    QCOMPARE(handed->reportNumber, qint16(0));
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmHandoutChooser", "frmHowManyPrint"}));
    // An accepted choice is silent, sound or not.
    QCOMPARE(env.ui().beeps(), 0);
    QVERIFY(env.ui().messageTexts().isEmpty());
}

// The table covers every box of the window once; each owned index has exactly one box of its own;
// everything ticked asks for exactly the owned indexes.
void TestHandoutChooser::everyBoxIsInTheTable()
{
    testsupport::TestEnvironment env;
    QStringList tableBoxes;
    QList<int> ownFlags;
    for (const BoxRow& r : boxTable()) {
        tableBoxes << QLatin1String(r.box);
        // Check24 with {4} counts as 4 and Check1 as 57, while Check13 and Check3 give -1 and are
        // left out. The 50 rows therefore yield 48 numbers.
        if (ownFlag(r) >= 0)
            ownFlags << ownFlag(r);
    }
    // A QSet has no defined order, so its values have to be sorted before they can be compared as
    // a list.
    QList<int> owned = ownedIndexes().values();
    std::sort(owned.begin(), owned.end());
    std::sort(ownFlags.begin(), ownFlags.end());
    // Comparing lists and not sets also catches a number claimed by two boxes, which would appear
    // twice.
    QCOMPARE(ownFlags, owned);
    QList<int> everything;
    showChooser(env, [&](QWidget* w) {
        QStringList names;
        // The type boxes are picks and not handouts, so they have no row in the table and are left
        // out of the names.
        for (QCheckBox* b : w->findChildren<QCheckBox*>())
            if (!isTypeBox(b))
                names << b->objectName();
        std::sort(names.begin(), names.end());
        std::sort(tableBoxes.begin(), tableBoxes.end());
        QCOMPARE(names, tableBoxes);
        // A click on a ticked box would untick it, and members locked by their select-all box are
        // ticked already, so both are passed over. The type boxes are ticked here as well; their
        // copy boxes still hold the 1 they start with, so OK accepts them.
        for (QCheckBox* b : w->findChildren<QCheckBox*>())
            if (b->isEnabled() && !b->isChecked())
                b->click();
        button(w, "SSCommand2")->click();
    });
    // Both lists are in ascending order, so they can be compared directly.
    QCOMPARE(setIndexes(), owned);
}

void TestHandoutChooser::selectAllLocksItsMembers_data()
{
    QTest::addColumn<QString>("all");
    QTest::addColumn<QStringList>("members");
    // The first member listed is the one the test ticks by hand beforehand.
    QTest::newRow("preference highlights") << "Check13" << QStringList{"Check9", "Check12", "Check8", "Check7"};
    QTest::newRow("temperament handouts")
        << "Check3" << QStringList{"Check28", "Check27", "Check26", "Check25", "Check23", "Check17"};
    QTest::newRow("generic temperament profiles")
        << "Check1" << QStringList{"Check4_0", "Check4_1", "Check4_2", "Check4_3"};
}

void TestHandoutChooser::selectAllLocksItsMembers()
{
    QFETCH(QString, all);
    QFETCH(QStringList, members);
    testsupport::TestEnvironment env;
    // Declared after the environment and so destroyed before it. The locking works on the built
    // window; it need not be shown.
    auto w = catalogue::makeHandoutChooser();
    auto* a = part<QCheckBox>(w.get(), qPrintable(all));
    // A member's own tick from before is not brought back.
    part<QCheckBox>(w.get(), qPrintable(members.first()))->setChecked(true);
    // This click ticks the select-all box, and the one after the loop unticks it. The member
    // ticked by hand must be locked like the others in between.
    a->click();
    for (const QString& m : members) {
        auto* b = part<QCheckBox>(w.get(), qPrintable(m));
        QVERIFY(b->isChecked());
        QVERIFY(!b->isEnabled());
    }
    a->click();
    for (const QString& m : members) {
        auto* b = part<QCheckBox>(w.get(), qPrintable(m));
        QVERIFY(!b->isChecked());
        QVERIFY(b->isEnabled());
    }
}

// A part of the window, top to bottom: each line a box or boxes side by side, left to right; a line
// starting with ">" is indented under the line before.
void TestHandoutChooser::boxesStandInTheirLines_data()
{
    // Each entry holds object names separated by single spaces: ">Check9 Check12 Check8 Check7" is
    // one indented line of four boxes.
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("first column") << QStringList{"Check24", "chkTimeline", "Check39", "Check13",
                                                 ">Check9 Check12 Check8 Check7", "Check36", "chkProblemOrder",
                                                 "Check37", "Check18", "chkStressIntro", "Check16"};
    QTest::newRow("second column") << QStringList{"chkMirror", "Check19", "Check3", ">Check27", ">Check25", ">Check26",
                                                  ">Check28", ">Check17", ">Check23", "Check2", "Check38", "Check11"};
    QTest::newRow("third column") << QStringList{"chkJPStrengths", "Check6", "Check14", "Check15", "chk41",
                                                 "chkTeamTypeAnalysis", "chkTypeTableAnalysis", "chkDecisionMakingHandout",
                                                 "chkChangeInitiativeActionPlan", "chkRelationshipActionPlan",
                                                 "chkTeamBuildingActionPlan"};
    // The boxes alternate between "All" and "Individual", a pair for each profile.
    QTest::newRow("generic profiles")
        << QStringList{"Check34 chkGenericTypes Check35 Check22 Check33 Check40 Check5 Check10"};
    QTest::newRow("generic temperament profiles") << QStringList{"Check1 Check4_0 Check4_1 Check4_2 Check4_3"};
}

void TestHandoutChooser::boxesStandInTheirLines()
{
    QFETCH(QStringList, lines);
    testsupport::TestEnvironment env;
    auto w = catalogue::makeHandoutChooser();
    w->show();
    // The positions are read only once the window is on the screen, when the layout has placed its
    // widgets.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Maps to window coordinates, so boxes with different parents can be compared.
    auto at = [&](const QString& name) { return part<QWidget>(w.get(), qPrintable(name))->mapTo(w.get(), QPoint(0, 0)); };
    // -1 means not set yet; the first line without an indent fixes the edge. An indented line is
    // measured against it, so each list has to begin with an unindented one.
    int leftEdge = -1;
    int above = -1;
    for (const QString& line : lines) {
        const bool indented = line.startsWith(QLatin1Char('>'));
        const QStringList boxes = line.mid(indented ? 1 : 0).split(QLatin1Char(' '));
        const QPoint first = at(boxes.first());
        // Each line must start strictly below the one before. Beginning at -1 lets the first line
        // sit at y = 0.
        QVERIFY2(first.y() > above, qPrintable(line));
        above = first.y();
        if (!indented && leftEdge < 0)
            leftEdge = first.x();
        // Unindented lines must share the left edge to the pixel; for indented ones being further
        // right is enough.
        QVERIFY2(indented ? first.x() > leftEdge : first.x() == leftEdge, qPrintable(line));
        // The other boxes of a line stand at exactly the same height as its first, each further
        // right than its neighbour.
        for (int i = 1; i < boxes.size(); ++i) {
            QCOMPARE(at(boxes[i]).y(), first.y());
            QVERIFY2(at(boxes[i]).x() > at(boxes[i - 1]).x(), qPrintable(boxes[i]));
        }
    }
    w->close();
}

// "&All Types", ISTP unticked, ESTJ's copies at 3, fractions for ENFJ and ENFP: the picks and
// counts the batch will read.
void TestHandoutChooser::typePicksAndCopies()
{
    testsupport::TestEnvironment env;
    // Turns true only inside the driver and is then narrowed box by box, so a driver that did not
    // run fails the test as well.
    bool clearedAtLoad = false;
    showChooser(env, [&](QWidget* w) {
        clearedAtLoad = true;
        for (int i = 0; i < 16; ++i) {
            auto* type = part<QCheckBox>(w, qPrintable(QStringLiteral("chkType%1").arg(i)));
            // The copy box names carry a fixed 1 and then the type's number plus one: type 0 has
            // sitxEdit11, type 6 has sitxEdit17 and type 15 has sitxEdit116.
            clearedAtLoad = clearedAtLoad && type->text() == QLatin1String(kTypes[i]) && !type->isChecked()
                            && part<QLineEdit>(w, qPrintable(QStringLiteral("sitxEdit1%1").arg(i + 1)))->text()
                                   == QLatin1String("1");
        }
        // Command2 ticks all sixteen types and Command1 clears them again. Both are tried before
        // the picks that count are made.
        button(w, "Command2")->click();
        for (int i = 0; i < 16; ++i)
            QVERIFY(part<QCheckBox>(w, qPrintable(QStringLiteral("chkType%1").arg(i)))->isChecked());
        button(w, "Command1")->click();
        for (int i = 0; i < 16; ++i)
            QVERIFY(!part<QCheckBox>(w, qPrintable(QStringLiteral("chkType%1").arg(i)))->isChecked());
        // The spaces are deliberate: the text stays as typed in the box, and the request still
        // gets 3 for ESTJ.
        part<QLineEdit>(w, "sitxEdit17")->setText(QStringLiteral(" 3 "));
        // The largest count allowed, given to ISTP, which is unticked further down.
        part<QLineEdit>(w, "sitxEdit116")->setText(QStringLiteral("999"));
        part<QLineEdit>(w, "sitxEdit11")->setText(QStringLiteral("2.5"));
        part<QLineEdit>(w, "sitxEdit12")->setText(QStringLiteral("3.5"));
        button(w, "Command2")->click();
        // The type buttons leave the copy boxes alone.
        QCOMPARE(part<QLineEdit>(w, "sitxEdit17")->text(), QStringLiteral(" 3 "));
        part<QCheckBox>(w, "chkType15")->setChecked(false);
        // An "Individual" profile, so the copy boxes of the picked types count and the fractions
        // have to pass as valid.
        part<QCheckBox>(w, "chkGenericTypes")->setChecked(true);
        button(w, "SSCommand2")->click();
    });
    QVERIFY(clearedAtLoad);
    QVERIFY(handed);
    const session::TickedItems& f = handed->ticked;
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(f.typePicks.contains(i), i != 15);
        // A fraction goes to the nearest whole number, a half to the even one.
        const int copies = i == 0 ? 2 : i == 1 ? 4 : i == 6 ? 3 : i == 15 ? 999 : 1;
        // 2.5 becomes 2 and 3.5 becomes 4; rounding halves upwards would give 3 for ENFJ. ISTP's
        // 999 arrives too, although that type is not picked.
        QCOMPARE(f.typeCopies[size_t(i)], qint16(copies));
    }
    // 52 is the flag of chkGenericTypes, ticked above.
    QVERIFY(f.handouts.contains(52));
    QCOMPARE(handed->requestSource, session::RequestSource::HandoutChooser);
}

// A copy box counts only for a type that will print: picked, under a ticked "Individual" profile.
// Such a box without a count from 1 to 999 is named, and the chooser stays open with the focus
// there; any other box stops nothing, and with nothing ticked the empty choice is told.
void TestHandoutChooser::copyBoxCountsWhereItsTypePrints_data()
{
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");  // empty: the request is handed over
    const QString empty = QStringLiteral("Choose at least one handout!");
    // The message names the type, so the expected text is built from the same number that selects
    // the boxes in the test.
    const auto copies = [](int type) {
        return QStringLiteral("Type the number of copies for %1 as a whole number from 1 to 999.").arg(QLatin1String(kTypes[type]));
    };
    // The first two rows show that the empty choice is reported ahead of a bad copy count, even
    // for a picked type.
    QTest::newRow("nothing ticked, ENFJ emptied") << QStringList{} << 0 << false << "" << empty;
    QTest::newRow("nothing ticked, ENFJ picked and emptied") << QStringList{} << 0 << true << "" << empty;
    // These three rows each lack one condition, the pick or the "Individual" profile or both, so
    // the emptied box must not stop the request.
    QTest::newRow("History only, ENFJ emptied") << QStringList{"Check24"} << 0 << false << "" << QString();
    QTest::newRow("History, ENFJ picked and emptied, no Individual") << QStringList{"Check24"} << 0 << true << "" << QString();
    QTest::newRow("Individual, ENFJ emptied, not picked") << QStringList{"chkGenericTypes"} << 0 << false << "" << QString();
    QTest::newRow("Individual, ENFJ picked and emptied") << QStringList{"chkGenericTypes"} << 0 << true << "" << copies(0);
    // Check38 has no part in the copy count; Check10 is the "Individual" box that makes it matter.
    // The rows from here on use the other "Individual" boxes in turn.
    QTest::newRow("letters") << QStringList{"Check38", "Check10"} << 4 << true << "two" << copies(4);
    QTest::newRow("zero") << QStringList{"Check22"} << 6 << true << "0" << copies(6);
    QTest::newRow("negative") << QStringList{"Check40"} << 9 << true << "-2" << copies(9);
    // By the rounding in typePicksAndCopies 0.5 would come to 0, which is below the range.
    QTest::newRow("fraction below one") << QStringList{"chkGenericTypes"} << 12 << true << "0.5" << copies(12);
    QTest::newRow("too many") << QStringList{"Check10"} << 15 << true << "1000" << copies(15);
    // typeCopies holds each count as a qint16, which ends at 32767, so this number could not be
    // stored as typed.
    QTest::newRow("beyond 16 bits") << QStringList{"Check10"} << 3 << true << "70000" << copies(3);
}

void TestHandoutChooser::copyBoxCountsWhereItsTypePrints()
{
    QFETCH(QStringList, boxes);
    QFETCH(int, type);
    QFETCH(bool, picked);
    QFETCH(QString, text);
    QFETCH(QString, message);
    testsupport::TestEnvironment env;
    // A value other than the handout chooser's own, so the last checks can tell an accepted OK,
    // which changes it, from a refused or empty one, which must not.
    session::setChooserUsedLast(session::Window::TipChooser);
    const QString boxName = QStringLiteral("sitxEdit1%1").arg(type + 1);
    // The expected message decides between three outcomes: a copies message means the chooser
    // stays open, the empty-choice message means a fresh chooser follows, and no message means the
    // request is handed over.
    const bool refused = message.startsWith(QLatin1String("Type the number"));
    const bool nothingTicked = boxes.isEmpty();
    bool stayed = false;
    bool focused = false;
    showChooser(
        env,
        [&](QWidget* w) {
            for (const QString& b : boxes)
                part<QCheckBox>(w, qPrintable(b))->setChecked(true);
            part<QCheckBox>(w, qPrintable(QStringLiteral("chkType%1").arg(type)))->setChecked(picked);
            part<QLineEdit>(w, qPrintable(boxName))->setText(text);
            button(w, "SSCommand2")->click();
            // Read straight after OK: only a refused count leaves the window visible.
            stayed = w->isVisible();
            // setText does not move the focus, so finding it here means that the refusal put it
            // there.
            focused = w->focusWidget() == part<QLineEdit>(w, qPrintable(boxName));
            // A chooser that stayed open has to be cancelled, or the modal call in showChooser
            // would not end.
            if (stayed)
                button(w, "SSCommand1")->click();
        },
        [](QWidget* w) { button(w, "SSCommand1")->click(); });
    QCOMPARE(env.ui().messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(stayed, refused);
    QCOMPARE(focused, refused);
    QCOMPARE(bool(handed), message.isEmpty());
    // A refused count shows no second window. With nothing ticked the second chooser appears, and
    // the last driver above cancels it.
    const QStringList shown = refused         ? QStringList{"frmHandoutChooser"}
                              : nothingTicked ? QStringList{"frmHandoutChooser", "frmHandoutChooser"}
                                              : QStringList{"frmHandoutChooser", "frmHowManyPrint"};
    QCOMPARE(env.ui().windowsShown(), shown);
    QCOMPARE(session::chooserUsedLast(), std::optional<session::Window>(message.isEmpty() ? session::Window::HandoutChooser
                                                                                          : session::Window::TipChooser));
    // The pick travels with the request even where it prints nothing, as with History alone and
    // ENFJ picked.
    if (handed)
        QCOMPARE(handed->ticked.typePicks.contains(type), picked);
}

void TestHandoutChooser::cancelKeepsTheRequest()
{
    testsupport::TestEnvironment env;
    // Differs from the handout chooser's own kind, so a cancel that recorded the chooser would be
    // noticed.
    session::setChooserUsedLast(session::Window::MultipleChooser);
    showChooser(env, [](QWidget* w) {
        // A handout, a type and a copy count are all changed first, to show that Cancel drops the
        // lot; sitxEdit14 is the copy box of chkType3.
        part<QCheckBox>(w, "Check6")->setChecked(true);
        part<QCheckBox>(w, "chkType3")->setChecked(true);
        part<QLineEdit>(w, "sitxEdit14")->setText(QStringLiteral("9"));
        button(w, "SSCommand1")->click();
    });
    QVERIFY(!handed);
    QCOMPARE(session::chooserUsedLast(), std::optional<session::Window>(session::Window::MultipleChooser));
    QCOMPARE(env.ui().windowsShown(), QStringList{"frmHandoutChooser"});
    QVERIFY(env.ui().messageTexts().isEmpty());
}

// The window as the person sees it: nothing cut off, the upper part in three columns with the
// buttons on the right, the profiles below the line. QZRM_SCREENSHOTS=<folder> keeps a picture.
void TestHandoutChooser::controlsFitInTheirColumns()
{
    testsupport::TestEnvironment env;
    auto w = catalogue::makeHandoutChooser();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // Only captions can be cut off here, so the copy boxes and containers are passed over.
        if (!qobject_cast<QCheckBox*>(c) && !qobject_cast<QLabel*>(c) && !qobject_cast<QPushButton*>(c))
            continue;
        // The widget's rectangle in window coordinates, as its own position is relative to its
        // parent.
        const QRect inWindow(c->mapTo(w.get(), QPoint(0, 0)), c->size());
        QVERIFY2(w->rect().contains(inWindow), qPrintable(c->objectName()));
        if (auto* b = qobject_cast<QPushButton*>(c)) {
            // A command button may wrap its caption between words, never inside one.
            for (const QString& word : b->text().remove(QLatin1Char('&')).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                QVERIFY2(b->fontMetrics().horizontalAdvance(word) + 8 <= b->width(), qPrintable(b->text()));
        } else {
            // A box or label narrower than its size hint would have its caption clipped.
            QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->objectName()));
        }
    }
    auto x = [&](const char* name) { return part<QWidget>(w.get(), name)->mapTo(w.get(), QPoint(0, 0)).x(); };
    auto y = [&](const char* name) { return part<QWidget>(w.get(), name)->mapTo(w.get(), QPoint(0, 0)).y(); };
    // One box stands for each column, and then OK and Cancel follow to the right, in that order.
    QVERIFY(x("Check24") < x("chkMirror") && x("chkMirror") < x("chkJPStrengths"));
    QVERIFY(x("chkJPStrengths") < x("SSCommand2") && x("SSCommand2") < x("SSCommand1"));
    // The last boxes of the first and third columns lie above the dividing line, and the first
    // profile box below it.
    QVERIFY(y("Check16") < y("Line1") && y("chkTeamBuildingActionPlan") < y("Line1") && y("Line1") < y("Check34"));
    // The types run downwards first, with chkType4 in a column further right, and each copy box
    // stands left of its type.
    QVERIFY(y("chkType0") < y("chkType1") && x("chkType0") < x("chkType4") && x("sitxEdit11") < x("chkType0"));
    QVERIFY(x("Command1") < x("sitxEdit11") && y("chkType3") < y("Check1"));
    // With the variable unset or empty no picture is taken. The folder must already exist, because
    // saving does not create it and a failed save fails the test.
    const QString out = qEnvironmentVariable("QZRM_SCREENSHOTS");
    if (!out.isEmpty())
        QVERIFY(w->grab().save(out + QStringLiteral("/frmHandoutChooser.png")));
    w->close();
}

// Creates the QApplication before the tests run; building a widget without one aborts the program.
QTEST_MAIN(TestHandoutChooser)
#include "tst_handoutchooser.moc"
