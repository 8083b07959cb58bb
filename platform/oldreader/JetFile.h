#pragma once
// A database file of the older desktop engine (the version 2 program's data), read through
// libmdb. Only the reader program uses this: libmdb is not safe on damaged files, so it never
// runs inside the program itself.

#include "platform/oldreader/OldRows.h"

#include <QStringList>
#include <functional>
#include <memory>

#include <mdbtools.h>

namespace oldreader {

class JetFile {
public:
    // Opens the file read-only and reads its list of tables; null with the reason when it cannot.
    static std::unique_ptr<JetFile> open(const QString& path, QString* error);
    ~JetFile();
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    enum class TableKind { Missing, Table, Linked };
    // Whether the file holds the table (by name, without regard to case), and how.
    TableKind find(const QString& table) const;

    // A table of the file's own: its column names as the file spells them, and how many rows it
    // says it has (-1 when its description cannot be read).
    bool describe(const QString& table, QStringList* columns, qint64* rows) const;

    // A linked table: the file it is linked to, as the old file names it, and the table's name
    // there. False when the engine's catalogue does not say.
    bool link(const QString& table, QString* database, QString* foreignName) const;

    // Calls `each` for every row of a table of the file's own, with the fields named in `wanted`
    // (matched without regard to case); `each` returns false to stop. `read` counts the rows
    // handed over; `complete` is false when the file ended the table before the rows it declares.
    bool readRows(const QString& table, const QStringList& wanted, const std::function<bool(const OldRow&)>& each,
                  qint64* read, bool* complete, QString* error) const;

private:
    JetFile(MdbHandle* mdb, const QString& path) : m_mdb(mdb), m_path(path) {}

    MdbHandle* m_mdb;
    QString m_path;
};

}  // namespace oldreader
