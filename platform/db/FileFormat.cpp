#include "platform/db/FileFormat.h"

#include "data/SqlText.h"
#include "platform/files/Folders.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <mutex>
#include <optional>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace db {

namespace {

QString connectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("qzrm-format-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Statements of a script: a statement ends at a ';' at the end of a line, except inside a
// CREATE TRIGGER, which ends at its "END;".
QStringList splitScript(const QString& script)
{
    QStringList statements;
    QString current;
    bool inTrigger = false;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1String("--")) || (line.isEmpty() && current.isEmpty()))
            continue;
        current += rawLine + QLatin1Char('\n');
        if (current.trimmed().startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive))
            inTrigger = true;
        const bool ends = inTrigger ? line.compare(QLatin1String("END;"), Qt::CaseInsensitive) == 0
                                    : line.endsWith(QLatin1Char(';'));
        if (ends) {
            statements << current.trimmed();
            current.clear();
            inTrigger = false;
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

// A statement as SQLite keeps it in the schema: white space made uniform, no closing ';'.
QString normalizedStatement(const QString& statement)
{
    QString s = statement.simplified();
    if (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    return s.trimmed();
}

bool exec(QSqlDatabase& database, const QString& sql, QString* error, const QVariantList& params = {})
{
    QSqlQuery q(database);
    if (!q.prepare(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

// Runs `body` on a fresh connection to `path` and closes it again.
template <typename Body>
bool withFile(const QString& path, const QString& options, Body body)
{
    bool result = false;
    const QString name = connectionName();
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        database.setConnectOptions(options);
        result = body(database);
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Schema names come only from this layer ("main", "data"), never from outside.
void assertOwnSchema(const QString& schema)
{
    Q_ASSERT(schema == QLatin1String("main") || schema == QLatin1String("data"));
    Q_UNUSED(schema);
}

bool pragmaInt(QSqlDatabase& database, const QString& schema, const char* pragma, qint64* value, QSqlError* error)
{
    assertOwnSchema(schema);
    QSqlQuery q(database);
    if (!q.exec(QStringLiteral("PRAGMA %1.%2").arg(schema, QLatin1String(pragma))) || !q.next()) {
        if (error)
            *error = q.lastError();
        return false;
    }
    *value = q.value(0).toLongLong();
    return true;
}

bool hasTable(QSqlDatabase& database, const QString& schema, const QString& table)
{
    assertOwnSchema(schema);
    QSqlQuery q(database);
    q.prepare(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE").arg(schema));
    q.addBindValue(table);
    return q.exec() && q.next();
}

bool isTooLong(const QSqlError& error) { return (error.nativeErrorCode().toInt() & 0xff) == SQLITE_TOOBIG; }

// The ordinary tables of the schema, as the file names them; false when they cannot be read.
bool ordinaryTables(QSqlDatabase& database, const QString& schema, QStringList* tables)
{
    assertOwnSchema(schema);
    QSqlQuery q(database);
    if (!q.exec(QStringLiteral("PRAGMA %1.table_list").arg(schema)))
        return false;
    while (q.next())
        if (q.value(2).toString() == QLatin1String("table"))
            *tables << q.value(1).toString();
    return !q.lastError().isValid();
}

// A write-ahead log beside the file, which SQLite reads whatever the file's header says.
bool hasLog(const QString& file)
{
    const QFileInfo log(file + QStringLiteral("-wal"));
    return log.exists() && log.size() > 0;
}

// The count of changes SQLite keeps in the file's header (bytes 24 to 27), read through the
// connection's own handle of the file; empty when it cannot be read.
QByteArray changeCounter(QSqlDatabase& database, const QString& schema);

// The file as it stands (device, inode, size, times of change, and the count of changes in its
// header, which moves even when two writes fall within one tick of the clock), or empty when the
// file cannot be told apart from a later version of itself: changes still waiting in a
// write-ahead log.
QByteArray fileStamp(QSqlDatabase& database, const QString& schema)
{
#ifdef Q_OS_UNIX
    const QString file = schemaFile(database, schema);
    struct stat st {};
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &st) != 0 || hasLog(file))
        return {};
    const QByteArray counter = changeCounter(database, schema);
    if (counter.isEmpty())
        return {};
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino)) + ':'
           + QByteArray::number(qint64(st.st_size)) + ':' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.'
           + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ':' + QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.'
           + QByteArray::number(qint64(st.st_ctim.tv_nsec)) + ':' + counter.toHex();
#else
    Q_UNUSED(database);
    Q_UNUSED(schema);
    return {};
#endif
}

// Files found sound, as they stood then. Any change of a file (a write by the program too) makes
// it a file not seen yet.
struct CheckedFiles {
    QMutex mutex;
    QSet<QByteArray> values;     // every value within the limit
    QSet<QByteArray> dataFiles;  // every check of a data file passed
};

CheckedFiles& checkedFiles()
{
    static CheckedFiles files;
    return files;
}

bool wasChecked(QSet<QByteArray> CheckedFiles::*kind, const QByteArray& stamp)
{
    if (stamp.isEmpty())
        return false;
    CheckedFiles& checked = checkedFiles();
    QMutexLocker lock(&checked.mutex);
    return (checked.*kind).contains(stamp);
}

void markChecked(QSet<QByteArray> CheckedFiles::*kind, const QByteArray& stamp)
{
    if (stamp.isEmpty())
        return;
    CheckedFiles& checked = checkedFiles();
    QMutexLocker lock(&checked.mutex);
    (checked.*kind).insert(stamp);
}

// The size of the table's largest row in bytes, from SQLite's page statistics, which give it without
// reading a value; nothing when they cannot be had.
std::optional<qint64> largestRow(QSqlDatabase& database, const QString& schema, const QString& table)
{
    QSqlQuery q(database);
    q.prepare(QStringLiteral("SELECT max(mx_payload) FROM dbstat(?, 1) WHERE name = ?"));
    q.addBindValue(schema);
    q.addBindValue(table);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

quint32 bigEndian(const QByteArray& bytes, int at, int size)
{
    quint32 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | quint8(bytes[at + i]);
    return v;
}

// The fields of a table as the schema's file has them; empty when they cannot be read.
QStringList tableFields(QSqlDatabase& database, const QString& schema, const QString& table)
{
    assertOwnSchema(schema);
    QStringList fields;
    QSqlQuery q(database);
    if (q.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quotedIdentifier(table))))
        while (q.next())
            fields << q.value(1).toString();
    return fields;
}

// SQLite's b-tree pages that hold rows or keys, known by their first byte; each of their cells
// starts with the length of the row or key it holds. An interior page of a table (5) holds none.
constexpr uchar kIndexInterior = 2;
constexpr uchar kIndexLeaf = 10;
constexpr uchar kTableLeaf = 13;

// SQLite's variable-length integer at `p`; false when it runs past `end`.
bool readVarint(const uchar* p, const uchar* end, quint64* value)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            return false;
        if (i == 8) {
            *value = (v << 8) | p[i];
            return true;
        }
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80))
            break;
    }
    *value = v;
    return true;
}

// Whether one page holds a row or key said to be longer than kMaxValueLength, or cannot be read
// as the b-tree page its first byte says it is. The page's header starts at `at` (after the
// file's own header on the first page); SQLite uses the first `usable` bytes of a page.
bool pageMayHoldLongRow(const uchar* page, int usable, int at)
{
    const uchar kind = page[at];
    if (kind != kIndexInterior && kind != kIndexLeaf && kind != kTableLeaf)
        return false;
    const int cells = (page[at + 3] << 8) | page[at + 4];
    const int pointers = at + (kind == kIndexInterior ? 12 : 8);
    const int content = pointers + 2 * cells;
    if (content > usable)
        return true;
    for (int i = 0; i < cells; ++i) {
        const int cell = (page[pointers + 2 * i] << 8) | page[pointers + 2 * i + 1];
        // An interior cell starts with the number of the page it leads to.
        const int length = cell + (kind == kIndexInterior ? 4 : 0);
        quint64 value = 0;
        if (cell < content || length >= usable || !readVarint(page + length, page + usable, &value)
            || value > quint64(kMaxValueLength))
            return true;
    }
    return false;
}

// The file SQLite opened for the schema, as SQLite's own handle of it: a read through it leaves
// every lock of the process on the file as it was, where a descriptor of our own, once closed,
// would drop them all (POSIX locks belong to the process, not to the descriptor).
sqlite3_file* openedFile(sqlite3* handle, const QString& schema)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(handle, schema.toUtf8().constData(), SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK
        || !file || !file->pMethods)
        return nullptr;
    return file;
}

QByteArray changeCounter(QSqlDatabase& database, const QString& schema)
{
    sqlite3* handle = sqliteHandle(database);
    sqlite3_file* file = handle ? openedFile(handle, schema) : nullptr;
    QByteArray counter(4, '\0');
    if (!file || file->pMethods->xRead(file, counter.data(), int(counter.size()), 24) != SQLITE_OK)
        return {};
    return counter;
}

// mayHoldLongRow on pages that no other connection can change meanwhile.
bool pagesMayHoldLongRow(QSqlDatabase& database, const QString& schema, sqlite3* handle)
{
    qint64 pageSize = 0, pageCount = 0;
    if (!pragmaInt(database, schema, "page_size", &pageSize, nullptr)
        || !pragmaInt(database, schema, "page_count", &pageCount, nullptr) || pageSize < 512 || pageSize > 65536)
        return true;
    sqlite3_file* file = openedFile(handle, schema);
    sqlite3_int64 size = 0;
    if (!file || file->pMethods->xFileSize(file, &size) != SQLITE_OK || size < pageSize * pageCount)
        return true;
    // A quarter of a megabyte at a time: far fewer reads than a page at a time, and the buffer
    // stays in the processor's cache while its pages are looked at.
    const qint64 perRead = qMax<qint64>(1, (256 << 10) / pageSize);
    QByteArray buffer(perRead * pageSize, Qt::Uninitialized);
    const auto* pages = reinterpret_cast<const uchar*>(buffer.constData());
    int usable = 0;
    for (qint64 first = 1; first <= pageCount; first += perRead) {
        const qint64 count = qMin(perRead, pageCount - first + 1);
        if (file->pMethods->xRead(file, buffer.data(), int(count * pageSize), (first - 1) * pageSize) != SQLITE_OK)
            return true;
        if (first == 1) {
            // The file's header: the page size SQLite uses, no write-ahead log (whose pages would
            // be newer than the file's), and the bytes at the end of each page that are no part
            // of a cell.
            const quint32 headerPageSize = bigEndian(buffer, 16, 2);
            if (!buffer.startsWith(QByteArray("SQLite format 3\0", 16))
                || (headerPageSize == 1 ? 65536 : headerPageSize) != pageSize || pages[18] != 1 || pages[19] != 1)
                return true;
            usable = int(pageSize) - pages[20];
            if (usable < 480)
                return true;
        }
        for (qint64 i = 0; i < count; ++i)
            if (pageMayHoldLongRow(pages + i * pageSize, usable, first + i == 1 ? 100 : 0))
                return true;
    }
    return false;
}

}  // namespace

bool readFileHead(const QString& path, int bytes, qint64* size, QByteArray* head)
{
    sqlite3* connection = nullptr;
    sqlite3_int64 length = 0;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_file* file = ok ? openedFile(connection, QStringLiteral("main")) : nullptr;
    ok = file && file->pMethods->xFileSize(file, &length) == SQLITE_OK;
    if (ok) {
        *size = length;
        head->resize(int(qMin<sqlite3_int64>(length, bytes)));
        ok = head->isEmpty() || file->pMethods->xRead(file, head->data(), int(head->size()), 0) == SQLITE_OK;
    }
    sqlite3_close(connection);
    return ok;
}

namespace {

QString notOurs(const QString& path)
{
    return QStringLiteral("%1 is not a data file of The Korvaning RaduRer. Choose a data file made by this "
                          "program (for example a copy of Sample.mdb).").arg(path);
}

QString damaged(const QString& path, const QString& how)
{
    return QStringLiteral("%1 is damaged (%2). Use a backup copy of the file.").arg(path, how);
}

// What the file's own header tells about it before SQLite reads it: empty, or an SQLite file cut
// short (a copy that stopped part-way). "" when nothing is wrong that the header shows.
QString headerDamage(const QString& path)
{
    qint64 size = 0;
    QByteArray header;
    if (!readFileHead(path, 100, &size, &header))
        return {};
    if (size == 0)
        return QStringLiteral("%1 is empty: it holds no data at all. It may have been cut off while being copied; "
                              "use a backup copy of the file.").arg(path);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (!header.startsWith(magic))
        return {};
    if (header.size() < 100)
        return damaged(path, QStringLiteral("it ends inside its header"));
    quint32 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = bigEndian(header, 28, 4);
    // The page count is valid only when written by the same change as the change counter.
    const bool countValid = bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    if (countValid && pages > 0 && size < qint64(pageSize) * pages)
        return damaged(path, QStringLiteral("it is shorter than its header says; it may have been cut off while "
                                            "being copied"));
    return {};
}

// The reason SQLite could not read the file, by its error code.
QString readFailure(const QString& path, const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    switch (code) {
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
        return QStringLiteral("%1 is in use by another program, which keeps it locked. Close that program (or "
                              "wait until it has finished) and try again.").arg(path);
    case 11:  // SQLITE_CORRUPT
        return damaged(path, error.databaseText());
    case 14:  // SQLITE_CANTOPEN
        return QStringLiteral("%1 could not be opened: %2").arg(path, error.databaseText());
    default:
        break;
    }
    const QString header = headerDamage(path);
    if (!header.isEmpty())
        return header;
    return notOurs(path) + QStringLiteral(" (%1)").arg(error.text());
}

}  // namespace

bool execScript(QSqlDatabase& database, const QString& script, QString* error)
{
    if (!database.transaction()) {
        if (error)
            *error = database.lastError().text();
        return false;
    }
    for (const QString& statement : splitScript(script)) {
        if (!exec(database, statement, error)) {
            database.rollback();
            return false;
        }
    }
    if (!database.commit()) {
        if (error)
            *error = database.lastError().text();
        database.rollback();
        return false;
    }
    return true;
}

bool createDataFile(const QString& path, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The file %1 already exists.").arg(path);
        return false;
    }
    const bool ok = withFile(path, QString(), [&](QSqlDatabase& database) {
        if (!database.open()) {
            if (error)
                *error = database.lastError().text();
            return false;
        }
        files::makeOwnerOnly(path);
        return execScript(database, QString::fromUtf8(sqltext::kSchema), error)
            && exec(database, QStringLiteral("PRAGMA application_id = %1").arg(kDataFileId), error)
            && exec(database, QStringLiteral("PRAGMA user_version = %1").arg(kDataFileVersion), error);
    });
    files::makeOwnerOnly(path);
    return ok;
}

bool createFrontEnd(const QString& path, const QString& dataFile, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The file %1 already exists.").arg(path);
        return false;
    }
    const bool ok = withFile(path, QString(), [&](QSqlDatabase& database) {
        if (!database.open()) {
            if (error)
                *error = database.lastError().text();
            return false;
        }
        files::makeOwnerOnly(path);
        const QString script = QStringLiteral(
            "CREATE TABLE %1 (LinkedTable TEXT PRIMARY KEY COLLATE NOCASE, DataFile TEXT NOT NULL);\n").arg(kLinksTable);
        if (!execScript(database, script, error)
            || !exec(database, QStringLiteral("PRAGMA application_id = %1").arg(kFrontEndId), error)
            || !exec(database, QStringLiteral("PRAGMA user_version = %1").arg(kFrontEndVersion), error))
            return false;
        for (const char* table : {"Groups", "MBTI"})
            if (!exec(database, QStringLiteral("INSERT INTO %1 (LinkedTable, DataFile) VALUES (?, ?)").arg(kLinksTable),
                      error, {QString::fromLatin1(table), dataFile.isNull() ? QStringLiteral("") : dataFile}))
                return false;
        return true;
    });
    files::makeOwnerOnly(path);
    return ok;
}

QString schemaFile(QSqlDatabase& database, const QString& schema)
{
    QSqlQuery q(database);
    if (q.exec(QStringLiteral("PRAGMA database_list")))
        while (q.next())
            if (q.value(1).toString() == schema)
                return q.value(2).toString();
    return {};
}

sqlite3* sqliteHandle(const QSqlDatabase& database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

QString quotedIdentifier(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

bool limitConnection(QSqlDatabase& database, QString* error)
{
    // One ceiling for the whole process: the library keeps one count of its memory.
    static std::once_flag ceiling;
    std::call_once(ceiling, [] { sqlite3_hard_heap_limit64(kSqliteMemoryCeiling); });
    sqlite3* handle = sqliteHandle(database);
    if (!handle) {
        if (error)
            *error = QStringLiteral("The file %1 could not be opened: the database driver gave no handle to set its "
                                    "limits on.").arg(database.databaseName());
        return false;
    }
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, kMaxValueLength);
    // Sorts and temporary tables in memory: a query over a crafted file could otherwise spill
    // gigabytes into the temporary folder. In memory they end at the ceiling, with an error.
    if (sqlite3_exec(handle, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("The file %1 could not be opened: %2")
                         .arg(database.databaseName(), QString::fromUtf8(sqlite3_errmsg(handle)));
        return false;
    }
    return true;
}

QString valueTooLongReason(const QString& table, const QString& field)
{
    const QString where = field.isEmpty() ? QStringLiteral("a field of the table %1").arg(table)
                                          : QStringLiteral("the field %1 of the table %2").arg(field, table);
    return QStringLiteral("%1 holds a value of more than %2 MB, longer than any the program writes")
        .arg(where, QString::number(kMaxValueLength >> 20));
}

QString longValueField(QSqlDatabase& database, const QString& schema, const QString& table,
                       std::optional<qint64> afterRow)
{
    assertOwnSchema(schema);
    const QString from = schema + QLatin1Char('.') + quotedIdentifier(table);
    // The row itself by its row id alone, which is read without its values.
    QSqlQuery row(database);
    if (!afterRow) {
        row.prepare(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1").arg(from));
    } else {
        row.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ? ORDER BY rowid LIMIT 1").arg(from));
        row.addBindValue(*afterRow);
    }
    if (!row.exec() || !row.next())
        return {};
    const qint64 rowId = row.value(0).toLongLong();
    QSqlQuery columns(database);
    if (!columns.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quotedIdentifier(table))))
        return {};
    while (columns.next()) {
        const QString column = columns.value(1).toString();
        QSqlQuery value(database);
        value.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(quotedIdentifier(column), from));
        value.addBindValue(rowId);
        if (!(value.exec() && value.next()) && isTooLong(value.lastError()))
            return column;
    }
    return {};
}

QString foreignStructure(QSqlDatabase& database, const QString& schema, QSqlError* failure)
{
    assertOwnSchema(schema);
    QSqlQuery tables(database);
    if (!tables.exec(QStringLiteral("PRAGMA %1.table_list").arg(schema))) {
        *failure = tables.lastError();
        return {};
    }
    QStringList ordinary;
    while (tables.next()) {
        const QString name = tables.value(1).toString();
        const QString type = tables.value(2).toString();
        if (type == QLatin1String("view"))
            return QStringLiteral("it holds the view %1").arg(name);
        if (type != QLatin1String("table"))
            return QStringLiteral("its table %1 is a %2 table").arg(name, type);
        if (tables.value(4).toInt() != 0)
            return QStringLiteral("its table %1 is a table without row ids").arg(name);
        ordinary << name;
    }
    for (const QString& table : ordinary) {
        QSqlQuery columns(database);
        if (!columns.exec(QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(schema, quotedIdentifier(table)))) {
            *failure = columns.lastError();
            return {};
        }
        // Hidden 2 and 3: a generated column, computed when read or when written.
        while (columns.next())
            if (columns.value(6).toInt() != 0)
                return QStringLiteral("the field %1 of its table %2 is computed from other fields")
                    .arg(columns.value(1).toString(), table);
    }
    // The program's own triggers, known by their text (white space aside).
    static const QStringList own = [] {
        QStringList texts;
        for (const QString& statement : splitScript(QString::fromUtf8(sqltext::kSchema)))
            if (statement.startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive))
                texts << normalizedStatement(statement);
        return texts;
    }();
    QSqlQuery triggers(database);
    if (!triggers.exec(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'trigger'").arg(schema))) {
        *failure = triggers.lastError();
        return {};
    }
    while (triggers.next())
        if (!own.contains(normalizedStatement(triggers.value(1).toString())))
            return QStringLiteral("it holds the trigger %1").arg(triggers.value(0).toString());
    return {};
}

bool mayHoldLongRow(QSqlDatabase& database, const QString& schema)
{
    assertOwnSchema(schema);
    sqlite3* handle = sqliteHandle(database);
    const QString file = schemaFile(database, schema);
    // Changes of this connection not yet committed are not in the file.
    if (!handle || file.isEmpty() || !sqlite3_get_autocommit(handle))
        return true;
    // A statement stopped at its first row keeps SQLite's read lock on the file: no connection
    // can write to it until the pages have been read.
    sqlite3_stmt* reading = nullptr;
    const QByteArray sql = QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema).toUtf8();
    const bool locked = sqlite3_prepare_v2(handle, sql.constData(), -1, &reading, nullptr) == SQLITE_OK
                        && sqlite3_step(reading) == SQLITE_ROW;
    // Pages in a log are newer than the file's, and SQLite reads a log it finds beside the file
    // even when the file's header says it keeps none.
    const bool may = !locked || hasLog(file) || pagesMayHoldLongRow(database, schema, handle);
    sqlite3_finalize(reading);
    return may;
}

bool checkValueLengths(QSqlDatabase& database, const QString& schema, const QString& path, QString* error)
{
    assertOwnSchema(schema);
    // Taken before the values are read: a change made meanwhile gives the file another stamp.
    const QByteArray stamp = fileStamp(database, schema);
    if (wasChecked(&CheckedFiles::values, stamp))
        return true;
    // Only a value past the limit is refused here. A file that cannot be read for another reason
    // is left to the reads that follow, which say so in their own words; it is not marked as checked.
    QStringList tables;
    bool readWhole = ordinaryTables(database, schema, &tables);
    // Nearly every file shows by its pages alone that no row comes near the limit. Only one that
    // may hold a longer row has its tables looked at one by one, to name the table and the field.
    if (readWhole && !mayHoldLongRow(database, schema))
        tables.clear();
    for (const QString& table : tables) {
        const std::optional<qint64> largest = largestRow(database, schema, table);
        if (largest && *largest <= kMaxValueLength)
            continue;
        // Every value of every row, until one cannot be read.
        QSqlQuery all(database);
        all.setForwardOnly(true);
        std::optional<qint64> lastRow;
        if (all.exec(QStringLiteral("SELECT rowid, * FROM %1.%2 ORDER BY rowid").arg(schema, quotedIdentifier(table))))
            while (all.next())
                lastRow = all.value(0).toLongLong();
        if (isTooLong(all.lastError())) {
            if (error)
                *error = damaged(path, valueTooLongReason(table, longValueField(database, schema, table, lastRow)));
            return false;
        }
        readWhole = readWhole && !all.lastError().isValid();
        // Each value fits, but SQLite holds a whole row to the same limit when it sorts or writes
        // it, so such a row could be shown but never sorted or saved.
        if (largest && !all.lastError().isValid()) {
            if (error)
                *error = damaged(path, QStringLiteral("a row of the table %1 is more than %2 MB long, longer than any the program writes")
                                           .arg(table, QString::number(kMaxValueLength >> 20)));
            return false;
        }
    }
    if (readWhole)
        markChecked(&CheckedFiles::values, stamp);
    return true;
}

bool checkDataSchema(QSqlDatabase& database, const QString& schema, const QString& path, QString* error)
{
    // Every open of a data file comes here (a report opens it again for each run): a file unchanged
    // since it passed is not read again.
    const QByteArray stamp = fileStamp(database, schema);
    if (wasChecked(&CheckedFiles::dataFiles, stamp))
        return true;
    qint64 id = 0, version = 0;
    QSqlError detail;
    if (!pragmaInt(database, schema, "application_id", &id, &detail)) {
        if (error)
            *error = readFailure(path, detail);
        return false;
    }
    if (id != kDataFileId) {
        if (error)
            *error = id == kFrontEndId
                ? QStringLiteral("%1 is the program's front-end file, not a data file.").arg(path)
                : notOurs(path);
        return false;
    }
    pragmaInt(database, schema, "user_version", &version, nullptr);
    if (version > kDataFileVersion) {
        if (error)
            *error = QStringLiteral("%1 was made by a newer version of The Korvaning RaduRer and cannot be used "
                                    "by this one.").arg(path);
        return false;
    }
    QStringList tables;
    for (const TableField& f : dataFileFields())
        if (!tables.contains(f.table))
            tables << f.table;
    if (tables.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 could not be checked: the program's own description of a data file could "
                                    "not be read. Install the program again.").arg(path);
        return false;
    }
    for (const QString& table : tables) {
        if (!hasTable(database, schema, table)) {
            if (error)
                *error = QStringLiteral("%1 has no table %2, so it cannot be used as a data file.").arg(path, table);
            return false;
        }
    }
    QSqlError failure;
    const QString foreign = foreignStructure(database, schema, &failure);
    if (failure.isValid() || !foreign.isEmpty()) {
        if (error)
            *error = failure.isValid()
                ? readFailure(path, failure)
                : notOurs(path) + QStringLiteral(" (%1, which the program never makes)").arg(foreign);
        return false;
    }
    // Every window, query and report reads these fields: without one a file would open and then
    // show nothing, or fail in the middle of a report.
    const QString missing = missingField(dataFileFields(), [&](const QString& table) {
        return tableFields(database, schema, table);
    });
    if (!missing.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 cannot be used as a data file: %2.").arg(path, missing);
        return false;
    }
    if (!checkValueLengths(database, schema, path, error))
        return false;
    // Only once its values were all read too: a file left for the reads that follow to judge is
    // checked again next time.
    if (wasChecked(&CheckedFiles::values, stamp))
        markChecked(&CheckedFiles::dataFiles, stamp);
    return true;
}

const QList<TableField>& dataFileFields()
{
    // Read from the schema itself, made once in memory.
    static const QList<TableField> fields = [] {
        QList<TableField> list;
        sqlite3* schema = nullptr;
        const QByteArray script = QByteArray(sqltext::kSchema);
        sqlite3_stmt* q = nullptr;
        if (sqlite3_open(":memory:", &schema) == SQLITE_OK
            && sqlite3_exec(schema, script.constData(), nullptr, nullptr, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(schema,
                                  "SELECT m.name, f.name FROM sqlite_master AS m, pragma_table_info(m.name) AS f "
                                  "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                  "ORDER BY m.rowid, f.cid",
                                  -1, &q, nullptr) == SQLITE_OK) {
            while (sqlite3_step(q) == SQLITE_ROW)
                list << TableField{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))),
                                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)))};
        }
        sqlite3_finalize(q);
        sqlite3_close(schema);
        return list;
    }();
    return fields;
}

QString missingField(const QList<TableField>& wanted, const std::function<QStringList(const QString& table)>& fieldsOf)
{
    QHash<QString, QStringList> seen;
    for (const TableField& f : wanted) {
        auto at = seen.find(f.table);
        if (at == seen.end())
            at = seen.insert(f.table, fieldsOf(f.table));
        if (!at->contains(f.field, Qt::CaseInsensitive))
            return QStringLiteral("its table %1 has no field %2").arg(f.table, f.field);
    }
    return {};
}

bool checkFrontEndSchema(QSqlDatabase& database, const QString& path, QString* error)
{
    qint64 id = 0, version = 0;
    QSqlError detail;
    if (!pragmaInt(database, QStringLiteral("main"), "application_id", &id, &detail) || id != kFrontEndId) {
        if (error)
            *error = QStringLiteral("%1 is not the front-end file of The Korvaning RaduRer.").arg(path);
        return false;
    }
    pragmaInt(database, QStringLiteral("main"), "user_version", &version, nullptr);
    if (version > kFrontEndVersion || !hasTable(database, QStringLiteral("main"), kLinksTable)) {
        if (error)
            *error = QStringLiteral("%1 was made by another version of The Korvaning RaduRer and cannot be "
                                    "used by this one.").arg(path);
        return false;
    }
    return checkValueLengths(database, QStringLiteral("main"), path, error);
}

QString notAFileReason(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QStringLiteral("The file %1 was not found.").arg(path);
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a data file.").arg(path);
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("The file %1 was not found (it is a link to nothing).").arg(path);
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("%1 is a pipe, not a data file.").arg(path);
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("%1 is a device, not a data file.").arg(path);
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("%1 is a socket, not a data file.").arg(path);
#endif
    if (!info.isFile())
        return QStringLiteral("%1 is not an ordinary file, so it cannot be a data file.").arg(path);
    return {};
}

QString unreadableFileReason(const QString& path)
{
    const QString why = notAFileReason(path);
    return why.isEmpty() ? headerDamage(path) : why;
}

bool checkDataFile(const QString& path, QString* error)
{
    QString why = notAFileReason(path);
    if (why.isEmpty())
        why = headerDamage(path);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    // A second is enough for another program to finish a write; longer, and it is holding the file.
    return withFile(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"), [&](QSqlDatabase& database) {
        if (!database.open()) {
            if (error)
                *error = readFailure(path, database.lastError());
            return false;
        }
        return limitConnection(database, error) && checkDataSchema(database, QStringLiteral("main"), path, error);
    });
}

}  // namespace db
