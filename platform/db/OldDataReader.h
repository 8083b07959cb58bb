#pragma once
// Reading the tables of an older data file, read-only: a database of the older desktop engine
// (the version 2 program's, read through libmdb in a limited child process) or a data file of
// this program's own format (an older copy of ours). Which reader a file gets is decided by its
// first bytes, never by its name.

#include "platform/oldreader/OldRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {

class OldDataReader {
public:
    virtual ~OldDataReader();

    // The file's kind in words for messages, e.g. "a version 2 database".
    virtual QString kind() const = 0;
    // Whether the file holds the table (by name, without regard to case), as a table of its own or
    // one it links to. False with the reason in `error` when it does not or cannot say.
    virtual bool hasTable(const QString& table, QString* error) = 0;
    // The table's column names as the file spells them.
    virtual QStringList columns(const QString& table) = 0;
    // How many rows the table holds, for progress; -1 when unknown.
    virtual qint64 rowCount(const QString& table) = 0;
    // Calls `each` for every row of `table` in the order the file delivers them, with the fields
    // named in `wanted` (matched without regard to case). `each` returns false to stop early; the
    // read then returns false with an empty `error`. A failure of the file itself returns false
    // with the reason in `error`.
    virtual bool readRows(const QString& table, const QStringList& wanted,
                          const std::function<bool(const oldreader::OldRow&)>& each, QString* error) = 0;
};

// The kinds of file recognised by their signature.
enum class OldFileKind { Unknown, Jet, Sqlite };
OldFileKind oldFileKind(const QByteArray& firstBytes);

// The tables wanted of an old file, each with the fields wanted of it. A file of the older engine
// is read by a program of its own in a child process, which is told this when it starts.
struct OldTableRequest {
    QString table;
    QStringList wanted;
};

struct OldFileRequest {
    QList<OldTableRequest> tables;
    // Asked now and then while the program waits on the reading; false stops it (the person
    // cancelled) and the open or read then fails with an empty error.
    std::function<bool()> keepGoing{};
    // False: tables that link to further files are refused (the reader of a linked file).
    bool followLinks = true;
};

// Opens `path` read-only with the reader its signature calls for. Null, with the reason in words
// the person can act on, when the file cannot be read or is of neither kind. Nothing is ever
// written beside the file.
std::unique_ptr<OldDataReader> openOldDataFile(const QString& path, const OldFileRequest& request, QString* error);

// The file a linked table names (a path as the version 2 program kept it, often with a drive
// letter and backslashes): that path when it is a file here, else a file of the same name (without
// regard to case) in `besideFolder`, the folder of the linking file. Empty when neither is there.
QString findLinkedFile(const QString& linkedPath, const QString& besideFolder);

}  // namespace db
