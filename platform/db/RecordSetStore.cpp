#include "platform/db/RecordSetStore.h"

#include "platform/db/FileFormat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <sqlite3.h>

namespace db {

namespace {

// Identifiers reach SQL only after being found in the schema; quoting keeps names such as "Group"
// and "Table.Column" whole.
QString quoted(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A string value is text even when it is a null QString; only a null QVariant is NULL.
QVariant bindable(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    return value;
}

QString driverMessage(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

QString assignments(const QStringList& columns)
{
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = ?");
    return sets.join(QStringLiteral(", "));
}

}  // namespace

RecordSetStore::RecordSetStore() = default;
RecordSetStore::~RecordSetStore() = default;

bool RecordSetStore::fail(const QString& text) const
{
    m_error = text;
    return false;
}

bool RecordSetStore::mayChange() const
{
    return isUpdatable() || fail(QStringLiteral("These records cannot be changed."));
}

int RecordSetStore::fieldIndex(const QString& field) const
{
    const auto it = m_exact.constFind(field);
    return it != m_exact.constEnd() ? *it : m_index.value(field.toLower(), -1);
}

// Reading ---------------------------------------------------------------------------------------

void RecordSetStore::close()
{
    m_open = false;
    m_rows.clear();
    m_columns.clear();
    m_index.clear();
    m_exact.clear();
    m_targets.clear();
    m_baseTable.clear();
    m_source.clear();
    m_pos = -1;
    m_onDeleted = false;
    dropPending();
    m_database = QSqlDatabase();
}

// The first steps of every opening: the old rows gone, the database checked.
bool RecordSetStore::begin(const QSqlDatabase& database)
{
    close();
    m_database = database;
    return database.isOpen() || fail(QStringLiteral("The database is not open."));
}

bool RecordSetStore::open(const QSqlDatabase& database, const RecordSource& source, const QList<Condition>& where,
                          const QStringList& orderBy)
{
    if (!begin(database))
        return false;
    QString name, type;
    if (!resolve(source.name, &name, &type))
        return fail(QStringLiteral("The table or query %1 does not exist in this database.").arg(source.name));
    // The source's columns, to check every field named in the conditions and the order.
    m_selectSql = QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoted(name));
    m_params.clear();
    return load() && selectStatement(name, where, orderBy.isEmpty() ? source.order : orderBy)
           && finish(name, type, source.writes);
}

bool RecordSetStore::openStatement(const QSqlDatabase& database, const QString& sql, const QVariantList& params,
                                   const RecordSource& writesAs)
{
    if (!begin(database))
        return false;
    QString name, type;
    if (!writesAs.name.isEmpty() && !resolve(writesAs.name, &name, &type))
        return fail(QStringLiteral("The table or query %1 does not exist in this database.").arg(writesAs.name));
    m_selectSql = sql;
    m_params = params;
    return finish(name, type, writesAs.writes);
}

// The statement reading the rows of `name` where every condition holds, in the order asked for;
// every field named must be one of the columns just read.
bool RecordSetStore::selectStatement(const QString& name, const QList<Condition>& where, const QStringList& order)
{
    QStringList conditions;
    QVariantList params;
    for (const Condition& c : where) {
        const int i = fieldIndex(c.field);
        if (i < 0)
            return fail(QStringLiteral("%1 has no field %2.").arg(name, c.field));
        if (c.value.isNull()) {
            conditions << QStringLiteral("%1 IS NULL").arg(quoted(m_columns[i]));
        } else {
            conditions << QStringLiteral("%1 = ?").arg(quoted(m_columns[i]));
            params << c.value;
        }
    }
    QStringList sorting;
    for (QString field : order) {
        const bool descending = field.startsWith(QLatin1Char('-'));
        if (descending)
            field.remove(0, 1);
        const int i = fieldIndex(field);
        if (i < 0)
            return fail(QStringLiteral("%1 has no field %2.").arg(name, field));
        sorting << QStringLiteral("%1 COLLATE NOCASE%2").arg(quoted(m_columns[i]),
                                                              descending ? QStringLiteral(" DESC") : QString());
    }
    QString sql = QStringLiteral("SELECT * FROM %1").arg(quoted(name));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!sorting.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + sorting.join(QStringLiteral(", "));
    m_selectSql = sql;
    m_params = params;
    return true;
}

// The last steps: the rows of the statement set up become the store's, written back to `name`
// (empty: read-only).
bool RecordSetStore::finish(const QString& name, const QString& type, const std::optional<WritePlan>& writes)
{
    if (!load())
        return false;
    m_source = name;
    m_targets = QVector<std::optional<Target>>(m_columns.size());
    if (!name.isEmpty())
        planWrites(name, type, writes);
    m_open = true;
    m_error.clear();
    return true;
}

bool RecordSetStore::requery()
{
    if (!m_open)
        return fail(QStringLiteral("The records are not open."));
    dropPending();
    return load();
}

// The stored spelling and kind of a table or view of the connection, searched in every schema.
bool RecordSetStore::resolve(const QString& name, QString* found, QString* type) const
{
    QStringList schemas;
    QSqlQuery list(m_database);
    list.exec(QStringLiteral("PRAGMA database_list"));
    while (list.next())
        schemas << list.value(1).toString();
    // Names the program gives spelled its own way resolve the same.
    for (const QString& schema : schemas) {
        QSqlQuery q(m_database);
        q.prepare(QStringLiteral("SELECT name, type FROM %1.sqlite_master WHERE type IN ('table', 'view') "
                                 "AND name = ? COLLATE NOCASE").arg(quoted(schema)));
        q.addBindValue(name);
        if (q.exec() && q.next()) {
            *found = q.value(0).toString();
            *type = q.value(1).toString();
            return true;
        }
    }
    return false;
}

QStringList RecordSetStore::tableColumns(const QString& table, QString* primaryKey) const
{
    QStringList names;
    QStringList keys;
    QSqlQuery q(m_database);
    q.prepare(QStringLiteral("SELECT name, pk FROM pragma_table_info(?)"));
    q.addBindValue(table);
    if (q.exec())
        while (q.next()) {
            names << q.value(0).toString();
            if (q.value(1).toInt() > 0)
                keys << q.value(0).toString();
        }
    if (primaryKey)
        *primaryKey = keys.size() == 1 ? keys.first() : QString();
    return names;
}

// Works out where each column writes to: as the plan says, or a table to itself.
void RecordSetStore::planWrites(const QString& writesAs, const QString& type, const std::optional<WritePlan>& writes)
{
    m_baseTable.clear();
    m_baseKey.clear();
    m_baseKeyIndex = -1;
    QList<WritePlan::Column> elsewhere;
    if (writes) {
        m_baseTable = writes->table;
        elsewhere = writes->elsewhere;
    } else if (type == QLatin1String("table")) {
        m_baseTable = writesAs;
    }
    if (m_baseTable.isEmpty())
        return;
    const QStringList baseColumns = tableColumns(m_baseTable, &m_baseKey);
    m_baseKeyIndex = m_baseKey.isEmpty() ? -1 : fieldIndex(m_baseKey);
    if (m_baseKeyIndex < 0) {  // no key delivered: the rows cannot be found again
        m_baseTable.clear();
        return;
    }
    for (int i = 0; i < m_columns.size(); ++i) {
        bool isElsewhere = false;
        for (const WritePlan::Column& e : elsewhere) {
            if (m_columns[i].compare(e.column, Qt::CaseInsensitive) != 0)
                continue;
            isElsewhere = true;
            const int keyIndex = fieldIndex(e.key);
            if (keyIndex >= 0)
                m_targets[i] = Target{e.table, e.tableColumn, e.key, keyIndex, false};
        }
        if (isElsewhere)
            continue;
        for (const QString& c : baseColumns)
            if (c.compare(m_columns[i], Qt::CaseInsensitive) == 0)
                m_targets[i] = Target{m_baseTable, c, m_baseKey, m_baseKeyIndex, true};
    }
}

bool RecordSetStore::load()
{
    QSqlQuery q(m_database);
    q.setForwardOnly(true);
    if (!q.prepare(m_selectSql))
        return fail(QStringLiteral("The records could not be read: %1").arg(driverMessage(q.lastError())));
    for (const QVariant& p : m_params)
        q.addBindValue(bindable(p));
    if (!q.exec())
        return fail(QStringLiteral("The records could not be read: %1").arg(driverMessage(q.lastError())));
    const QSqlRecord record = q.record();
    m_columns.clear();
    m_index.clear();
    m_exact.clear();
    for (int i = 0; i < record.count(); ++i) {
        m_columns << record.fieldName(i);
        m_exact.insert(record.fieldName(i), i);
        m_index.insert(record.fieldName(i).toLower(), i);
    }
    m_rows.clear();
    while (q.next()) {
        QVector<QVariant> row(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            row[i] = q.value(i);
        m_rows.append(row);
    }
    if (q.lastError().isValid())
        return fail(QStringLiteral("The records could not be read: %1").arg(driverMessage(q.lastError())));
    m_pos = 0;
    m_onDeleted = false;
    dropPending();
    return true;
}

// Position --------------------------------------------------------------------------------------

bool RecordSetStore::hasCurrentRow() const
{
    return m_open && !m_onDeleted && m_pos >= 0 && m_pos < m_rows.size();
}

bool RecordSetStore::bof() const
{
    if (!m_open || m_rows.isEmpty())
        return true;
    return !m_onDeleted && m_pos < 0;
}

bool RecordSetStore::eof() const
{
    if (!m_open || m_rows.isEmpty())
        return true;
    return !m_onDeleted && m_pos >= m_rows.size();
}

void RecordSetStore::moveTo(int row)
{
    m_onDeleted = false;
    m_pos = std::clamp(row, -1, int(m_rows.size()));
}

int RecordSetStore::nextPosition() const
{
    return m_onDeleted ? m_pos : m_pos + 1;  // the row that followed a deleted one took its index
}

QVariant RecordSetStore::value(const QString& field) const
{
    const int c = fieldIndex(field);
    if (c < 0) {
        fail(QStringLiteral("There is no field %1 here.").arg(field));
        return {};
    }
    if (m_mode != Pending::None)
        return m_buffer[c];
    if (!hasCurrentRow()) {
        fail(m_onDeleted ? QStringLiteral("The current record has been deleted.")
                         : QStringLiteral("There is no current record."));
        return {};
    }
    return m_rows[m_pos][c];
}

QVariant RecordSetStore::valueAt(int row, const QString& field) const
{
    const int c = fieldIndex(field);
    if (!m_open || c < 0 || row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row][c];
}

// The pending row --------------------------------------------------------------------------------

void RecordSetStore::startPending(Pending kind, const QVector<QVariant>& values)
{
    m_mode = kind;
    m_buffer = values;
    m_changed = QVector<bool>(m_columns.size(), false);
    m_fill = m_changed;
}

void RecordSetStore::dropPending()
{
    m_mode = Pending::None;
    m_buffer.clear();
    m_changed.clear();
    m_fill.clear();
}

bool RecordSetStore::startEdit()
{
    if (!mayChange())
        return false;
    if (m_mode == Pending::Edit)
        return true;
    if (!hasCurrentRow())
        return fail(QStringLiteral("There is no current record."));
    startPending(Pending::Edit, m_rows[m_pos]);
    return true;
}

bool RecordSetStore::startAdd()
{
    if (!mayChange())
        return false;
    startPending(Pending::Add, QVector<QVariant>(m_columns.size()));
    return true;
}

bool RecordSetStore::setValue(const QString& field, const QVariant& value)
{
    const int c = fieldIndex(field);
    if (c < 0)
        return fail(QStringLiteral("There is no field %1 here.").arg(field));
    if (m_mode == Pending::None)
        return fail(QStringLiteral("The record is not being edited: use Edit or Add first."));
    if (!m_targets.value(c))
        return fail(QStringLiteral("The field %1 cannot be changed.").arg(m_columns[c]));
    m_buffer[c] = value;
    m_changed[c] = true;
    m_fill[c] = false;
    return true;
}

bool RecordSetStore::setFill(const QString& field, const QVariant& value)
{
    if (m_mode != Pending::Edit)
        return fail(QStringLiteral("The record is not being edited: use Edit first."));
    if (!setValue(field, value))
        return false;
    m_fill[fieldIndex(field)] = true;
    return true;
}

// Writing ---------------------------------------------------------------------------------------

namespace {

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

// NULL, empty text or blanks: nothing another connection could lose by its being written over.
bool isBlank(const QVariant& v)
{
    return isNullValue(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

bool isNumber(const QVariant& v, bool* whole)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        *whole = true;
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        *whole = false;
        return true;
    default:
        return false;
    }
}

// The same stored value read twice; one blank for another is no change: nothing of it can be lost.
bool sameStored(const QVariant& a, const QVariant& b)
{
    return sameValue(a, b) || (isBlank(a) && isBlank(b));
}

}  // namespace

bool isBusy(const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == 5 || code == 6;  // SQLITE_BUSY, SQLITE_LOCKED
}

QString busyReason()
{
    return QStringLiteral("the database is busy: another program, or another copy of this one, is using the data "
                          "file. Wait a moment and try again.");
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool aNull = isNullValue(a);
    const bool bNull = isNullValue(b);
    if (aNull || bNull)
        return aNull && bNull;
    bool aWhole = false;
    bool bWhole = false;
    const bool aNumber = isNumber(a, &aWhole);
    const bool bNumber = isNumber(b, &bWhole);
    if (aNumber && bNumber)
        return aWhole && bWhole ? a.toLongLong() == b.toLongLong() : a.toDouble() == b.toDouble();
    if (aNumber || bNumber) {
        const QVariant& number = aNumber ? a : b;
        const QVariant& other = aNumber ? b : a;
        if (other.typeId() != QMetaType::QString)
            return false;
        const QString digits = other.toString();
        if (aNumber ? aWhole : bWhole)
            return digits == QString::number(number.toLongLong());
        bool ok = false;
        const double d = digits.toDouble(&ok);
        return ok && d == number.toDouble();
    }
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return a.toString() == b.toString();
}

// Every field set on a new row; on an edit, those set to what the row as read does not hold.
bool RecordSetStore::isChange(int field) const
{
    if (!m_changed.value(field) || !m_targets.value(field))
        return false;
    return m_mode == Pending::Add || !sameValue(m_buffer[field], m_rows[m_pos][field]);
}

bool RecordSetStore::write(bool* shared)
{
    m_conflict = {};
    m_busy = false;
    if (m_mode == Pending::None)
        return fail(QStringLiteral("The record is not being edited: use Edit or Add first."));
    TableWrite base;
    const QList<TableWrite> others = pendingWrites(&base);
    QVariant key;
    QString why;
    const Step step = inTransaction(&why, [&] {
        Step s = m_mode == Pending::Edit ? checkRecord(false, &why) : Step::Done;
        if (s == Step::Done)
            s = writeBase(base, &key, &why);
        return s == Step::Done ? writeElsewhere(others, &why) : s;
    });
    if (step != Step::Done)
        return refuse(false, step, why);
    keepWritten(key, others);
    *shared = !others.isEmpty();
    return true;
}

// The changed columns of the pending row: those of its own record into `base`, the others grouped
// by the record of the other table they go to.
QList<RecordSetStore::TableWrite> RecordSetStore::pendingWrites(TableWrite* base) const
{
    *base = TableWrite{m_baseTable, m_baseKey, m_baseKeyIndex, {}, {}, {}};
    QList<TableWrite> others;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!isChange(i))
            continue;
        const Target& t = *m_targets[i];
        TableWrite* w = base;
        if (!t.primary) {
            auto it = std::find_if(others.begin(), others.end(), [&](const TableWrite& o) {
                return o.table == t.table && o.keyIndex == t.keyIndex;
            });
            if (it == others.end())
                it = others.insert(others.end(), TableWrite{t.table, t.key, t.keyIndex, {}, {}, {}});
            w = &*it;
        }
        w->columns << quoted(t.column);
        w->values << m_buffer[i];
        w->fields << i;
    }
    return others;
}

// Our own transaction takes the file's write lock at once (BEGIN IMMEDIATE): a busy file is met
// there, after one busy wait, before anything is read, and the record checked cannot change before
// it is written. Inside a transaction the caller holds, a savepoint of it.
RecordSetStore::Step RecordSetStore::inTransaction(QString* why, const std::function<Step()>& body)
{
    sqlite3* handle = sqliteHandle(m_database);
    const bool own = !handle || sqlite3_get_autocommit(handle);
    Step step = statement(own ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT qzrm_write"), why);
    if (step != Step::Done)
        return step;
    step = body();
    if (step == Step::Done)
        step = statement(own ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE qzrm_write"), why);
    if (step == Step::Done)
        return step;
    // A commit the lock refused leaves the transaction open: it is rolled back whole, without
    // waiting again, and never goes on holding the file.
    if (own) {
        if (!handle || !sqlite3_get_autocommit(handle))
            statement(QStringLiteral("ROLLBACK"));
    } else {
        statement(QStringLiteral("ROLLBACK TO qzrm_write"));
        statement(QStringLiteral("RELEASE qzrm_write"));
    }
    return step;
}

// The fields of the current row that belong to its record: those written to a table (for a
// deletion, those of its own table) are compared with what the file holds now.
RecordSetStore::Step RecordSetStore::checkRecord(bool deleting, QString* why)
{
    const QVector<QVariant> read = m_rows[m_pos];
    QVector<QVariant> stored;
    const Step found = readStored(read[m_baseKeyIndex], &stored, why);
    if (found == Step::Stale)
        m_conflict = WriteConflict{WriteConflict::Kind::Deleted, deleting, {}};
    if (found != Step::Done)
        return found;
    QList<WriteConflict::Field> fields;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_targets[i] || (deleting && !m_targets[i]->primary) || sameStored(stored[i], read[i]))
            continue;
        const bool typed = !deleting && isChange(i) && !m_fill[i];
        // The other made the very change pending here: nothing of either is lost.
        if (typed && sameValue(stored[i], m_buffer[i]))
            continue;
        fields << WriteConflict::Field{i, stored[i], read[i], deleting ? read[i] : m_buffer[i], typed};
    }
    if (fields.isEmpty())
        return Step::Done;
    takeStoredRow(stored, deleting);
    m_conflict = WriteConflict{WriteConflict::Kind::Changed, deleting, fields};
    return Step::Stale;
}

// The current row becomes the row as now stored; a pending edit keeps what was typed and takes
// what is stored for the rest (a fill gives way to a value stored meanwhile).
void RecordSetStore::takeStoredRow(const QVector<QVariant>& stored, bool deleting)
{
    const QVector<QVariant> read = m_rows[m_pos];
    QVector<bool> typed(m_columns.size(), false);
    for (int i = 0; i < m_columns.size(); ++i)
        typed[i] = !deleting && isChange(i) && !(m_fill[i] && !sameStored(stored[i], read[i]));
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_mode == Pending::Edit && !typed[i])
            m_buffer[i] = stored[i];
        // A field of another table shows the same in every row that belongs to its record there.
        if (m_targets[i] && !m_targets[i]->primary)
            for (QVector<QVariant>& row : m_rows)
                if (sameValue(row[m_targets[i]->keyIndex], read[m_targets[i]->keyIndex]))
                    row[i] = stored[i];
    }
    m_rows[m_pos] = stored;
}

// The pending row's own record, inserted or changed. `key`: the key it is found by afterwards.
RecordSetStore::Step RecordSetStore::writeBase(const TableWrite& base, QVariant* key, QString* why)
{
    const bool adding = m_mode == Pending::Add;
    *key = adding ? m_buffer[m_baseKeyIndex] : m_rows[m_pos][m_baseKeyIndex];
    if (adding) {
        QSqlQuery q(m_database);
        const QString sql = base.columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(base.table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(base.table), base.columns.join(QStringLiteral(", ")),
                       QStringList(base.columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        if (!exec(q, sql, base.values)) {
            *why = driverMessage(q.lastError());
            return isBusy(q.lastError()) ? Step::Busy : Step::Refused;
        }
        if (!m_changed[m_baseKeyIndex])
            *key = q.lastInsertId();
        return Step::Done;
    }
    if (base.columns.isEmpty())
        return Step::Done;
    const Step step = runOnOneRow(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                      .arg(quoted(base.table), assignments(base.columns), quoted(base.key)),
                                  QVariantList(base.values) << *key, why);
    // A key changed here is the key the row is found by from now on.
    if (step == Step::Done && isChange(m_baseKeyIndex))
        *key = m_buffer[m_baseKeyIndex];
    return step;
}

// The columns of other tables, each to the record this row belongs to there (after the row's own
// change).
RecordSetStore::Step RecordSetStore::writeElsewhere(const QList<TableWrite>& others, QString* why)
{
    for (const TableWrite& o : others) {
        const Step step = runOnOneRow(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                          .arg(quoted(o.table), assignments(o.columns), quoted(o.key)),
                                      QVariantList(o.values) << m_buffer[o.keyIndex], why);
        if (step != Step::Done)
            return step;
    }
    return Step::Done;
}

// A statement that must change the one record it names, which the check has just found.
RecordSetStore::Step RecordSetStore::runOnOneRow(const QString& sql, const QVariantList& values, QString* why)
{
    QSqlQuery q(m_database);
    if (!exec(q, sql, values)) {
        *why = driverMessage(q.lastError());
        return isBusy(q.lastError()) ? Step::Busy : Step::Refused;
    }
    if (q.numRowsAffected() == 0) {
        *why = QStringLiteral("a record it belongs to is no longer in the file.");
        return Step::Refused;
    }
    return Step::Done;
}

bool RecordSetStore::startAddWith(const QVector<QVariant>& values)
{
    if (!startAdd())
        return false;
    m_buffer = values;
    for (int i = 0; i < m_columns.size(); ++i)
        m_changed[i] = m_targets[i] && m_targets[i]->primary && !isNullValue(values.value(i));
    return true;
}

// The row as written, read back, takes the pending row's place.
void RecordSetStore::keepWritten(const QVariant& key, const QList<TableWrite>& others)
{
    QVector<QVariant> written = m_buffer;
    written[m_baseKeyIndex] = key;
    written = reread(key, written);
    // Columns of another table are shared by every row that belongs to the same row there.
    for (const TableWrite& o : others)
        for (QVector<QVariant>& row : m_rows)
            if (row[o.keyIndex] == m_buffer[o.keyIndex])
                for (int c : o.fields)
                    row[c] = written[c];
    // A new row takes the place it was shown in, after the others.
    if (m_mode == Pending::Add) {
        m_rows.append(written);
        m_pos = int(m_rows.size()) - 1;
    } else {
        m_rows[m_pos] = written;
    }
    m_onDeleted = false;
    dropPending();
    m_error.clear();
}

// The stored row found by its key, read as the rows were: Stale when there is none. Columns the
// source lacks keep their value in `row`.
RecordSetStore::Step RecordSetStore::readStored(const QVariant& key, QVector<QVariant>* row, QString* why) const
{
    QSqlQuery q(m_database);
    q.setForwardOnly(true);
    if (!exec(q, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(quoted(m_source), quoted(m_baseKey)), {key})) {
        if (why)
            *why = driverMessage(q.lastError());
        return isBusy(q.lastError()) ? Step::Busy : Step::Refused;
    }
    if (!q.next())
        return Step::Stale;
    if (row->size() != m_columns.size())
        *row = m_rows.value(m_pos, QVector<QVariant>(m_columns.size()));
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        const int c = fieldIndex(record.fieldName(i));
        if (c >= 0)
            (*row)[c] = q.value(i);
    }
    return Step::Done;
}

// Reads one written row back by its key so that computed columns and defaults show.
QVector<QVariant> RecordSetStore::reread(const QVariant& key, const QVector<QVariant>& fallback) const
{
    QVector<QVariant> row = fallback;
    readStored(key, &row, nullptr);
    return row;
}

bool RecordSetStore::deleteCurrent()
{
    m_conflict = {};
    m_busy = false;
    if (!mayChange())
        return false;
    if (!hasCurrentRow())
        return fail(QStringLiteral("There is no current record."));
    const QVariant key = m_rows[m_pos][m_baseKeyIndex];
    QString why;
    const Step step = inTransaction(&why, [&] {
        const Step s = checkRecord(true, &why);
        return s == Step::Done ? runOnOneRow(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                                 .arg(quoted(m_baseTable), quoted(m_baseKey)),
                                             {key}, &why)
                               : s;
    });
    if (step != Step::Done)
        return refuse(true, step, why);
    m_error.clear();
    return true;
}

void RecordSetStore::takeCurrentRow()
{
    m_rows.remove(m_pos);
    m_onDeleted = true;
}

bool RecordSetStore::exec(QSqlQuery& q, const QString& sql, const QVariantList& values) const
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : values)
        q.addBindValue(bindable(v));
    return q.exec();
}

RecordSetStore::Step RecordSetStore::statement(const QString& sql, QString* why) const
{
    QSqlQuery q(m_database);
    if (q.exec(sql))
        return Step::Done;
    if (why)
        *why = QStringLiteral("the data file could not be written: %1").arg(driverMessage(q.lastError()));
    return isBusy(q.lastError()) ? Step::Busy : Step::Refused;
}

bool RecordSetStore::refuse(bool deleting, Step step, const QString& why)
{
    m_busy = step == Step::Busy;
    if (step == Step::Busy)
        return refuse(deleting, busyReason());
    if (step != Step::Stale)
        return refuse(deleting, why);
    if (m_conflict.kind == WriteConflict::Kind::Deleted)
        return refuse(deleting, deleting ? QStringLiteral("it had already been deleted elsewhere.")
                                         : QStringLiteral("it was deleted elsewhere since it was read."));
    return refuse(deleting, QStringLiteral("it was changed elsewhere since it was read."));
}

bool RecordSetStore::refuse(bool deleting, const QString& why) const
{
    return fail((deleting ? QStringLiteral("The record could not be deleted: %1")
                          : QStringLiteral("The record could not be saved: %1"))
                    .arg(why));
}

}  // namespace db
