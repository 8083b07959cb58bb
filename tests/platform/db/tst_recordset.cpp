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
using testsupport::fixtureQuery;
using testsupport::peek;

class TestRecordSet : public QObject {
    Q_OBJECT
private slots:
    void everyFieldInAnyCase();
    void nullIsNotEmptyText();
    void movesAndEdges();
    void addNewNumbersPartID();
    void failedWriteChangesNothing();
    void groupWithPeopleCannotBeDeleted();
    void deleteThenMoveNext();
    void statementWithParametersWritesAsQuery();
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
    for (const QString& f : testsupport::peopleFields()) {
        QVERIFY2(people.hasField(f), qPrintable(f));
        QVERIFY2(people.hasField(f.toLower()) && people.hasField(f.toUpper()), qPrintable(f));
    }
    QCOMPARE(people.fieldNames().size(), testsupport::peopleFields().size());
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

void TestRecordSet::nullIsNotEmptyText()
{
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    RecordSet rs;
    QVERIFY(rs.open(database, fixtureQuery("qryMBTI"), {{"last_name", "Berg"}}));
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
    QVERIFY(rs.open(database, fixtureQuery("qryMBTI"), {{"GroupID", 2}}));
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
    QVERIFY(rs.open(database, fixtureQuery("qryMBTI"), {{"GroupID", 2}}, {"-last_name"}));
    QCOMPARE(rs.value("LAST_NAME").toString(), QStringLiteral("Dahl"));
    // No rows: both ends at once.
    QVERIFY(rs.open(database, fixtureQuery("qryMBTI"), {{"GroupID", 99}}));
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
    QVERIFY(rs.open(database, fixtureQuery("qryMBTI"), {{"GroupID", 3}}));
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

void TestRecordSet::failedWriteChangesNothing()
{
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    RecordSet rs;
    QVERIFY(rs.open(database, fixtureQuery("qryAllData"), {{"LAST_NAME", "Berg"}}));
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
    QVERIFY(groups.open(database, fixtureQuery("qryCompanyGroup"), {{"GroupID", 2}}));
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
    QVERIFY(rs.open(database, fixtureQuery("qryMBTI")));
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
    const db::RecordSource people = fixtureQuery("qryMBTI");
    QVERIFY(rs.openStatement(database, "SELECT * FROM qryMBTI WHERE LAST_NAME = ?", {hostile}, people));
    QCOMPARE(rs.count(), 0);
    QVERIFY(rs.openStatement(database, "SELECT PartID, NOTES FROM qryMBTI WHERE GroupID = ? ORDER BY PartID", {2},
                             people));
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
    QVERIFY(rs.openStatement(database, "SELECT NOTES FROM MBTI", {}, people));
    QVERIFY(!rs.isUpdatable());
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
