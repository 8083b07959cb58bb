/*
 * Reads tables straight from a database file with libmdb, in the calling process. Opening the file
 * loads its catalogue into the handle, and each later question looks the table up there and reads
 * its definition afresh. A linked table is answered by a second reader, opened on the file the
 * link names and kept for later questions. One scan loop fetches rows both for callers and for the
 * lookup of a link's target in the engine's own catalogue table.
 */
#include "platform/db/MdbOldDataReader.h"

#include "platform/db/MdbValues.h"

#include <QFile>
#include <QFileInfo>

#include <mdbtools.h>

#include <map>
#include <vector>

namespace db {

namespace {

// Room for one bound value; a memo longer than this is reported, not cut short silently.
constexpr size_t kBindSize = 256 * 1024;
// In the catalogue table MSysObjects, the type of a table linked from another file of the engine.
constexpr qlonglong kLinkedTableType = 6;

// Returns false in every case, so a caller can report and leave in one statement; a null `error`
// drops the text.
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

// `i` counts from 0 and must be below num_cols, as the array access checks no bounds. The column
// belongs to the table definition and goes when that is freed.
MdbColumn* column(MdbTableDef* table, unsigned i)
{
    return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
}

class MdbOldDataReader : public OldDataReader {
public:
    // Takes over the open handle, which the destructor closes; the caller must not close it as
    // well.
    MdbOldDataReader(MdbHandle* mdb, const QString& path, bool followLinks)
        : m_mdb(mdb), m_path(path), m_followLinks(followLinks)
    {
    }
    ~MdbOldDataReader() override { mdb_close(m_mdb); }

    QString kind() const override { return QStringLiteral("a version 2 database"); }

    bool hasTable(const QString& table, QString* error) override
    {
        // System tables are left out here, so a caller asking for MSysObjects is told there is no
        // such table.
        MdbCatalogEntry* entry = findEntry(table, false);
        if (!entry)
            return fail(error, QStringLiteral("%1 has no table %2.").arg(m_path, table));
        if (entry->object_type == MDB_LINKED_TABLE) {
            QString foreign;
            OldDataReader* target = linked(table, &foreign, error);
            // A link counts as a table only when its file opens and holds the foreign table; if
            // the file does not open, linked() has already set the error.
            return target && target->hasTable(foreign, error);
        }
        return true;
    }

    QStringList columns(const QString& table) override
    {
        QString foreign;
        if (OldDataReader* target = linkedIfLink(table, &foreign))
            return target->columns(foreign);
        QStringList names;
        // A link that could not be opened also gets here, and readTable refuses linked entries, so
        // its column list is empty.
        TablePtr def = readTable(table, false);
        for (unsigned i = 0; def && i < def->num_cols; ++i)
            names << QString::fromUtf8(column(def.get(), i)->name);
        return names;
    }

    qint64 rowCount(const QString& table) override
    {
        QString foreign;
        if (OldDataReader* target = linkedIfLink(table, &foreign))
            return target->rowCount(foreign);
        TablePtr def = readTable(table, false);
        // The count comes from the table's definition, without reading rows; -1 means missing,
        // unreadable or a link that cannot be followed.
        return def ? qint64(def->num_rows) : -1;
    }

    bool readRows(const QString& table, const QStringList& wanted,
                  const std::function<bool(const OldRow&)>& each, QString* error) override
    {
        // Must come first: linkedIfLink below discards the reason a link failed, while this check
        // reports it.
        if (!hasTable(table, error))
            return false;
        QString foreign;
        if (OldDataReader* target = linkedIfLink(table, &foreign))
            return target->readRows(foreign, wanted, each, error);
        TablePtr def = readTable(table, false);
        if (!def)
            return fail(error, QStringLiteral("The table %1 of %2 could not be read.").arg(table, m_path));
        return scan(def.get(), table, wanted, each, error);
    }

private:
    // `def` needs its columns read already. The result is false both for a failure and when `each`
    // asks to stop; only the stop leaves the error text empty.
    bool scan(MdbTableDef* def, const QString& table, const QStringList& wanted,
              const std::function<bool(const OldRow&)>& each, QString* error)
    {
        // Bind the wanted columns only, each to a buffer of its own.
        const size_t n = size_t(wanted.size());
        std::vector<MdbColumn*> cols(n, nullptr);
        // libmdb keeps plain pointers into these buffers and into `lengths` for the whole scan, so
        // neither may be resized once binding starts.
        std::vector<std::vector<char>> buffers(n);
        std::vector<int> lengths(n, 0);
        for (unsigned c = 0; c < def->num_cols; ++c) {
            MdbColumn* col = column(def, c);
            for (size_t w = 0; w < n; ++w) {
                if (cols[w] || QString::fromUtf8(col->name).compare(wanted[int(w)], Qt::CaseInsensitive) != 0)
                    continue;
                cols[w] = col;
                buffers[w].assign(kBindSize, '\0');
                // libmdb numbers columns from 1, so the column at index 0 is bound as 1.
                mdb_bind_column(def, int(c) + 1, buffers[w].data(), &lengths[w]);
            }
        }

        mdb_rewind_table(def);
        // One row object serves the whole scan and is overwritten by each fetch; a callback that
        // wants to keep a row must copy it.
        OldRow row(wanted.size());
        qint64 read = 0;
        while (mdb_fetch_row(def)) {
            ++read;
            for (size_t w = 0; w < n; ++w) {
                MdbColumn* col = cols[w];
                if (!col) {
                    // A wanted column the table lacks still gets an empty field, so positions in
                    // the row match those in `wanted`.
                    row[int(w)] = OldField();
                    continue;
                }
                mdb::RawField raw;
                raw.type = col->col_type;
                // A yes/no value sits in the row's null bits and not in bytes of its own, so a
                // length of 0 does not make it empty.
                raw.empty = col->col_type != MDB_BOOL && col->cur_value_len == 0;
                const int length = qBound(0, lengths[w], int(kBindSize) - 1);
                raw.text = QByteArray(buffers[w].data(), length);
                // A text that just fills the buffer looks the same as one cut off, so a length of
                // 262,143 (256 * 1024 - 1) counts as truncated.
                raw.truncated = size_t(length) >= kBindSize - 1;
                // libmdb's text for these follows the locale; read the stored number instead.
                if (!raw.empty && (col->col_type == MDB_DATETIME || col->col_type == MDB_DOUBLE))
                    raw.number = mdb_get_double(m_mdb->pg_buf, col->cur_value_start);
                else if (!raw.empty && col->col_type == MDB_FLOAT)
                    raw.number = double(mdb_get_single(m_mdb->pg_buf, col->cur_value_start));
                row[int(w)] = mdb::mapField(raw);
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

    // The entry returned belongs to the handle's catalogue and must not be freed. `system` adds
    // the engine's own tables to the search.
    MdbCatalogEntry* findEntry(const QString& table, bool system) const
    {
        if (!m_mdb->catalog)
            return nullptr;
        for (guint i = 0; i < m_mdb->catalog->len; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            const bool kind = entry->object_type == MDB_TABLE || entry->object_type == MDB_LINKED_TABLE
                              || (system && entry->object_type == MDB_SYSTEM_TABLE);
            if (kind && QString::fromUtf8(entry->object_name).compare(table, Qt::CaseInsensitive) == 0)
                return entry;
        }
        return nullptr;
    }

    TablePtr readTable(const QString& table, bool system) const
    {
        MdbCatalogEntry* entry = findEntry(table, system);
        // The rows of a linked table are not in this file, so there is no definition to read here.
        if (!entry || entry->object_type == MDB_LINKED_TABLE)
            return nullptr;
        TablePtr def(mdb_read_table(entry));
        if (def && !mdb_read_columns(def.get()))
            return nullptr;
        return def;
    }

    // Null means either an ordinary table or a link that failed; call hasTable first where the
    // difference matters.
    OldDataReader* linkedIfLink(const QString& table, QString* foreign)
    {
        MdbCatalogEntry* entry = findEntry(table, false);
        if (!entry || entry->object_type != MDB_LINKED_TABLE)
            return nullptr;
        return linked(table, foreign, nullptr);
    }

    // The reader of the file a linked table lives in, opened once per table.
    OldDataReader* linked(const QString& table, QString* foreign, QString* error)
    {
        // Lower case, because findEntry ignores case too: "People" and "PEOPLE" share one entry.
        const QString key = table.toLower();
        auto it = m_links.find(key);
        if (it == m_links.end()) {
            Link link;
            link.reader = openLink(table, &link.foreignName, &link.error);
            // Failures are stored as well, so a missing file is looked for once and later calls
            // repeat the same error.
            it = m_links.emplace(key, std::move(link)).first;
        }
        if (!it->second.reader)
            fail(error, it->second.error);
        *foreign = it->second.foreignName;
        // The map keeps ownership; the pointer holds as long as this reader does.
        return it->second.reader.get();
    }

    std::unique_ptr<OldDataReader> openLink(const QString& table, QString* foreign, QString* error)
    {
        const QString cannotFollow = QStringLiteral("The table %1 of %2 is a link to a table of another database file")
                                         .arg(table, m_path);
        if (!m_followLinks) {
            fail(error, cannotFollow + QStringLiteral(", which links on again; this program follows one link only."));
            return nullptr;
        }
        // The link's file and table name are kept in the engine's own catalogue table.
        TablePtr objects = readTable(QStringLiteral("MSysObjects"), true);
        QString linkedPath;
        if (objects) {
            scan(objects.get(), QStringLiteral("MSysObjects"),
                 {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Database"), QStringLiteral("ForeignName")},
                 [&](const OldRow& row) {
                     // True moves on to the next row. Indices follow the order of the names asked
                     // for: 0 Name, 1 Type, 2 Database, 3 ForeignName.
                     if (row[0].value.toString().compare(table, Qt::CaseInsensitive) != 0
                         || row[1].value.toLongLong() != kLinkedTableType)
                         return true;
                     // A link without a foreign name is taken to have the same name in both files.
                     linkedPath = row[2].value.toString();
                     *foreign = row[3].value.toString().isEmpty() ? table : row[3].value.toString();
                     // Ends the scan at the first match. The scan then returns false, which is
                     // ignored here: the path found, or its absence, is the result.
                     return false;
                 },
                 nullptr);
        }
        if (linkedPath.isEmpty()) {
            fail(error, cannotFollow + QStringLiteral(", and where that file is could not be read."));
            return nullptr;
        }
        const QString file = findLinkedFile(linkedPath, QFileInfo(m_path).absolutePath());
        if (file.isEmpty()) {
            fail(error, cannotFollow + QStringLiteral(", %1, which was not found there nor beside %2. Copy that file "
                                                      "into the same folder and try again.")
                                           .arg(linkedPath, m_path));
            return nullptr;
        }
        QString detail;
        // Passing false stops the second reader from following links of its own, so two files that
        // link to each other cannot open one another without end.
        auto reader = openOldDataFile(file, &detail, false);
        if (!reader)
            fail(error, cannotFollow + QStringLiteral(", %1, which could not be read: %2").arg(file, detail));
        return reader;
    }

    // When `reader` is null, `error` says why.
    struct Link {
        std::unique_ptr<OldDataReader> reader;
        QString foreignName;
        QString error;
    };

    MdbHandle* m_mdb;
    QString m_path;
    bool m_followLinks;
    std::map<QString, Link> m_links;
};

}  // namespace

std::unique_ptr<OldDataReader> openMdbDataFile(const QString& path, QString* error, bool followLinks)
{
    const QByteArray name = QFile::encodeName(path);
    // Without MDB_WRITABLE libmdb opens the file for reading only.
    MdbHandle* mdb = mdb_open(name.constData(), MDB_NOFLAGS);
    if (!mdb) {
        fail(error, QStringLiteral("%1 could not be opened as a version 2 database; it may be damaged or "
                                   "in use.").arg(path));
        return nullptr;
    }
    // Must equal the size of the buffers scan() binds, since libmdb takes it as the room in each.
    mdb_set_bind_size(mdb, kBindSize);
    // Makes libmdb give yes/no values as the texts 1 and 0.
    mdb_set_boolean_fmt_numbers(mdb);
    // Fills the catalogue that findEntry searches; MDB_ANY includes the system tables, without
    // which MSysObjects would not be found. No reader owns the handle yet, so a failure has to
    // close it here.
    if (!mdb_read_catalog(mdb, MDB_ANY)) {
        mdb_close(mdb);
        fail(error, QStringLiteral("The list of tables of %1 could not be read; the file may be damaged.").arg(path));
        return nullptr;
    }
    return std::make_unique<MdbOldDataReader>(mdb, path, followLinks);
}

}  // namespace db
