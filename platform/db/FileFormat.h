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

#include <QSqlDatabase>
#include <QString>

namespace db {

inline constexpr qint32 kDataFileId = 0x515A5244;  // "QZRD"
inline constexpr qint32 kFrontEndId = 0x515A5246;  // "QZRF"
inline constexpr int kDataFileVersion = 1;
inline constexpr int kFrontEndVersion = 1;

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

// Whether `path` is a usable data file of ours: there, readable, an SQLite file with our mark, a
// version this program reads, both tables present. False with the reason in words the person can
// act on: a file another program keeps locked is "in use", a file cut short or empty is "damaged"
// or "empty", and only a sound file of some other kind is "not a data file".
bool checkDataFile(const QString& path, QString* error);

// The same checks on an open connection's schema ("main", or the name it was attached as).
bool checkDataSchema(QSqlDatabase& database, const QString& schema, const QString& path, QString* error);
bool checkFrontEndSchema(QSqlDatabase& database, const QString& path, QString* error);

}  // namespace db
