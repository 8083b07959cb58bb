// Old data files of our own kind are read, not trusted: only the fields asked for, no computed
// field, no value past the length limit, nothing written beside them, and "damaged or in use"
// where SQLite cannot read them as they lie.

#include "platform/db/OldDataReader.h"
#include "tests/support/OldFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

// The row callbacks below pick values by this order: row[2] is LAST_NAME and row[3] is NOTES. A
// field inserted before them shifts both indexes.
const QStringList kFields{"PartID", "GroupID", "LAST_NAME", "NOTES"};

db::OldFileRequest peopleOnly() { return {{{"MBTI", kFields}}}; }

// QDir sorts by name unless told otherwise, so two listings of an unchanged folder compare equal.
// They hold names alone; changed contents show through a checksum instead.
QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Runs statements through SQLite itself, on a connection left open until `keepOpen` is reset.
struct Connection {
    explicit Connection(const QString& path) { sqlite3_open(path.toUtf8().constData(), &db); }
    // Closing the last connection to a database in write-ahead log mode makes SQLite write the log
    // back and delete the -wal and -shm files, so the tests depend on where a Connection goes out
    // of scope.
    ~Connection() { sqlite3_close(db); }
    bool run(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    sqlite3* db = nullptr;
};

}  // namespace

class TestSqliteOldDataReader : public QObject {
    Q_OBJECT
private slots:
    void init();
    void onlyTheFieldsAskedForAreRead();
    void computedFieldsAreRefused_data();
    void computedFieldsAreRefused();
    void aValuePastTheLengthLimitIsRefused();
    void nothingIsWrittenBeside_data();
    void nothingIsWrittenBeside();
    void unreadableAsItLies_data();
    void unreadableAsItLies();

private:
    QString m_folder;
    QString m_file;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSqliteOldDataReader::init()
{
    // QtTest calls init before every test function and data row. Replacing the previous
    // QTemporaryDir deletes its folder, so files of one run do not reach the next.
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->path() + "/old";
    QDir().mkpath(m_folder);
    m_file = m_folder + "/Mbti32.mdb";
    QVERIFY(oldfiles::make(m_file));
    QVERIFY(oldfiles::addGroup(m_file, 1, "Acme", "Sales"));
    QVERIFY(oldfiles::addPerson(m_file, 7, 1, "Berg", {{"NOTES", "short"}}));
}

void TestSqliteOldDataReader::onlyTheFieldsAskedForAreRead()
{
    // A field past the length limit that is not copied is never read.
    QVERIFY(oldfiles::exec(m_file, "UPDATE MBTI SET Q97 = printf('%.*c', 3000000, 'q')"));
    QString error;
    auto reader = db::openOldDataFile(m_file, peopleOnly(), &error);
    QVERIFY2(reader, qPrintable(error));
    // Q97 is listed although the request leaves it out: columns() tells what the table has, while
    // readRows is given the fields to fetch.
    QVERIFY(reader->columns("MBTI").contains("Q97"));
    QStringList names;
    QVERIFY2(reader->readRows("MBTI", kFields, [&](const oldreader::OldRow& row) {
        names << row[2].value.toString();
        return true;
    }, &error), qPrintable(error));
    QCOMPARE(names, QStringList{"Berg"});
}

void TestSqliteOldDataReader::computedFieldsAreRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("one that is copied") << "NOTES";
    // Huge is not in kFields, yet opening must fail for it too, so the check has to cover the
    // whole table and not just the requested fields.
    QTest::newRow("one that is not") << "Huge";
}

void TestSqliteOldDataReader::computedFieldsAreRefused()
{
    QFETCH(QString, field);
    // The table already has an ordinary NOTES, and SQLite refuses a second column of that name, so
    // the old one is renamed first. Huge is new and needs no such step.
    if (field == "NOTES")
        QVERIFY(oldfiles::exec(m_file, "ALTER TABLE MBTI RENAME COLUMN NOTES TO OldNotes"));
    // 900 MB each time it is read.
    QVERIFY(oldfiles::exec(m_file, "ALTER TABLE MBTI ADD COLUMN " + field + " TEXT "
                                   "GENERATED ALWAYS AS (hex(zeroblob(450000000))) VIRTUAL"));
    QString error;
    // The refusal has to come from opening, before a row is read: a VIRTUAL field is computed on
    // reading, so looking at its value would already cost the memory.
    QVERIFY(!db::openOldDataFile(m_file, peopleOnly(), &error));
    QCOMPARE(error, m_file + " is a database, but neither a version 2 database nor a data file of The Korvaning "
                             "RaduRer (the field " + field + " of its table MBTI is computed from other fields, which "
                             "the program never makes).");
}

void TestSqliteOldDataReader::aValuePastTheLengthLimitIsRefused()
{
    // The second of three people, far longer than any typed text.
    QVERIFY(oldfiles::addPerson(m_file, 8, 1, "Dahl", {{"NOTES", "long"}}));
    QVERIFY(oldfiles::addPerson(m_file, 9, 1, "Falk", {{"NOTES", "short"}}));
    // 1048577 is 1024 * 1024 + 1, one character past 1 MB.
    QVERIFY(oldfiles::exec(m_file, "UPDATE MBTI SET NOTES = printf('%.*c', 1048577, 'n') WHERE PartID = 8"));
    QString error;
    auto reader = db::openOldDataFile(m_file, peopleOnly(), &error);
    QVERIFY2(reader, qPrintable(error));
    QStringList notes;
    QVERIFY(!reader->readRows("MBTI", kFields, [&](const oldreader::OldRow& row) {
        notes << row[3].value.toString();
        return true;
    }, &error));
    // Berg's note was handed over before the read failed at Dahl. Falk's note is "short" as well,
    // so a reader that skipped the long value and went on would give two entries here.
    QCOMPARE(notes, QStringList{"short"});
    QCOMPARE(error, "The file " + m_file + " is damaged, so it cannot be read (the field NOTES of the table MBTI holds "
                    "a value of more than 1 MB, longer than any the program writes). If you have another copy of it "
                    "(a backup), try that copy.");
}

void TestSqliteOldDataReader::nothingIsWrittenBeside_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("rollback journal") << "DELETE";
    QTest::newRow("write-ahead log") << "WAL";
}

void TestSqliteOldDataReader::nothingIsWrittenBeside()
{
    QFETCH(QString, mode);
    {
        // The block closes this connection before the listing is taken. In WAL mode that removes
        // the files beside the database, while the mode itself stays recorded in the file, so the
        // reader still meets a WAL database.
        Connection c(m_file);
        QVERIFY(c.run(qPrintable("PRAGMA journal_mode=" + mode)));
    }
    const QStringList before = listing(m_folder);
    const QByteArray content = oldfiles::checksum(m_file);
    QString error;
    {
        auto reader = db::openOldDataFile(m_file, peopleOnly(), &error);
        QVERIFY2(reader, qPrintable(error));
        int rows = 0;
        QVERIFY2(reader->readRows("MBTI", kFields, [&](const oldreader::OldRow&) { return ++rows > 0; }, &error),
                 qPrintable(error));
        QCOMPARE(rows, 1);
        // Checked while the reader is still open, because files that SQLite makes beside a
        // database during reading may be gone again once it closes.
        QCOMPARE(listing(m_folder), before);
    }
    QCOMPARE(listing(m_folder), before);
    QCOMPARE(oldfiles::checksum(m_file), content);
}

void TestSqliteOldDataReader::unreadableAsItLies_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("why");
    QTest::newRow("hot journal") << "journal" << "changes to it that were not finished lie beside it in";
    QTest::newRow("write-ahead log not written back") << "wal" << "changes to it that were not written into it yet";
    QTest::newRow("header, then garbage") << "garbage" << "file is not a database";
}

void TestSqliteOldDataReader::unreadableAsItLies()
{
    QFETCH(QString, state);
    QFETCH(QString, why);
    QString file = m_file;
    if (state == "garbage") {
        QFile f(m_folder + "/garbage.mdb");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The explicit length of 16 keeps the zero byte that ends the SQLite header string;
        // without it the array would stop one byte short.
        f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(8192, '\x5a'));
        file = f.fileName();
    } else {
        // The file and what lies beside it as a program that stopped in the middle of a change
        // left them: copied while the change was not yet finished.
        const QString copy = m_folder + "/copy";
        QDir().mkpath(copy);
        Connection c(m_file);
        // PartID runs from 101 to 3100, clear of person 7. Each note is 200 hex digits, about
        // 600,000 characters in all, so that the update below outgrows a cache of ten pages.
        QVERIFY(c.run("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
                      "INSERT INTO MBTI (PartID, GroupID, LAST_NAME, NOTES) "
                      "SELECT x + 100, 1, 'Person', hex(randomblob(100)) FROM n"));
        QVERIFY(c.run(state == "wal" ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE"));
        // A change larger than the cache: part of it is written into the file before it is done.
        QVERIFY(c.run("PRAGMA cache_size=10; PRAGMA wal_autocheckpoint=0"));
        QVERIFY(c.run("BEGIN; UPDATE MBTI SET NOTES = NOTES || 'changed';"));
        // In WAL mode the change is committed, but with automatic checkpoints off it stays in the
        // log. In the other mode the transaction stays open, so the journal needed to undo it
        // still lies beside the file.
        if (state == "wal")
            QVERIFY(c.run("COMMIT"));
        for (const QString& name : listing(m_folder))
            if (name.startsWith("Mbti32.mdb"))
                QVERIFY(QFile::copy(m_folder + "/" + name, copy + "/" + name));
        // Ends the transaction in the original; the copy keeps its unfinished state and its
        // journal.
        if (state != "wal")
            QVERIFY(c.run("ROLLBACK"));
        file = copy + "/Mbti32.mdb";
    }
    const QStringList before = listing(QFileInfo(file).path());
    QString error;
    QVERIFY(!db::openOldDataFile(file, peopleOnly(), &error));
    QVERIFY2(error.startsWith("The file " + file + " is damaged or in use by another program, so it cannot be read ("),
             qPrintable(error));
    QVERIFY2(error.contains(why), qPrintable(error));
    // A refused file must be left alone too: no journal played back and removed, no log files
    // added.
    QCOMPARE(listing(QFileInfo(file).path()), before);
}

QTEST_MAIN(TestSqliteOldDataReader)
#include "tst_sqliteolddatareader.moc"
