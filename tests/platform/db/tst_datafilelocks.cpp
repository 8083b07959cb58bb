// A file the program may have open is read only through SQLite while the checks at open look at
// it. On POSIX a close() of any descriptor of a file drops every lock the process holds on it: a
// check that opened and closed the file beside SQLite would let another program write under our
// open transaction, and our commit would then fail and lose its write.

#include "platform/db/DataFileCopy.h"
#include "platform/db/DataSource.h"
#include "platform/db/OldDataReader.h"
#include "platform/db/FileFormat.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "tests/support/DataFixture.h"
#include "tests/support/PlatformEnvironment.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

namespace {

// The sqlite3 program, as another program that writes to the file: how it ended and what it said.
struct Writer {
    int exitCode = -1;
    QString said;
};

Writer writeFromOutside(const QString& file)
{
    Writer w;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (program.isEmpty()) {
        w.said = QStringLiteral("the sqlite3 program was not found");
        return w;
    }
    QProcess child;
    // A short wait for the lock: it is either free at once or held by our transaction.
    child.start(program, {QStringLiteral("-cmd"), QStringLiteral(".timeout 100"), file,
                          QStringLiteral("CREATE TABLE Theirs (x); INSERT INTO Theirs VALUES ('written')")});
    child.closeWriteChannel();
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        w.said = QStringLiteral("the sqlite3 program did not end");
        return w;
    }
    w.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    w.said = QString::fromLocal8Bit(child.readAllStandardError() + child.readAllStandardOutput());
    return w;
}

QVariant value(QSqlDatabase& database, const QString& sql)
{
    QSqlQuery q(database);
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

}  // namespace

class TestDataFileLocks : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void eachCheckKeepsOurLocks_data();
    void eachCheckKeepsOurLocks();

private:
    std::unique_ptr<testsupport::PlatformEnvironment> m_env;
    QString m_dataFile;
    QString m_frontEnd;
    QString m_couples;
};

void TestDataFileLocks::init()
{
    m_env = std::make_unique<testsupport::PlatformEnvironment>();
    m_dataFile = files::join(m_env->folder(), QStringLiteral("Held.mdb"));
    m_frontEnd = db::frontEndPath();
    m_couples = files::join(m_env->folder(), QStringLiteral("Couples.mdb"));
    QVERIFY(testsupport::makeDataFile(m_dataFile));
    QVERIFY(testsupport::makeFrontEnd(m_frontEnd, m_dataFile));
    QVERIFY(testsupport::alterFile(m_couples, {"CREATE TABLE YouPartner (You TEXT, Partner TEXT)",
                                               "INSERT INTO YouPartner VALUES ('Ann', 'Bo')"}));
}

void TestDataFileLocks::cleanup()
{
    db::overrideDataSource(db::kCouplesSource, QString());
    m_env.reset();
}

void TestDataFileLocks::eachCheckKeepsOurLocks_data()
{
    QTest::addColumn<QString>("held");  // the file our transaction writes to
    QTest::addColumn<QString>("check");
    for (const char* check : {"checkDataFile", "notAFileReason", "unreadableFileReason", "checkDataSchema",
                              "checkValueLengths", "mayHoldLongRow", "mayHoldLongRow, attached", "openDataFile",
                              "openFrontEnd", "openDataSource", "openOldDataFile", "copyDataFile"})
        QTest::newRow(qPrintable(QStringLiteral("data file: %1").arg(QLatin1String(check)))) << "data file" << check;
    for (const char* check : {"checkFrontEnd", "linkedDataFile", "isUnlinkedFrontEnd", "openFrontEnd"})
        QTest::newRow(qPrintable(QStringLiteral("front end: %1").arg(QLatin1String(check)))) << "front end" << check;
    QTest::newRow("couples database: openDataSource") << "couples" << "openDataSource";
}

// While our write transaction is open, every check the program runs on opening a file leaves the
// file locked against another program; our commit then goes through with the data whole.
void TestDataFileLocks::eachCheckKeepsOurLocks()
{
    QFETCH(QString, held);
    QFETCH(QString, check);
    const QString file = held == "data file" ? m_dataFile : held == "front end" ? m_frontEnd : m_couples;

    // A second connection of the program to the same file, reading beside the one that writes.
    // Each check gives what went wrong, empty when it found the file as it is: sound, and ours.
    QString error;
    const auto onReader = [&](const std::function<bool(QSqlDatabase&)>& body) {
        QString result = "the reader did not open";
        {
            QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "reader");
            reader.setDatabaseName(check.endsWith("attached") ? ":memory:" : file);
            QSqlQuery attach(reader);
            if (reader.open() && db::limitConnection(reader, &error)) {
                attach.prepare("ATTACH DATABASE ? AS data");
                attach.addBindValue(file);
                if (!check.endsWith("attached") || attach.exec())
                    result = body(reader) ? QString() : "refused: " + error;
            }
            attach = QSqlQuery();
            reader.close();
        }
        QSqlDatabase::removeDatabase("reader");
        return result;
    };
    const auto opened = [&](QSqlDatabase database) {
        const bool open = database.isOpen();
        db::closeConnection(database);
        return open ? QString() : error;
    };
    const auto checked = [&](bool ok) { return ok ? QString() : error; };
    QString linked;
    const QHash<QString, std::function<QString()>> checks{
        {"checkDataFile", [&] { return checked(db::checkDataFile(file, &error)); }},
        {"notAFileReason", [&] { return db::notAFileReason(file); }},
        {"unreadableFileReason", [&] { return db::unreadableFileReason(file); }},
        {"checkDataSchema", [&] { return onReader([&](QSqlDatabase& r) { return db::checkDataSchema(r, "main", file, &error); }); }},
        {"checkValueLengths", [&] { return onReader([&](QSqlDatabase& r) { return db::checkValueLengths(r, "main", file, &error); }); }},
        // The pages were read, through the reader's own handle, and hold no long row.
        {"mayHoldLongRow", [&] { return onReader([&](QSqlDatabase& r) { return !db::mayHoldLongRow(r, "main"); }); }},
        {"mayHoldLongRow, attached", [&] { return onReader([&](QSqlDatabase& r) { return !db::mayHoldLongRow(r, "data"); }); }},
        {"openDataFile", [&] { return opened(db::openDataFile(file, &error)); }},
        {"openFrontEnd", [&] { return opened(db::openFrontEnd(m_frontEnd, &error)); }},
        {"checkFrontEnd", [&] { return checked(db::checkFrontEnd(m_frontEnd, &error)); }},
        {"linkedDataFile", [&] { return checked(db::linkedDataFile(m_frontEnd, &linked, &error) && linked == m_dataFile); }},
        {"isUnlinkedFrontEnd", [&] { return db::isUnlinkedFrontEnd(m_frontEnd) ? QString("taken for unlinked") : QString(); }},
        // The import reading the data file in use as its old data.
        {"openOldDataFile", [&] {
             const auto reader = db::openOldDataFile(file, {}, &error);
             return reader ? QString() : error;
         }},
        // Change Database File copying the default file while it is the data file in use.
        {"copyDataFile", [&] {
             const QString copy = files::join(m_env->folder(), "Copy.mdb");
             if (!db::copyDataFile(file, copy, true, &error))
                 return error;
             return db::checkDataFile(copy, &error) ? QString() : error;
         }},
        {"openDataSource", [&] {
             if (held == "couples")
                 db::overrideDataSource(db::kCouplesSource, m_couples);
             return opened(db::openDataSource(held == "couples" ? db::kCouplesSource : db::kFrontEndSource, &error));
         }},
    };
    QVERIFY(checks.contains(check));

    {
        QSqlDatabase ours = QSqlDatabase::addDatabase("QSQLITE", "ours");
        ours.setDatabaseName(file);
        QVERIFY(ours.open());
        QSqlQuery write(ours);
        QVERIFY(write.exec("BEGIN IMMEDIATE"));
        QVERIFY(write.exec("CREATE TABLE Ours (x)"));
        QVERIFY(write.exec("INSERT INTO Ours VALUES ('kept')"));

        const Writer before = writeFromOutside(file);
        QVERIFY2(before.exitCode > 0 && before.said.contains("locked"), qPrintable(before.said));
        const QString found = checks.value(check)();
        QVERIFY2(found.isEmpty(), qPrintable(found));
        const Writer after = writeFromOutside(file);
        QVERIFY2(after.exitCode > 0 && after.said.contains("locked"),
                 qPrintable(QStringLiteral("exit code %1: %2").arg(after.exitCode).arg(after.said)));

        QVERIFY2(write.exec("COMMIT"), qPrintable(write.lastError().text()));
        QCOMPARE(value(ours, "SELECT x FROM Ours").toString(), QString("kept"));
        QCOMPARE(value(ours, "SELECT count(*) FROM sqlite_master WHERE name = 'Theirs'").toInt(), 0);
        QCOMPARE(value(ours, "PRAGMA integrity_check").toString(), QString("ok"));
        ours.close();
    }
    QSqlDatabase::removeDatabase("ours");
}

QTEST_GUILESS_MAIN(TestDataFileLocks)
#include "tst_datafilelocks.moc"
