#pragma once
// The stream in which the reader program hands the tables of an older data file to the program:
// what it found of each table asked for, then the rows. The program reads it as untrusted input
// (the reader may have been led astray by a damaged file): every length and count is checked
// before anything is allocated for it, and anything malformed is refused as a whole.

#include "platform/oldreader/OldRows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace oldreader {

// The longest text the stream carries (a memo the reader binds is far shorter).
inline constexpr qint64 kMaxText = 1 << 20;
// The most columns a table or a row of the stream may have (the older engine allows 255).
inline constexpr int kMaxColumns = 1024;
// The most bytes one record may take, so that a row never holds more than this in memory.
inline constexpr qint64 kMaxRecord = 16 << 20;

enum class TableState : quint8 { There = 1, Missing = 2, Linked = 3 };

// One record of the stream. The reader program writes, in this order: one Table record for each
// table asked for, in the order asked; then for each table that is There, its Row records and a
// TableEnd; then End. A Failure may come instead of any record and ends the stream.
struct StreamRecord {
    enum Kind : quint8 { Table = 'T', Row = 'R', TableEnd = 'E', Failure = 'X', End = 'Z' };
    Kind kind = End;

    // Table
    TableState state = TableState::Missing;
    QStringList columns;  // There: the table's column names as the file spells them
    qint64 rows = -1;     // There: the rows the file says the table has; -1 when it cannot say
    QString database;     // Linked: the file the table is linked to, as the old file names it
    QString foreignName;  // Linked: the table's name in that file

    // Row
    OldRow row;

    // TableEnd
    bool complete = true;  // false: the file could be read only in part
    qint64 read = 0;       // rows written

    // Failure
    QString message;
};

// Writes records to bytes that the caller takes and sends on.
class StreamWriter {
public:
    void start();
    void table(const QStringList& columns, qint64 rows);
    void missingTable();
    void linkedTable(const QString& database, const QString& foreignName);
    void row(const OldRow& row);
    void tableEnd(bool complete, qint64 read);
    void failure(const QString& message);
    void end();

    qsizetype pending() const { return m_bytes.size(); }
    // The bytes written since the last take.
    QByteArray take();

private:
    void byte(quint8 b);
    void number(qint64 n);
    void count(quint32 n);
    void text(const QString& t);

    QByteArray m_bytes;
};

// Reads records from bytes that `fill` supplies: it appends at least `needed` more bytes to
// `buffer` and returns true, or returns false when no more can come (the source ended, failed or
// was stopped; the caller knows which).
class StreamReader {
public:
    using Fill = std::function<bool(QByteArray& buffer, qsizetype needed)>;
    explicit StreamReader(Fill fill) : m_fill(std::move(fill)) {}

    enum class Result { Ok, Garbage, SourceEnded };

    // The stream's opening mark.
    Result start();
    Result next(StreamRecord* record);

private:
    // The next `n` bytes of the stream (valid until the next take), or null when they do not come
    // or would make the record too long.
    const char* take(qsizetype n);
    // Marks the stream malformed: every later read gives Garbage.
    Result garbage();
    bool byte(quint8* b);
    bool number(qint64* n);
    bool count(quint32* n, quint32 limit);
    bool text(QString* t);
    bool field(OldField* f);

    Fill m_fill;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_recordBytes = 0;
    bool m_ended = false;
    bool m_malformed = false;
};

}  // namespace oldreader
