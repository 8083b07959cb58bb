/*
 * Reads tables of an old database file through libmdb and hands their rows on as fields that
 * mapField() has already sorted into values and problems. Table lookups go through the catalogue
 * that open() loads once into the handle; readTable() turns an entry into a definition with its
 * columns, and scan() walks its rows. The handle has a single page buffer, and scan() reads
 * numbers straight from it, so a row callback must not read another table through the same
 * JetFile.
 */
#include "platform/oldreader/JetFile.h"

#include "platform/oldreader/MdbValues.h"

#include <QFile>

#include <vector>

namespace oldreader {

namespace {

// Room for one bound value; a memo longer than this is reported, not cut short silently.
constexpr size_t kBindSize = 256 * 1024;
// In the catalogue table MSysObjects, the type of a table linked from another file of the engine.
constexpr qlonglong kLinkedTableType = 6;

// Returns false in each case, so a caller can report and return in one statement; `error` may be
// null.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

struct TableDeleter {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableDeleter>;

MdbColumn* column(MdbTableDef* table, unsigned i)
{
    return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
}

// The first entry whose name matches wins. The entry belongs to the handle's catalogue, so it must
// not be freed here or used after mdb_close(). System tables are found only when `system` is set.
MdbCatalogEntry* findEntry(MdbHandle* mdb, const QString& table, bool system)
{
    if (!mdb->catalog)
        return nullptr;
    for (guint i = 0; i < mdb->catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        const bool kind = entry->object_type == MDB_TABLE || entry->object_type == MDB_LINKED_TABLE
                          || (system && entry->object_type == MDB_SYSTEM_TABLE);
        if (kind && QString::fromUtf8(entry->object_name).compare(table, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return nullptr;
}

// Null for a linked table too, because its rows are in another file. When the columns cannot be
// read, TablePtr frees the half-read definition.
TablePtr readTable(MdbHandle* mdb, const QString& table, bool system)
{
    MdbCatalogEntry* entry = findEntry(mdb, table, system);
    if (!entry || entry->object_type == MDB_LINKED_TABLE)
        return nullptr;
    TablePtr def(mdb_read_table(entry));
    if (def && !mdb_read_columns(def.get()))
        return nullptr;
    return def;
}

// Every row of an open table with the wanted fields.
bool scan(MdbHandle* mdb, MdbTableDef* def, const QStringList& wanted, const std::function<bool(const OldRow&)>& each,
          qint64* read)
{
    // Bind the wanted columns only, each to a buffer of its own.
    const size_t n = size_t(wanted.size());
    // An entry stays null when the table has no column of that name; the row loop then gives a
    // default OldField instead of failing.
    std::vector<MdbColumn*> cols(n, nullptr);
    // libmdb keeps the bare addresses of these buffers and lengths and fills them on each fetch,
    // so neither vector may be resized once binding has begun.
    std::vector<std::vector<char>> buffers(n);
    std::vector<int> lengths(n, 0);
    for (unsigned c = 0; c < def->num_cols; ++c) {
        MdbColumn* col = column(def, c);
        for (size_t w = 0; w < n; ++w) {
            if (cols[w] || QString::fromUtf8(col->name).compare(wanted[int(w)], Qt::CaseInsensitive) != 0)
                continue;
            cols[w] = col;
            buffers[w].assign(kBindSize, '\0');
            // libmdb counts columns from 1 here, while the columns array counts from 0.
            mdb_bind_column(def, int(c) + 1, buffers[w].data(), &lengths[w]);
        }
    }

    mdb_rewind_table(def);
    // One row object serves the whole scan and is overwritten each time; a callback that wants to
    // keep a row must copy it.
    OldRow row(wanted.size());
    *read = 0;
    while (mdb_fetch_row(def)) {
        ++*read;
        for (size_t w = 0; w < n; ++w) {
            MdbColumn* col = cols[w];
            if (!col) {
                row[int(w)] = OldField();
                continue;
            }
            RawField raw;
            raw.type = col->col_type;
            // A stored length of 0 marks an empty field, except for yes/no columns, whose value is
            // not kept among the row's data.
            raw.empty = col->col_type != MDB_BOOL && col->cur_value_len == 0;
            // With buffers of 262144 bytes the length is held to 262143, leaving room for the end
            // mark. A value that reaches 262143 counts as truncated, since it can no longer be
            // told from a longer one.
            const int length = qBound(0, lengths[w], int(kBindSize) - 1);
            raw.text = QByteArray(buffers[w].data(), length);
            raw.truncated = size_t(length) >= kBindSize - 1;
            // libmdb's text for these follows the locale; read the stored number instead.
            if (!raw.empty && (col->col_type == MDB_DATETIME || col->col_type == MDB_DOUBLE))
                raw.number = mdb_get_double(mdb->pg_buf, col->cur_value_start);
            else if (!raw.empty && col->col_type == MDB_FLOAT)
                raw.number = double(mdb_get_single(mdb->pg_buf, col->cur_value_start));
            row[int(w)] = mapField(raw);
        }
        // The row that made the callback stop is already counted in `read`.
        if (!each(row))
            return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<JetFile> JetFile::open(const QString& path, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    // Without MDB_WRITABLE libmdb opens the file for reading only.
    MdbHandle* mdb = mdb_open(name.constData(), MDB_NOFLAGS);
    if (!mdb) {
        fail(error, QStringLiteral("%1 could not be opened as a version 2 database; it may be damaged or "
                                   "in use.").arg(path));
        return nullptr;
    }
    // libmdb fills a bound buffer up to this size, so it must not be larger than the buffers
    // scan() makes.
    mdb_set_bind_size(mdb, kBindSize);
    mdb_set_boolean_fmt_numbers(mdb);
    // Entries of every kind are loaded, since link() later needs the system table MSysObjects from
    // the same catalogue.
    if (!mdb_read_catalog(mdb, MDB_ANY)) {
        // No JetFile owns the handle yet, so it has to be closed by hand.
        mdb_close(mdb);
        fail(error, QStringLiteral("The list of tables of %1 could not be read; the file may be damaged.").arg(path));
        return nullptr;
    }
    return std::unique_ptr<JetFile>(new JetFile(mdb, path));
}

JetFile::~JetFile() { mdb_close(m_mdb); }

JetFile::TableKind JetFile::find(const QString& table) const
{
    const MdbCatalogEntry* entry = findEntry(m_mdb, table, false);
    if (!entry)
        return TableKind::Missing;
    return entry->object_type == MDB_LINKED_TABLE ? TableKind::Linked : TableKind::Table;
}

// Names are appended to `columns`, so the caller should pass an empty list.
bool JetFile::describe(const QString& table, QStringList* columns, qint64* rows) const
{
    TablePtr def = readTable(m_mdb, table, false);
    if (!def)
        return false;
    for (unsigned i = 0; i < def->num_cols; ++i)
        *columns << QString::fromUtf8(column(def.get(), i)->name);
    *rows = qint64(def->num_rows);
    return true;
}

// `database` must come in empty: nothing is written when no row matches, and the answer is judged
// by whether it holds text.
bool JetFile::link(const QString& table, QString* database, QString* foreignName) const
{
    // The link's file and table name are kept in the engine's own catalogue table.
    TablePtr objects = readTable(m_mdb, QStringLiteral("MSysObjects"), true);
    if (!objects)
        return false;
    qint64 read = 0;
    // The row indexes below follow the order of these names. The result of scan() is not needed,
    // as a stop only means the link was found.
    scan(m_mdb, objects.get(),
         {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Database"), QStringLiteral("ForeignName")},
         [&](const OldRow& row) {
             if (row[0].value.toString().compare(table, Qt::CaseInsensitive) != 0
                 || row[1].value.toLongLong() != kLinkedTableType)
                 return true;
             *database = row[2].value.toString();
             *foreignName = row[3].value.toString().isEmpty() ? table : row[3].value.toString();
             return false;
         },
         &read);
    return !database->isEmpty();
}

// False has two meanings: with `error` set the table could not be read, without it `each` asked to
// stop. A table that declares 100 rows but yields 60 still returns true, with `complete` false.
bool JetFile::readRows(const QString& table, const QStringList& wanted,
                       const std::function<bool(const OldRow&)>& each, qint64* read, bool* complete,
                       QString* error) const
{
    *read = 0;
    *complete = false;
    TablePtr def = readTable(m_mdb, table, false);
    if (!def)
        return fail(error, QStringLiteral("The table %1 of %2 could not be read.").arg(table, m_path));
    if (!scan(m_mdb, def.get(), wanted, each, read))
        return false;
    // libmdb ends a scan on a page it cannot read as if the table ended there.
    *complete = *read >= qint64(def->num_rows);
    return true;
}

}  // namespace oldreader
