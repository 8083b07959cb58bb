#include "platform/db/RecordSet.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

namespace {

const QStringList& savedQueries()
{
    static const QStringList names{
        QStringLiteral("qryCompanyGroup"), QStringLiteral("qryAllData"), QStringLiteral("qryAllNameSort"),
        QStringLiteral("qryGroups"),       QStringLiteral("qryNames"),   QStringLiteral("qryMBTI"),
        QStringLiteral("CompanyG")};
    return names;
}

// How the updatable saved queries write: the base table that gets new rows and deletions, and the
// columns that belong to another table, reached by that table's key.
struct ExtraColumn {
    const char* column;       // column of the record set
    const char* table;        // table written
    const char* tableColumn;  // its column
    const char* key;          // key column of that table, whose value the record set's column of
                              // the same name gives
};
struct QueryWrites {
    const char* query;
    const char* baseTable;
    QList<ExtraColumn> extras;
};

const QList<QueryWrites>& queryWrites()
{
    static const QList<QueryWrites> list{
        {"qryCompanyGroup", "Groups", {}},
        {"qryAllData", "MBTI",
         {{"MBTI.PrintMe", "MBTI", "PrintMe", "PartID"},
          {"PrintGroup", "Groups", "PrintGroup", "GroupID"},
          {"Groups.PrintMe", "Groups", "PrintMe", "GroupID"}}},
        {"qryAllNameSort", "MBTI", {}},
        {"qryMBTI", "MBTI", {}},
    };
    return list;
}

// The order each saved query delivers its rows in, kept when a filter is added around it.
QStringList defaultOrder(const QString& source)
{
    const QString s = source.toLower();
    if (s == QLatin1String("qrycompanygroup"))
        return {QStringLiteral("Company"), QStringLiteral("Group"), QStringLiteral("GroupID")};
    if (s == QLatin1String("qrygroups"))
        return {QStringLiteral("CompanyGroup"), QStringLiteral("GroupID")};
    if (s == QLatin1String("qrynames"))
        return {QStringLiteral("LAST_NAME"), QStringLiteral("FullName"), QStringLiteral("PartID")};
    if (s == QLatin1String("qryalldata") || s == QLatin1String("qryallnamesort") || s == QLatin1String("qrymbti"))
        return {QStringLiteral("LAST_NAME"), QStringLiteral("FIRST_NAME"), QStringLiteral("PartID")};
    return {};
}

// Identifiers reach SQL only after being found in the schema; quoting keeps names such as "Group"
// and "MBTI.PrintMe" whole.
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

struct Target {
    QString table;
    QString column;
    QString key;      // key column of the table
    int keyIndex = -1;  // record-set column giving the key value
    bool primary = false;
};

}  // namespace

bool isSavedQuery(const QString& name)
{
    return savedQueries().contains(name, Qt::CaseInsensitive);
}

struct RecordSet::Impl {
    QSqlDatabase database;
    bool open = false;
    QString source;        // resolved name of the table or query (or writesAs)
    QString refreshFrom;   // where a written row is read back from
    QString selectSql;
    QVariantList params;

    QStringList columns;
    QHash<QString, int> index;  // lower-case name -> column
    QHash<QString, int> exact;  // name as delivered -> column (the usual spelling, found without a copy)
    QVector<QVector<QVariant>> rows;
    int pos = -1;
    bool onDeleted = false;

    EditMode mode = EditMode::None;
    QVector<QVariant> buffer;
    QVector<bool> changed;

    // Writing.
    QString baseTable;     // empty: read-only
    QString baseKey;       // key column of the base table
    int baseKeyIndex = -1;
    QVector<std::optional<Target>> targets;  // per column

    mutable QString error;

    bool fail(const QString& text) const
    {
        error = text;
        return false;
    }

    int col(const QString& field) const
    {
        const auto it = exact.constFind(field);
        return it != exact.constEnd() ? *it : index.value(field.toLower(), -1);
    }

    bool hasRow() const { return open && !onDeleted && pos >= 0 && pos < rows.size(); }

    // The stored spelling and kind of a table or view of the connection, searched in every schema.
    bool resolve(const QString& name, QString* found, QString* type)
    {
        QStringList schemas;
        QSqlQuery list(database);
        list.exec(QStringLiteral("PRAGMA database_list"));
        while (list.next())
            schemas << list.value(1).toString();
        // Names the program gives spelled its own way resolve the same.
        for (const QString& schema : schemas) {
            QSqlQuery q(database);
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

    QStringList tableColumns(const QString& table, QString* primaryKey)
    {
        QStringList names;
        QStringList keys;
        QSqlQuery q(database);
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

    // Works out where each column writes to. `writesAs` is a table or an updatable saved query.
    void planWrites(const QString& writesAs, const QString& type)
    {
        baseTable.clear();
        baseKey.clear();
        baseKeyIndex = -1;
        targets = QVector<std::optional<Target>>(columns.size());
        QList<ExtraColumn> extras;
        if (type == QLatin1String("table")) {
            baseTable = writesAs;
        } else {
            for (const QueryWrites& w : queryWrites())
                if (writesAs.compare(QLatin1String(w.query), Qt::CaseInsensitive) == 0) {
                    baseTable = QString::fromLatin1(w.baseTable);
                    extras = w.extras;
                }
        }
        if (baseTable.isEmpty())
            return;
        const QStringList baseColumns = tableColumns(baseTable, &baseKey);
        baseKeyIndex = baseKey.isEmpty() ? -1 : col(baseKey);
        if (baseKeyIndex < 0) {  // no key delivered: the rows cannot be found again
            baseTable.clear();
            return;
        }
        for (int i = 0; i < columns.size(); ++i) {
            bool isExtra = false;
            for (const ExtraColumn& e : extras) {
                if (columns[i].compare(QLatin1String(e.column), Qt::CaseInsensitive) != 0)
                    continue;
                isExtra = true;
                const int keyIndex = col(QString::fromLatin1(e.key));
                if (keyIndex >= 0)
                    targets[i] = Target{QString::fromLatin1(e.table), QString::fromLatin1(e.tableColumn),
                                        QString::fromLatin1(e.key), keyIndex, false};
            }
            if (isExtra)
                continue;
            for (const QString& c : baseColumns)
                if (c.compare(columns[i], Qt::CaseInsensitive) == 0)
                    targets[i] = Target{baseTable, c, baseKey, baseKeyIndex, true};
        }
    }

    bool load()
    {
        QSqlQuery q(database);
        q.setForwardOnly(true);
        if (!q.prepare(selectSql))
            return fail(QStringLiteral("The records could not be read: %1").arg(driverMessage(q.lastError())));
        for (const QVariant& p : params)
            q.addBindValue(bindable(p));
        if (!q.exec())
            return fail(QStringLiteral("The records could not be read: %1").arg(driverMessage(q.lastError())));
        const QSqlRecord record = q.record();
        columns.clear();
        index.clear();
        exact.clear();
        for (int i = 0; i < record.count(); ++i) {
            columns << record.fieldName(i);
            exact.insert(record.fieldName(i), i);
            index.insert(record.fieldName(i).toLower(), i);
        }
        rows.clear();
        while (q.next()) {
            QVector<QVariant> row(columns.size());
            for (int i = 0; i < columns.size(); ++i)
                row[i] = q.value(i);
            rows.append(row);
        }
        if (q.lastError().isValid())
            return fail(QStringLiteral("The records could not be read: %1").arg(driverMessage(q.lastError())));
        pos = rows.isEmpty() ? 0 : 0;
        onDeleted = false;
        mode = EditMode::None;
        return true;
    }

    bool exec(QSqlQuery& q, const QString& sql, const QVariantList& values)
    {
        if (!q.prepare(sql))
            return false;
        for (const QVariant& v : values)
            q.addBindValue(bindable(v));
        return q.exec();
    }

    bool savepoint(const char* step)
    {
        QSqlQuery q(database);
        return q.exec(QStringLiteral("%1 qzrm_write").arg(QLatin1String(step)));
    }

    void rollback()
    {
        savepoint("ROLLBACK TO");
        savepoint("RELEASE");
    }

    // Reads one written row back by its key so that computed columns and defaults show.
    QVector<QVariant> reread(const QVariant& key, const QVector<QVariant>& fallback)
    {
        QVector<QVariant> row = fallback;
        QSqlQuery q(database);
        if (!exec(q, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(quoted(refreshFrom), quoted(baseKey)), {key})
            || !q.next())
            return row;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i) {
            const int c = col(record.fieldName(i));
            if (c >= 0)
                row[c] = q.value(i);
        }
        return row;
    }
};

RecordSet::RecordSet() : d(std::make_unique<Impl>()) {}
RecordSet::~RecordSet() = default;
RecordSet::RecordSet(RecordSet&&) noexcept = default;
RecordSet& RecordSet::operator=(RecordSet&&) noexcept = default;

bool RecordSet::open(const QSqlDatabase& database, const QString& source, const QList<Condition>& where,
                     const QStringList& orderBy)
{
    close();
    d->database = database;
    if (!database.isOpen())
        return d->fail(QStringLiteral("The database is not open."));
    QString name, type;
    if (!d->resolve(source, &name, &type))
        return d->fail(QStringLiteral("The table or query %1 does not exist in this database.").arg(source));

    // The source's columns, to check every field named in the conditions and the order.
    d->selectSql = QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoted(name));
    d->params.clear();
    if (!d->load())
        return false;
    QStringList conditions;
    QVariantList params;
    for (const Condition& c : where) {
        const int i = d->col(c.field);
        if (i < 0)
            return d->fail(QStringLiteral("%1 has no field %2.").arg(name, c.field));
        if (c.value.isNull())
            conditions << QStringLiteral("%1 IS NULL").arg(quoted(d->columns[i]));
        else {
            conditions << QStringLiteral("%1 = ?").arg(quoted(d->columns[i]));
            params << c.value;
        }
    }
    QStringList order;
    for (QString field : orderBy.isEmpty() ? defaultOrder(name) : orderBy) {
        const bool descending = field.startsWith(QLatin1Char('-'));
        if (descending)
            field.remove(0, 1);
        const int i = d->col(field);
        if (i < 0)
            return d->fail(QStringLiteral("%1 has no field %2.").arg(name, field));
        order << QStringLiteral("%1 COLLATE NOCASE%2").arg(quoted(d->columns[i]),
                                                            descending ? QStringLiteral(" DESC") : QString());
    }
    QString sql = QStringLiteral("SELECT * FROM %1").arg(quoted(name));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    d->selectSql = sql;
    d->params = params;
    if (!d->load())
        return false;
    d->source = name;
    d->refreshFrom = name;
    d->planWrites(name, type);
    d->open = true;
    d->error.clear();
    return true;
}

bool RecordSet::openStatement(const QSqlDatabase& database, const QString& sql, const QVariantList& params,
                              const QString& writesAs)
{
    close();
    d->database = database;
    if (!database.isOpen())
        return d->fail(QStringLiteral("The database is not open."));
    QString name, type;
    if (!writesAs.isEmpty() && !d->resolve(writesAs, &name, &type))
        return d->fail(QStringLiteral("The table or query %1 does not exist in this database.").arg(writesAs));
    d->selectSql = sql;
    d->params = params;
    if (!d->load())
        return false;
    d->source = name;
    d->refreshFrom = name;
    d->targets = QVector<std::optional<Target>>(d->columns.size());
    if (!name.isEmpty())
        d->planWrites(name, type);
    d->open = true;
    d->error.clear();
    return true;
}

void RecordSet::close()
{
    d->open = false;
    d->rows.clear();
    d->columns.clear();
    d->index.clear();
    d->exact.clear();
    d->targets.clear();
    d->baseTable.clear();
    d->source.clear();
    d->pos = -1;
    d->onDeleted = false;
    d->mode = EditMode::None;
    d->database = QSqlDatabase();
}

bool RecordSet::isOpen() const { return d->open; }
QString RecordSet::source() const { return d->source; }
bool RecordSet::isUpdatable() const { return d->open && !d->baseTable.isEmpty(); }

bool RecordSet::bof() const
{
    if (!d->open || d->rows.isEmpty())
        return true;
    return !d->onDeleted && d->pos < 0;
}

bool RecordSet::eof() const
{
    if (!d->open || d->rows.isEmpty())
        return true;
    return !d->onDeleted && d->pos >= d->rows.size();
}

int RecordSet::count() const { return d->open ? d->rows.size() : 0; }
int RecordSet::position() const { return d->pos; }
bool RecordSet::hasCurrentRow() const { return d->hasRow(); }

bool RecordSet::moveTo(int row)
{
    cancelUpdate();
    d->onDeleted = false;
    d->pos = std::clamp(row, -1, int(d->rows.size()));
    return d->hasRow();
}

bool RecordSet::moveFirst() { return moveTo(d->rows.isEmpty() ? 0 : 0); }
bool RecordSet::moveLast() { return moveTo(d->rows.isEmpty() ? 0 : int(d->rows.size()) - 1); }

bool RecordSet::moveNext()
{
    if (d->onDeleted)  // the row that followed the deleted one took its index
        return moveTo(d->pos);
    return moveTo(d->pos + 1);
}

bool RecordSet::movePrevious() { return moveTo(d->pos - 1); }

QStringList RecordSet::fieldNames() const { return d->columns; }
bool RecordSet::hasField(const QString& field) const { return d->col(field) >= 0; }

QVariant RecordSet::value(const QString& field) const
{
    const int c = d->col(field);
    if (c < 0) {
        d->fail(QStringLiteral("There is no field %1 here.").arg(field));
        return {};
    }
    if (d->mode != EditMode::None)
        return d->buffer[c];
    if (!d->hasRow()) {
        d->fail(d->onDeleted ? QStringLiteral("The current record has been deleted.")
                             : QStringLiteral("There is no current record."));
        return {};
    }
    return d->rows[d->pos][c];
}

bool RecordSet::isNull(const QString& field) const { return value(field).isNull(); }

QVariant RecordSet::valueAt(int row, const QString& field) const
{
    const int c = d->col(field);
    if (!d->open || c < 0 || row < 0 || row >= d->rows.size())
        return {};
    return d->rows[row][c];
}

bool RecordSet::setValue(const QString& field, const QVariant& value)
{
    const int c = d->col(field);
    if (c < 0)
        return d->fail(QStringLiteral("There is no field %1 here.").arg(field));
    if (d->mode == EditMode::None)
        return d->fail(QStringLiteral("The record is not being edited: use Edit or Add first."));
    if (!d->targets.value(c))
        return d->fail(QStringLiteral("The field %1 cannot be changed.").arg(d->columns[c]));
    d->buffer[c] = value;
    d->changed[c] = true;
    return true;
}

bool RecordSet::addNew()
{
    if (!isUpdatable())
        return d->fail(QStringLiteral("These records cannot be changed."));
    cancelUpdate();
    d->buffer = QVector<QVariant>(d->columns.size());
    d->changed = QVector<bool>(d->columns.size(), false);
    d->mode = EditMode::Add;
    return true;
}

bool RecordSet::edit()
{
    if (!isUpdatable())
        return d->fail(QStringLiteral("These records cannot be changed."));
    if (d->mode == EditMode::Edit)
        return true;
    if (!d->hasRow())
        return d->fail(QStringLiteral("There is no current record."));
    d->buffer = d->rows[d->pos];
    d->changed = QVector<bool>(d->columns.size(), false);
    d->mode = EditMode::Edit;
    return true;
}

void RecordSet::cancelUpdate()
{
    d->mode = EditMode::None;
    d->buffer.clear();
    d->changed.clear();
}

RecordSet::EditMode RecordSet::editMode() const { return d->mode; }

bool RecordSet::update()
{
    if (d->mode == EditMode::None)
        return d->fail(QStringLiteral("The record is not being edited: use Edit or Add first."));
    const bool adding = d->mode == EditMode::Add;
    const QVector<QVariant> original = adding ? QVector<QVariant>() : d->rows[d->pos];

    // Base-table columns, then the other tables' columns grouped by table and key.
    QStringList baseColumns;
    QVariantList baseValues;
    struct Other {
        QString table, key;
        int keyIndex;
        QStringList columns;
        QVariantList values;
        QList<int> sourceColumns;
    };
    QList<Other> others;
    for (int i = 0; i < d->columns.size(); ++i) {
        if (!d->changed[i] || !d->targets[i])
            continue;
        const Target& t = *d->targets[i];
        if (t.primary) {
            baseColumns << quoted(t.column);
            baseValues << d->buffer[i];
            continue;
        }
        auto it = std::find_if(others.begin(), others.end(),
                               [&](const Other& o) { return o.table == t.table && o.keyIndex == t.keyIndex; });
        if (it == others.end())
            it = others.insert(others.end(), Other{t.table, t.key, t.keyIndex, {}, {}, {}});
        it->columns << quoted(t.column) + QStringLiteral(" = ?");
        it->values << d->buffer[i];
        it->sourceColumns << i;
    }

    if (!d->savepoint("SAVEPOINT"))
        return d->fail(QStringLiteral("The record could not be saved: the database is busy."));
    QSqlQuery q(d->database);
    QVariant key = adding ? d->buffer[d->baseKeyIndex] : original[d->baseKeyIndex];
    bool ok = true;
    QString why;
    if (adding) {
        const QString sql = baseColumns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(d->baseTable))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(d->baseTable), baseColumns.join(QStringLiteral(", ")),
                       QStringList(baseColumns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        ok = d->exec(q, sql, baseValues);
        if (ok && !d->changed[d->baseKeyIndex])
            key = q.lastInsertId();
        if (!ok)
            why = driverMessage(q.lastError());
    } else if (!baseColumns.isEmpty()) {
        QStringList sets;
        for (const QString& c : baseColumns)
            sets << c + QStringLiteral(" = ?");
        ok = d->exec(q,
                     QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                         .arg(quoted(d->baseTable), sets.join(QStringLiteral(", ")), quoted(d->baseKey)),
                     baseValues + QVariantList{key});
        if (!ok)
            why = driverMessage(q.lastError());
        else if (q.numRowsAffected() == 0)
            ok = false, why = QStringLiteral("the record no longer exists.");
        // A key changed here is the key the row is found by from now on.
        if (d->changed[d->baseKeyIndex])
            key = d->buffer[d->baseKeyIndex];
    }
    for (const Other& o : others) {
        if (!ok)
            break;
        // The other table's row is the one this row belongs to (after the row's own change).
        const QVariant otherKey = d->buffer[o.keyIndex];
        QSqlQuery u(d->database);
        ok = d->exec(u,
                     QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                         .arg(quoted(o.table), o.columns.join(QStringLiteral(", ")), quoted(o.key)),
                     o.values + QVariantList{otherKey});
        if (!ok)
            why = driverMessage(u.lastError());
        else if (u.numRowsAffected() == 0)
            ok = false, why = QStringLiteral("the %1 record it belongs to no longer exists.").arg(o.table);
    }
    if (!ok) {
        d->rollback();
        return d->fail(QStringLiteral("The record could not be saved: %1").arg(why));
    }
    if (!d->savepoint("RELEASE")) {
        d->rollback();
        return d->fail(QStringLiteral("The record could not be saved: the data file could not be written."));
    }

    QVector<QVariant> written = d->buffer;
    written[d->baseKeyIndex] = key;
    written = d->reread(key, written);
    // Columns of another table are shared by every row that belongs to the same row there.
    for (const Other& o : others)
        for (QVector<QVariant>& row : d->rows)
            if (row[o.keyIndex] == d->buffer[o.keyIndex])
                for (int c : o.sourceColumns)
                    row[c] = written[c];
    if (adding) {
        d->rows.append(written);
        d->pos = d->rows.size() - 1;
    } else {
        d->rows[d->pos] = written;
    }
    d->onDeleted = false;
    cancelUpdate();
    d->error.clear();
    return true;
}

bool RecordSet::deleteCurrent()
{
    if (!isUpdatable())
        return d->fail(QStringLiteral("These records cannot be changed."));
    cancelUpdate();
    if (!d->hasRow())
        return d->fail(QStringLiteral("There is no current record."));
    const QVariant key = d->rows[d->pos][d->baseKeyIndex];
    if (!d->savepoint("SAVEPOINT"))
        return d->fail(QStringLiteral("The record could not be deleted: the database is busy."));
    QSqlQuery q(d->database);
    QString why;
    bool ok = d->exec(q, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(d->baseTable), quoted(d->baseKey)),
                      {key});
    if (!ok)
        why = driverMessage(q.lastError());
    else if (q.numRowsAffected() == 0)
        ok = false, why = QStringLiteral("the record no longer exists.");
    if (!ok || !d->savepoint("RELEASE")) {
        d->rollback();
        return d->fail(QStringLiteral("The record could not be deleted: %1").arg(why));
    }
    d->rows.remove(d->pos);
    d->onDeleted = true;
    d->error.clear();
    return true;
}

bool RecordSet::requery()
{
    if (!d->open)
        return d->fail(QStringLiteral("The records are not open."));
    cancelUpdate();
    return d->load();
}

QString RecordSet::lastError() const { return d->error; }

}  // namespace db
