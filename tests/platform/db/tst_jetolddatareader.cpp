// Files of the older engine read in the limited reader process: the rows of a sound file, and
// every way the reader can fail (a crash, each limit, garbage, a missing program, Cancel) ending
// in a message with no reader left running.

#include "platform/db/JetOldDataReader.h"
#include "platform/oldreader/OldDataStream.h"
#include "tests/support/OldFiles.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// Runs db::openOldDataFile and the reader it returns against shared fixture files and against
// shell scripts that setOldReader puts in place of the reader program. The failure tests are
// table-driven: each row pairs one way to fail with the text expected in the error, and the limits
// travel in a column of their own, which is why their type is made known to QVariant here. The
// record format is also tested without a process, by feeding bytes built in memory to
// StreamReader. After every row cleanup() resets the reader and looks for processes still running.
Q_DECLARE_METATYPE(db::OldReaderLimits)

namespace {

// The order matters: the row callbacks pick fields by their place in this list, so row[1] is
// Company and row[3] is PrintGroup.
const QStringList kGroupFields{"GroupID", "Company", "Group", "PrintGroup", "Form"};
const QStringList kPersonFields{"GroupID", "PartID", "LAST_NAME", "TFSCORE", "PrintIndividual"};

// Leaves keepGoing unset; cancelEndsTheReader() adds its own. The field lists must be the ones
// later passed to readRows(), which refuses others.
db::OldFileRequest bothTables()
{
    return {{{"Groups", kGroupFields}, {"MBTI", kPersonFields}}};
}

}  // namespace

class TestJetOldDataReader : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aSoundFileGivesEveryRow();
    void whatEndsTheReader_data();
    void whatEndsTheReader();
    void cancelEndsTheReader();
    void streamRefusesMalformedRecords_data();
    void streamRefusesMalformedRecords();

private:
    // A stand-in for the reader program: a shell script.
    QString script(const QByteArray& body);
    // A file that carries the older engine's mark (its content matters only to the real reader).
    QString jetMarkedFile();

    // One folder serves every test of the run, and it goes away with the test object.
    QTemporaryDir m_dir;
};

void TestJetOldDataReader::init() { QVERIFY(m_dir.isValid()); }

void TestJetOldDataReader::cleanup()
{
    // The replacement is set through a free function, so it would outlast the test that made it;
    // Qt Test calls cleanup() even after a failure or a skip.
    db::setOldReader({}, {});
    QVERIFY2(oldfiles::childProcesses().isEmpty(), "a reader process was left running");
}

QString TestJetOldDataReader::script(const QByteArray& body) { return oldfiles::readerScript(m_dir.path(), body); }

QString TestJetOldDataReader::jetMarkedFile() { return oldfiles::jetMarkedFile(m_dir.filePath("marked.mdb")); }

void TestJetOldDataReader::aSoundFileGivesEveryRow()
{
    const QString fixture = oldfiles::sharedFixture("olddata/jet3-groups.mdb");
    if (fixture.isEmpty())
        QSKIP("the shared fixture olddata/jet3-groups.mdb is not beside this checkout");
    QString error;
    auto reader = db::openOldDataFile(fixture, bothTables(), &error);
    QVERIFY2(reader, qPrintable(error));
    QCOMPARE(reader->kind(), QString("a version 2 database"));
    // Asked in lower case on purpose: table names match in any case.
    QVERIFY(reader->hasTable("groups", &error));
    QCOMPARE(reader->rowCount("Groups"), qint64(29));
    QCOMPARE(reader->rowCount("MBTI"), qint64(77));
    // The column is listed as PrintIndivid, although the request names PrintIndividual.
    QVERIFY(reader->columns("MBTI").contains("PrintIndivid"));

    QStringList companies;
    QVERIFY2(reader->readRows("Groups", kGroupFields, [&](const oldreader::OldRow& row) {
        companies << row[1].value.toString();
        return row[3].state == oldreader::OldField::Missing;  // no PrintGroup in this file
    }, &error), qPrintable(error));
    QCOMPARE(companies.size(), 29);
    QCOMPARE(companies.first(), QString("Exotic Liquids"));

    int people = 0;
    double firstScore = 0;
    QVERIFY2(reader->readRows("MBTI", kPersonFields, [&](const oldreader::OldRow& row) {
        // The old value is compared, so this holds for the first row only, while people goes on to
        // count them all.
        if (people++ == 0)
            firstScore = row[3].value.toDouble();
        return true;
    }, &error), qPrintable(error));
    QCOMPARE(people, 77);
    QCOMPARE(firstScore, 18.0);
    // The reader is told the fields when it starts: other ones are refused, not guessed.
    QVERIFY(!reader->readRows("MBTI", {"PartID"}, [](const oldreader::OldRow&) { return true; }, &error));
}

void TestJetOldDataReader::whatEndsTheReader_data()
{
    QTest::addColumn<QString>("fixture");  // "" for a file with the engine's mark only
    QTest::addColumn<QByteArray>("reader");  // a script in place of the reader program; "" for the real one
    QTest::addColumn<db::OldReaderLimits>("limits");
    QTest::addColumn<QString>("message");

    const db::OldReaderLimits limits = db::oldReaderLimits();
    // Copies the usual limits and changes one member, so a row that lowers a limit differs from
    // the others in that limit alone.
    auto with = [&](auto member, auto value) {
        db::OldReaderLimits l = limits;
        l.*member = value;
        return l;
    };
    const QString damaged = "is damaged or cannot be read: ";
    QTest::newRow("libmdb crashes") << "jet3-crash.mdb" << QByteArray() << limits
                                    << damaged + "reading it stopped unexpectedly.";
    QTest::newRow("memory limit") << "jet3-groups.mdb" << QByteArray() << with(&db::OldReaderLimits::memoryBytes, 16 << 20)
                                  << damaged + "reading it stopped unexpectedly.";
    QTest::newRow("output limit") << "jet3-groups.mdb" << QByteArray() << with(&db::OldReaderLimits::outputBytes, 2000)
                                  << damaged + "reading it gave far more data than a version 2 database holds.";
    // The loop uses up processor time without pause; the sleep in the next row uses almost none,
    // so there only the waiting limit can end it.
    QTest::newRow("processor limit") << "" << QByteArray("while :; do :; done") << with(&db::OldReaderLimits::cpuSeconds, 1)
                                     << damaged + "reading it stopped unexpectedly.";
    // With exec the shell becomes the sleep itself, so ending the reader leaves no child of the
    // script behind.
    QTest::newRow("waiting limit") << "" << QByteArray("exec sleep 600") << with(&db::OldReaderLimits::waitSeconds, 1)
                                   << damaged + "reading it did not end within 1 seconds.";
    // $0 is the script's own path, so the file it tries to write is the program + ".out" whose
    // size whatEndsTheReader() checks. The && holds back the valid-looking output unless the write
    // worked.
    QTest::newRow("no file written") << "" << QByteArray("echo x > \"$0.out\" && printf 'QZRM old rows 1\\nZ'")
                                     << limits << damaged + "reading it stopped unexpectedly.";
    QTest::newRow("garbage") << "" << QByteArray("yes") << limits << damaged + "its reading gave data that make no sense.";
    // The four \377 bytes make a column count of 4294967295. The sleep keeps the stream open, so
    // the refusal has to come from the count and not from an early end.
    QTest::newRow("a count past its limit")
        << "" << QByteArray("printf 'QZRM old rows 1\\nT\\001\\377\\377\\377\\377'; exec sleep 600") << limits
        << damaged + "its reading gave data that make no sense.";
    // Answers for both requested tables and then ends, so the failure may come only when
    // readRows() asks for rows.
    QTest::newRow("ends after the tables")
        << "" << QByteArray("printf 'QZRM old rows 1\\nT\\001\\000\\000\\000\\000\\377\\377\\377\\377\\377\\377\\377\\377T\\002'")
        << limits << damaged + "reading it stopped unexpectedly.";
    // The length 4, low byte first, covers exactly "Oops"; the reader's text is expected without
    // the words about a damaged file.
    QTest::newRow("the reader's own message")
        << "" << QByteArray("printf 'QZRM old rows 1\\nX\\004\\000\\000\\000Oops'") << limits << "Oops";
    QTest::newRow("no reader program") << "" << QByteArray("-") << limits << "is missing from the program folder";
}

void TestJetOldDataReader::whatEndsTheReader()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, reader);
    QFETCH(db::OldReaderLimits, limits);
    QFETCH(QString, message);
#if defined(QZRM_SANITIZE)
    // Only the memory limit row changes memoryBytes, so the other rows still run.
    if (limits.memoryBytes != db::oldReaderLimits().memoryBytes)
        QSKIP("the reader's address space is not limited under AddressSanitizer");
#endif
    QString file = jetMarkedFile();
    if (!fixture.isEmpty()) {
        file = oldfiles::sharedFixture("olddata/" + fixture);
        if (file.isEmpty())
            QSKIP(qPrintable("the shared fixture olddata/" + fixture + " is not beside this checkout"));
    }
    // An empty column means the real program, "-" a path where nothing exists, and other text the
    // body of a script.
    const QString program = reader.isEmpty() ? db::oldReaderProgram()
                            : reader == "-"  ? m_dir.filePath("missing/qzrm-oldreader")
                                             : script(reader);
    db::setOldReader(program, limits);

    QString error;
    auto opened = db::openOldDataFile(file, bothTables(), &error);
    if (opened)  // the tables were described; the rows fail
        opened->readRows("Groups", kGroupFields, [](const oldreader::OldRow&) { return true; }, &error);
    // The error also names the file, so the message is only a part of it.
    QVERIFY2(error.contains(message), qPrintable(error));
    if (message.startsWith("is damaged"))
        QVERIFY2(error.startsWith("The file " + file + " is damaged"), qPrintable(error));
    // The reader may not write into files.
    QCOMPARE(QFileInfo(program + ".out").size(), qint64(0));
}

void TestJetOldDataReader::cancelEndsTheReader()
{
    db::setOldReader(script("exec sleep 600"), db::oldReaderLimits());
    int looks = 0;
    db::OldFileRequest request = bothTables();
    // True on the first two calls and false on the third; the count of 3 below also shows that it
    // is not asked again after saying no.
    request.keepGoing = [&] { return ++looks < 3; };
    // Filled beforehand, so that an empty text afterwards proves the open cleared it: a cancel is
    // not reported as an error.
    QString error = "unchanged";
    QVERIFY(!db::openOldDataFile(jetMarkedFile(), request, &error));
    QCOMPARE(looks, 3);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestJetOldDataReader::streamRefusesMalformedRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("garbage");  // false: the stream just ends early
    const QByteArray mark("QZRM old rows 1\n");
    // Numbers in the stream are stored low byte first: 17 becomes 11 00 00 00 in hex.
    auto n32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    auto n64 = [](qint64 v) {
        QByteArray b(8, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    // A row of 17 texts of 1 MB each: every one allowed, the row not.
    QByteArray longRow = mark + "R" + n32(17);
    for (int i = 0; i < 17; ++i)
        longRow += "s" + n32(1 << 20) + QByteArray(1 << 20, 'x');
    QTest::newRow("another mark") << QByteArray("QZRM old rows 2\nZ") << true;
    QTest::newRow("unknown record") << mark + "Q" << true;
    QTest::newRow("unknown table state") << mark + "T\x07" << true;
    QTest::newRow("too many columns") << mark + "T\x01" + n32(5000) << true;
    QTest::newRow("text too long") << mark + "X" + n32((1u << 20) + 1) << true;
    QTest::newRow("row too long") << longRow << true;
    QTest::newRow("unknown field") << mark + "R" + n32(1) + "?" << true;
    QTest::newRow("yes/no of 2") << mark + "R" + n32(1) + "b\x02" << true;
    // Dates travel as Julian day numbers; this is the day after 9999-12-31.
    QTest::newRow("date past 9999") << mark + "R" + n32(1) + "d" + n64(QDate(10000, 1, 1).toJulianDay()) << true;
    // A day has 24 * 60 * 60 * 1000 = 86400000 milliseconds, so the last one allowed is 86399999.
    QTest::newRow("time past midnight") << mark + "R" + n32(1) + "t" + n64(QDate(2000, 1, 1).toJulianDay()) + n64(86400000)
                                        << true;
    // These bits are a quiet NaN in an IEEE 754 double.
    QTest::newRow("not a number") << mark + "R" + n32(1) + "f" + n64(0x7ff8000000000000LL) << true;
    // The row announces two fields and holds one. What is there is valid, so this is an early end
    // and not garbage.
    QTest::newRow("cut short") << mark + "R" + n32(2) + "n" << false;
}

void TestJetOldDataReader::streamRefusesMalformedRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, garbage);
    bool given = false;
    // Hands over all the bytes on the first call, whatever amount is asked for, and reports the
    // end on the next; without the flag the same bytes would come again.
    oldreader::StreamReader reader([&](QByteArray& buffer, qsizetype) {
        if (given)
            return false;
        given = true;
        buffer.append(bytes);
        return true;
    });
    using Result = oldreader::StreamReader::Result;
    Result result = reader.start();
    oldreader::StreamRecord record;
    while (result == Result::Ok)
        result = reader.next(&record);
    // The garbage must be noticed from the bytes given: a reader that accepted the count of 5000
    // columns and asked for more would get SourceEnded and fail here.
    QCOMPARE(result, garbage ? Result::Garbage : Result::SourceEnded);
}

QTEST_MAIN(TestJetOldDataReader)
#include "tst_jetolddatareader.moc"
