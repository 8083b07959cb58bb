/*
 * Checks the search for a person or group by the beginning of a name, first as the plain function
 * findFrom() and then through the finder window built around it. Each test makes a fresh data
 * file, opens a record set on it and judges the search by where that set ends up: on the found
 * row, or past the last row after a miss. The window works on the caller's set through a pointer,
 * so the caller reads the result from its own set once the window has closed. In each test the set
 * and window live in an inner block, which ends before the connection is closed.
 */
#include "platform/widgets/NameFinder.h"
#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "platform/files/Folders.h"
#include "tests/support/DataFixture.h"
#include "tests/support/PlatformEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// These rows aim at the edges of a prefix search: names holding an apostrophe, %, _ or *, a null
// last name, a lower-case namesake of Berg, and a group whose own name starts like another
// organisation. A doubled apostrophe is SQL for a single one, and "Group" is quoted because it is
// an SQL keyword.
const QStringList kMorePeople{
    "INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME) VALUES (2, 'Dan', 'O''Brien')",
    "INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME) VALUES (2, 'Ola', 'Ob%ak')",
    "INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME) VALUES (2, 'Pia', 'Ob_x')",
    "INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME) VALUES (3, 'Rex', 'Ob*y')",
    "INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME) VALUES (3, 'Sue', 'Obst')",
    "INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME) VALUES (3, 'Tom', NULL)",
    "INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME) VALUES (2, 'Una', 'berg')",
    "INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (4, 'Beta', 'Acme Team', 'C')",
};

// The fixture's people and groups and `more`, opened as a data file.
QSqlDatabase openFixture(testsupport::PlatformEnvironment& env, const QStringList& more = {})
{
    const QString file = files::join(env.dataFolder(), "Finder.mdb");
    // A default-constructed QSqlDatabase is not open, so the callers' isOpen() check catches this
    // failure too.
    if (!testsupport::makeDataFile(file))
        return {};
    // peek() serves here just to run the statement; its result is dropped. The rows go in before
    // the connection below is opened.
    for (const QString& statement : more)
        testsupport::peek(file, statement);
    QString error;
    return db::openDataFile(file, &error);
}

}  // namespace

class TestNameFinder : public QObject {
    Q_OBJECT
private slots:
    void search_data();
    void search();
    void missThenRetryInTheWindow();
    void clearAndCancel();
    void enterSearches_data();
    void enterSearches();
};

void TestNameFinder::search_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found");  // the found row's first name or group; empty: a miss
    // People in list order: Tom (no last name), Ann Berg, Una berg, Carl Dahl, Eve Falk, Dan O'Brien,
    // Ola Ob%ak, Rex Ob*y, Pia Ob_x, Sue Obst.
    QTest::newRow("first match in list order") << "qryAllData" << "LAST_NAME" << 0 << "BERG" << "Ann";
    // Rows count from 0, so row 2 is Una herself: the current row takes part in the search, and
    // Ann at row 1 is passed over.
    QTest::newRow("from the current row on") << "qryAllData" << "LAST_NAME" << 2 << "berg" << "Una";
    // Row 3 is Carl, after both Bergs. The search does not wrap round to the top, so it misses.
    QTest::newRow("not before the current row") << "qryAllData" << "LAST_NAME" << 3 << "Berg" << "";
    // Each last name begins with an empty text, but Tom at row 0 has none at all, so the hit is
    // Ann at row 1.
    QTest::newRow("empty text: first with a value") << "qryAllData" << "LAST_NAME" << 0 << "" << "Ann";
    QTest::newRow("apostrophe") << "qryAllData" << "LAST_NAME" << 0 << "o'b" << "Dan";
    QTest::newRow("percent is literal") << "qryAllData" << "LAST_NAME" << 0 << "Ob%" << "Ola";
    // As a wildcard the underscore would already match Ola's "Ob%ak", which comes earlier in the
    // list; taken literally it leaves Pia.
    QTest::newRow("underscore is literal") << "qryAllData" << "LAST_NAME" << 0 << "Ob_" << "Pia";
    QTest::newRow("asterisk is literal") << "qryAllData" << "LAST_NAME" << 0 << "Ob*" << "Rex";
    // As a pattern this would find Dan O'Brien. No last name has a percent sign in second place,
    // so the literal search misses.
    QTest::newRow("percent matches no other") << "qryAllData" << "LAST_NAME" << 0 << "O%" << "";
    QTest::newRow("people in the names query") << "qryNames" << "LAST_NAME" << 0 << "dahl" << "Carl";
    // Groups in list order: Acme/Board, Acme/Sales, Beta/Acme Team.
    QTest::newRow("organisation") << "qryCompanyGroup" << "Company" << 0 << "acme" << "Board";
    // Acme has a group called Sales, yet the search looks only at the field it is given.
    QTest::newRow("group name is not searched") << "qryCompanyGroup" << "Company" << 0 << "Sal" << "";
    // The field name is matched without regard to case: COMPANY finds the column written as
    // Company.
    QTest::newRow("later organisation") << "qryCompanyGroup" << "COMPANY" << 0 << "b" << "Acme Team";
}

void TestNameFinder::search()
{
    QFETCH(QString, source);
    QFETCH(QString, field);
    QFETCH(int, startRow);
    QFETCH(QString, text);
    QFETCH(QString, found);
    testsupport::PlatformEnvironment env;
    QSqlDatabase database = openFixture(env, kMorePeople);
    QVERIFY(database.isOpen());
    {
        // The block destroys the set before closeConnection() below; a connection should not be
        // removed while queries still use it.
        db::RecordSet set;
        QVERIFY(set.open(database, testsupport::fixtureQuery(source)));
        set.moveTo(startRow);
        // Starts at the set's current row, which is why moveTo() comes first, and moves the set
        // itself to the outcome.
        const bool hit = widgets::findFrom(set, field, text);
        QCOMPARE(hit, !found.isEmpty());
        if (hit) {
            // The three queries carry the name in different columns. For qryNames the part of
            // FullName before the first space is taken, such as "Carl".
            const QString name = source == "qryCompanyGroup" ? set.value("Group").toString()
                : source == "qryNames" ? set.value("FullName").toString().section(' ', 0, 0)
                                       : set.value("FIRST_NAME").toString();
            QCOMPARE(name, found);
        } else {
            QVERIFY(set.eof());  // past the last row
        }
    }
    db::closeConnection(database);
}

void TestNameFinder::missThenRetryInTheWindow()
{
    testsupport::PlatformEnvironment env;
    QSqlDatabase database = openFixture(env, kMorePeople);
    {
        db::RecordSet set;
        QVERIFY(set.open(database, testsupport::fixtureQuery("qryAllData")));
        set.moveFirst();
        widgets::NameFinder finder(widgets::FinderKind::People, &set);
        // Object names are part of what is tested, and the controls below are fetched by them with
        // findChild(), so renaming one in the window breaks these lookups.
        QCOMPARE(finder.objectName(), QString("frmFind3"));
        QCOMPARE(finder.windowTitle(), QString("Who do you want to find?"));
        QCOMPARE(finder.findChild<QLabel*>("Label1")->text(), QString("Last Name Starts With:"));
        finder.show();
        auto* box = finder.findChild<QLineEdit*>("txtField1");
        auto* ok = finder.findChild<QPushButton*>("SSCommand1");
        QCOMPARE(ok->text(), QString("&OK"));
        box->setText("Zz");
        ok->click();
        // The environment's ui keeps a record of the message boxes, so the test can read the text,
        // title and icon after the click.
        QCOMPARE(env.ui().boxes().size(), 1);
        QCOMPARE(env.ui().lastBox().text, QString("No Records Found!"));
        QCOMPARE(env.ui().lastBox().title, QString("Search Problem!"));
        QCOMPARE(env.ui().lastBox().icon, ui::Icon::Critical);
        QVERIFY(finder.isVisible());
        QCOMPARE(box->text(), QString("Zz"));
        // The miss leaves the set past its last row. A second search from there could find
        // nothing, so the retry below succeeds only if the window goes back to the first row.
        QVERIFY(set.eof());

        // Another try searches the list again from its top.
        box->setText("falk");
        ok->click();
        QVERIFY(!finder.isVisible());
        QCOMPARE(set.value("FIRST_NAME").toString(), QString("Eve"));
        // Still the one box from the miss: a hit closes the window without a message.
        QCOMPARE(env.ui().boxes().size(), 1);
    }
    db::closeConnection(database);
}

void TestNameFinder::clearAndCancel()
{
    testsupport::PlatformEnvironment env;
    QSqlDatabase database = openFixture(env);
    {
        db::RecordSet set;
        QVERIFY(set.open(database, testsupport::fixtureQuery("qryCompanyGroup")));
        widgets::NameFinder finder(widgets::FinderKind::Groups, &set);
        QCOMPARE(finder.objectName(), QString("frmFindGroup"));
        QCOMPARE(finder.windowTitle(), QString("Find Group"));
        QCOMPARE(finder.findChild<QLabel*>("Label1")->text(), QString("Organization Name Starts With:"));
        finder.show();
        auto* box = finder.findChild<QLineEdit*>("txtField1");
        box->setText("Acme");
        auto* clear = finder.findChild<QPushButton*>("SSCommand3");
        QCOMPARE(clear->text(), QString("Clea&r"));
        // Clear empties the text box and neither searches nor moves the set, so the position stays
        // 0.
        clear->click();
        QCOMPARE(box->text(), QString());
        QCOMPARE(set.position(), 0);
        auto* cancel = finder.findChild<QPushButton*>("SSCommand2");
        QCOMPARE(cancel->text(), QString("&Cancel"));
        // Cancel closes the window with the set where it was and without a message.
        cancel->click();
        QVERIFY(!finder.isVisible());
        QCOMPARE(set.position(), 0);
        QVERIFY(env.ui().boxes().isEmpty());
    }
    db::closeConnection(database);
}

// Enter in the text box searches, as OK does, in both finders whatever their tab order: a hit
// closes the finder on the found row.
void TestNameFinder::enterSearches_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("found");
    // Falk is not the first person in the list, so reading "Eve" afterwards shows that Enter
    // really moved the set.
    QTest::newRow("people") << int(widgets::FinderKind::People) << "qryAllData" << "falk" << "FIRST_NAME" << "Eve";
    QTest::newRow("groups") << int(widgets::FinderKind::Groups) << "qryCompanyGroup" << "acme" << "Group" << "Board";
}

void TestNameFinder::enterSearches()
{
    QFETCH(int, kind);
    QFETCH(QString, source);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, found);
    testsupport::PlatformEnvironment env;
    QSqlDatabase database = openFixture(env);
    {
        db::RecordSet set;
        QVERIFY(set.open(database, source));
        set.moveFirst();
        widgets::NameFinder finder(widgets::FinderKind(kind), &set);
        finder.show();
        auto* box = finder.findChild<QLineEdit*>("txtField1");
        QTest::keyClicks(box, text);
        // Sent to the text box and not to a button, so the window itself has to turn Enter into a
        // search.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!finder.isVisible());
        // The text must survive: had Enter pressed Clear instead of OK, the box would now be
        // empty.
        QCOMPARE(box->text(), text);
        QCOMPARE(set.value(field).toString(), found);
        QVERIFY(env.ui().boxes().isEmpty());
    }
    db::closeConnection(database);
}

QTEST_MAIN(TestNameFinder)
#include "tst_namefinder.moc"
