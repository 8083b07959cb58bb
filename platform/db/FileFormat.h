#pragma once
// Our two kinds of SQLite file and how they are recognised:
//   data file   tables Groups and MBTI (data/schema.sql), marked with kDataFileId
//   front end   MBTI32.mdb: the links of Groups and MBTI to the current data file, marked with
//               kFrontEndId
// Both carry their layout version in user_version. Any other file is refused with a message that
// says what it is not.
//
// The program itself never creates tables: new data files are file copies of shipped ones. The
// creators below serve the build's file generator and tests (fixtures).

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct sqlite3;

namespace db {

inline constexpr qint32 kDataFileId = 0x515A5244;  // "QZRD"
inline constexpr qint32 kFrontEndId = 0x515A5246;  // "QZRF"
inline constexpr int kDataFileVersion = 1;
inline constexpr int kFrontEndVersion = 1;

// The longest value, in bytes, that a connection to one of our files reads, writes or computes.
// No field the program keeps comes near it, so a longer value means a file made by something else.
inline constexpr int kMaxValueLength = 1 << 20;
// What SQLite may hold in memory at once, all connections of the process together. Connections
// keep their temporary tables and sorts in memory, under this ceiling, never in temporary files.
inline constexpr qint64 kSqliteMemoryCeiling = qint64(64) << 20;

// Front-end table of links: LinkedTable ("Groups", "MBTI") -> DataFile (full path as chosen).
inline const QString kLinksTable = QStringLiteral("Links");

// Runs a script of several statements (CREATE TRIGGER bodies kept whole) in one transaction.
bool execScript(QSqlDatabase& database, const QString& script, QString* error);

// A new empty data file (both tables, no rows), readable by its owner only. Fails when the file
// exists.
bool createDataFile(const QString& path, QString* error);
// A new front end whose links point at `dataFile` (may be empty: not linked yet).
bool createFrontEnd(const QString& path, const QString& dataFile, QString* error);

// What keeps `path` from being opened as a file at all, in words the person can act on ("was not
// found", "is a folder", "is a pipe", ...), or "" for an ordinary file. Nothing is opened.
QString notAFileReason(const QString& path);
// The same, and then what the file's header shows before SQLite reads it: a file that is empty
// ("is empty") or an SQLite file cut short ("is damaged"). "" when neither shows anything wrong.
// The header is read through SQLite's own handle of the file, as every read of a file that may be
// open in the program is: a descriptor of our own, once closed, would drop the process's locks.
QString unreadableFileReason(const QString& path);

// Whether `path` is a usable data file of ours: there, readable, an SQLite file with our mark, a
// version this program reads, both tables present with every field the program keeps in them.
// False with the reason in words the person can act on: a file another program keeps locked is
// "in use", a file cut short or empty is "damaged" or "empty", and only a sound file of some other
// kind is "not a data file".
bool checkDataFile(const QString& path, QString* error);

// The same checks on an open connection's schema ("main", or the name it was attached as): then
// foreignStructure, which refuses the file as not a data file, the fields of its tables
// (dataFileFields), and checkValueLengths.
bool checkDataSchema(QSqlDatabase& database, const QString& schema, const QString& path, QString* error);

// One field of one table.
struct TableField {
    QString table;
    QString field;
};
// Every field of the data file's tables as the program's schema (data/schema.sql) makes them,
// table by table in its order.
const QList<TableField>& dataFileFields();
// The first of `wanted` that its table lacks, by the fields `fieldsOf` gives for the table
// (names compared without regard to case), in words for a message: "its table T has no field F".
// Empty when no field is missing.
QString missingField(const QList<TableField>& wanted, const std::function<QStringList(const QString& table)>& fieldsOf);

// Whether `path` is the front end and every value of it can be read (checkValueLengths).
bool checkFrontEndSchema(QSqlDatabase& database, const QString& path, QString* error);

// Puts a new connection under the limits of every connection to a file the program reads: no value
// longer than kMaxValueLength, temporary storage in memory under kSqliteMemoryCeiling, so that
// no file and no query over it can fill the disk or the memory. False when the driver gives no
// handle to set them on.
bool limitConnection(QSqlDatabase& database, QString* error);

// What the schema holds that the program never writes into a data file, in words for a message
// ("it holds the view V", "the field F of its table T is computed from other fields"); empty when
// it holds only ordinary tables with stored fields and no view or trigger but the program's own
// three. Only the schema is read, never a row. `failure` says why when it cannot be read.
QString foreignStructure(QSqlDatabase& database, const QString& schema, QSqlError* failure);

// Whether every value of the schema's tables can be read whole on a limited connection: false,
// naming the file, the table and the field, when one is longer than kMaxValueLength (or, naming
// the table, when a row is). Any other failure to read is left to the reads that follow. A file
// found sound is not read again while it stays unchanged.
bool checkValueLengths(QSqlDatabase& database, const QString& schema, const QString& path, QString* error);
// Whether a row of the schema's file may be longer than kMaxValueLength, by the length each of its
// pages gives each row or key it holds, read through the connection's own handle of the file (while
// it holds SQLite's read lock on it) without a value being decoded. True also when the pages cannot
// be read so: a file kept in memory, a file with a write-ahead log beside it (whatever its header
// says, SQLite reads the log), or one that is not what SQLite says.
bool mayHoldLongRow(QSqlDatabase& database, const QString& schema);
// The field of `table` whose value in the first row after the row `afterRow` (by row id; the
// table's first row when there is none) is longer than kMaxValueLength, as a limited connection
// finds on reading it; empty when none is.
QString longValueField(QSqlDatabase& database, const QString& schema, const QString& table,
                       std::optional<qint64> afterRow);
// The size of the file at `path` and its first bytes (at most `bytes`), whatever the file is, read
// by SQLite on a connection of its own: a descriptor of ours, once closed, would drop every lock
// the process holds on the file, where SQLite keeps its own open while a lock is held. False when
// SQLite cannot open it.
bool readFileHead(const QString& path, int bytes, qint64* size, QByteArray* head);
// The file SQLite opened for the schema ("main", or the name it was attached as); empty for one
// kept in memory.
QString schemaFile(QSqlDatabase& database, const QString& schema);
// The connection's own SQLite handle; null when the driver gives none.
sqlite3* sqliteHandle(const QSqlDatabase& database);
// An identifier read from a file, quoted for SQL.
QString quotedIdentifier(const QString& identifier);
// Why a file cannot be read whole, for messages: "the field F of the table T holds a value ...".
QString valueTooLongReason(const QString& table, const QString& field);

}  // namespace db
