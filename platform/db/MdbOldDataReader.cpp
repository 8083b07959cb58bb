#include "platform/db/MdbOldDataReader.h"

#include "platform/db/MdbValues.h"

#include <QFile>

#include <mdbtools.h>

#include <vector>

namespace db {

namespace {

// Room for one bound value; a memo longer than this is reported, not cut short silently.
constexpr size_t kBindSize = 256 * 1024;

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

class MdbOldDataReader : public OldDataReader {
public:
    MdbOldDataReader(MdbHandle* mdb, const QString& path) : m_mdb(mdb), m_path(path) {}
    ~MdbOldDataReader() override { mdb_close(m_mdb); }

    QString kind() const override { return QStringLiteral("a version 2 database"); }

    bool hasTable(const QString& table, QString* error) override
    {
        MdbCatalogEntry* entry = findEntry(table);
        if (!entry)
            return fail(error, QStringLiteral("%1 has no table %2.").arg(m_path, table));
        if (entry->object_type == MDB_LINKED_TABLE)
            return fail(error, QStringLiteral("The table %2 of %1 is only a link to a table of another database file, "
                                              "which this program cannot follow. Give the folder of the file that "
                                              "holds the table itself.").arg(m_path, table));
        return true;
    }

    QStringList columns(const QString& table) override
    {
        QStringList names;
        TablePtr def = readTable(table);
        if (!def)
            return names;
        for (unsigned i = 0; i < def->num_cols; ++i)
            names << QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i))->name);
        return names;
    }

    qint64 rowCount(const QString& table) override
    {
        TablePtr def = readTable(table);
        return def ? qint64(def->num_rows) : -1;
    }

    bool readRows(const QString& table, const QStringList& wanted,
                  const std::function<bool(const OldRow&)>& each, QString* error) override
    {
        if (!hasTable(table, error))
            return false;
        TablePtr def = readTable(table);
        if (!def)
            return fail(error, QStringLiteral("The table %1 of %2 could not be read.").arg(table, m_path));

        // Bind the wanted columns only, each to a buffer of its own.
        std::vector<MdbColumn*> cols(size_t(wanted.size()), nullptr);
        std::vector<std::vector<char>> buffers(size_t(wanted.size()));
        std::vector<int> lengths(size_t(wanted.size()), 0);
        for (unsigned c = 0; c < def->num_cols; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
            for (int w = 0; w < wanted.size(); ++w) {
                if (cols[size_t(w)] || QString::fromUtf8(col->name).compare(wanted[w], Qt::CaseInsensitive) != 0)
                    continue;
                cols[size_t(w)] = col;
                buffers[size_t(w)].assign(kBindSize, '\0');
                mdb_bind_column(def.get(), int(c) + 1, buffers[size_t(w)].data(), &lengths[size_t(w)]);
            }
        }

        mdb_rewind_table(def.get());
        OldRow row(wanted.size());
        qint64 read = 0;
        while (mdb_fetch_row(def.get())) {
            ++read;
            for (int w = 0; w < wanted.size(); ++w) {
                MdbColumn* col = cols[size_t(w)];
                if (!col) {
                    row[w] = OldField();
                    continue;
                }
                mdb::RawField raw;
                raw.type = col->col_type;
                raw.empty = col->col_type != MDB_BOOL && col->cur_value_len == 0;
                const int length = qBound(0, lengths[size_t(w)], int(kBindSize) - 1);
                raw.text = QByteArray(buffers[size_t(w)].data(), length);
                raw.truncated = size_t(length) >= kBindSize - 1;
                if (!raw.empty && (col->col_type == MDB_DATETIME || col->col_type == MDB_DOUBLE))
                    raw.number = mdb_get_double(m_mdb->pg_buf, col->cur_value_start);
                else if (!raw.empty && col->col_type == MDB_FLOAT)
                    raw.number = double(mdb_get_single(m_mdb->pg_buf, col->cur_value_start));
                row[w] = mdb::mapField(raw);
            }
            if (!each(row)) {
                if (error)
                    error->clear();
                return false;
            }
        }
        // libmdb ends a scan on a page it cannot read as if the table ended there.
        if (read < qint64(def->num_rows))
            return fail(error, QStringLiteral("The table %1 of %2 could be read only in part (%3 of its %4 rows); "
                                              "the file may be damaged.")
                                   .arg(table, m_path).arg(read).arg(def->num_rows));
        return true;
    }

private:
    MdbCatalogEntry* findEntry(const QString& table) const
    {
        if (!m_mdb->catalog)
            return nullptr;
        for (guint i = 0; i < m_mdb->catalog->len; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            if ((entry->object_type == MDB_TABLE || entry->object_type == MDB_LINKED_TABLE)
                && QString::fromUtf8(entry->object_name).compare(table, Qt::CaseInsensitive) == 0)
                return entry;
        }
        return nullptr;
    }

    TablePtr readTable(const QString& table) const
    {
        MdbCatalogEntry* entry = findEntry(table);
        if (!entry || entry->object_type != MDB_TABLE)
            return nullptr;
        TablePtr def(mdb_read_table(entry));
        if (def && !mdb_read_columns(def.get()))
            return nullptr;
        return def;
    }

    MdbHandle* m_mdb;
    QString m_path;
};

}  // namespace

std::unique_ptr<OldDataReader> openMdbDataFile(const QString& path, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    // Without MDB_WRITABLE libmdb opens the file for reading only.
    MdbHandle* mdb = mdb_open(name.constData(), MDB_NOFLAGS);
    if (!mdb) {
        fail(error, QStringLiteral("%1 could not be opened as a version 2 database; it may be damaged or "
                                   "in use.").arg(path));
        return nullptr;
    }
    mdb_set_bind_size(mdb, kBindSize);
    mdb_set_boolean_fmt_numbers(mdb);
    if (!mdb_read_catalog(mdb, MDB_ANY)) {
        mdb_close(mdb);
        fail(error, QStringLiteral("The list of tables of %1 could not be read; the file may be damaged.").arg(path));
        return nullptr;
    }
    return std::make_unique<MdbOldDataReader>(mdb, path);
}

}  // namespace db
