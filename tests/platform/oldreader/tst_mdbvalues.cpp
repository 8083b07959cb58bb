// The libmdb reader's mapping, fed with what libmdb itself makes of stored values of each column
// type it reads. (Whole files of the older engine are read in tst_jetimport.)

#include "platform/oldreader/MdbValues.h"
#include "platform/db/OldDataReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cstring>
#include <ctime>

#include <mdbtools.h>

namespace {

// The caller names the type where the stored width matters: littleEndian<qint16>(-5) gives the two
// bytes FB FF, while a plain -5 would give the four bytes of an int. The byte order is the stored
// one on every host.
template <typename T>
QByteArray littleEndian(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A bare handle: enough for libmdb's value formatting, which needs no file.
struct Handle {
    // Zeroed memory stands for a handle with no file open. bind_size is set by hand because libmdb
    // takes the room for a value's text from it. The struct owns mdb through a plain pointer, so
    // it must not be copied: both copies would free it.
    Handle() : mdb(static_cast<MdbHandle*>(g_malloc0(sizeof(MdbHandle)))) { mdb->bind_size = MDB_BIND_SIZE; }
    ~Handle() { g_free(mdb); }
    MdbHandle* mdb;
};

// What the reader hands the mapping for a stored value: libmdb's text for it and, for the types
// whose text the reader does not use, the number libmdb reads from the row.
oldreader::RawField fromLibmdb(int type, const QByteArray& stored)
{
    Handle h;
    // The value goes to the start of the page buffer, which is why the libmdb calls below read at
    // offset 0. stored must not be longer than that buffer.
    std::memcpy(h.mdb->pg_buf, stored.constData(), size_t(stored.size()));
    oldreader::RawField raw;
    raw.type = type;
    raw.empty = stored.isEmpty();
    // An empty column carries only its type and the empty flag; libmdb is not asked to format zero
    // bytes.
    if (raw.empty)
        return raw;
    // libmdb allocates the text and the caller frees it, so it is copied into raw before g_free.
    char* text = mdb_col_to_string(h.mdb, h.mdb->pg_buf, 0, type, int(stored.size()));
    raw.text = QByteArray(text ? text : "");
    g_free(text);
    if (type == MDB_DOUBLE || type == MDB_DATETIME)
        raw.number = mdb_get_double(h.mdb->pg_buf, 0);
    else if (type == MDB_FLOAT)
        raw.number = double(mdb_get_single(h.mdb->pg_buf, 0));
    return raw;
}

// A date as libmdb stores it: its own conversion from broken-down time.
QByteArray storedDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // struct tm counts years from 1900 and months from 0: 4 March 1965 becomes 65, 2, 4, and 1850
    // becomes -50.
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    double days = 0;
    mdb_tm_to_date(&t, &days);
    return littleEndian(days);
}

}  // namespace

class TestMdbValues : public QObject {
    Q_OBJECT
private slots:
    void storedValues_data();
    void storedValues();
    void yesNoAsLibmdbWritesIt_data();
    void yesNoAsLibmdbWritesIt();
    void whatCannotBeRead_data();
    void whatCannotBeRead();
    void signatures_data();
    void signatures();
    void linkedFiles_data();
    void linkedFiles();
};

void TestMdbValues::storedValues_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QVariant>("expected");

    // Bytes are unsigned: C8 must come out as 200, not as -56.
    QTest::newRow("byte") << int(MDB_BYTE) << QByteArray(1, char(200)) << QVariant(qlonglong(200));
    QTest::newRow("integer") << int(MDB_INT) << littleEndian<qint16>(-5) << QVariant(qlonglong(-5));
    QTest::newRow("long integer") << int(MDB_LONGINT) << littleEndian<qint32>(1234) << QVariant(qlonglong(1234));
    // Currency is stored as a whole number of ten-thousandths: 123400 / 10000 = 12.34.
    QTest::newRow("currency") << int(MDB_MONEY) << littleEndian<qint64>(123400) << QVariant(12.34);
    QTest::newRow("single") << int(MDB_FLOAT) << littleEndian<float>(2.5f) << QVariant(2.5);
    QTest::newRow("double") << int(MDB_DOUBLE) << littleEndian<double>(-1234.125) << QVariant(-1234.125);
    // A date at midnight is expected as a plain QDate; one with a time of day, as in the next
    // rows, as a QDateTime.
    QTest::newRow("date") << int(MDB_DATETIME) << storedDate(1965, 3, 4) << QVariant(QDate(1965, 3, 4));
    QTest::newRow("date and time") << int(MDB_DATETIME) << storedDate(2001, 2, 3, 4, 5, 6)
                                   << QVariant(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    QTest::newRow("date before 1899-12-30") << int(MDB_DATETIME) << storedDate(1850, 6, 1, 12)
                                            << QVariant(QDateTime(QDate(1850, 6, 1), QTime(12, 0)));
    // Empty columns are values too: the state is Value and the variant is null, which is different
    // from Unreadable.
    QTest::newRow("empty text") << int(MDB_TEXT) << QByteArray() << QVariant();
    QTest::newRow("empty number") << int(MDB_LONGINT) << QByteArray() << QVariant();
    QTest::newRow("empty date") << int(MDB_DATETIME) << QByteArray() << QVariant();
}

void TestMdbValues::storedValues()
{
    QFETCH(int, type);
    QFETCH(QByteArray, stored);
    QFETCH(QVariant, expected);
    const oldreader::OldField field = oldreader::mapField(fromLibmdb(type, stored));
    QCOMPARE(field.state, oldreader::OldField::Value);
    QCOMPARE(field.value.isNull(), expected.isNull());
    if (!expected.isNull()) {
        // The type is compared on its own because QVariant's == converts between number types, so
        // a double 5.0 would pass for a qlonglong 5.
        QCOMPARE(field.value.typeId(), expected.typeId());
        QCOMPARE(field.value, expected);
    }
}

void TestMdbValues::yesNoAsLibmdbWritesIt_data()
{
    QTest::addColumn<bool>("words");
    QTest::addColumn<bool>("yes");
    QTest::newRow("numbers, yes") << false << true;
    QTest::newRow("numbers, no") << false << false;
    QTest::newRow("words, yes") << true << true;
    QTest::newRow("words, no") << true << false;
}

void TestMdbValues::yesNoAsLibmdbWritesIt()
{
    QFETCH(bool, words);
    QFETCH(bool, yes);
    Handle h;
    // One of these calls has to come before the strings are read: in the zeroed handle both
    // pointers are still null. Taking the text from the handle ties the mapping to libmdb's own
    // wording.
    if (words)
        mdb_set_boolean_fmt_words(h.mdb);
    else
        mdb_set_boolean_fmt_numbers(h.mdb);
    oldreader::RawField raw;
    raw.type = MDB_BOOL;
    raw.empty = false;
    raw.text = yes ? h.mdb->boolean_true_value : h.mdb->boolean_false_value;
    const oldreader::OldField field = oldreader::mapField(raw);
    QCOMPARE(field.state, oldreader::OldField::Value);
    QCOMPARE(field.value, QVariant(yes));
}

void TestMdbValues::whatCannotBeRead_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("truncated");
    QTest::newRow("binary") << int(MDB_OLE) << QByteArray("\x01\x02", 2) << 0.0 << false;
    QTest::newRow("memo cut short") << int(MDB_MEMO) << QByteArray("long") << 0.0 << true;
    // 3,000,000 days after 1899-12-30 is past the year 10,100. The text is a dummy, as dates are
    // mapped from the number.
    QTest::newRow("date past 9999") << int(MDB_DATETIME) << QByteArray("x") << 3.0e6 << false;
    // The whole text has to be a number; the leading 12 must not be taken as the value.
    QTest::newRow("not a number") << int(MDB_LONGINT) << QByteArray("12a") << 0.0 << false;
    QTest::newRow("unknown yes/no") << int(MDB_BOOL) << QByteArray("maybe") << 0.0 << false;
}

void TestMdbValues::whatCannotBeRead()
{
    QFETCH(int, type);
    QFETCH(QByteArray, text);
    QFETCH(double, number);
    QFETCH(bool, truncated);
    // The raw field is filled in by hand, since fromLibmdb() never sets truncated and could not
    // produce these texts.
    oldreader::RawField raw;
    raw.type = type;
    raw.empty = false;
    raw.text = text;
    raw.number = number;
    raw.truncated = truncated;
    const oldreader::OldField field = oldreader::mapField(raw);
    QCOMPARE(field.state, oldreader::OldField::Unreadable);
    QVERIFY(!field.problem.isEmpty());
}

void TestMdbValues::signatures_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("kind");
    // The length is given because the head contains zero bytes, at which a plain literal would
    // end: 4 + 15 + 1 = 20.
    QTest::newRow("old engine") << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) << int(db::OldFileKind::Jet);
    QTest::newRow("newer engine") << QByteArray("\x00\x01\x00\x00Standard ACE DB\x00", 20) << int(db::OldFileKind::Jet);
    QTest::newRow("ours") << QByteArray("SQLite format 3\0\x10\x00", 18) << int(db::OldFileKind::Sqlite);
    // The engine's name alone is not enough: here it stands at offset 0, without the four bytes
    // before it.
    QTest::newRow("text named .mdb") << QByteArray("Standard Jet DB") << int(db::OldFileKind::Unknown);
    QTest::newRow("empty") << QByteArray() << int(db::OldFileKind::Unknown);
}

void TestMdbValues::signatures()
{
    QFETCH(QByteArray, head);
    QFETCH(int, kind);
    QCOMPARE(int(db::oldFileKind(head)), kind);
}

void TestMdbValues::linkedFiles_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("found");  // relative to the linking file's folder; "" for none
    // The folders of the old machine do not exist here, so only the last part, Work.mdb, is looked
    // for beside the linking file, and capitals do not count.
    QTest::newRow("path of the old machine") << "C:\\QZRM20\\Data\\Work.mdb" << "Work.MDB";
    QTest::newRow("path of this machine") << "ELSEWHERE/Other.mdb" << "../elsewhere/Other.mdb";
    QTest::newRow("not there") << "C:\\QZRM20\\Gone.mdb" << "";
    // A folder named sub does stand beside the linking file, so a check for mere existence would
    // wrongly find it.
    QTest::newRow("a folder, not a file") << "D:\\sub" << "";
    QTest::newRow("ends in a separator") << "C:\\QZRM20\\" << "";
    QTest::newRow("empty") << "" << "";
}

void TestMdbValues::linkedFiles()
{
    QFETCH(QString, link);
    QFETCH(QString, found);
    QTemporaryDir dir;
    const QString beside = dir.path() + "/old";
    QDir().mkpath(beside + "/sub");
    QDir().mkpath(dir.path() + "/elsewhere");
    for (const QString& file : {beside + "/Work.MDB", dir.path() + "/elsewhere/Other.mdb"}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The temporary folder's path is known only now, so the table holds a placeholder for it.
    link.replace("ELSEWHERE", dir.path() + "/elsewhere");
    const QString result = db::findLinkedFile(link, beside);
    // Canonical paths are compared because the expected one may contain "..", and the temporary
    // folder may itself be reached through a link.
    if (found.isEmpty())
        QVERIFY2(result.isEmpty(), qPrintable(result));
    else
        QCOMPARE(QFileInfo(result).canonicalFilePath(), QFileInfo(beside + "/" + found).canonicalFilePath());
}

QTEST_MAIN(TestMdbValues)
#include "tst_mdbvalues.moc"
