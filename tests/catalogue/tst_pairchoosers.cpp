/*
 * Drives the couples chooser and the workplace chooser as a user would and checks what they leave
 * behind: the pair row in the couples database, the request handed to the printing options dialog,
 * and the messages shown. Each test builds a TestEnvironment, then a linked front end, and passes
 * showChooser a lambda that clicks through the window while it is up. The request ends up in the
 * file-wide handed, which showChooser overwrites on each call, so it must be read before the next
 * call. Where both windows share a rule, the window name is a data column and one test body serves
 * both.
 */
#include "app/navigation/Navigation.h"
#include "catalogue/PairChoosers.h"
#include "platform/widgets/DataGrid.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/Ui.h"
#include "printing/CouplesDatabase.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/DataFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/printing/HandedRequests.h"
#include "tests/support/WindowParts.h"
#include "tests/support/printing/CouplePairs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using testsupport::button;
using testsupport::couplePairRow;
using testsupport::grid;
using testsupport::listedPerson;
using testsupport::part;

namespace {

using Driver = std::function<void(QWidget*)>;

// A name other than frmCounselling gives the workplace chooser, so a misspelt name in a data row
// builds that window instead of failing here.
std::unique_ptr<QWidget> make(const QString& which)
{
    return which == QLatin1String("frmCounselling") ? catalogue::makeCounsellingChooser() : catalogue::makeWorkRelationshipsChooser();
}

// The request the printing options dialog was handed.
std::optional<session::PrintRequest> handed;

// Shows the chooser; `inside` runs while it is up. The printing options dialog it may open is
// closed at once; the request it was handed is kept.
void showChooser(testsupport::TestEnvironment& env, const QString& which, const Driver& inside)
{
    // The collector is local to one call and stands before the window opens, so a request from an
    // earlier chooser in the same test cannot be taken for this one.
    testsupport::HandedRequests requests;
    // Both handlers have to be registered before showModal, because the windows come up during
    // that call. Each driver in these tests ends by clicking SSCommand2 (OK) or SSCommand3 (close
    // without printing).
    env.ui().onWindow(which, inside);
    env.ui().onEveryWindow(QStringLiteral("frmHowManyPrint"), [](QWidget* w) { w->close(); });
    ui::current().showModal(make(which));
    // Read only after the modal call is over; the result is empty when the chooser opened no
    // printing options dialog, which is what the !handed checks rely on.
    handed = requests.to(session::Window::HowManyPrint);
}

}  // namespace

class TestPairChoosers : public QObject {
    Q_OBJECT
private slots:
    // The windows under test open windows of other subsystems through the navigation.
    void initTestCase() { app::registerWindows(); }
    // Qt Test calls init before each data row as well as each plain test, so the print request one
    // row leaves in the session does not reach the next.
    void init() { session::resetPrintRequest(); }

    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row added
    // there.
    void writeTable_data();
    void writeTable();
    void cancelKeepsTheEarlierPair();
    void flagsAndRequest_data();
    void flagsAndRequest();
    void noCurrentPersonWritesNothing();
    void editedNamesPersist_data();
    void editedNamesPersist();
    void findersMoveOnlyTheirOwnSide();
    void damagedCouplesDatabaseGivesTheAdvice_data();
    void damagedCouplesDatabaseGivesTheAdvice();
    void screenshots_data();
    void screenshots();
};

// OK writes the chosen people's first names and letters into the one row (-1: grid not touched).
void TestPairChoosers::writeTable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    for (const char* w : {"frmCounselling", "frmWorkRelationships"}) {
        QTest::addRow("%s: two people", w) << w << 0 << 2;
        // Rows 2 and 1 both differ from row 0, where an untouched grid stands, so this case fails
        // if either side's choice is ignored.
        QTest::addRow("%s: the other way round", w) << w << 2 << 1;
        QTest::addRow("%s: the same person on both sides", w) << w << 1 << 1;
        QTest::addRow("%s: no grid touched", w) << w << -1 << -1;
    }
}

void TestPairChoosers::writeTable()
{
    QFETCH(QString, window);
    QFETCH(int, left);
    QFETCH(int, right);
    testsupport::TestEnvironment env;
    testsupport::makeLinkedFrontEnd();
    showChooser(env, window, [&](QWidget* w) {
        // A negative row leaves the grid alone, so the chooser has to use whatever is current when
        // it opens.
        if (left >= 0)
            grid(w, "TDBGridYou")->setCurrentRow(left);
        if (right >= 0)
            grid(w, "TDBGridPartner")->setCurrentRow(right);
        part<QCheckBox>(w, "chkCommunication")->setChecked(true);
        button(w, "SSCommand2")->click();
    });
    // The pair row is the left person's values followed by the right person's. For 2 and 1 that is
    // listedPerson(2) + listedPerson(1); for -1 and -1 the max turns both into 0, so the first
    // listed person is expected on both sides.
    QCOMPARE(couplePairRow(), listedPerson(std::max(left, 0)) + listedPerson(std::max(right, 0)));
    QCOMPARE(printing::couplesDatabasePath().startsWith(env.dataFolder()), true);
}

void TestPairChoosers::cancelKeepsTheEarlierPair()
{
    testsupport::TestEnvironment env;
    testsupport::makeLinkedFrontEnd();
    showChooser(env, "frmCounselling", [&](QWidget* w) {
        grid(w, "TDBGridYou")->setCurrentRow(0);
        grid(w, "TDBGridPartner")->setCurrentRow(2);
        part<QCheckBox>(w, "chkFinance")->setChecked(true);
        part<QCheckBox>(w, "chkBoth")->setChecked(true);
        button(w, "SSCommand2")->click();
    });
    // Both choosers write the same pair row, so what the couples window stored is the value the
    // workplace window could overwrite.
    const QStringList chosen = couplePairRow();
    showChooser(env, "frmWorkRelationships", [&](QWidget* w) {
        // A different person is picked and a box ticked before leaving, so a chooser that wrote on
        // selection, or on closing, would change the row and be caught.
        grid(w, "TDBGridYou")->setCurrentRow(1);
        part<QCheckBox>(w, "chkLeadership")->setChecked(true);
        button(w, "SSCommand3")->click();
    });
    QCOMPARE(couplePairRow(), chosen);
    // The first chooser was accepted with OK, but handed now holds the result of the second call,
    // the one that was left without printing.
    QVERIFY(!handed);
}

void TestPairChoosers::flagsAndRequest_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<bool>("both");
    QTest::addColumn<QList<int>>("flags");  // the flags that must be 1; every other is 0
    QTest::newRow("couples reports and a chart, both people")
        << "frmCounselling" << QStringList{"chkCommunication", "chkFinance", "chkConflictChart"} << true
        << QList<int>{1, 3, 7};
    // Item numbers belong to the window, not to the box name: chkAllCharts is 5 here and 6 in the
    // workplace rows below.
    QTest::newRow("couples: all charts alone") << "frmCounselling" << QStringList{"chkAllCharts"} << false
                                               << QList<int>{5};
    QTest::newRow("workplace: every box")
        << "frmWorkRelationships"
        << QStringList{"chkCommunication", "chkConflict", "chkLeadership", "chkProblemSolving", "chkGoalSetting",
                       "chkAllCharts", "chkCommunicationChart", "chkConflictChart", "chkLeadershipChart",
                       "chkProblemSolvingChart", "chkGoalSettingChart"}
        << false << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    QTest::newRow("workplace: all handouts in one alone") << "frmWorkRelationships" << QStringList{"chkAllCharts"}
                                                          << true << QList<int>{6};
}

void TestPairChoosers::flagsAndRequest()
{
    QFETCH(QString, window);
    QFETCH(QStringList, ticked);
    QFETCH(bool, both);
    QFETCH(QList<int>, flags);
    testsupport::TestEnvironment env;
    testsupport::makeLinkedFrontEnd();
    const bool couples = window == QLatin1String("frmCounselling");
    showChooser(env, window, [&](QWidget* w) {
        // The boxes must start clear, otherwise a flag found later might come from a default and
        // not from the names in ticked.
        for (QCheckBox* box : w->findChildren<QCheckBox*>())
            QVERIFY(!box->isChecked());
        for (const QString& name : ticked)
            part<QCheckBox>(w, qPrintable(name))->setChecked(true);
        // chkBoth has no item number; it travels separately as bothPartners and is therefore a
        // column of its own.
        part<QCheckBox>(w, "chkBoth")->setChecked(both);
        button(w, "SSCommand2")->click();
    });
    QVERIFY(handed);
    QCOMPARE(handed->requestSource, couples ? session::RequestSource::Couples : session::RequestSource::Workplace);
    QCOMPARE(handed->reportNumber, qint16(0));
    const session::TickedItems& f = handed->ticked;
    // The couples window numbers its items 1 to 9, the workplace window 1 to 11.
    const int count = couples ? 9 : 11;
    // Comparing both contains results catches a missing flag and an extra one alike. With flags
    // {1, 3, 7}, item 3 must be present and item 4 absent.
    for (int i = 1; i <= count; ++i)
        QCOMPARE((couples ? f.couplesItems : f.workRelItems).contains(i), flags.contains(i));
    // The other window's set must stay empty, so that the request describes one kind of report
    // only.
    QVERIFY((couples ? f.workRelItems : f.couplesItems).isEmpty());
    QCOMPARE(f.bothPartners, both);
    // The whole list is compared, so an additional window, or the two in another order, fails.
    QCOMPARE(env.ui().windowsShown(), (QStringList{window, "frmHowManyPrint"}));
    QVERIFY(env.ui().messageTexts().isEmpty());
    QCOMPARE(env.ui().beeps(), 0);
}

// A side with nobody chosen (a search that found nobody, an empty list): told, nothing written.
void TestPairChoosers::noCurrentPersonWritesNothing()
{
    testsupport::TestEnvironment env;
    testsupport::makeLinkedFrontEnd();
    const QStringList before = couplePairRow();
    showChooser(env, "frmWorkRelationships", [&](QWidget* w) {
        db::RecordSet* right = grid(w, "TDBGridPartner")->recordSet();
        // Stepping past the last record leaves the record set without a current one, and
        // followRecordSet makes the grid take over that state. The left side keeps its person, so
        // only the right side is at issue.
        right->moveLast();
        right->moveNext();
        grid(w, "TDBGridPartner")->followRecordSet();
        part<QCheckBox>(w, "chkCommunication")->setChecked(true);
        part<QCheckBox>(w, "chkBoth")->setChecked(true);
        button(w, "SSCommand2")->click();
        // The refused OK must leave the chooser open; it is then closed by SSCommand3, which must
        // not add a second message.
        QVERIFY(w->isVisible());
        button(w, "SSCommand3")->click();
    });
    QCOMPARE(env.ui().messageTexts().size(), 1);
    // The message has to name the side that lacks a person, using the caption of the right-hand
    // grid.
    QVERIFY(env.ui().messageTexts().first().contains("Working with..."));
    QCOMPARE(couplePairRow(), before);
    QVERIFY(!handed);
}

// Which grids take a corrected name; what they take reaches the person's record.
void TestPairChoosers::editedNamesPersist_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("gridName");
    QTest::addColumn<bool>("editable");
    QTest::newRow("couples, left") << "frmCounselling" << "TDBGridYou" << false;
    QTest::newRow("couples, right") << "frmCounselling" << "TDBGridPartner" << true;
    QTest::newRow("workplace, left") << "frmWorkRelationships" << "TDBGridYou" << true;
    QTest::newRow("workplace, right") << "frmWorkRelationships" << "TDBGridPartner" << true;
}

void TestPairChoosers::editedNamesPersist()
{
    QFETCH(QString, window);
    QFETCH(QString, gridName);
    QFETCH(bool, editable);
    testsupport::TestEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    // Taken before the chooser opens, since the edit below changes what listedPerson(1) returns.
    const QString original = listedPerson(1).first();
    showChooser(env, window, [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, qPrintable(gridName));
        QCOMPARE(g->isEditable(), editable);
        g->setCurrentRow(1);
        const QModelIndex cell = g->model()->index(1, g->columnOf("FIRST_NAME"));
        QCOMPARE(bool(g->model()->flags(cell) & Qt::ItemIsEditable), editable);
        // The new name holds a quote, which ends an SQL string unless escaped, and % and _, which
        // are LIKE wildcards. It must arrive unchanged.
        if (editable)
            QVERIFY(g->model()->setData(cell, QStringLiteral("O'Neil %_")));
        part<QCheckBox>(w, "chkCommunication")->setChecked(true);
        button(w, "SSCommand2")->click();
    });
    // Looks in the data file itself and compares with =, so % and _ count as plain characters; the
    // doubled quote stands for one.
    QCOMPARE(testsupport::peek(dataFile, "SELECT COUNT(*) FROM MBTI WHERE FIRST_NAME = 'O''Neil %_'").toInt(),
             editable ? 1 : 0);
    // A read-only grid must leave the old name in place. In the check that follows, index 5 is the
    // right person's first name, since the left person's values fill 0 to 4.
    QCOMPARE(listedPerson(1).first(), editable ? QStringLiteral("O'Neil %_") : original);
    // The pair carries the name as it stands now.
    if (editable && gridName == QLatin1String("TDBGridPartner"))
        QCOMPARE(couplePairRow().at(5), QStringLiteral("O'Neil %_"));
}

void TestPairChoosers::findersMoveOnlyTheirOwnSide()
{
    testsupport::TestEnvironment env;
    testsupport::makeLinkedFrontEnd();
    int found = -1;
    // The find window opens from inside the chooser, during the click on SSCommand4, so its
    // handler has to be in place before showChooser runs.
    env.ui().onWindow("frmFind3", [](QWidget* f) {
        part<QLineEdit>(f, "txtField1")->setText(QStringLiteral("falk"));
        button(f, "SSCommand1")->click();
    });
    showChooser(env, "frmCounselling", [&](QWidget* w) {
        // Row 1 is chosen because an untouched grid stands on row 0: a finder that reset the left
        // side would show up.
        grid(w, "TDBGridYou")->setCurrentRow(1);
        button(w, "SSCommand4")->click();
        QCOMPARE(grid(w, "TDBGridYou")->currentRow(), 1);
        found = grid(w, "TDBGridPartner")->currentRow();
        button(w, "SSCommand3")->click();
    });
    // found starts at -1 and is set from the right-hand grid, so this fails if no row was current
    // there. The search text is not the first name, hence the person is recognised as Eve.
    QVERIFY(found >= 0);
    QCOMPARE(listedPerson(found).first(), QStringLiteral("Eve"));
    QVERIFY(env.ui().messageTexts().isEmpty());
}

// A couples database that is ours by its mark but lacks fields, or is not a database at all: OK
// says to delete it, the chooser stays, and closing it with the focus in a grid ends cleanly.
void TestPairChoosers::damagedCouplesDatabaseGivesTheAdvice_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("damage");
    QTest::newRow("couples, fields missing") << "frmCounselling" << "fields";
    QTest::newRow("workplace, fields missing") << "frmWorkRelationships" << "fields";
    QTest::newRow("couples, not a database") << "frmCounselling" << "garbage";
}

void TestPairChoosers::damagedCouplesDatabaseGivesTheAdvice()
{
    QFETCH(QString, window);
    QFETCH(QString, damage);
    testsupport::TestEnvironment env;
    testsupport::makeLinkedFrontEnd();
    const QString path = printing::couplesDatabasePath();
    if (damage == QLatin1String("fields")) {
        {
            // The inner block ends the lives of the connection object and the query before
            // removeDatabase, which Qt requires; otherwise it warns that the connection is still
            // in use.
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            d.setDatabaseName(path);
            QVERIFY(d.open());
            QSqlQuery q(d);
            // The application id marks the file as a couples database, so it is the missing
            // fields, not a foreign file, that the chooser meets.
            QVERIFY(q.exec(QStringLiteral("PRAGMA application_id = %1").arg(printing::kCouplesFileId)));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE YouPartner (PairID INTEGER PRIMARY KEY, You TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO YouPartner VALUES (1, '')")));
            d.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damage"));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A block of x bytes lacks the SQLite header, so the file cannot be read as a database.
        // QFile flushes and closes it at the end of this branch, before the chooser opens.
        f.write(QByteArray(4096, 'x'));
    }
    bool stayed = false;
    bool focused = false;
    showChooser(env, window, [&](QWidget* w) {
        part<QCheckBox>(w, "chkCommunication")->setChecked(true);
        button(w, "SSCommand2")->click();
        stayed = w->isVisible();
        // hasFocus is true only in the active window, so activation is awaited before the grid
        // view gets the focus.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTableView* view = grid(w, "TDBGridPartner")->view();
        view->setFocus();
        focused = view->hasFocus();
        button(w, "SSCommand3")->click();
    });
    QVERIFY(stayed);
    QVERIFY(focused);
    // Counted after the chooser has closed, so closing with the focus in the grid must not raise
    // another message.
    QCOMPARE(env.ui().messageTexts().size(), 1);
    const QString message = env.ui().messageTexts().first();
    QVERIFY2(message.contains(path) && message.contains(QStringLiteral("Delete it; the program makes a new one")),
             qPrintable(message));
    // Qt's SQL driver reports a parameter count mismatch when bound values do not fit the prepared
    // statement; the user must get the advice, not that text.
    QVERIFY(!message.contains(QStringLiteral("Parameter count")));
    QVERIFY(!handed);  // nothing was handed over to print
}

void TestPairChoosers::screenshots_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("couples") << "frmCounselling";
    QTest::newRow("workplace") << "frmWorkRelationships";
}

void TestPairChoosers::screenshots()
{
    QFETCH(QString, window);
    testsupport::TestEnvironment env;
    testsupport::makeLinkedFrontEnd();
    showChooser(env, window, [&](QWidget* w) {
        QCOMPARE(w->windowTitle(), window == "frmCounselling" ? QStringLiteral("Counseling Reports and Handouts")
                                                              : QStringLiteral("Workplace Relationships"));
        QCOMPARE(grid(w, "TDBGridYou")->caption(), QStringLiteral("Print report(s) for..."));
        QCOMPARE(grid(w, "TDBGridPartner")->caption(), QStringLiteral("Working with..."));
        // Three people are listed, which makes 0 to 2 the valid rows for the setCurrentRow calls
        // in the other tests.
        QCOMPARE(grid(w, "TDBGridYou")->model()->rowCount(), 3);
        // Without this variable only the title, captions and row count are checked. With it set,
        // the picture goes to that folder under the window's name, such as frmCounselling.png; the
        // folder must exist, as save does not create it.
        const QString out = qEnvironmentVariable("QZRM_SCREENSHOTS");
        if (!out.isEmpty())
            QVERIFY(w->grab().save(out + "/" + window + ".png"));
        button(w, "SSCommand3")->click();
    });
}

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// here for the test slots to be found.
QTEST_MAIN(TestPairChoosers)
#include "tst_pairchoosers.moc"
