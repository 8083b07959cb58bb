#include "platform/db/DataSource.h"
#include "platform/db/FileFormat.h"
#include "platform/db/RecordSet.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "platform/widgets/ConflictQuestions.h"
#include "tests/support/DataFixture.h"
#include "tests/support/PlatformEnvironment.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <sqlite3.h>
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
    void saveAfterAnotherConnection_data();
    void saveAfterAnotherConnection();
    void twoCopiesKeepBothChanges();
    void recordIsCheckedWhole_data();
    void recordIsCheckedWhole();
    void valuesThatDecodeLossilyStillMatch_data();
    void valuesThatDecodeLossilyStillMatch();
    void aReusedKeyIsAnotherRecord_data();
    void aReusedKeyIsAnotherRecord();
    void withoutSettlerNothingIsAsked();
    void otherTablesFieldsAreCheckedToo_data();
    void otherTablesFieldsAreCheckedToo();
    void deleteAfterAnotherConnection_data();
    void deleteAfterAnotherConnection();
    void busyFileIsToldAsBusy_data();
    void busyFileIsToldAsBusy();
};

namespace {

// Ann Berg's Position, Education and E/I score as the record set holds them ("" when she is not
// among its rows), the way annInFile() reads them from the file.
QString annInSet(const RecordSet& rs)
{
    for (int row = 0; row < rs.count(); ++row) {
        if (rs.valueAt(row, "FIRST_NAME").toString() != QLatin1String("Ann"))
            continue;
        QStringList parts;
        for (const char* f : {"POSITION", "EDUCATION", "EISCORE"}) {
            const QVariant v = rs.valueAt(row, f);
            parts << (v.isNull() ? QStringLiteral("-") : v.toString());
        }
        return parts.join('/');
    }
    return {};
}

QString annInFile(const QString& dataFile)
{
    return peek(dataFile, "SELECT ifnull(POSITION, '-') || '/' || ifnull(EDUCATION, '-') || '/' || EISCORE "
                          "FROM MBTI WHERE FIRST_NAME = 'Ann'").toString();
}

// The questions every window asks over a record changed or deleted elsewhere.
widgets::ConflictQuestions& questions()
{
    static widgets::ConflictQuestions settler;
    return settler;
}

// Group 2's people (Ann Berg first) as the record window reads them, with the captions and the
// name its messages use.
bool openGroupTwo(RecordSet& rs, const QSqlDatabase& database, const QString& query = "qryMBTI")
{
    if (!rs.open(database, fixtureQuery(query), {{"GroupID", 2}}))
        return false;
    rs.model()->setColumns({{"Position", "POSITION"}, {"Education", "EDUCATION"}, {"E/I Score", "EISCORE"},
                            {"E/I", "EI"}, {"Gender", "GENDER"}, {"T/F Score", "TFSCORE"}, {"Group", "GroupID"}});
    rs.model()->setNameFields({"FIRST_NAME", "LAST_NAME"});
    rs.setConflictSettler(&questions());
    return rs.value("FIRST_NAME").toString() == QLatin1String("Ann");
}

const int kNoQuestion = -1;

// This copy of the program read group 2 (openGroupTwo); then another connection ran `other` on
// the file. `answer` is queued for the question the next write may ask.
struct AfterAnotherCopy {
    AfterAnotherCopy(const QString& query, const QString& other, int answer)
    {
        QString error;
        database = db::openDataSource(db::kFrontEndSource, &error);
        ready = openGroupTwo(rs, database, query)
                && (other.isEmpty() || testsupport::alterFile(dataFile, other.split(QStringLiteral("; "))));
        if (answer != kNoQuestion)
            env.ui().answer(ui::Answer(answer));
    }
    ~AfterAnotherCopy()
    {
        rs.close();
        db::closeConnection(database);
    }

    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QSqlDatabase database;
    RecordSet rs;
    bool ready = false;
};

}  // namespace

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

// Two copies of the program on one file: this record set read Ann Berg, then the other changed or
// deleted her before this one saved. The save goes ahead only while the file holds her record as
// read; any other change is settled with the person, and only what this one changed is written.
void TestRecordSet::saveAfterAnotherConnection_data()
{
    QTest::addColumn<QString>("other");  // what the other connection did meanwhile
    QTest::addColumn<QString>("field");  // what this one sets ("fill FIELD": as a fill)
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("answer");     // to the question asked (kNoQuestion: none is asked)
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("file");   // Ann's Position/Education/E/I score afterwards ("": gone)
    QTest::addColumn<QString>("told");   // in the question

    const QString position = "UPDATE MBTI SET POSITION = '%1' WHERE PartID = 1";
    const QString deleted = "DELETE FROM MBTI WHERE PartID = 1";
    const QString both = "Position: stored now \"Clerk\", yours \"Manager\"";
    const QString gone = "was deleted elsewhere since it was opened";
    QTest::newRow("row unchanged") << "" << "POSITION" << QVariant("Manager") << kNoQuestion << true << "Manager/-/15" << "";
    const QString education = "UPDATE MBTI SET EDUCATION = 'College' WHERE PartID = 1";
    const QString other = "Education: stored now \"College\", when opened (empty)";
    QTest::newRow("other field changed, both kept") << education << "POSITION" << QVariant("Manager")
                                                    << int(ui::Answer::Yes) << true << "Manager/College/15" << other;
    QTest::newRow("other field changed, stored kept") << education << "POSITION" << QVariant("Manager")
                                                      << int(ui::Answer::No) << false << "-/College/15" << other;
    QTest::newRow("same field, to the same") << position.arg("Manager") << "POSITION" << QVariant("Manager")
                                             << kNoQuestion << true << "Manager/-/15" << "";
    QTest::newRow("same field, stored kept") << position.arg("Clerk") << "POSITION" << QVariant("Manager")
                                             << int(ui::Answer::No) << false << "Clerk/-/15" << both;
    QTest::newRow("same field, saved over") << position.arg("Clerk") << "POSITION" << QVariant("Manager")
                                            << int(ui::Answer::Yes) << true << "Manager/-/15" << both;
    // A box hands the number back as its digits: no change, so the other's stays.
    QTest::newRow("untouched number as text") << "UPDATE MBTI SET EISCORE = 30 WHERE PartID = 1" << "EISCORE"
                                              << QVariant("15") << int(ui::Answer::Yes) << true << "-/-/30"
                                              << "E/I Score: stored now \"30\", when opened \"15\"";
    QTest::newRow("untouched NULL as NULL") << position.arg("Clerk") << "POSITION" << QVariant() << int(ui::Answer::Yes)
                                            << true << "Clerk/-/15" << "Position: stored now \"Clerk\", when opened (empty)";
    // The record window's single space for an empty box it was not typed in, and another copy's.
    QTest::newRow("a fill gives way to a value stored") << position.arg("Clerk") << "fill POSITION" << QVariant(" ")
                                                        << int(ui::Answer::Yes) << true << "Clerk/-/15"
                                                        << "Position: stored now \"Clerk\", when opened (empty)";
    QTest::newRow("typed over a fill stored") << position.arg(" ") << "POSITION" << QVariant("Manager") << kNoQuestion
                                              << true << "Manager/-/15" << "";
    QTest::newRow("row deleted, dropped") << deleted << "POSITION" << QVariant("Manager") << int(ui::Answer::No)
                                          << false << "" << gone;
    QTest::newRow("row deleted, added again") << deleted << "POSITION" << QVariant("Manager") << int(ui::Answer::Yes)
                                              << true << "Manager/-/15" << gone;
}

void TestRecordSet::saveAfterAnotherConnection()
{
    QFETCH(QString, other);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(QString, file);
    QFETCH(QString, told);
    AfterAnotherCopy copy("qryMBTI", other, answer);
    QVERIFY(copy.ready);
    RecordSet& rs = copy.rs;
    const QString& dataFile = copy.dataFile;
    QVERIFY(rs.edit());
    if (field.startsWith("fill "))
        QVERIFY(rs.setFill(field.mid(5), value));
    else
        QVERIFY(rs.setValue(field, value));
    QCOMPARE(rs.update(), saved);
    QCOMPARE(annInFile(dataFile), file);
    // A save the person chose to make is a save like any other.
    QCOMPARE(rs.conflictSettled(), !told.isEmpty() && !saved);
    if (told.isEmpty()) {
        QVERIFY2(copy.env.ui().boxes().isEmpty(), qPrintable(copy.env.ui().messageTexts().join('\n')));
    } else {
        QCOMPARE(copy.env.ui().boxes().size(), 1);
        const QString text = copy.env.ui().lastBox().text;
        QVERIFY2(text.startsWith("The record of Ann Berg") && text.contains(told), qPrintable(text));
    }
    // The set shows what the file holds, and nothing is left pending.
    QCOMPARE(rs.editMode(), RecordSet::EditMode::None);
    QCOMPARE(annInSet(rs), file);
    QCOMPARE(rs.count(), file.isEmpty() ? 1 : 2);
    QCOMPARE(peek(dataFile, "SELECT LAST_NAME FROM MBTI WHERE PartID = 2").toString(), QStringLiteral("Dahl"));
}

// Copy 1 saves Ann's Position; copy 2, which read her before, her Education. Copy 2 is shown
// copy 1's change before anything is saved over it, and Yes keeps both; it then shows both.
void TestRecordSet::twoCopiesKeepBothChanges()
{
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QString error;
    QSqlDatabase first = db::openDataSource(db::kFrontEndSource, &error);
    QSqlDatabase second = db::openDataSource(db::kFrontEndSource, &error);
    QVERIFY2(second.isOpen(), qPrintable(error));
    RecordSet one, two;
    QVERIFY(openGroupTwo(one, first));
    QVERIFY(openGroupTwo(two, second));
    QVERIFY(one.edit() && one.setValue("POSITION", "Manager"));
    QVERIFY2(one.update(), qPrintable(one.lastError()));
    QVERIFY(two.edit() && two.setValue("POSITION", QVariant()) && two.setValue("EDUCATION", "College"));
    env.ui().answer(ui::Answer::Yes);
    QVERIFY2(two.update(), qPrintable(two.lastError()));
    QCOMPARE(annInFile(dataFile), QStringLiteral("Manager/College/15"));
    QCOMPARE(annInSet(two), QStringLiteral("Manager/College/15"));
    QCOMPARE(env.ui().boxes().size(), 1);
    QVERIFY2(env.ui().lastBox().text.contains("Position: stored now \"Manager\", when opened (empty)"),
             qPrintable(env.ui().lastBox().text));
    db::closeConnection(first);
    db::closeConnection(second);
}

// What two copies changed is never put together unseen into a record that neither made: the
// entry rules read several fields at once (a letter with its score, the gender with the T/F score,
// every score with the form kind of the person's group), so any change elsewhere is shown before a
// save goes over it, and No leaves the file as the other copy left it.
void TestRecordSet::recordIsCheckedWhole_data()
{
    QTest::addColumn<QString>("other");  // what the other connection did meanwhile
    QTest::addColumn<QString>("field");  // what this one sets
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("look");   // an expression over Ann's row in the file
    QTest::addColumn<QString>("file");   // ... afterwards
    QTest::addColumn<QString>("told");

    const int no = int(ui::Answer::No);
    const int yes = int(ui::Answer::Yes);
    const QString letterScore = "EI || ' ' || EISCORE";
    QTest::newRow("letter here, score there") << "UPDATE MBTI SET EISCORE = 29 WHERE PartID = 1" << "EI" << QVariant("I")
                                              << no << letterScore << "E 29"
                                              << "E/I Score: stored now \"29\", when opened \"15\"";
    QTest::newRow("letter here, score there, saved over") << "UPDATE MBTI SET EISCORE = 29 WHERE PartID = 1" << "EI"
                                                          << QVariant("I") << yes << letterScore << "I 29"
                                                          << "E/I Score: stored now \"29\", when opened \"15\"";
    QTest::newRow("gender here, T/F score there") << "UPDATE MBTI SET TFSCORE = 30 WHERE PartID = 1" << "GENDER"
                                                  << QVariant("M") << no << "GENDER || ' ' || TFSCORE" << "F 30"
                                                  << "T/F Score: stored now \"30\", when opened \"14\"";
    QTest::newRow("score here, moved to a Form G group there") << "UPDATE MBTI SET GroupID = 3 WHERE PartID = 1"
                                                               << "EISCORE" << QVariant(27) << no
                                                               << "GroupID || ' ' || EISCORE" << "3 15"
                                                               << "Group: stored now \"3\", when opened \"2\"";
}

void TestRecordSet::recordIsCheckedWhole()
{
    QFETCH(QString, other);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, answer);
    QFETCH(QString, look);
    QFETCH(QString, file);
    QFETCH(QString, told);
    AfterAnotherCopy copy("qryMBTI", other, answer);
    QVERIFY(copy.ready);
    QVERIFY(copy.rs.edit() && copy.rs.setValue(field, value));
    QCOMPARE(copy.rs.update(), answer == int(ui::Answer::Yes));
    QCOMPARE(peek(copy.dataFile, QStringLiteral("SELECT %1 FROM MBTI WHERE PartID = 1").arg(look)).toString(), file);
    const ui::ScriptedUi& person = copy.env.ui();
    QCOMPARE(person.boxes().size(), 1);
    QVERIFY2(person.lastBox().text.contains(told), qPrintable(person.lastBox().text));
    QCOMPARE(person.lastBox().title, QStringLiteral("Changed Elsewhere"));
}

// Values another tool stored that do not come back the same once decoded (text that is not UTF-8,
// an empty BLOB) are compared as read, not bound back into SQL: the record can be saved and
// deleted, and what it holds there is left as it was.
void TestRecordSet::valuesThatDecodeLossilyStillMatch_data()
{
    QTest::addColumn<QString>("stored");  // Ann's NOTES, as another tool wrote them before this copy read her
    QTest::addColumn<QString>("kept");    // typeof and hex of NOTES after a save of her Position
    QTest::newRow("text that is not UTF-8") << "CAST(X'41FF42' AS TEXT)" << "text 41FF42";
    QTest::newRow("an empty BLOB") << "X''" << "blob ";
}

void TestRecordSet::valuesThatDecodeLossilyStillMatch()
{
    QFETCH(QString, stored);
    QFETCH(QString, kept);
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QVERIFY(testsupport::alterFile(dataFile, {QStringLiteral("UPDATE MBTI SET NOTES = %1 WHERE PartID = 1").arg(stored)}));
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    QVERIFY2(database.isOpen(), qPrintable(error));
    {
        RecordSet rs;
        QVERIFY(openGroupTwo(rs, database));
        QVERIFY(rs.edit() && rs.setValue("POSITION", "Manager"));
        QVERIFY2(rs.update(), qPrintable(rs.lastError()));
        QCOMPARE(annInFile(dataFile), QStringLiteral("Manager/-/15"));
        QCOMPARE(peek(dataFile, "SELECT typeof(NOTES) || ' ' || hex(NOTES) FROM MBTI WHERE PartID = 1").toString(), kept);
        QVERIFY2(rs.deleteCurrent(), qPrintable(rs.lastError()));
        QVERIFY2(env.ui().boxes().isEmpty(), qPrintable(env.ui().messageTexts().join('\n')));
        QCOMPARE(peek(dataFile, "SELECT COUNT(*) FROM MBTI WHERE PartID = 1").toInt(), 0);
    }
    db::closeConnection(database);
}

// A key the other copy freed and gave again (new keys are the highest plus one) names another
// record: what this copy writes must be the record it read, so it is asked, and No leaves the new
// record alone.
void TestRecordSet::aReusedKeyIsAnotherRecord_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("key");      // the key field
    QTest::addColumn<int>("row");          // the key of the row this copy writes
    QTest::addColumn<QString>("other");    // what the other did: deleted that record, added another
    QTest::addColumn<QString>("field");    // what this one sets
    QTest::addColumn<QString>("look");     // the other's new record in the file afterwards
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("told");
    QTest::newRow("group") << "qryCompanyGroup" << "GroupID" << 3
                           << "DELETE FROM MBTI WHERE GroupID = 3; DELETE FROM Groups WHERE GroupID = 3; INSERT INTO "
                              "Groups (GroupID, Company, \"Group\", Form, PrintGroup) VALUES (3, 'New Co', 'Design', "
                              "'G', 0)"
                           << "Form" << "SELECT Company || ' ' || Form FROM Groups WHERE GroupID = 3" << "New Co G"
                           << "Company: stored now \"New Co\", when opened \"Acme\"";
    QTest::newRow("person") << "qryMBTI" << "PartID" << 3
                            << "DELETE FROM MBTI WHERE PartID = 3; INSERT INTO MBTI (PartID, GroupID, FIRST_NAME, "
                               "LAST_NAME) VALUES (3, 3, 'Gus', 'Holm')"
                            << "POSITION" << "SELECT LAST_NAME || ' ' || ifnull(POSITION, '-') FROM MBTI WHERE PartID = 3"
                            << "Holm -" << "LAST_NAME: stored now \"Holm\", when opened \"Falk\"";
}

void TestRecordSet::aReusedKeyIsAnotherRecord()
{
    QFETCH(QString, query);
    QFETCH(QString, key);
    QFETCH(int, row);
    QFETCH(QString, other);
    QFETCH(QString, field);
    QFETCH(QString, look);
    QFETCH(QString, file);
    QFETCH(QString, told);
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    QVERIFY2(database.isOpen(), qPrintable(error));
    {
        RecordSet rs;
        rs.setConflictSettler(&questions());
        QVERIFY(rs.open(database, fixtureQuery(query), {{key, row}}));
        QCOMPARE(rs.count(), 1);
        QVERIFY(testsupport::alterFile(dataFile, other.split("; ")));
        env.ui().answer(ui::Answer::No);
        QVERIFY(rs.edit() && rs.setValue(field, "C"));
        QVERIFY(!rs.update());
        QCOMPARE(peek(dataFile, look).toString(), file);
        QCOMPARE(env.ui().boxes().size(), 1);
        QVERIFY2(env.ui().lastBox().text.contains(told), qPrintable(env.ui().lastBox().text));
    }
    db::closeConnection(database);
}

// A set no window settles for refuses a save over a change made elsewhere, and asks nothing.
void TestRecordSet::withoutSettlerNothingIsAsked()
{
    AfterAnotherCopy copy("qryMBTI", "UPDATE MBTI SET POSITION = 'Clerk' WHERE PartID = 1", kNoQuestion);
    QVERIFY(copy.ready);
    copy.rs.setConflictSettler(nullptr);
    QVERIFY(copy.rs.edit() && copy.rs.setValue("EDUCATION", "College"));
    QVERIFY(!copy.rs.update());
    QVERIFY2(copy.rs.lastError().contains("changed elsewhere"), qPrintable(copy.rs.lastError()));
    QVERIFY(!copy.rs.conflictSettled());
    QVERIFY(copy.env.ui().boxes().isEmpty());
    QCOMPARE(annInFile(copy.dataFile), QStringLiteral("Clerk/-/15"));
}

// A field the row writes to another table (the group's PrintGroup, shared by its people) is
// checked the same way, and what is stored there now shows in every row of that group.
void TestRecordSet::otherTablesFieldsAreCheckedToo_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("printGroup");  // group 2's, in the file and in both its rows
    QTest::newRow("another field there") << "UPDATE Groups SET Company = 'Zeta' WHERE GroupID = 2" << kNoQuestion << 1;
    QTest::newRow("same field, stored kept") << "UPDATE Groups SET PrintGroup = -1 WHERE GroupID = 2"
                                             << int(ui::Answer::No) << -1;
    QTest::newRow("same field, saved over") << "UPDATE Groups SET PrintGroup = -1 WHERE GroupID = 2"
                                            << int(ui::Answer::Yes) << 1;
}

void TestRecordSet::otherTablesFieldsAreCheckedToo()
{
    QFETCH(QString, other);
    QFETCH(int, answer);
    QFETCH(int, printGroup);
    AfterAnotherCopy copy("qryAllData", other, answer);
    QVERIFY(copy.ready);
    RecordSet& rs = copy.rs;
    QCOMPARE(rs.count(), 2);
    QVERIFY(rs.edit() && rs.setValue("PrintGroup", 1));
    QCOMPARE(rs.update(), answer != int(ui::Answer::No));
    const ui::ScriptedUi& person = copy.env.ui();
    QCOMPARE(person.boxes().size(), answer == kNoQuestion ? 0 : 1);
    if (answer != kNoQuestion)
        QVERIFY2(person.lastBox().text.contains("PrintGroup: stored now \"-1\", yours \"1\""),
                 qPrintable(person.lastBox().text));
    QCOMPARE(peek(copy.dataFile, "SELECT PrintGroup FROM Groups WHERE GroupID = 2").toInt(), printGroup);
    QCOMPARE(rs.valueAt(0, "PrintGroup").toInt(), printGroup);
    QCOMPARE(rs.valueAt(1, "PrintGroup").toInt(), printGroup);
}

void TestRecordSet::deleteAfterAnotherConnection_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");  // what deleteCurrent() says
    QTest::addColumn<QString>("file");  // Ann afterwards ("": gone), in the file and in the set
    QTest::addColumn<QString>("told");

    const QString clerk = "UPDATE MBTI SET POSITION = 'Clerk' WHERE PartID = 1";
    const QString changed = "so it was not deleted. What is stored now:\n\nPosition: now \"Clerk\", when opened (empty)";
    QTest::newRow("row unchanged") << "" << kNoQuestion << true << "" << "";
    QTest::newRow("changed, kept") << clerk << int(ui::Answer::No) << false << "Clerk/-/15" << changed;
    QTest::newRow("changed, deleted all the same") << clerk << int(ui::Answer::Yes) << true << "" << changed;
    QTest::newRow("already deleted") << "DELETE FROM MBTI WHERE PartID = 1" << kNoQuestion << true << ""
                                     << "had already been deleted elsewhere";
}

void TestRecordSet::deleteAfterAnotherConnection()
{
    QFETCH(QString, other);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    QFETCH(QString, file);
    QFETCH(QString, told);
    AfterAnotherCopy copy("qryMBTI", other, answer);
    QVERIFY(copy.ready);
    QCOMPARE(copy.rs.deleteCurrent(), deleted);
    QCOMPARE(annInFile(copy.dataFile), file);
    QCOMPARE(annInSet(copy.rs), file);
    // A deletion the person chose to make is a deletion like any other.
    QCOMPARE(copy.rs.conflictSettled(), !told.isEmpty() && answer != int(ui::Answer::Yes));
    const ui::ScriptedUi& person = copy.env.ui();
    if (told.isEmpty()) {
        QVERIFY(person.boxes().isEmpty());
    } else {
        QCOMPARE(person.boxes().size(), 1);
        QVERIFY2(person.lastBox().text.contains(told), qPrintable(person.lastBox().text));
    }
    QCOMPARE(peek(copy.dataFile, "SELECT COUNT(*) FROM MBTI").toInt(), file.isEmpty() ? 2 : 3);
}

// Another program holds the file: the save and the deletion say the database is busy, write
// nothing, ask nothing and keep what was typed; once the file is free the save goes through.
void TestRecordSet::busyFileIsToldAsBusy_data()
{
    QTest::addColumn<QString>("hold");
    QTest::newRow("writing") << "BEGIN IMMEDIATE";
    QTest::newRow("reading") << "BEGIN; SELECT COUNT(*) FROM MBTI";  // the commit cannot follow
}

void TestRecordSet::busyFileIsToldAsBusy()
{
    QFETCH(QString, hold);
    testsupport::PlatformEnvironment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    // Counts the waits for a lock: each starts with a call that has seen no earlier one. None
    // retries, so the test does not wait.
    static int waits = 0;
    sqlite3_busy_handler(db::sqliteHandle(database), [](void*, int earlier) {
        waits += earlier == 0 ? 1 : 0;
        return 0;
    }, nullptr);
    RecordSet rs;
    QVERIFY(openGroupTwo(rs, database));
    {
        testsupport::OtherProgram other(dataFile, hold.split("; "));
        QVERIFY2(other.holds(), qPrintable(other.error()));
        QVERIFY(rs.edit());
        QVERIFY(rs.setValue("POSITION", "Manager"));
        waits = 0;
        QVERIFY(!rs.update());
        QVERIFY2(rs.lastError().contains("the database is busy: another program, or another copy of this one, is "
                                         "using the data file"),
                 qPrintable(rs.lastError()));
        QVERIFY(rs.wasBusy());
        QCOMPARE(waits, 1);  // one wait for the lock, not a second one in the rollback
        QCOMPARE(rs.editMode(), RecordSet::EditMode::Edit);
        QCOMPARE(rs.value("POSITION").toString(), QStringLiteral("Manager"));
        rs.cancelUpdate();
        waits = 0;
        QVERIFY(!rs.deleteCurrent());
        QVERIFY2(rs.lastError().contains("the database is busy"), qPrintable(rs.lastError()));
        QCOMPARE(waits, 1);
        QCOMPARE(rs.count(), 2);
        QVERIFY(!rs.conflictSettled());
        QVERIFY(env.ui().boxes().isEmpty());
    }
    QCOMPARE(annInFile(dataFile), QStringLiteral("-/-/15"));
    QCOMPARE(peek(dataFile, "SELECT COUNT(*) FROM MBTI").toInt(), 3);
    QVERIFY(rs.moveFirst() && rs.edit() && rs.setValue("POSITION", "Manager"));
    QVERIFY2(rs.update(), qPrintable(rs.lastError()));
    QCOMPARE(annInFile(dataFile), QStringLiteral("Manager/-/15"));
    db::closeConnection(database);
}

QTEST_GUILESS_MAIN(TestRecordSet)
#include "tst_recordset.moc"
