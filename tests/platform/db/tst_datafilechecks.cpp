// Data files, front ends and couples databases are read under one length limit; a data file made
// by something else than the program is refused by its schema before a row is read, and a value
// past the limit is refused naming the file, the table and the field. Whatever a file holds, no
// query over it writes temporary files or grows without bound.

#include "platform/db/DataSource.h"
#include "platform/db/FileFormat.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "tests/support/DataFixture.h"
#include "tests/support/PlatformEnvironment.h"
#include "tests/support/ReportFixtures.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <sqlite3.h>
#include <sys/resource.h>

namespace {

// Bytes this process has written to files so far (temporary files too, even once deleted).
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The most memory the process has held so far, in MB.
qint64 peakMegabytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Watches what one step writes and how far it grows the process.
struct Footprint {
    qint64 written = bytesWritten();
    qint64 peak = peakMegabytes();
    qint64 megabytesWritten() const { return (bytesWritten() - written) >> 20; }
    qint64 megabytesGrown() const { return peakMegabytes() - peak; }
};

// The three ways in: the switch's check, a data file opened directly (the report tool), and the
// front end linked to it (the record window and the reports). Empty when all three open it.
QStringList refusals(const QString& dataFile)
{
    QStringList errors;
    QString error;
    if (!db::checkDataFile(dataFile, &error))
        errors << error;
    QSqlDatabase direct = db::openDataFile(dataFile, &error);
    if (!direct.isOpen())
        errors << error;
    db::closeConnection(direct);
    const QString frontEnd = files::join(QFileInfo(dataFile).absolutePath(), QStringLiteral("Front.mdb"));
    QFile::remove(frontEnd);
    if (!testsupport::makeFrontEnd(frontEnd, dataFile))
        return {QStringLiteral("no front end")};
    QSqlDatabase linked = db::openFrontEnd(frontEnd, &error);
    if (!linked.isOpen())
        errors << error;
    db::closeConnection(linked);
    return errors;
}

// Runs a script of statements on the file through one plain connection of SQLite's own library
// (a change of page size, for one, holds only until that connection's VACUUM).
bool runScript(const QString& file, const QString& script)
{
    sqlite3* connection = nullptr;
    const bool ok = sqlite3_open(QFile::encodeName(file).constData(), &connection) == SQLITE_OK
                    && sqlite3_exec(connection, script.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        qWarning("runScript: %s", connection ? sqlite3_errmsg(connection) : "out of memory");
    sqlite3_close(connection);
    return ok;
}

QString repeated(const char* column, int times)
{
    return QStringLiteral("%1 = printf('%.*c', %2, 'a')").arg(QLatin1String(column)).arg(times);
}

}  // namespace

class TestDataFileChecks : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aFileMadeElsewhereIsRefused_data();
    void aFileMadeElsewhereIsRefused();
    void whatTheProgramWritesIsAccepted_data();
    void whatTheProgramWritesIsAccepted();
    void pagesShowWhetherARowMayBeLong_data();
    void pagesShowWhetherARowMayBeLong();
    void aLogBesideTheFileIsReadWhateverItsHeaderSays();
    void programFilesWithAValuePastTheLimit_data();
    void programFilesWithAValuePastTheLimit();
    void aGreedyQueryStaysInMemoryUnderTheCeiling();

private:
    std::unique_ptr<testsupport::PlatformEnvironment> m_env;
    QString m_file;
};

void TestDataFileChecks::init()
{
    m_env = std::make_unique<testsupport::PlatformEnvironment>();
    m_file = files::join(m_env->folder(), QStringLiteral("Sent.mdb"));
    QVERIFY(testsupport::makeDataFile(m_file));
}

void TestDataFileChecks::cleanup() { m_env.reset(); }

void TestDataFileChecks::aFileMadeElsewhereIsRefused_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QString>("error");  // %1 is the file
    const auto notOurs = [](const QString& what) {
        return "%1 is not a data file of The Korvaning RaduRer. Choose a data file made by this program (for example "
               "a copy of Sample.mdb). (" + what + ", which the program never makes)";
    };
    const auto tooLong = [](const QString& where) {
        return "%1 is damaged (" + where + " holds a value of more than 1 MB, longer than any the program writes). Use "
               "a backup copy of the file.";
    };
    // Refused by its schema before any row is read: read even once, each of these names would take
    // SQLite many seconds to compute.
    QTest::newRow("computed field") << testsupport::computedLastName()
                                    << notOurs("the field LAST_NAME of its table MBTI is computed from other fields");
    QTest::newRow("computed field, stored") << QStringList{"CREATE TABLE Extra (a TEXT, b TEXT GENERATED ALWAYS AS (a) STORED)"}
                                            << notOurs("the field b of its table Extra is computed from other fields");
    QTest::newRow("view") << QStringList{"CREATE VIEW Everyone AS SELECT * FROM MBTI"} << notOurs("it holds the view Everyone");
    QTest::newRow("trigger of its own") << QStringList{"CREATE TRIGGER Stamp AFTER INSERT ON MBTI BEGIN SELECT 1; END"}
                                        << notOurs("it holds the trigger Stamp");
    QTest::newRow("one of the program's triggers changed")
        << QStringList{"DROP TRIGGER Groups_keep_people",
                       "CREATE TRIGGER Groups_keep_people BEFORE DELETE ON Groups BEGIN SELECT 1; END"}
        << notOurs("it holds the trigger Groups_keep_people");
    QTest::newRow("virtual table") << QStringList{"CREATE VIRTUAL TABLE Pages USING dbstat"}
                                   << notOurs("its table Pages is a virtual table");
    QTest::newRow("table without row ids") << QStringList{"CREATE TABLE Extra (Name TEXT PRIMARY KEY) WITHOUT ROWID"}
                                           << notOurs("its table Extra is a table without row ids");
    // Refused naming the table and the field.
    QTest::newRow("a person's notes") << testsupport::overlongNotes() << tooLong("the field NOTES of the table MBTI");
    QTest::newRow("one character past the limit")
        << QStringList{"UPDATE MBTI SET LAST_NAME = printf('%.*c', 1048577, 'x') WHERE LAST_NAME = 'Falk'"}
        << tooLong("the field LAST_NAME of the table MBTI");
    QTest::newRow("a group's company")
        << QStringList{"UPDATE Groups SET Company = printf('%.*c', 5000000, 'c') WHERE GroupID = 3"}
        << tooLong("the field Company of the table Groups");
    QTest::newRow("bytes") << QStringList{"UPDATE MBTI SET Field1 = zeroblob(3000000) WHERE LAST_NAME = 'Berg'"}
                           << tooLong("the field Field1 of the table MBTI");
    // Each value far below the limit, the row past it: SQLite could show it but neither sort nor
    // save it.
    QStringList wide;
    for (int i = 1; i <= 126; ++i)
        wide << repeated(qPrintable(QStringLiteral("Q%1").arg(i, 2, 10, QLatin1Char('0'))), 9000);
    QTest::newRow("a row longer than the limit")
        << QStringList{"UPDATE MBTI SET " + wide.join(", ") + " WHERE LAST_NAME = 'Dahl'"}
        << "%1 is damaged (a row of the table MBTI is more than 1 MB long, longer than any the program writes). Use a "
           "backup copy of the file.";
    QTest::newRow("a value as long as the limit, with the rest of its row")
        << QStringList{"UPDATE MBTI SET NOTES = printf('%.*c', 1048576, 'n') WHERE LAST_NAME = 'Dahl'"}
        << "%1 is damaged (a row of the table MBTI is more than 1 MB long, longer than any the program writes). Use a "
           "backup copy of the file.";
    // Refused naming the table and the first field the program reads that it lacks.
    QTest::newRow("groups without their company") << testsupport::withoutField("Groups", "Company")
                                                  << "%1 cannot be used as a data file: its table Groups has no field "
                                                     "Company.";
    QTest::newRow("people without their position") << testsupport::withoutField("MBTI", "POSITION")
                                                   << "%1 cannot be used as a data file: its table MBTI has no field "
                                                      "POSITION.";
    QTest::newRow("groups of one field x, beside 320 people")
        << QStringList{"WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 320) "
                       "INSERT INTO MBTI (GroupID, LAST_NAME) SELECT 2, 'Person ' || i FROM n",
                       "DROP TABLE Groups", "CREATE TABLE Groups (x)"}
        << "%1 cannot be used as a data file: its table Groups has no field GroupID.";
}

// Through every way in, with the same words; nothing is written, and the program hardly grows. The
// file passed as it was made: an open does not check again a file unchanged since it passed, and
// this one has changed.
void TestDataFileChecks::aFileMadeElsewhereIsRefused()
{
    QFETCH(QStringList, change);
    QFETCH(QString, error);
    QCOMPARE(refusals(m_file), QStringList());
    QVERIFY(testsupport::alterFile(m_file, change));
    const Footprint footprint;
    QCOMPARE(refusals(m_file), QStringList(3, error.arg(m_file)));
    QVERIFY(footprint.megabytesWritten() < 4);
    QVERIFY(footprint.megabytesGrown() < 32);
}

void TestDataFileChecks::whatTheProgramWritesIsAccepted_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::newRow("as made") << QStringList{};
    QTest::newRow("one of the program's triggers set out on one line")
        << QStringList{"DROP TRIGGER MBTI_group_exists_update",
                       "CREATE TRIGGER MBTI_group_exists_update BEFORE UPDATE OF GroupID ON MBTI WHEN NOT EXISTS "
                       "(SELECT 1 FROM Groups WHERE Groups.GroupID = NEW.GroupID) BEGIN SELECT RAISE(ABORT, "
                       "'The person''s group does not exist.'); END"};
    QTest::newRow("a value near the limit")
        << QStringList{"UPDATE MBTI SET NOTES = printf('%.*c', 1040000, 'n') WHERE LAST_NAME = 'Dahl'"};
    QTest::newRow("a field named in other letters") << QStringList{"ALTER TABLE Groups RENAME COLUMN Company TO COMPANY"};
    QTest::newRow("a field of its own besides") << QStringList{"ALTER TABLE MBTI ADD COLUMN Extra TEXT"};
}

void TestDataFileChecks::whatTheProgramWritesIsAccepted()
{
    QFETCH(QStringList, change);
    QVERIFY(testsupport::alterFile(m_file, change));
    QCOMPARE(refusals(m_file), QStringList());
}

void TestDataFileChecks::pagesShowWhetherARowMayBeLong_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("mayBeLong");
    QTest::addColumn<QString>("refusal");  // %1 is the file; empty when it is accepted
    const QString longNotes = "UPDATE MBTI SET NOTES = printf('%.*c', 2000000, 'n') WHERE LAST_NAME = 'Dahl';";
    const QString tooLong = "%1 is damaged (the field NOTES of the table MBTI holds a value of more than 1 MB, longer "
                            "than any the program writes). Use a backup copy of the file.";
    const QString bigPages = "PRAGMA page_size = 65536; VACUUM;";
    const QString log = "PRAGMA journal_mode = WAL;";
    QTest::newRow("as made") << "" << false << "";
    QTest::newRow("300 people whose notes go on over further pages")
        << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) INSERT INTO MBTI "
           "(GroupID, LAST_NAME, NOTES) SELECT 2, 'Person ' || i, printf('%.*c', 6000, 'n') FROM n;"
        << false << "";
    QTest::newRow("a value near the limit")
        << "UPDATE MBTI SET NOTES = printf('%.*c', 1040000, 'n') WHERE LAST_NAME = 'Dahl';" << false << "";
    QTest::newRow("pages of 64 KB") << bigPages << false << "";
    QTest::newRow("a value past the limit, on pages of 64 KB") << bigPages + longNotes << true << tooLong;
    // Pages newer than the file's own may wait in the log: the pages cannot tell, SQLite's
    // statistics do.
    QTest::newRow("a write-ahead log") << log << true << "";
    QTest::newRow("a value past the limit, with a write-ahead log") << log + longNotes << true << tooLong;
}

// A file's pages tell, without a value being read, that no row of it comes near the limit; where
// they cannot, the tables are looked at one by one and the refusal is the same.
void TestDataFileChecks::pagesShowWhetherARowMayBeLong()
{
    QFETCH(QString, script);
    QFETCH(bool, mayBeLong);
    QFETCH(QString, refusal);
    QVERIFY(runScript(m_file, script));
    // The file opened itself, and attached to another connection as the front end attaches it.
    for (const QString schema : {"main", "data"}) {
        {
            QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "pages");
            database.setDatabaseName(schema == "main" ? m_file : ":memory:");
            QVERIFY(database.open());
            QSqlQuery attach(database);
            if (schema == "data") {
                attach.prepare("ATTACH DATABASE ? AS data");
                attach.addBindValue(m_file);
                QVERIFY(attach.exec());
            }
            QCOMPARE(db::mayHoldLongRow(database, schema), mayBeLong);
            database.close();
        }
        QSqlDatabase::removeDatabase("pages");
    }
    QCOMPARE(refusals(m_file), refusal.isEmpty() ? QStringList() : QStringList(3, refusal.arg(m_file)));
}

// SQLite reads a write-ahead log it finds beside a file even when the file's header says it keeps
// none. Here the log holds the long value, on pages that the file itself has free, so the file
// alone is as long as before and shows nothing past the limit.
void TestDataFileChecks::aLogBesideTheFileIsReadWhateverItsHeaderSays()
{
    QVERIFY(runScript(m_file, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                              "INSERT INTO MBTI (GroupID, LAST_NAME, NOTES) SELECT 2, 'Person ' || i, "
                              "printf('%.*c', 6000, 'n') FROM n;"));
    sqlite3* writer = nullptr;
    QVERIFY(sqlite3_open(QFile::encodeName(m_file).constData(), &writer) == SQLITE_OK);
    // The log stays as it is when the connection closes, not copied into the file.
    sqlite3_db_config(writer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const int wrote = sqlite3_exec(writer,
                                   "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                                   "DELETE FROM MBTI WHERE LAST_NAME LIKE 'Person %'; "
                                   "UPDATE MBTI SET NOTES = printf('%.*c', 2000000, 'n') WHERE LAST_NAME = 'Dahl';",
                                   nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    QCOMPARE(wrote, SQLITE_OK);
    QVERIFY(QFileInfo(m_file + "-wal").size() > 1000000);
    // The header as a file without a log has it (nothing of the program has the file open).
    QFile header(m_file);
    QVERIFY(header.open(QIODevice::ReadWrite) && header.seek(18) && header.write("\x01\x01", 2) == 2);
    header.close();

    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "pages");
        database.setDatabaseName(m_file);
        database.setConnectOptions("QSQLITE_OPEN_READONLY");
        QVERIFY(database.open());
        QVERIFY(db::mayHoldLongRow(database, "main"));
        database.close();
    }
    QSqlDatabase::removeDatabase("pages");
    QCOMPARE(refusals(m_file),
             QStringList(3, m_file + " is damaged (the field NOTES of the table MBTI holds a value of more than 1 MB, "
                                     "longer than any the program writes). Use a backup copy of the file."));
}

void TestDataFileChecks::programFilesWithAValuePastTheLimit_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("where");
    QTest::newRow("front end") << "front end" << "the field DataFile of the table Links";
    QTest::newRow("couples database") << "couples" << "the field You of the table YouPartner";
}

void TestDataFileChecks::programFilesWithAValuePastTheLimit()
{
    QFETCH(QString, which);
    QFETCH(QString, where);
    QString path, error;
    QSqlDatabase database;
    if (which == "front end") {
        path = files::join(m_env->folder(), "Front.mdb");
        QVERIFY(testsupport::makeFrontEnd(path, m_file));
        QVERIFY(testsupport::alterFile(path, {"UPDATE Links SET DataFile = printf('%.*c', 3000000, 'f')"}));
        QVERIFY(!db::checkFrontEnd(path, &error));
        QVERIFY2(error.contains(where), qPrintable(error));
        database = db::openFrontEnd(path, &error);
    } else {
        // The couples database's own table, as the pair reports make it.
        path = files::join(m_env->folder(), "Couples.mdb");
        QVERIFY(testsupport::alterFile(path, {"CREATE TABLE YouPartner (You TEXT, Partner TEXT)",
                                              "INSERT INTO YouPartner VALUES (printf('%.*c', 3000000, 'y'), 'Bo')"}));
        db::overrideDataSource(db::kCouplesSource, path);
        database = db::openDataSource(db::kCouplesSource, &error);
        db::overrideDataSource(db::kCouplesSource, QString());
    }
    QVERIFY(!database.isOpen());
    db::closeConnection(database);
    QCOMPARE(error, path + " is damaged (" + where + " holds a value of more than 1 MB, longer than any the program "
                    "writes). Use a backup copy of the file.");
}

// A file of one short person and four hundred copies of one group, his notes just below the
// limit: sorting the people with their groups needs some 400 MB. Without a bound that went to the
// temporary folder; here the sort ends at SQLite's memory ceiling with an error.
void TestDataFileChecks::aGreedyQueryStaysInMemoryUnderTheCeiling()
{
    const QString greedy = files::join(m_env->folder(), "Greedy.mdb");
    QStringList schema = testsupport::schemaStatements();
    schema.replaceInStrings("GroupID INTEGER PRIMARY KEY CHECK (GroupID BETWEEN 1 AND 32767)", "GroupID INTEGER");
    schema << "PRAGMA foreign_keys = OFF"
           << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
              "INSERT INTO Groups (GroupID, Company) SELECT 2, 'Acme' FROM n"
           << "INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, NOTES) VALUES (2, 'Ann', 'Berg', "
              "printf('%.*c', 1000000, 'n'))";
    QVERIFY(testsupport::alterFile(greedy, schema));
    QString error;
    QSqlDatabase database = db::openDataFile(greedy, &error);
    QVERIFY2(database.isOpen(), qPrintable(error));
    const Footprint footprint;
    {
        QSqlQuery q(database);
        q.setForwardOnly(true);
        QVERIFY(!(q.exec("SELECT * FROM qryAllData") && q.next()));
        QVERIFY2(q.lastError().text().contains("out of memory"), qPrintable(q.lastError().text()));
    }
    QVERIFY2(footprint.megabytesWritten() < 4, qPrintable(QString::number(footprint.megabytesWritten())));
    QVERIFY2(footprint.megabytesGrown() < db::kSqliteMemoryCeiling / (1 << 20) + 16,
             qPrintable(QString::number(footprint.megabytesGrown())));
    db::closeConnection(database);
}

QTEST_GUILESS_MAIN(TestDataFileChecks)
#include "tst_datafilechecks.moc"
