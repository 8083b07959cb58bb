/*
 * Shows the workshop chooser in a test environment, ticks boxes by object name, clicks OK or
 * Cancel and compares the resulting print request with a table of tabs, captions and item numbers.
 * Apart from the table coverage test, the tests go through showChooser, which runs a driver on the
 * open window, closes the printing options dialog and returns what that dialog was handed;
 * setFlags turns this into an ascending list. The table is test data, inventory and expected
 * screen order at once, so a change to a box needs the same change in its row. Session state lives
 * in globals, which is why init sets them before each run.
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
#include <QLayout>
#include <QSet>
#include <QTabWidget>
#include <QtTest>

// "Workshop Choices": every box ticks its own workshop item, whatever tab it stands
// on and wherever it stands in its column.

using testsupport::button;
using testsupport::part;

namespace {

using Driver = std::function<void(QWidget*)>;

// One expected check box. The strings must match the window letter for letter, since they are
// compared with the tab text, object name and box text.
struct Row {
    const char* tab;
    const char* box;
    // Not a key: "The Continuum - Basics" stands on four tabs with the numbers 10, 19, 25 and 36,
    // so boxes are looked up by object name.
    const char* caption;
    // The number looked for in workshopItems. It follows neither from the box's name nor from its
    // place: chkEI7 has 14 while chkEI8 just below it has 73, and chkSN11 with 78 stands between
    // chkSN6 and chkSN7.
    int flag;
};

// Tabs in their order, boxes of each tab in the order they stand.
const Row kBoxes[] = {
    {"EI Exercises", "chkEI1", "The Ideal Weekend - Basics", 8},
    {"EI Exercises", "chkEI2", "Loose Lips Sink Ships - Basics", 9},
    {"EI Exercises", "chkEI3", "The Continuum - Basics", 10},
    {"EI Exercises", "chkEI4", "The Moving Continuum - Beyond Basics", 11},
    {"EI Exercises", "chkEI5", "Organizational Energy Assessment - Beyond Basics", 12},
    {"EI Exercises", "chkEI6", "Getting to Know You...and Me - Beyond Basics", 13},
    {"EI Exercises", "chkEI7", "Speak Up/Bite Your Tongue - Beyond Basics", 14},
    {"EI Exercises", "chkEI8", "The Gift of Perception - Beyond Basics", 73},
    {"SN Exercises", "chkSN1", "Describe a Picture - Basics", 15},
    {"SN Exercises", "chkSN2", "Describe (Anything) - Basics", 16},
    {"SN Exercises", "chkSN3", "Spaghetti and Meatballs - Basics", 17},
    {"SN Exercises", "chkSN4", "On the Road Again - Basics", 18},
    {"SN Exercises", "chkSN5", "The Continuum - Basics", 19},
    {"SN Exercises", "chkSN6", "Trainer Gone Mad - Basics", 23},
    {"SN Exercises", "chkSN11", "Let's Take a Walk - Basics", 78},
    {"SN Exercises", "chkSN7", "The Moving Continuum - Beyond Basics", 20},
    {"SN Exercises", "chkSN8", "Teacher's Dilemma - Beyond Basics", 21},
    {"SN Exercises", "chkSN9", "Getting to Know You...and Me - Beyond Basics", 22},
    {"SN Exercises", "chkSN10", "Advantages and Disadvantages - Beyond Basics", 72},
    {"TF Exercises", "chkTF1", "Go, Team, Go - Basics", 24},
    {"TF Exercises", "chkTF2", "The Continuum - Basics", 25},
    {"TF Exercises", "chkTF3", "Define \"A Concept\" - Basics", 26},
    {"TF Exercises", "chkTF4", "Receiving Feedback - Basics", 27},
    {"TF Exercises", "chkTF5", "The Moving Continuum - Beyond Basics", 28},
    {"TF Exercises", "chkTF6", "Putting Up a Good Fight - Beyond Basics", 29},
    {"TF Exercises", "chkTF7", "Little League Dilemma - Beyond Basics", 30},
    {"TF Exercises", "chkTF8", "Decisions in the Rear View Mirror - Beyond Basics", 31},
    {"TF Exercises", "chkTF9", "Getting to Know You...and Me - Beyond Basics", 32},
    {"JP Exercises", "chkJP1", "Lifestyles of the Js and Ps - Basics", 33},
    {"JP Exercises", "chkJP2", "J/P Fishbowl - Basics", 34},
    {"JP Exercises", "chkJP3", "Pick-Up Sticks - Basics", 35},
    {"JP Exercises", "chkJP4", "The Continuum - Basics", 36},
    {"JP Exercises", "chkJP5", "Magical Mystery Tour - Basics", 66},
    {"JP Exercises", "chkJP6", "The Moving Continuum - Beyond Basics", 37},
    {"JP Exercises", "chkJP7", "Putting Private Preferences Public - Beyond Basics", 38},
    {"JP Exercises", "chkJP8", "Getting to Know You...and Me - Beyond Basics", 39},
    {"JP Exercises", "chkJP9", "Loosen Up/Tighten Up - Beyond Basics", 40},
    {"Presentation Notes", "chkNotes1", "EI", 62},
    {"Presentation Notes", "chkNotes2", "SN", 63},
    {"Presentation Notes", "chkNotes3", "TF", 64},
    {"Presentation Notes", "chkNotes4", "JP", 65},
    {"Temperaments", "chkTemperaments1", "Creative Temperaments - Basics", 41},
    {"Temperaments", "chkTemperaments2", "Beware of Temperament - Basics", 42},
    {"Temperaments", "chkTemperaments3", "Temperament Symbols - Basics", 43},
    {"Temperaments", "chkTemperaments4", "The Foolproof List - Basics", 44},
    {"Temperaments", "chkTemperaments5", "Temperament Airport - Basics", 68},
    {"Temperaments", "chkTemperaments6", "High Performing Teams and TA - Beyond Basics", 45},
    {"Temperaments", "chkTemperaments7", "Dictating Dos and Don'ts - Beyond Basics", 46},
    {"Temperaments", "chkTemperaments8", "Unique Workplace Contributions - Beyond Basics", 47},
    {"Temperaments", "chkTemperaments9", "Creative Problem Solving - Beyond Basics", 67},
    {"Temperaments", "chkTemperaments10", "Change Ain't What It Used To Be - Beyond Basics", 74},
    {"Temperaments", "chkTemperaments11", "Team Building - Beyond Basics", 76},
    {"Designs", "chkDesigns1", "Half-Day Introductory Workshop", 1},
    {"Designs", "chkDesigns2", "One Day Introductory Workshop", 2},
    {"Designs", "chkDesigns3", "Pelk's Famous Eight Group: Half/One Day", 3},
    {"Designs", "chkDesigns4", "Pelk's Famous Eight Group: Less Than Half-Day", 4},
    {"Designs", "chkDesigns5", "Pelk's Famous Eight Group: Underrepresented Preferences", 5},
    {"Designs", "chkDesigns6", "Pelk's Famous Eight Group: Small Group (6-12 Participants)", 6},
    {"Designs", "chkDesigns7", "Design Ideas When There Is Not Adequate Time", 7},
    {"Organizational Applications", "chkOrganization1", "Dudu Vevirod Visual Aids - Basics", 48},
    {"Organizational Applications", "chkOrganization7", "Change Ain't What It Used To Be - Beyond Basics", 75},
    {"Organizational Applications", "chkOrganization2", "Organizational Analysis - Type as Template", 49},
    {"Organizational Applications", "chkOrganization3", "Job Performance Analysis - Type as Template", 50},
    {"Organizational Applications", "chkOrganization4", "Developing a Vision Statement - Type as Template", 51},
    {"Organizational Applications", "chkOrganization5", "Facing Organizational Issues - Type as Template", 52},
    {"Organizational Applications", "chkOrganization6", "Organizational Cultural Scavenger Hunt - Type as Template", 53},
    {"Team Applications", "chkTeam1", "Teamwork Profiles - Beyond Basics", 54},
    {"Team Applications", "chkTeam2", "Diagnosing the Type Table - Beyond Basics", 55},
    {"Team Applications", "chkTeam3", "Creative Problem Solving - Beyond Basics", 69},
    {"Team Applications", "chkTeam4", "Communication - Beyond Basics", 70},
    {"Team Applications", "chkTeam5", "Decision Making - Beyond Basics", 71},
    {"Team Applications", "chkTeam8", "Temperament Team Building - Beyond Basics", 77},
    {"Team Applications", "chkTeam6", "The Horseshoe - Type as Template", 56},
    {"Team Applications", "chkTeam7", "Teaming by Four Letter Type - Type as Template", 57},
    {"Personal Applications", "chkPersonal1", "Know Thyself Profile - Basics", 58},
    {"Personal Applications", "chkPersonal2", "Korvaning Through Life - Type as Template", 59},
    {"Personal Applications", "chkPersonal3", "Individual Strengths and Weaknesses - Type as Template", 60},
    {"Personal Applications", "chkPersonal4", "Typological Mirror...Mirror on the Wall - Type as Template", 61},
};

// The position here is also the page index in tabsAndColumns. A table row whose tab is not in this
// list gets index -1 there and is passed over, so both spellings have to change together.
const QStringList kTabs{"EI Exercises", "SN Exercises", "TF Exercises", "JP Exercises", "Presentation Notes",
                        "Temperaments", "Designs", "Organizational Applications", "Team Applications",
                        "Personal Applications"};

// The request the printing options dialog was handed.
struct HandOver {
    // Stays false when the chooser closes without opening the printing options, which is how the
    // cancel test tells the two outcomes apart.
    bool shown = false;
    // Keeps its default value when no request was handed over.
    session::PrintRequest request;
};

// Shows the chooser; `inside` runs while it is up. A printing options dialog it opens notes the
// request and is closed.
HandOver showChooser(testsupport::TestEnvironment& env, const Driver& inside)
{
    // Filled from two sides: the window handler below sets `shown` while the chooser is up, and
    // the request is fetched after the modal call has returned.
    HandOver seen;
    testsupport::HandedRequests handed;
    env.ui().onWindow("frmWorkshop", inside);
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* w) {
        seen.shown = true;
        w->close();
    });
    // The drivers end with a click on OK or Cancel to finish this modal call. A QVERIFY or
    // QCOMPARE that fails inside a driver returns from that lambda alone, so the statements after
    // it, the closing click included, do not run.
    ui::current().showModal(catalogue::makeWorkshopChooser());
    if (const std::optional<session::PrintRequest> r = handed.to(session::Window::HowManyPrint))
        seen.request = *r;
    return seen;
}

// Items 1 to 78 that are ticked.
QList<int> setFlags(const HandOver& seen)
{
    // Built by counting upwards, so the result is ascending whatever the order of the ticks;
    // expected lists must be written in ascending order too. Numbers outside 1 to 78 do not show
    // up here, which is why checkUnownedElementsUnset exists.
    QList<int> set;
    for (int i = 1; i <= 78; ++i)
        if (seen.request.ticked.workshopItems.contains(i))
            set << i;
    return set;
}

// The numbers no box owns stay unticked.
void checkUnownedElementsUnset(const HandOver& seen)
{
    // Looks at 0 and at 79 to 100, the numbers just outside the table's range. A failure returns
    // from this helper only, but the running test is still marked as failed.
    const session::WorkshopNumbers& f = seen.request.ticked.workshopItems;
    QVERIFY(!f.contains(0));
    for (int i = 79; i <= 100; ++i)
        QVERIFY(!f.contains(i));
}

QTabWidget* tabsOf(QWidget* w) { return part<QTabWidget>(w, "SSTab1"); }

// The tab caption of the page that holds `child`.
QString tabOf(QWidget* w, QWidget* child)
{
    QTabWidget* tabs = tabsOf(w);
    // isAncestorOf finds the box at any depth below the page, so containers inside a page do not
    // matter. A box on no page gives an empty string, which matches no caption in the table.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(child))
            return tabs->tabText(i);
    return {};
}

}  // namespace

// QtTest runs the private slots in the order they are declared and pairs each slot with the one of
// the same name ending in _data, so a renamed test needs its data slot renamed as well.
class TestWorkshopChooser : public QObject {
    Q_OBJECT
private slots:
    // The windows under test open windows of other subsystems through the navigation.
    void initTestCase() { app::registerWindows(); }
    // Runs before every test function and again before every data row, so one box's request cannot
    // leak into the next row. It does not run between two showings within one test, which
    // secondOkClearsTheFirstChoice relies on.
    void init()
    {
        session::resetPrintRequest();
        session::gSoundOn = 0;
        session::gClosePrint = 1;
    }

    void eachBoxSetsItsFlag_data();
    void eachBoxSetsItsFlag();
    void tableCoversEveryFlagOnce();
    void tabsAndColumns();
    void batches_data();
    void batches();
    void secondOkClearsTheFirstChoice();
    void cancelWritesNothing();
    void screenshots();
};

// One run per table row, tagged with the box name, so a failure names its box and a single box can
// be run from the command line.
void TestWorkshopChooser::eachBoxSetsItsFlag_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("flag");
    for (const Row& r : kBoxes)
        QTest::addRow("%s", r.box) << r.tab << r.box << r.caption << r.flag;
}

// Ticked alone, a box is on its tab with its caption, and OK writes its flag 1 and every other 0,
// names the workshop chooser in the request and hands over to the printing options, without a beep.
void TestWorkshopChooser::eachBoxSetsItsFlag()
{
    QFETCH(QString, tab);
    QFETCH(QString, box);
    QFETCH(QString, caption);
    QFETCH(int, flag);
    testsupport::TestEnvironment env;
    // Overrides the 0 from init, so that the beep count of zero checked below is not merely the
    // result of sound being off.
    session::gSoundOn = 1;
    const HandOver seen = showChooser(env, [&](QWidget* w) {
        auto* b = part<QCheckBox>(w, qPrintable(box));
        QCOMPARE(b->text(), caption);
        QCOMPARE(tabOf(w, b), tab);
        b->setChecked(true);
        button(w, "OKButton")->click();
    });
    // Compares the whole list, so a second number fails as surely as a missing one: chkEI8 must
    // give exactly {73}, not {15}, which would be next after chkEI7's 14.
    QCOMPARE(setFlags(seen), QList<int>{flag});
    checkUnownedElementsUnset(seen);
    QVERIFY(seen.shown);
    QCOMPARE(seen.request.requestSource, session::RequestSource::WorkshopChooser);
    // QCOMPARE wants the same type on both sides, hence the explicit optional here and the qint16
    // below.
    QCOMPARE(seen.request.chooserKind, std::optional<session::Window>(session::Window::WorkshopChooser));
    QCOMPARE(seen.request.reportNumber, qint16(0));
    // Checks the order as well as the set of windows, and that no third one opened. The outer
    // parentheses keep the comma within the braces from splitting the macro's arguments.
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmWorkshop", "frmHowManyPrint"}));
    QCOMPARE(env.ui().beeps(), 0);
    QVERIFY(env.ui().messageTexts().isEmpty());
}

// The window has exactly the boxes of the table, and the table gives flags 1 to 78 one each.
void TestWorkshopChooser::tableCoversEveryFlagOnce()
{
    testsupport::TestEnvironment env;
    QSet<QString> expected;
    QList<int> flags;
    for (const Row& r : kBoxes) {
        expected.insert(QLatin1String(r.box));
        flags << r.flag;
    }
    // Sorted against 1 to 78, one comparison catches gaps, duplicates and extras: with 9 given
    // twice and 10 missing, the tenth element would be 9 instead of 10.
    std::sort(flags.begin(), flags.end());
    // Parentheses make 78 elements for iota to overwrite; braces would make a list holding the
    // single number 78.
    QList<int> oneTo78(78);
    std::iota(oneTo78.begin(), oneTo78.end(), 1);
    QCOMPARE(flags, oneTo78);

    // The window is built but not shown. findChildren walks the whole object tree, so boxes on
    // tabs that are not in front are found too.
    auto w = catalogue::makeWorkshopChooser();
    QSet<QString> names;
    for (QCheckBox* b : w->findChildren<QCheckBox*>()) {
        // Two boxes of the same name would merge into one set entry and the final comparison would
        // still pass, so duplicates are caught here, before the insert.
        QVERIFY2(!names.contains(b->objectName()), qPrintable(b->objectName()));
        names.insert(b->objectName());
    }
    QCOMPARE(names, expected);
}

// Tabs in order with the first in front; boxes unticked and enabled, in one column in table order
// (the notes side by side), none cut short.
void TestWorkshopChooser::tabsAndColumns()
{
    testsupport::TestEnvironment env;
    showChooser(env, [&](QWidget* w) {
        QTabWidget* tabs = tabsOf(w);
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        // Comes before the geometry checks because those take the index in kTabs for the page
        // index.
        QCOMPARE(captions, kTabs);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(button(w, "OKButton")->text(), QString("&OK"));
        QCOMPARE(button(w, "CancelButton")->text(), QString("Cancel"));
        // The buttons stand right of the tabs, OK above Cancel.
        QVERIFY(button(w, "OKButton")->x() >= tabs->geometry().right());
        QVERIFY(button(w, "OKButton")->y() < button(w, "CancelButton")->y());
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QWidget* page = tabs->widget(i);
            // A page may not be laid out until it is shown and events are handled. Bringing it to
            // the front and activating its layout settles the boxes' positions now, so the checks
            // below do not read stale ones.
            page->layout()->activate();
            // Starts afresh on each page, as the first box has no neighbour to be compared with.
            QCheckBox* previous = nullptr;
            for (const Row& r : kBoxes) {
                // Keeps this page's rows in table order, which is the order expected on screen.
                if (kTabs.indexOf(QLatin1String(r.tab)) != i)
                    continue;
                auto* b = part<QCheckBox>(w, r.box);
                QVERIFY(!b->isChecked());
                QVERIFY(b->isEnabled());
                // The size hint is the width the full caption needs. geometry() counts from the
                // box's parent and page->rect() from the page's own corner, so the two agree only
                // while the page is the direct parent of its boxes.
                QVERIFY2(b->width() >= b->sizeHint().width() && page->rect().contains(b->geometry()), r.box);
                if (previous) {
                    if (i == kTabs.indexOf("Presentation Notes")) {
                        QCOMPARE(b->y(), previous->y());
                        // right() is the last pixel column inside the box: one at x 10 with width
                        // 50 ends at 59, so the next must start at 60 or later. bottom() works the
                        // same way for the column below.
                        QVERIFY2(b->x() > previous->geometry().right(), r.box);
                    } else {
                        QCOMPARE(b->x(), previous->x());
                        QVERIFY2(b->y() > previous->geometry().bottom(), r.box);
                    }
                }
                previous = b;
            }
        }
        button(w, "CancelButton")->click();
    });
}

void TestWorkshopChooser::batches_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QList<int>>("flags");
    // Ticked out of order on purpose of the comparison: chkTeam8 is 77 and comes first,
    // chkDesigns2 is 2 and comes last, yet the expected list starts with 2.
    QTest::newRow("ticks on several tabs make one batch")
        << QStringList{"chkTeam8", "chkEI3", "chkNotes2", "chkJP5", "chkDesigns2"} << QList<int>{2, 10, 63, 66, 77};
    QTest::newRow("the same caption on four tabs")
        << QStringList{"chkEI4", "chkSN7", "chkTF5", "chkJP6"} << QList<int>{11, 20, 28, 37};
    // Two captions with two boxes each: "Creative Problem Solving" has 67 and 69, "Change Ain't
    // What It Used To Be" has 74 and 75. A lookup by caption would confuse them.
    QTest::newRow("the same caption on two tabs")
        << QStringList{"chkTemperaments9", "chkTeam3", "chkTemperaments10", "chkOrganization7"}
        << QList<int>{67, 69, 74, 75};
    QStringList all;
    QList<int> every;
    for (const Row& r : kBoxes) {
        all << r.box;
        every << r.flag;
    }
    // The table runs by tab, with 73 right after 14, while setFlags counts upwards, so the
    // expected numbers are sorted first.
    std::sort(every.begin(), every.end());
    QTest::newRow("every box") << all << every;
}

void TestWorkshopChooser::batches()
{
    QFETCH(QStringList, ticked);
    QFETCH(QList<int>, flags);
    testsupport::TestEnvironment env;
    const HandOver seen = showChooser(env, [&](QWidget* w) {
        // setChecked also works on a box whose tab is not in front, so no tab is switched between
        // ticks.
        for (const QString& name : ticked)
            part<QCheckBox>(w, qPrintable(name))->setChecked(true);
        button(w, "OKButton")->click();
    });
    QCOMPARE(setFlags(seen), flags);
    QCOMPARE(seen.request.requestSource, session::RequestSource::WorkshopChooser);
    QCOMPARE(seen.request.chooserKind, std::optional<session::Window>(session::Window::WorkshopChooser));
}

void TestWorkshopChooser::secondOkClearsTheFirstChoice()
{
    testsupport::TestEnvironment env;
    const HandOver first = showChooser(env, [&](QWidget* w) {
        part<QCheckBox>(w, "chkSN11")->setChecked(true);
        part<QCheckBox>(w, "chkPersonal4")->setChecked(true);
        button(w, "OKButton")->click();
    });
    QCOMPARE(setFlags(first), (QList<int>{61, 78}));
    // showChooser builds a new window, so its boxes start unticked; anything left over would come
    // from the session. Had the first choice survived, the result would be {60, 61, 78} instead of
    // {60}.
    const HandOver second = showChooser(env, [&](QWidget* w) {
        part<QCheckBox>(w, "chkPersonal3")->setChecked(true);
        button(w, "OKButton")->click();
    });
    QCOMPARE(setFlags(second), QList<int>{60});
}

void TestWorkshopChooser::cancelWritesNothing()
{
    testsupport::TestEnvironment env;
    // Starts from a chooser other than this one, so that a write by the cancelled window would
    // change the value and be noticed.
    session::setChooserUsedLast(session::Window::MultipleChooser);
    const HandOver seen = showChooser(env, [&](QWidget* w) {
        part<QCheckBox>(w, "chkDesigns1")->setChecked(true);
        part<QCheckBox>(w, "chkNotes4")->setChecked(true);
        button(w, "CancelButton")->click();
    });
    QVERIFY(!seen.shown);
    QCOMPARE(session::chooserUsedLast(), std::optional<session::Window>(session::Window::MultipleChooser));
    QVERIFY(env.ui().messageTexts().isEmpty());
}

// One picture per tab, written when QZRM_SCREENSHOTS names a folder.
void TestWorkshopChooser::screenshots()
{
    testsupport::TestEnvironment env;
    // Empty when the variable is not set; the tabs are then still walked through, but nothing is
    // saved.
    const QString out = qEnvironmentVariable("QZRM_SCREENSHOTS");
    showChooser(env, [&](QWidget* w) {
        QTabWidget* tabs = tabsOf(w);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            tabs->widget(i)->layout()->activate();
            // Pictures are numbered from 0 by tab, so the first is frmWorkshop-0.png. save()
            // creates no folder and returns false when it cannot write, which fails the test, so
            // the folder must exist beforehand.
            if (!out.isEmpty())
                QVERIFY(w->grab().save(QStringLiteral("%1/frmWorkshop-%2.png").arg(out).arg(i)));
        }
        button(w, "CancelButton")->click();
    });
}

// Supplies main() with an application object, which widgets need before they can be created. The
// moc output is included after it because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestWorkshopChooser)
#include "tst_workshopchooser.moc"
