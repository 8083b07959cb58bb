/*
 * Packs records into a flat run of bytes and unpacks them again under strict checks. On the
 * writing side every method appends to one buffer, which the caller empties with take(); a record
 * is a kind byte followed by its parts, and a row's field is a tag byte followed by its value. On
 * the reading side next() reads the kind and its helpers fetch their bytes through take(), which
 * refills the buffer from the fill function and counts them against the record's limit. start()
 * comes first on both sides. Neither side checks the order of records, so that rests with the
 * callers.
 */
#include "platform/oldreader/OldDataStream.h"

#include <QDate>
#include <QDateTime>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace oldreader {

namespace {

const QByteArray kMagic("QZRM old rows 1\n");

// Field tags.
enum : quint8 {
    // These letters are part of the stream itself: row() writes them and field() reads them, so a
    // change here must be made in both and in both programs.
    kMissing = 'm',
    kNull = 'n',
    kText = 's',
    kWhole = 'i',
    kFraction = 'f',
    kFlag = 'b',
    kDate = 'd',
    kDateTime = 't',
    kUnreadable = 'u',
};

constexpr qint64 kMillisecondsPerDay = 86400000;

// The older engine's dates run from the year 100 to 9999; nothing outside is a date it stored.
bool plausibleDate(const QDate& d) { return d.isValid() && d.year() >= 100 && d.year() <= 9999; }

}  // namespace

// ---- StreamWriter

void StreamWriter::byte(quint8 b) { m_bytes.append(char(b)); }

// Eight bytes, lowest first, whatever order the machine uses. A row count of -1 goes out as eight
// 0xFF bytes.
void StreamWriter::number(qint64 n)
{
    char raw[8];
    qToLittleEndian(n, raw);
    m_bytes.append(raw, 8);
}

void StreamWriter::count(quint32 n)
{
    char raw[4];
    qToLittleEndian(n, raw);
    m_bytes.append(raw, 4);
}

void StreamWriter::text(const QString& t)
{
    // The length counts UTF-8 bytes, not characters: a single é is written as a count of 2
    // followed by two bytes.
    const QByteArray utf8 = t.toUtf8();
    count(quint32(utf8.size()));
    m_bytes.append(utf8);
}

void StreamWriter::start() { m_bytes.append(kMagic); }

void StreamWriter::table(const QStringList& columns, qint64 rows)
{
    byte(StreamRecord::Table);
    byte(quint8(TableState::There));
    count(quint32(columns.size()));
    for (const QString& c : columns)
        text(c);
    number(rows);
}

void StreamWriter::missingTable()
{
    byte(StreamRecord::Table);
    byte(quint8(TableState::Missing));
}

void StreamWriter::linkedTable(const QString& database, const QString& foreignName)
{
    byte(StreamRecord::Table);
    byte(quint8(TableState::Linked));
    text(database);
    text(foreignName);
}

void StreamWriter::row(const OldRow& row)
{
    byte(StreamRecord::Row);
    count(quint32(row.size()));
    for (const OldField& f : row) {
        // The state is looked at before the value, because a field that is Missing or Unreadable
        // has no value to send.
        if (f.state == OldField::Missing) {
            byte(kMissing);
            continue;
        }
        if (f.state == OldField::Unreadable) {
            byte(kUnreadable);
            text(f.problem);
            continue;
        }
        const QVariant& v = f.value;
        if (!v.isValid() || v.isNull()) {
            byte(kNull);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
            byte(kFlag);
            byte(v.toBool() ? 1 : 0);
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            // The bit pattern of the double travels as a whole number, so nothing is rounded: 1.0
            // goes out as 0x3FF0000000000000. A float is widened first and comes back as a double.
            const double d = v.toDouble();
            qint64 bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            byte(kFraction);
            number(bits);
            break;
        }
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
            byte(kWhole);
            number(v.toLongLong());
            break;
        case QMetaType::QDate:
            byte(kDate);
            number(v.toDate().toJulianDay());
            break;
        case QMetaType::QDateTime: {
            // Day and clock time go out without a time zone: 2000-01-01 06:00 becomes 2451545 and
            // 21600000.
            const QDateTime when = v.toDateTime();
            byte(kDateTime);
            number(when.date().toJulianDay());
            number(when.time().msecsSinceStartOfDay());
            break;
        }
        default:
            // A value of another type is sent as its text and comes back as a QString.
            byte(kText);
            text(v.toString());
            break;
        }
    }
}

void StreamWriter::tableEnd(bool complete, qint64 read)
{
    byte(StreamRecord::TableEnd);
    byte(complete ? 1 : 0);
    number(read);
}

void StreamWriter::failure(const QString& message)
{
    byte(StreamRecord::Failure);
    // QString counts UTF-16 units, and one unit takes at most three bytes in UTF-8. 262144 units
    // therefore stay below 786433 bytes, within the kMaxText that text() accepts when reading.
    text(message.left(int(kMaxText / 4)));
}

void StreamWriter::end() { byte(StreamRecord::End); }

QByteArray StreamWriter::take()
{
    // The swap leaves m_bytes empty, so pending() starts again from 0.
    QByteArray out;
    out.swap(m_bytes);
    return out;
}

// ---- StreamReader

const char* StreamReader::take(qsizetype n)
{
    // Checked before any bytes are fetched, so the buffer is not grown for a record that claims
    // too much.
    if (m_recordBytes + n > kMaxRecord) {
        garbage();
        return nullptr;
    }
    // With 10 bytes held, m_pos at 7 and 8 wanted, the 3 unread bytes move to the front and fill
    // is asked for 5. Whatever it appends beyond that stays in the buffer for later calls.
    if (m_buffer.size() - m_pos < n) {
        // Drop what has been read before asking for more, so the buffer holds about one record.
        m_buffer.remove(0, m_pos);
        m_pos = 0;
        while (m_buffer.size() < n) {
            if (m_ended || !m_fill(m_buffer, n - m_buffer.size())) {
                // Remembered so that fill is not called again once it has said that no more can
                // come.
                m_ended = true;
                return nullptr;
            }
        }
    }
    const char* p = m_buffer.constData() + m_pos;
    m_pos += n;
    m_recordBytes += n;
    return p;
}

StreamReader::Result StreamReader::garbage()
{
    m_malformed = true;
    return Result::Garbage;
}

bool StreamReader::byte(quint8* b)
{
    const char* p = take(1);
    if (p)
        *b = quint8(*p);
    return p;
}

bool StreamReader::number(qint64* n)
{
    const char* p = take(8);
    if (p)
        *n = qFromLittleEndian<qint64>(p);
    return p;
}

bool StreamReader::count(quint32* n, quint32 limit)
{
    const char* p = take(4);
    if (!p)
        return false;
    *n = qFromLittleEndian<quint32>(p);
    // The caller sizes or loops by this number, so it must be within the limit before it is handed
    // back.
    if (*n > limit) {
        garbage();
        return false;
    }
    return true;
}

bool StreamReader::text(QString* t)
{
    quint32 size = 0;
    if (!count(&size, quint32(kMaxText)))
        return false;
    // A length of 0 takes no bytes and still succeeds, giving an empty text.
    const char* p = take(qsizetype(size));
    if (p)
        *t = QString::fromUtf8(p, qsizetype(size));
    return p;
}

bool StreamReader::field(OldField* f)
{
    quint8 tag = 0;
    if (!byte(&tag))
        return false;
    *f = OldField();
    f->state = OldField::Value;
    switch (tag) {
    case kMissing:
        f->state = OldField::Missing;
        return true;
    // An empty field keeps the state Value with an invalid QVariant, which is what row() turns
    // into kNull.
    case kNull:
        return true;
    case kUnreadable:
        f->state = OldField::Unreadable;
        return text(&f->problem);
    case kText: {
        QString t;
        if (!text(&t))
            return false;
        f->value = t;
        return true;
    }
    case kWhole: {
        qint64 n = 0;
        if (!number(&n))
            return false;
        f->value = qlonglong(n);
        return true;
    }
    case kFraction: {
        qint64 bits = 0;
        if (!number(&bits))
            return false;
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        // Any 64 bits can arrive here, so NaN and the infinities are turned away and callers get
        // finite numbers only.
        if (!std::isfinite(d)) {
            garbage();
            return false;
        }
        f->value = d;
        return true;
    }
    case kFlag: {
        quint8 b = 0;
        if (!byte(&b))
            return false;
        if (b > 1) {
            garbage();
            return false;
        }
        f->value = b == 1;
        return true;
    }
    case kDate:
    case kDateTime: {
        qint64 day = 0, ms = 0;
        if (!number(&day) || (tag == kDateTime && !number(&ms)))
            return false;
        const QDate date = QDate::fromJulianDay(day);
        // For kDate ms is still 0, so one test serves both tags. It also keeps ms below 86400000,
        // which fits the int that QTime takes.
        if (!plausibleDate(date) || ms < 0 || ms >= kMillisecondsPerDay) {
            garbage();
            return false;
        }
        if (tag == kDate)
            f->value = date;
        else
            f->value = QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
        return true;
    }
    default:
        garbage();
        return false;
    }
}

StreamReader::Result StreamReader::start()
{
    m_recordBytes = 0;
    // The mark must match to the last byte. A mismatch also makes each later next() return
    // Garbage.
    const char* p = take(kMagic.size());
    if (!p)
        return Result::SourceEnded;
    if (std::memcmp(p, kMagic.constData(), size_t(kMagic.size())) != 0)
        return garbage();
    return Result::Ok;
}

StreamReader::Result StreamReader::next(StreamRecord* record)
{
    // A failed read is final: the position inside a record is lost.
    if (m_malformed)
        return Result::Garbage;
    // The helpers return only false, both for bad bytes and for bytes that did not come;
    // m_malformed tells the two apart.
    auto stopped = [this] { return m_malformed ? Result::Garbage : Result::SourceEnded; };
    *record = StreamRecord();
    // The limit applies to one record at a time, so a long stream of small rows never reaches it.
    m_recordBytes = 0;
    quint8 kind = 0;
    // A source that stops between two records gives SourceEnded as well; a regular finish is known
    // only by an End record.
    if (!byte(&kind))
        return stopped();
    switch (kind) {
    case StreamRecord::Table: {
        record->kind = StreamRecord::Table;
        quint8 state = 0;
        if (!byte(&state))
            return stopped();
        switch (TableState(state)) {
        case TableState::There: {
            record->state = TableState::There;
            quint32 n = 0;
            if (!count(&n, kMaxColumns))
                return stopped();
            for (quint32 i = 0; i < n; ++i) {
                QString name;
                if (!text(&name))
                    return stopped();
                record->columns << name;
            }
            if (!number(&record->rows))
                return stopped();
            // -1 is let through because it stands for a count the file could not give.
            if (record->rows < -1)
                return garbage();
            return Result::Ok;
        }
        case TableState::Missing:
            record->state = TableState::Missing;
            return Result::Ok;
        case TableState::Linked:
            record->state = TableState::Linked;
            if (!text(&record->database) || !text(&record->foreignName))
                return stopped();
            return Result::Ok;
        }
        // A state byte other than the three known values matches no case and ends up here.
        return garbage();
    }
    case StreamRecord::Row: {
        record->kind = StreamRecord::Row;
        quint32 n = 0;
        if (!count(&n, kMaxColumns))
            return stopped();
        // n is at most 1024 here, so the row can be sized at once. field() then fills each place
        // in order.
        record->row.resize(int(n));
        for (quint32 i = 0; i < n; ++i)
            if (!field(&record->row[int(i)]))
                return stopped();
        return Result::Ok;
    }
    case StreamRecord::TableEnd: {
        record->kind = StreamRecord::TableEnd;
        quint8 complete = 0;
        if (!byte(&complete) || !number(&record->read))
            return stopped();
        if (complete > 1 || record->read < 0)
            return garbage();
        record->complete = complete == 1;
        return Result::Ok;
    }
    case StreamRecord::Failure:
        record->kind = StreamRecord::Failure;
        return text(&record->message) ? Result::Ok : stopped();
    case StreamRecord::End:
        record->kind = StreamRecord::End;
        return Result::Ok;
    default:
        return garbage();
    }
}

}  // namespace oldreader
