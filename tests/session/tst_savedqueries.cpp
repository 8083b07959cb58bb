/*
 * Runs the program's saved queries through a front end linked to a data file, checking both what
 * they return and which of them accept writes. Each test sets up the environment, builds the
 * files, opens the front-end source and then opens record sets by query name. The tables behind a
 * write are read with peek from the data file itself, so a value held only in the record set would
 * not pass. Record sets are let go before their connection is closed.
 */
#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "session/SavedQueries.h"
#include "tests/support/DataFixture.h"
#include "tests/support/PlatformEnvironment.h"

#include <QtTest>

using db::RecordSet;
using session::savedQuery;
using testsupport::peek;

// The saved queries of a data file as the program opens them: their columns, and where the
// updatable ones write.
class TestSavedQueries : public QObject {
    Q_OBJECT
private slots:
    void savedQueryColumns_data();
    void savedQueryColumns();
    void writesThroughAllDataReachTheirTables();
    void readOnlyQueriesAndColumnsRefuse();
};

// Qt Test pairs this with savedQueryColumns by the _data suffix and runs that slot once per row.
// The names listed must exist in the query; further columns and the order are not compared.
void TestSavedQueries::savedQueryColumns_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("updatable");
    QTest::newRow("qryCompanyGroup") << "qryCompanyGroup"
                                     << QStringList{"GroupID", "Company", "Group", "Form", "PrintGroup", "CompanyGroup"}
                                     << 2 << true;
    // PrintMe is wanted from both joined tables, so it goes by its table's name: MBTI.PrintMe and
    // Groups.PrintMe are separate fields.
    QTest::newRow("qryAllData") << "qryAllData"
                                << (testsupport::peopleFields() + QStringList{"CompanyGroup", "PrintGroup", "MBTI.PrintMe",
                                                               "Groups.PrintMe", "Name"})
                                << 3 << true;
    QTest::newRow("qryAllNameSort") << "qryAllNameSort"
                                    << QStringList{"LAST_NAME", "FIRST_NAME", "CompanyGroup", "GroupID"} << 3 << true;
    QTest::newRow("qryGroups") << "qryGroups" << QStringList{"GroupID", "CompanyGroup"} << 2 << false;
    QTest::newRow("qryNames") << "qryNames" << QStringList{"PartID", "Form", "FullName", "CompanyGroup", "LAST_NAME"}
                              << 3 << false;
    QTest::newRow("qryMBTI") << "qryMBTI" << testsupport::peopleFields() << 3 << true;
    QTest::newRow("CompanyG") << "CompanyG"
                              << QStringList{"Company", "Group", "GroupID", "CompanyGroup", "Counter", "PrintGroup",
                                             "Form", "CGForm"}
                              << 2 << false;
}

void TestSavedQueries::savedQueryColumns()
{
    QFETCH(QString, query);
    QFETCH(QStringList, columns);
    QFETCH(int, rows);
    QFETCH(bool, updatable);
    testsupport::PlatformEnvironment env;
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    QVERIFY2(database.isOpen(), qPrintable(error));
    RecordSet rs;
    QVERIFY2(rs.open(database, savedQuery(query)), qPrintable(rs.lastError()));
    for (const QString& c : columns)
        QVERIFY2(rs.hasField(c), qPrintable(c));
    QCOMPARE(rs.count(), rows);
    QCOMPARE(rs.isUpdatable(), updatable);
    QVERIFY(rs.moveFirst());
    if (rs.hasField("CompanyGroup"))
        QVERIFY(rs.value("CompanyGroup").toString().startsWith(QLatin1String("Acme")));
    rs.close();
    db::closeConnection(database);
}

void TestSavedQueries::writesThroughAllDataReachTheirTables()
{
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    RecordSet rs;
    QVERIFY(rs.open(database, savedQuery("qryAllData")));
    // Opening leaves the set on its first record, so Berg is current without a moveFirst.
    QCOMPARE(rs.value("LAST_NAME").toString(), QStringLiteral("Berg"));
    QVERIFY(rs.edit());
    QVERIFY(rs.setValue("NOTES", "moved"));
    // Field names match whatever their case. This one is PrintGroup, which lands in Groups
    // although the row is a person's.
    QVERIFY(rs.setValue("printgroup", 1));
    // 7 here and 5 below differ, so that a mix-up of the two PrintMe columns would show in the
    // tables.
    QVERIFY(rs.setValue("Groups.PrintMe", 7));
    QVERIFY(rs.setValue("MBTI.PrintMe", 5));
    QVERIFY(rs.setValue("PrintIndividual", -1));
    // These two columns cannot be written. The refusal leaves the edit open: the update below
    // still saves the five values accepted before it.
    QVERIFY(!rs.setValue("CompanyGroup", "x"));
    QVERIFY(!rs.setValue("Name", "x"));
    QVERIFY2(rs.update(), qPrintable(rs.lastError()));
    // The SQL joins three fields into one text, so NOTES moved, PrintMe 5 and PrintIndividual -1
    // read as moved/5/-1.
    QCOMPARE(peek(dataFile, "SELECT NOTES || '/' || PrintMe || '/' || PrintIndividual FROM MBTI WHERE LAST_NAME = 'Berg'")
                 .toString(),
             QStringLiteral("moved/5/-1"));
    QCOMPARE(peek(dataFile, "SELECT PrintGroup || '/' || PrintMe FROM Groups WHERE GroupID = 2").toString(),
             QStringLiteral("1/7"));
    // Group 3 keeps its 0, which shows the write was limited to Berg's group 2.
    QCOMPARE(peek(dataFile, "SELECT PrintGroup FROM Groups WHERE GroupID = 3").toInt(), 0);
    // The other person of the same group shows the group's new tick at once.
    QVERIFY(rs.moveNext());
    QCOMPARE(rs.value("LAST_NAME").toString(), QStringLiteral("Dahl"));
    QCOMPARE(rs.value("PrintGroup").toInt(), 1);
    // Moving a person to another group through the name list.
    RecordSet names;
    QVERIFY(names.open(database, savedQuery("qryAllNameSort")));
    QVERIFY(names.edit());
    QVERIFY(names.setValue("groupid", 3));
    QVERIFY2(names.update(), qPrintable(names.lastError()));
    // With GroupID now 3, the joined text has already changed to that group's, without a move or a
    // reopen.
    QCOMPARE(names.value("CompanyGroup").toString(), QStringLiteral("Acme - Board"));
    QCOMPARE(peek(dataFile, "SELECT GroupID FROM MBTI WHERE LAST_NAME = 'Berg'").toInt(), 3);
    // Groups through qryCompanyGroup.
    RecordSet groups;
    QVERIFY(groups.open(database, savedQuery("qryCompanyGroup")));
    // After the update the new record is the current one, so its CompanyGroup can be read at once:
    // Zeta and All give "Zeta - All".
    QVERIFY(groups.addNew());
    QVERIFY(groups.setValue("GroupID", 9));
    QVERIFY(groups.setValue("Company", "Zeta"));
    QVERIFY(groups.setValue("Group", "All"));
    QVERIFY(groups.setValue("Form", "C"));
    QVERIFY2(groups.update(), qPrintable(groups.lastError()));
    QCOMPARE(groups.value("CompanyGroup").toString(), QStringLiteral("Zeta - All"));
    // GROUP is an SQL keyword, hence the quotes around the column name.
    QCOMPARE(peek(dataFile, "SELECT \"Group\" FROM Groups WHERE GroupID = 9").toString(), QStringLiteral("All"));
    // The list holds pointers so that the loop closes these very sets, and does so before their
    // connection goes.
    for (RecordSet* open : {&rs, &names, &groups})
        open->close();
    db::closeConnection(database);
}

void TestSavedQueries::readOnlyQueriesAndColumnsRefuse()
{
    testsupport::PlatformEnvironment env;
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    // The record set lives inside the loop body, so each one is destroyed before the connection is
    // closed.
    for (const char* query : {"qryGroups", "qryNames", "CompanyG"}) {
        RecordSet rs;
        QVERIFY(rs.open(database, savedQuery(query)));
        QVERIFY(!rs.edit());
        QVERIFY(!rs.addNew());
        QVERIFY(!rs.deleteCurrent());
        // Read after all three refusals: it shows that a message is left at the end, not one for
        // each call.
        QVERIFY(!rs.lastError().isEmpty());
    }
    db::closeConnection(database);
}

// Runs with a QCoreApplication, so no display is needed. The moc include has to follow because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSavedQueries)
#include "tst_savedqueries.moc"
