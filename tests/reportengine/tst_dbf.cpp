// dBASE files: a failed export keeps the last good one and says which value of which row did not
// fit; whole numbers of any size are written exactly; the header carries the day of the export;
// the reader refuses a file whose header does not add up instead of running on through records
// that are not there.

#include "reportengine/DataViews.h"
#include "reportengine/Dbf.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace reportengine;

namespace {

// A file that cannot be opened gives the same empty array as a file of zero bytes, so a caller
// that must tell the two apart needs a second check.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, so a failed open marks the test failed but the
// caller still runs on. The bytes are flushed and the file closed when f goes out of scope.
void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Each entry gives the column's name in the file, the record set field it is filled from, the type
// and the width. The widths set the limits the rows below probe: 12 places for the number, 10
// characters for the text.
const QList<DbfColumn> kColumns{{QStringLiteral("PARTID"), QStringLiteral("PartID"), 'N', 12},
                                {QStringLiteral("LASTNAME"), QStringLiteral("Last"), 'C', 10}};

// The field names must match the second entry of each column in kColumns; a file read back is
// addressed by the first entry instead, such as PARTID.
RecordSet people(const QList<QStringList>& rows)
{
    RecordSet r;
    r.fields = QStringList{QStringLiteral("PartID"), QStringLiteral("Last")};
    for (const QStringList& row : rows)
        r.rows.push_back(row);
    return r;
}

// Overwrites size bytes in place, lowest byte first: 0xFFF0 in two bytes becomes F0 FF. The range
// from at to at + size must already lie inside the array.
void setLittle(QByteArray* bytes, int at, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        (*bytes)[at + i] = char((value >> (8 * i)) & 0xFF);
}

}  // namespace

// One temporary folder serves the whole test object, so the tests share it and rely on init() to
// empty it before each data row.
class TestDbf : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    // Hidden entries are included so that a temporary file left behind by a failed export shows up
    // too.
    QString listing() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name).join(QLatin1Char(','));
    }

private slots:
    // The read-only row leaves its file without write permission, and some platforms refuse to
    // delete such a file, so the permissions are restored first. QFile::remove does not delete
    // folders; a test that makes one must clear it away itself.
    void init()
    {
        for (const QString& e : QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            QFile::setPermissions(path(e), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile::remove(path(e));
        }
    }

    // A run that fails part-way leaves the previous export byte for byte, and no new file.
    void failedExportKeepsTheLastOne_data()
    {
        QTest::addColumn<QStringList>("secondRow");
        // Makes the existing export read-only before the second write. The row of data used with
        // it is valid, so the target alone can cause the failure.
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("named");  // what the message must name
        QTest::newRow("text too wide") << QStringList{QStringLiteral("2"), QStringLiteral("Bécaud-Smythe")} << false
                                       << QStringList{QStringLiteral("LASTNAME"), QStringLiteral("row 2"), QStringLiteral("holds 10")};
        // Thirteen digits against a column of 12.
        QTest::newRow("number too wide") << QStringList{QStringLiteral("1234567890123"), QStringLiteral("Cole")} << false
                                         << QStringList{QStringLiteral("PARTID"), QStringLiteral("row 2"), QStringLiteral("1234567890123")};
        QTest::newRow("not a number") << QStringList{QStringLiteral("12a"), QStringLiteral("Cole")} << false
                                      << QStringList{QStringLiteral("PARTID"), QStringLiteral("row 2"), QStringLiteral("not a whole number")};
        // These characters count as digits in Unicode but are not ASCII 0 to 9, so a check that
        // accepts any Unicode digit would let them through.
        QTest::newRow("full-width digits") << QStringList{QStringLiteral("\uFF11\uFF12"), QStringLiteral("Cole")} << false
                                           << QStringList{QStringLiteral("PARTID"), QStringLiteral("not a whole number")};
        QTest::newRow("decimal") << QStringList{QStringLiteral("1.5"), QStringLiteral("Cole")} << false
                                 << QStringList{QStringLiteral("not a whole number")};
        QTest::newRow("read-only target") << QStringList{QStringLiteral("2"), QStringLiteral("Cole")} << true
                                          << QStringList{QStringLiteral("read-only")};
    }
    void failedExportKeepsTheLastOne()
    {
        QFETCH(QStringList, secondRow);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, named);
        const QString out = path(QStringLiteral("Groups.dbf"));
        QString error;
        QVERIFY2(writeDbf(out, kColumns, people({{QStringLiteral("7"), QStringLiteral("Ames")}}), &error), qPrintable(error));
        if (readOnly)
            QVERIFY(QFile::setPermissions(out, QFileDevice::ReadOwner));
        // Taken after the permissions change and just before the failing write, so it holds the
        // good export with the row 7, Ames.
        const QByteArray before = bytesOf(out);

        // The first row is valid and the bad one comes second, which is why the messages are
        // expected to say row 2 and why the failure comes after some data has been accepted.
        QVERIFY(!writeDbf(out, kColumns, people({{QStringLiteral("1"), QStringLiteral("Ames")}, secondRow}), &error));
        for (const QString& n : named)
            QVERIFY2(error.contains(n), qPrintable(error));
        QCOMPARE(bytesOf(out), before);
        // Catches a leftover partial file, and also a missing Groups.dbf, which the byte
        // comparison could not tell from an empty one.
        QCOMPARE(listing(), QStringLiteral("Groups.dbf"));
    }

    // Whole numbers are kept exactly, 32 bits or not; an empty value stays empty.
    void wholeNumbersExactly()
    {
        const QString out = path(QStringLiteral("numbers.dbf"));
        QString error;
        // 5000000000 is above the unsigned 32-bit limit of 4294967295, -2147483649 is one below
        // the signed minimum, and 999999999999 fills all 12 places. 007 is expected back as 7,
        // since the number is kept and not its spelling.
        const RecordSet rows = people({{QStringLiteral("5000000000"), QStringLiteral("a")},
                                       {QStringLiteral("-2147483649"), QStringLiteral("b")},
                                       {QStringLiteral("007"), QStringLiteral("c")},
                                       {QStringLiteral("999999999999"), QStringLiteral("d")},
                                       {QString(), QStringLiteral("e")}});
        QVERIFY2(writeDbf(out, kColumns, rows, &error), qPrintable(error));
        RecordSet back;
        QVERIFY2(readDbf(out, &back, &error), qPrintable(error));
        QStringList ids;
        for (std::size_t i = 0; i < back.rows.size(); ++i)
            ids << back.value(i, QStringLiteral("PARTID"));
        QCOMPARE(ids, (QStringList{QStringLiteral("5000000000"), QStringLiteral("-2147483649"), QStringLiteral("7"),
                                   QStringLiteral("999999999999"), QString()}));
        // Right-aligned in its column, as dBASE programs expect numbers.
        QVERIFY(bytesOf(out).contains("  5000000000a"));
    }

    // The header's date is the day of the export.
    void headerDateIsTheExportDay()
    {
        const QString out = path(QStringLiteral("dated.dbf"));
        // The day is read before and after the write, so a run that crosses midnight still passes.
        const QDate before = QDate::currentDate();
        QString error;
        QVERIFY2(writeDbf(out, kColumns, people({{QStringLiteral("1"), QStringLiteral("Ames")}}), &error), qPrintable(error));
        const QDate after = QDate::currentDate();
        const QByteArray bytes = bytesOf(out);
        // Guards the indexing below, as bytes 1 to 3 are read without a further check.
        QVERIFY(bytes.size() > 32);
        // The year is stored as years since 1900, so 2024 is 124. The cast to quint8 matters from
        // 2028 on, when 128 would turn negative in a signed char.
        const QDate written(1900 + quint8(bytes[1]), quint8(bytes[2]), quint8(bytes[3]));
        QVERIFY2(written == before || written == after, qPrintable(written.toString(Qt::ISODate)));
    }

    // Files whose header does not match their size are refused at once, whatever they claim.
    void craftedFilesAreRefused_data()
    {
        // The keyword selects a branch in the test body; the undamaged row matches none and proves
        // that the starting file is readable.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("complaint");  // empty: read as written
        QTest::newRow("as written") << "" << "";
        QTest::newRow("two billion records") << "count" << "damaged";
        QTest::newRow("one record more than there is") << "count+1" << "damaged";
        QTest::newRow("cut in the last record") << "cut" << "damaged";
        QTest::newRow("more bytes than records") << "tail" << "damaged";
        QTest::newRow("header longer than the file") << "header" << "damaged";
        QTest::newRow("record length of nought") << "record0" << "damaged";
        QTest::newRow("fields do not fill the record") << "record+1" << "damaged";
        QTest::newRow("empty file") << "empty" << "not a dBASE file";
        QTest::newRow("folder") << "folder" << "is not a file";
    }
    void craftedFilesAreRefused()
    {
        QFETCH(QString, damage);
        QFETCH(QString, complaint);
        const QString file = path(QStringLiteral("board.dbf"));
        QString error;
        QVERIFY2(writeDbf(file, kColumns,
                          people({{QStringLiteral("1"), QStringLiteral("Ames")}, {QStringLiteral("2"), QStringLiteral("Cole")}}), &error),
                 qPrintable(error));
        QByteArray bytes = bytesOf(file);
        // Both lengths are two-byte values with the low byte first, so 17 00 in hexadecimal is 23.
        // They are taken from the file itself so that the damage below lands on real record
        // boundaries.
        const int headerLength = quint8(bytes[8]) | quint8(bytes[9]) << 8;
        const int recordLength = quint8(bytes[10]) | quint8(bytes[11]) << 8;
        if (damage == QLatin1String("count")) {
            setLittle(&bytes, 4, 0x7FFFFFFF, 4);
        } else if (damage == QLatin1String("count+1")) {
            // The file holds two records, so a count of 3 is the smallest overstatement.
            setLittle(&bytes, 4, 3, 4);
        } else if (damage == QLatin1String("cut")) {
            // Leaves the header, one whole record and half of the second, while the header still
            // claims two.
            bytes.truncate(headerLength + recordLength + recordLength / 2);
        } else if (damage == QLatin1String("tail")) {
            bytes.append(QByteArray(recordLength * 3, ' '));
        } else if (damage == QLatin1String("header")) {
            // 65520 bytes, far beyond the end of this small file.
            setLittle(&bytes, 8, 0xFFF0, 2);
        } else if (damage == QLatin1String("record0")) {
            setLittle(&bytes, 10, 0, 2);
        } else if (damage == QLatin1String("record+1")) {
            // Sizes that add up with one record of two more bytes, but fields that do not fill it.
            setLittle(&bytes, 10, quint32(recordLength + 1), 2);
            // Two records, each one byte longer, need two more bytes in all. They go in right
            // behind the record data, so anything that follows the records stays at the end.
            bytes.insert(headerLength + 2 * recordLength, QByteArray(2, ' '));
        } else if (damage == QLatin1String("empty")) {
            bytes.clear();
        }
        if (damage == QLatin1String("folder")) {
            // The file has to go first, because a folder cannot be created under a name that a
            // file already holds.
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir().mkpath(file));
        } else {
            putBytes(file, bytes);
        }
        RecordSet back;
        const bool read = readDbf(file, &back, &error);
        // Done before the checks, since a failing QVERIFY leaves the function at once and init()
        // would not remove the folder.
        if (damage == QLatin1String("folder"))
            QDir(file).removeRecursively();
        if (complaint.isEmpty()) {
            QVERIFY2(read, qPrintable(error));
            QCOMPARE(int(back.rows.size()), 2);
            QCOMPARE(back.value(1, QStringLiteral("LASTNAME")), QStringLiteral("Cole"));
            return;
        }
        QVERIFY(!read);
        QVERIFY2(error.contains(complaint), qPrintable(error));
        QVERIFY2(error.contains(file), qPrintable(error));
        // A refused file must hand back no rows, not even those that could be read before the
        // damage.
        QVERIFY(back.rows.empty());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestDbf)
#include "tst_dbf.moc"
