#include "platform/db/DataSource.h"
#include "platform/db/FileFormat.h"
#include "platform/db/RecordSet.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "tests/support/DataFixture.h"
#include "tests/support/PlatformEnvironment.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

#include <sys/stat.h>

using db::RecordSet;

namespace {

using testsupport::peek;

QStringList mbtiFields()
{
    QStringList f{"GroupID", "FIRST_NAME", "PartID", "LAST_NAME", "GENDER", "BIRTH_DATE", "TAKE_DATE", "RACE",
                  "POSITION", "EDUCATION", "NOTES", "EI", "EISCORE", "EIDISCREP", "SN", "SNSCORE", "SNDISCREP", "TF",
                  "TFSCORE", "TFDISCREP", "JP", "JPSCORE", "JPDISCREP", "Form", "CPPScoring", "PrintIndividual",
                  "Q17b", "PrintMe"};
    for (const char* pole : {"E", "I", "S", "N", "T", "F", "J", "P"})
        f << QStringLiteral("%1Raw").arg(QLatin1String(pole)) << QStringLiteral("%1RawDiscrep").arg(QLatin1String(pole));
    for (int i = 1; i <= 9; ++i)
        f << QStringLiteral("Field%1").arg(i);
    for (int i = 1; i <= 126; ++i)
        f << QStringLiteral("Q%1").arg(i, 2, 10, QLatin1Char('0'));
    return f;
}

}  // namespace

class TestRecordSet : public QObject {
    Q_OBJECT
private slots:
    void everyFieldInAnyCase();
    void savedQueryColumns_data();
    void savedQueryColumns();
    void nullIsNotEmptyText();
    void movesAndEdges();
    void addNewNumbersPartID();
    void writesThroughAllDataReachTheirTables();
    void failedWriteChangesNothing();
    void groupWithPeopleCannotBeDeleted();
    void deleteThenMoveNext();
    void statementWithParametersWritesAsQuery();
    void readOnlyQueriesAndColumnsRefuse();
    void unknownSourceOrFieldRefused();
    void frontEndRefusesForeignFiles_data();
    void frontEndRefusesForeignFiles();
};

void TestRecordSet::everyFieldInAnyCase()
{
    testsupport::PlatformEnvironment env;
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    QVERIFY2(database.isOpen(), qPrintable(error));
    RecordSet people;
    QVERIFY2(people.open(database, "mbti"), qPrintable(people.lastError()));
    QCOMPARE(people.source(), QStringLiteral("MBTI"));
    for (const QString& f : mbtiFields()) {
        QVERIFY2(people.hasField(f), qPrintable(f));
        QVERIFY2(people.hasField(f.toLower()) && people.hasField(f.toUpper()), qPrintable(f));
    }
    QCOMPARE(people.fieldNames().size(), mbtiFields().size());
    QVERIFY(people.moveFirst());
    QCOMPARE(people.value("partid"), people.value("PartID"));
    QCOMPARE(people.value("Gender").toString(), QStringLiteral("F"));
    QCOMPARE(people.value("birth_date").toString(), QStringLiteral("1970-03-04"));
    RecordSet groups;
    QVERIFY(groups.open(database, "GROUPS"));
    for (const char* f : {"GroupID", "Company", "Group", "Form", "PrintGroup", "Counter", "PrintMe"})
        QVERIFY2(groups.hasField(QString::fromLatin1(f).toLower()), f);
    QCOMPARE(groups.fieldNames().size(), 7);
    db::closeConnection(database);
}

void TestRecordSet::savedQueryColumns_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("updatable");
    QTest::newRow("qryCompanyGroup") << "qryCompanyGroup"
                                     << QStringList{"GroupID", "Company", "Group", "Form", "PrintGroup", "CompanyGroup"}
                                     << 2 << true;
    QTest::newRow("qryAllData") << "qryAllData"
                                << (mbtiFields() + QStringList{"CompanyGroup", "PrintGroup", "MBTI.PrintMe",
                                                               "Groups.PrintMe", "Name"})
                                << 3 << true;
    QTest::newRow("qryAllNameSort") << "qryAllNameSort"
                                    << QStringList{"LAST_NAME", "FIRST_NAME", "CompanyGroup", "GroupID"} << 3 << true;
    QTest::newRow("qryGroups") << "qryGroups" << QStringList{"GroupID", "CompanyGroup"} << 2 << false;
    QTest::newRow("qryNames") << "qryNames" << QStringList{"PartID", "Form", "FullName", "CompanyGroup", "LAST_NAME"}
                              << 3 << false;
    QTest::newRow("qryMBTI") << "qryMBTI" << mbtiFields() << 3 << true;
    QTest::newRow("CompanyG") << "CompanyG"
                              << QStringList{"Company", "Group", "GroupID", "CompanyGroup", "Counter", "PrintGroup",
                                             "Form", "CGForm"}
                              << 2 << false;
}

void TestRecordSet::savedQueryColumns()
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
    QVERIFY2(rs.open(database, query), qPrintable(rs.lastError()));
    for (const QString& c : columns)
        QVERIFY2(rs.hasField(c), qPrintable(c));
    QCOMPARE(rs.count(), rows);
    QCOMPARE(rs.isUpdatable(), updatable);
    QVERIFY(rs.moveFirst());
    if (rs.hasField("CompanyGroup"))
        QVERIFY(rs.value("CompanyGroup").toString().startsWith(QLatin1String("Acme")));
    db::closeConnection(database);
}

void TestRecordSet::nullIsNotEmptyText()
{
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    RecordSet rs;
    QVERIFY(rs.open(database, "qryMBTI", {{"last_name", "Berg"}}));
    QCOMPARE(rs.count(), 1);
    QVERIFY(rs.isNull("NOTES"));
    QVERIFY(rs.edit());
    QVERIFY(rs.setValue("notes", QString()));  // text, even when the string is null
    QVERIFY(rs.setValue("RACE", QStringLiteral("")));
    QVERIFY(rs.setValue("BIRTH_DATE", QVariant()));
    QVERIFY2(rs.update(), qPrintable(rs.lastError()));
    QVERIFY(!rs.isNull("NOTES"));
    QCOMPARE(rs.value("NOTES").toString(), QString());
    QVERIFY(rs.isNull("BIRTH_DATE"));
    QCOMPARE(peek(dataFile, "SELECT typeof(NOTES) || typeof(RACE) || typeof(BIRTH_DATE) FROM MBTI WHERE LAST_NAME = 'Berg'")
                 .toString(),
             QStringLiteral("texttextnull"));
    QVERIFY(rs.requery());
    QVERIFY(!rs.isNull("race"));
    QVERIFY(rs.isNull("birth_date"));
    db::closeConnection(database);
}

void TestRecordSet::movesAndEdges()
{
    testsupport::PlatformEnvironment env;
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    RecordSet rs;
    QVERIFY(rs.open(database, "qryMBTI", {{"GroupID", 2}}));
    QCOMPARE(rs.count(), 2);
    QVERIFY(!rs.bof() && !rs.eof());
    QCOMPARE(rs.value("LAST_NAME").toString(), QStringLiteral("Berg"));  // the query's order: by name
    QVERIFY(rs.moveNext());
    QCOMPARE(rs.value("LAST_NAME").toString(), QStringLiteral("Dahl"));
    QVERIFY(!rs.moveNext());
    QVERIFY(rs.eof() && !rs.bof());
    QVERIFY(!rs.value("LAST_NAME").isValid());
    QVERIFY(!rs.lastError().isEmpty());
    QVERIFY(rs.moveLast());
    QVERIFY(rs.movePrevious());
    QVERIFY(!rs.movePrevious());
    QVERIFY(rs.bof() && !rs.eof());
    QVERIFY(rs.moveTo(1));
    QCOMPARE(rs.position(), 1);
    // Ordered the other way round on request.
    QVERIFY(rs.open(database, "qryMBTI", {{"GroupID", 2}}, {"-last_name"}));
    QCOMPARE(rs.value("LAST_NAME").toString(), QStringLiteral("Dahl"));
    // No rows: both ends at once.
    QVERIFY(rs.open(database, "qryMBTI", {{"GroupID", 99}}));
    QVERIFY(rs.bof() && rs.eof());
    QCOMPARE(rs.count(), 0);
    QVERIFY(!rs.moveFirst());
    db::closeConnection(database);
}

void TestRecordSet::addNewNumbersPartID()
{
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    RecordSet rs;
    QVERIFY(rs.open(database, "qryMBTI", {{"GroupID", 3}}));
    QVERIFY(rs.addNew());
    QVERIFY(rs.isNull("PartID"));
    QVERIFY(rs.setValue("GroupID", 3));
    QVERIFY(rs.setValue("first_name", "Gus"));
    QVERIFY(rs.setValue("Last_Name", "Holm"));
    QVERIFY2(rs.update(), qPrintable(rs.lastError()));
    QCOMPARE(rs.count(), 2);
    QCOMPARE(rs.position(), 1);  // the new row is current
    QCOMPARE(rs.value("PartID").toInt(), 4);
    QCOMPARE(rs.value("PrintIndividual").toInt(), 0);  // the file's default, read back
    QCOMPARE(peek(dataFile, "SELECT FIRST_NAME FROM MBTI WHERE PartID = 4").toString(), QStringLiteral("Gus"));
    db::closeConnection(database);
}

void TestRecordSet::writesThroughAllDataReachTheirTables()
{
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    RecordSet rs;
    QVERIFY(rs.open(database, "qryAllData"));
    QCOMPARE(rs.value("LAST_NAME").toString(), QStringLiteral("Berg"));
    QVERIFY(rs.edit());
    QVERIFY(rs.setValue("NOTES", "moved"));
    QVERIFY(rs.setValue("printgroup", 1));
    QVERIFY(rs.setValue("Groups.PrintMe", 7));
    QVERIFY(rs.setValue("MBTI.PrintMe", 5));
    QVERIFY(rs.setValue("PrintIndividual", -1));
    QVERIFY(!rs.setValue("CompanyGroup", "x"));
    QVERIFY(!rs.setValue("Name", "x"));
    QVERIFY2(rs.update(), qPrintable(rs.lastError()));
    QCOMPARE(peek(dataFile, "SELECT NOTES || '/' || PrintMe || '/' || PrintIndividual FROM MBTI WHERE LAST_NAME = 'Berg'")
                 .toString(),
             QStringLiteral("moved/5/-1"));
    QCOMPARE(peek(dataFile, "SELECT PrintGroup || '/' || PrintMe FROM Groups WHERE GroupID = 2").toString(),
             QStringLiteral("1/7"));
    QCOMPARE(peek(dataFile, "SELECT PrintGroup FROM Groups WHERE GroupID = 3").toInt(), 0);
    // The other person of the same group shows the group's new tick at once.
    QVERIFY(rs.moveNext());
    QCOMPARE(rs.value("LAST_NAME").toString(), QStringLiteral("Dahl"));
    QCOMPARE(rs.value("PrintGroup").toInt(), 1);
    // Moving a person to another group through the name list.
    RecordSet names;
    QVERIFY(names.open(database, "qryAllNameSort"));
    QVERIFY(names.edit());
    QVERIFY(names.setValue("groupid", 3));
    QVERIFY2(names.update(), qPrintable(names.lastError()));
    QCOMPARE(names.value("CompanyGroup").toString(), QStringLiteral("Acme - Board"));
    QCOMPARE(peek(dataFile, "SELECT GroupID FROM MBTI WHERE LAST_NAME = 'Berg'").toInt(), 3);
    // Groups through qryCompanyGroup.
    RecordSet groups;
    QVERIFY(groups.open(database, "qryCompanyGroup"));
    QVERIFY(groups.addNew());
    QVERIFY(groups.setValue("GroupID", 9));
    QVERIFY(groups.setValue("Company", "Zeta"));
    QVERIFY(groups.setValue("Group", "All"));
    QVERIFY(groups.setValue("Form", "C"));
    QVERIFY2(groups.update(), qPrintable(groups.lastError()));
    QCOMPARE(groups.value("CompanyGroup").toString(), QStringLiteral("Zeta - All"));
    QCOMPARE(peek(dataFile, "SELECT \"Group\" FROM Groups WHERE GroupID = 9").toString(), QStringLiteral("All"));
    db::closeConnection(database);
}

void TestRecordSet::failedWriteChangesNothing()
{
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    RecordSet rs;
    QVERIFY(rs.open(database, "qryAllData", {{"LAST_NAME", "Berg"}}));
    QVERIFY(rs.edit());
    QVERIFY(rs.setValue("NOTES", "lost?"));
    QVERIFY(rs.setValue("PrintGroup", 1));
    QVERIFY(rs.setValue("GroupID", 77));  // no such group: the file refuses the row
    QVERIFY(!rs.update());
    QVERIFY(rs.lastError().startsWith(QLatin1String("The record could not be saved")));
    QCOMPARE(rs.editMode(), RecordSet::EditMode::Edit);  // still pending, for the person to correct
    QVERIFY(peek(dataFile, "SELECT NOTES FROM MBTI WHERE LAST_NAME = 'Berg'").isNull());
    QCOMPARE(peek(dataFile, "SELECT GroupID FROM MBTI WHERE LAST_NAME = 'Berg'").toInt(), 2);
    QCOMPARE(peek(dataFile, "SELECT PrintGroup FROM Groups WHERE GroupID = 2").toInt(), 0);
    rs.cancelUpdate();
    QVERIFY(rs.value("NOTES").isNull());
    // Edits without edit() are refused.
    QVERIFY(!rs.setValue("NOTES", "x"));
    QVERIFY(!rs.update());
    QVERIFY(!rs.lastError().isEmpty());
    db::closeConnection(database);
}

void TestRecordSet::groupWithPeopleCannotBeDeleted()
{
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    RecordSet groups;
    QVERIFY(groups.open(database, "qryCompanyGroup", {{"GroupID", 2}}));
    QVERIFY(!groups.deleteCurrent());
    QVERIFY2(groups.lastError().contains(QLatin1String("still has people")), qPrintable(groups.lastError()));
    QCOMPARE(groups.count(), 1);
    QCOMPARE(peek(dataFile, "SELECT COUNT(*) FROM Groups").toInt(), 2);
    QCOMPARE(peek(dataFile, "SELECT COUNT(*) FROM MBTI WHERE GroupID = 2").toInt(), 2);
    // Without the foreign-key setting too.
    QSqlQuery(database).exec("PRAGMA foreign_keys = OFF");
    QSqlQuery raw(database);
    QVERIFY(!raw.exec("DELETE FROM Groups WHERE GroupID = 2"));
    QCOMPARE(peek(dataFile, "SELECT COUNT(*) FROM Groups").toInt(), 2);
    db::closeConnection(database);
}

void TestRecordSet::deleteThenMoveNext()
{
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    RecordSet rs;
    QVERIFY(rs.open(database, "qryMBTI"));
    QCOMPARE(rs.count(), 3);
    QVERIFY2(rs.deleteCurrent(), qPrintable(rs.lastError()));  // Berg
    QVERIFY(!rs.value("LAST_NAME").isValid());
    QVERIFY(rs.moveNext());
    QCOMPARE(rs.value("LAST_NAME").toString(), QStringLiteral("Dahl"));
    QVERIFY(rs.moveLast());
    QVERIFY(rs.deleteCurrent());  // Falk, the last
    QVERIFY(!rs.moveNext());
    QVERIFY(rs.eof());
    QCOMPARE(peek(dataFile, "SELECT COUNT(*) FROM MBTI").toInt(), 1);
    // The emptied group can go now.
    RecordSet groups;
    QVERIFY(groups.open(database, "Groups", {{"GroupID", 3}}));
    QVERIFY2(groups.deleteCurrent(), qPrintable(groups.lastError()));
    QCOMPARE(peek(dataFile, "SELECT COUNT(*) FROM Groups").toInt(), 1);
    db::closeConnection(database);
}

void TestRecordSet::statementWithParametersWritesAsQuery()
{
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    RecordSet rs;
    const QString hostile = QStringLiteral("x' OR '1'='1");
    QVERIFY(rs.openStatement(database, "SELECT * FROM qryMBTI WHERE LAST_NAME = ?", {hostile}, "qryMBTI"));
    QCOMPARE(rs.count(), 0);
    QVERIFY(rs.openStatement(database, "SELECT PartID, NOTES FROM qryMBTI WHERE GroupID = ? ORDER BY PartID", {2},
                             "qryMBTI"));
    QCOMPARE(rs.count(), 2);
    QVERIFY(rs.isUpdatable());
    QVERIFY(rs.edit());
    QVERIFY(rs.setValue("NOTES", hostile));
    QVERIFY2(rs.update(), qPrintable(rs.lastError()));
    QCOMPARE(peek(dataFile, "SELECT NOTES FROM MBTI WHERE PartID = 1").toString(), hostile);
    QVERIFY(peek(dataFile, "SELECT NOTES FROM MBTI WHERE PartID = 2").isNull());
    // Without a writing source a statement is read-only.
    QVERIFY(rs.openStatement(database, "SELECT PartID FROM MBTI"));
    QVERIFY(!rs.isUpdatable());
    QVERIFY(!rs.edit());
    // Without the key it cannot write.
    QVERIFY(rs.openStatement(database, "SELECT NOTES FROM MBTI", {}, "qryMBTI"));
    QVERIFY(!rs.isUpdatable());
    db::closeConnection(database);
}

void TestRecordSet::readOnlyQueriesAndColumnsRefuse()
{
    testsupport::PlatformEnvironment env;
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    for (const char* query : {"qryGroups", "qryNames", "CompanyG"}) {
        RecordSet rs;
        QVERIFY(rs.open(database, query));
        QVERIFY(!rs.edit());
        QVERIFY(!rs.addNew());
        QVERIFY(!rs.deleteCurrent());
        QVERIFY(!rs.lastError().isEmpty());
    }
    db::closeConnection(database);
}

void TestRecordSet::unknownSourceOrFieldRefused()
{
    testsupport::PlatformEnvironment env;
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    RecordSet rs;
    QVERIFY(!rs.open(database, "MBTI; DROP TABLE MBTI"));
    QVERIFY(rs.lastError().contains(QLatin1String("does not exist")));
    QVERIFY(!rs.open(database, "MBTI", {{"GroupID = 2 OR 1", 1}}));
    QVERIFY(!rs.open(database, "MBTI", {}, {"LAST_NAME; DROP TABLE MBTI"}));
    QVERIFY(rs.open(database, "MBTI"));
    QCOMPARE(rs.count(), 3);
    db::closeConnection(database);
}

void TestRecordSet::frontEndRefusesForeignFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain text") << "text" << "is not a data file of The Korvaning RaduRer";
    QTest::newRow("other sqlite file") << "sqlite" << "is not a data file of The Korvaning RaduRer";
    QTest::newRow("a front end") << "frontend" << "is the program's front-end file";
    QTest::newRow("gone") << "gone" << "was not found";
    QTest::newRow("a folder") << "folder" << "is a folder";
    QTest::newRow("a pipe") << "pipe" << "is a pipe";
    QTest::newRow("not linked") << "empty" << "No data file has been chosen yet";
}

void TestRecordSet::frontEndRefusesForeignFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    testsupport::PlatformEnvironment env;
    const QString target = files::join(env.folder(), "target.mdb");
    if (kind == "text") {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("just some words, nothing more\n");
    } else if (kind == "sqlite") {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(target);
        QVERIFY(other.open());
        QSqlQuery(other).exec("CREATE TABLE Groups (GroupID INTEGER)");
        QSqlQuery(other).exec("CREATE TABLE MBTI (PartID INTEGER)");
        db::closeConnection(other);
    } else if (kind == "frontend") {
        QVERIFY(testsupport::makeFrontEnd(target, QString()));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(target));
    } else if (kind == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    }
    QVERIFY(testsupport::makeFrontEnd(db::frontEndPath(), kind == "empty" ? QString() : target));
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    QVERIFY(!database.isOpen());
    QVERIFY2(error.contains(expected), qPrintable(error));
    db::closeConnection(database);
    QString why;
    if (kind != "empty")
        QVERIFY(!db::checkDataFile(target, &why));
}

QTEST_GUILESS_MAIN(TestRecordSet)
#include "tst_recordset.moc"
