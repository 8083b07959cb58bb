#include "platform/db/RecordSetModel.h"

#include "platform/db/RecordSet.h"

#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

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


bool truthy(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("yes") || s == QLatin1String("true"))
        return true;
    bool ok = false;
    const qlonglong n = s.toLongLong(&ok);
    return ok && n != 0;
}

// Typed text to the column's kind. False, with a message for the person, when it is not of it.
bool convertTyped(const GridColumn& column, const QVariant& typed, QVariant* out, QString* why)
{
    const QString text = typed.toString();
    switch (column.kind) {
    case GridColumn::Kind::Text:
        *out = QVariant(text.isNull() ? QStringLiteral("") : text);
        return true;
    case GridColumn::Kind::Number: {
        const QString t = text.trimmed();
        if (t.isEmpty()) {
            *out = QVariant();
            return true;
        }
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok) {
            *why = QStringLiteral("\"%1\" is not a whole number. %2 holds whole numbers only; the cell "
                                  "keeps its value.").arg(t, column.caption);
            return false;
        }
        *out = QVariant(n);
        return true;
    }
    case GridColumn::Kind::Date: {
        const QString t = text.trimmed();
        if (t.isEmpty()) {
            *out = QVariant();
            return true;
        }
        QDate d = QDate::fromString(t, Qt::ISODate);
        for (const char* format : {"M/d/yyyy", "M/d/yy"}) {
            if (!d.isValid())
                d = QDate::fromString(t, QLatin1String(format));
        }
        if (d.isValid() && d.year() < 1930 && t.count(QLatin1Char('/')) == 2 && t.section(QLatin1Char('/'), 2).size() == 2)
            d = d.addYears(100);  // two-digit years mean 1930 to 2029
        if (!d.isValid()) {
            *why = QStringLiteral("\"%1\" is not a date. Type the date as year-month-day (1970-03-04) or "
                                  "month/day/year (3/4/1970); the cell keeps its value.").arg(t);
            return false;
        }
        *out = QVariant(d.toString(Qt::ISODate));
        return true;
    }
    case GridColumn::Kind::Flag:
        *out = QVariant(truthy(typed) ? 1 : 0);
        return true;
    }
    return false;
}

}  // namespace

bool isSavedQuery(const QString& name)
{
    return savedQueries().contains(name, Qt::CaseInsensitive);
}

// The rows and what is needed to read them again and to write them.
struct RecordSetModel::Store {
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

    Pending mode = Pending::None;
    bool shown = false;  // the pending edit of a stored row was signalled to the views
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

    void startPending(Pending kind, const QVector<QVariant>& values)
    {
        mode = kind;
        shown = false;
        buffer = values;
        changed = QVector<bool>(columns.size(), false);
    }

    void dropPending()
    {
        mode = Pending::None;
        shown = false;
        buffer.clear();
        changed.clear();
    }

    void clear()
    {
        open = false;
        rows.clear();
        columns.clear();
        index.clear();
        exact.clear();
        targets.clear();
        baseTable.clear();
        source.clear();
        pos = -1;
        onDeleted = false;
        dropPending();
        database = QSqlDatabase();
    }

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
        dropPending();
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


RecordSetModel::RecordSetModel() : s(std::make_unique<Store>()) {}
RecordSetModel::~RecordSetModel() = default;

// The set's side -------------------------------------------------------------------------------

bool RecordSetModel::fail(const QString& text) const { return s->fail(text); }

void RecordSetModel::beginReading() { beginResetModel(); }

bool RecordSetModel::endReading(bool read)
{
    mapColumns();
    endResetModel();
    return read;
}

// The first steps of every open: a reset begun, the old rows gone, the database checked. The caller
// ends the reset with endReading() or finishOpen().
bool RecordSetModel::beginOpen(const QSqlDatabase& database)
{
    beginReading();
    s->clear();
    s->database = database;
    return database.isOpen() || fail(QStringLiteral("The database is not open."));
}

// The last steps: the rows of the statement set up are read and become the set, written back to
// `writesAs` (empty: read only).
bool RecordSetModel::finishOpen(const QString& writesAs, const QString& type)
{
    Store& d = *s;
    if (!d.load())
        return endReading(false);
    d.source = writesAs;
    d.refreshFrom = writesAs;
    d.targets = QVector<std::optional<Target>>(d.columns.size());
    if (!writesAs.isEmpty())
        d.planWrites(writesAs, type);
    d.open = true;
    d.error.clear();
    return endReading(true);
}

bool RecordSetModel::open(const QSqlDatabase& database, const QString& source, const QList<Condition>& where,
                          const QStringList& orderBy)
{
    if (!beginOpen(database))
        return endReading(false);
    Store& d = *s;
    QString name, type;
    if (!d.resolve(source, &name, &type))
        return endReading(fail(QStringLiteral("The table or query %1 does not exist in this database.").arg(source)));

    // The source's columns, to check every field named in the conditions and the order.
    d.selectSql = QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoted(name));
    d.params.clear();
    if (!d.load())
        return endReading(false);
    QStringList conditions;
    QVariantList params;
    for (const Condition& c : where) {
        const int i = d.col(c.field);
        if (i < 0)
            return endReading(fail(QStringLiteral("%1 has no field %2.").arg(name, c.field)));
        if (c.value.isNull())
            conditions << QStringLiteral("%1 IS NULL").arg(quoted(d.columns[i]));
        else {
            conditions << QStringLiteral("%1 = ?").arg(quoted(d.columns[i]));
            params << c.value;
        }
    }
    QStringList order;
    for (QString field : orderBy.isEmpty() ? defaultOrder(name) : orderBy) {
        const bool descending = field.startsWith(QLatin1Char('-'));
        if (descending)
            field.remove(0, 1);
        const int i = d.col(field);
        if (i < 0)
            return endReading(fail(QStringLiteral("%1 has no field %2.").arg(name, field)));
        order << QStringLiteral("%1 COLLATE NOCASE%2").arg(quoted(d.columns[i]),
                                                            descending ? QStringLiteral(" DESC") : QString());
    }
    QString sql = QStringLiteral("SELECT * FROM %1").arg(quoted(name));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    d.selectSql = sql;
    d.params = params;
    return finishOpen(name, type);
}

bool RecordSetModel::openStatement(const QSqlDatabase& database, const QString& sql, const QVariantList& params,
                                   const QString& writesAs)
{
    if (!beginOpen(database))
        return endReading(false);
    Store& d = *s;
    QString name, type;
    if (!writesAs.isEmpty() && !d.resolve(writesAs, &name, &type))
        return endReading(fail(QStringLiteral("The table or query %1 does not exist in this database.").arg(writesAs)));
    d.selectSql = sql;
    d.params = params;
    return finishOpen(name, type);
}

void RecordSetModel::close()
{
    beginReading();
    s->clear();
    endReading(true);
}

bool RecordSetModel::requery()
{
    if (!s->open)
        return fail(QStringLiteral("The records are not open."));
    beginReading();
    s->dropPending();
    return endReading(s->load());
}

bool RecordSetModel::isOpen() const { return s->open; }
QString RecordSetModel::source() const { return s->source; }
bool RecordSetModel::isUpdatable() const { return s->open && !s->baseTable.isEmpty(); }

bool RecordSetModel::bof() const
{
    if (!s->open || s->rows.isEmpty())
        return true;
    return !s->onDeleted && s->pos < 0;
}

bool RecordSetModel::eof() const
{
    if (!s->open || s->rows.isEmpty())
        return true;
    return !s->onDeleted && s->pos >= s->rows.size();
}

int RecordSetModel::position() const { return s->pos; }
bool RecordSetModel::hasCurrentRow() const { return s->hasRow(); }

bool RecordSetModel::moveTo(int row)
{
    cancelUpdate();
    s->onDeleted = false;
    s->pos = std::clamp(row, -1, int(s->rows.size()));
    return s->hasRow();
}

bool RecordSetModel::moveNext()
{
    if (s->onDeleted)  // the row that followed the deleted one took its index
        return moveTo(s->pos);
    return moveTo(s->pos + 1);
}

QStringList RecordSetModel::fieldNames() const { return s->columns; }
int RecordSetModel::fieldIndex(const QString& field) const { return s->col(field); }

QVariant RecordSetModel::value(const QString& field) const
{
    const int c = s->col(field);
    if (c < 0) {
        fail(QStringLiteral("There is no field %1 here.").arg(field));
        return {};
    }
    if (s->mode != Pending::None)
        return s->buffer[c];
    if (!s->hasRow()) {
        fail(s->onDeleted ? QStringLiteral("The current record has been deleted.")
                          : QStringLiteral("There is no current record."));
        return {};
    }
    return s->rows[s->pos][c];
}

QVariant RecordSetModel::valueAt(int row, const QString& field) const
{
    const int c = s->col(field);
    if (!s->open || c < 0 || row < 0 || row >= s->rows.size())
        return {};
    return s->rows[row][c];
}

bool RecordSetModel::setValue(const QString& field, const QVariant& value)
{
    const int c = s->col(field);
    if (c < 0)
        return fail(QStringLiteral("There is no field %1 here.").arg(field));
    if (s->mode == Pending::None)
        return fail(QStringLiteral("The record is not being edited: use Edit or Add first."));
    if (!s->targets.value(c))
        return fail(QStringLiteral("The field %1 cannot be changed.").arg(s->columns[c]));
    s->buffer[c] = value;
    s->changed[c] = true;
    return true;
}

bool RecordSetModel::addNew()
{
    if (!isUpdatable())
        return fail(QStringLiteral("These records cannot be changed."));
    cancelUpdate();
    // The new row is shown after the stored ones until it is written or dropped.
    const int row = int(s->rows.size());
    beginInsertRows({}, row, row);
    s->startPending(Pending::Add, QVector<QVariant>(s->columns.size()));
    endInsertRows();
    return true;
}

bool RecordSetModel::edit()
{
    if (!isUpdatable())
        return fail(QStringLiteral("These records cannot be changed."));
    if (s->mode == Pending::Edit)
        return true;
    if (!s->hasRow())
        return fail(QStringLiteral("There is no current record."));
    s->startPending(Pending::Edit, s->rows[s->pos]);
    return true;
}

void RecordSetModel::cancelUpdate()
{
    const Pending mode = s->mode;
    if (mode == Pending::Add) {
        const int row = int(s->rows.size());
        beginRemoveRows({}, row, row);
        s->dropPending();
        endRemoveRows();
        return;
    }
    const bool shown = mode == Pending::Edit && s->shown;
    s->dropPending();
    if (shown && s->pos >= 0 && s->pos < s->rows.size())
        rowChanged(s->pos);  // what is stored
}

RecordSetModel::Pending RecordSetModel::pending() const { return s->mode; }
QString RecordSetModel::storeError() const { return s->error; }

bool RecordSetModel::update()
{
    Store& d = *s;
    if (d.mode == Pending::None)
        return fail(QStringLiteral("The record is not being edited: use Edit or Add first."));
    const bool adding = d.mode == Pending::Add;
    const QVector<QVariant> original = adding ? QVector<QVariant>() : d.rows[d.pos];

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
    for (int i = 0; i < d.columns.size(); ++i) {
        if (!d.changed[i] || !d.targets[i])
            continue;
        const Target& t = *d.targets[i];
        if (t.primary) {
            baseColumns << quoted(t.column);
            baseValues << d.buffer[i];
            continue;
        }
        auto it = std::find_if(others.begin(), others.end(),
                               [&](const Other& o) { return o.table == t.table && o.keyIndex == t.keyIndex; });
        if (it == others.end())
            it = others.insert(others.end(), Other{t.table, t.key, t.keyIndex, {}, {}, {}});
        it->columns << quoted(t.column) + QStringLiteral(" = ?");
        it->values << d.buffer[i];
        it->sourceColumns << i;
    }

    if (!d.savepoint("SAVEPOINT"))
        return fail(QStringLiteral("The record could not be saved: the database is busy."));
    QSqlQuery q(d.database);
    QVariant key = adding ? d.buffer[d.baseKeyIndex] : original[d.baseKeyIndex];
    bool ok = true;
    QString why;
    if (adding) {
        const QString sql = baseColumns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(d.baseTable))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(d.baseTable), baseColumns.join(QStringLiteral(", ")),
                       QStringList(baseColumns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        ok = d.exec(q, sql, baseValues);
        if (ok && !d.changed[d.baseKeyIndex])
            key = q.lastInsertId();
        if (!ok)
            why = driverMessage(q.lastError());
    } else if (!baseColumns.isEmpty()) {
        QStringList sets;
        for (const QString& c : baseColumns)
            sets << c + QStringLiteral(" = ?");
        ok = d.exec(q,
                    QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                        .arg(quoted(d.baseTable), sets.join(QStringLiteral(", ")), quoted(d.baseKey)),
                    baseValues + QVariantList{key});
        if (!ok)
            why = driverMessage(q.lastError());
        else if (q.numRowsAffected() == 0)
            ok = false, why = QStringLiteral("the record no longer exists.");
        // A key changed here is the key the row is found by from now on.
        if (d.changed[d.baseKeyIndex])
            key = d.buffer[d.baseKeyIndex];
    }
    for (const Other& o : others) {
        if (!ok)
            break;
        // The other table's row is the one this row belongs to (after the row's own change).
        const QVariant otherKey = d.buffer[o.keyIndex];
        QSqlQuery u(d.database);
        ok = d.exec(u,
                    QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                        .arg(quoted(o.table), o.columns.join(QStringLiteral(", ")), quoted(o.key)),
                    o.values + QVariantList{otherKey});
        if (!ok)
            why = driverMessage(u.lastError());
        else if (u.numRowsAffected() == 0)
            ok = false, why = QStringLiteral("the %1 record it belongs to no longer exists.").arg(o.table);
    }
    if (!ok) {
        d.rollback();
        return fail(QStringLiteral("The record could not be saved: %1").arg(why));
    }
    if (!d.savepoint("RELEASE")) {
        d.rollback();
        return fail(QStringLiteral("The record could not be saved: the data file could not be written."));
    }

    QVector<QVariant> written = d.buffer;
    written[d.baseKeyIndex] = key;
    written = d.reread(key, written);
    // Columns of another table are shared by every row that belongs to the same row there.
    for (const Other& o : others)
        for (QVector<QVariant>& row : d.rows)
            if (row[o.keyIndex] == d.buffer[o.keyIndex])
                for (int c : o.sourceColumns)
                    row[c] = written[c];
    // A new row takes the place it was shown in, after the others.
    if (adding) {
        d.rows.append(written);
        d.pos = d.rows.size() - 1;
    } else {
        d.rows[d.pos] = written;
    }
    d.onDeleted = false;
    d.dropPending();
    d.error.clear();
    if (!others.isEmpty() && !d.rows.isEmpty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    } else {
        rowChanged(d.pos);
    }
    return true;
}

bool RecordSetModel::deleteCurrent()
{
    Store& d = *s;
    if (!isUpdatable())
        return fail(QStringLiteral("These records cannot be changed."));
    cancelUpdate();
    if (!d.hasRow())
        return fail(QStringLiteral("There is no current record."));
    const QVariant key = d.rows[d.pos][d.baseKeyIndex];
    if (!d.savepoint("SAVEPOINT"))
        return fail(QStringLiteral("The record could not be deleted: the database is busy."));
    QSqlQuery q(d.database);
    QString why;
    bool ok = d.exec(q, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(d.baseTable), quoted(d.baseKey)),
                     {key});
    if (!ok)
        why = driverMessage(q.lastError());
    else if (q.numRowsAffected() == 0)
        ok = false, why = QStringLiteral("the record no longer exists.");
    if (!ok || !d.savepoint("RELEASE")) {
        d.rollback();
        return fail(QStringLiteral("The record could not be deleted: %1").arg(why));
    }
    beginRemoveRows({}, d.pos, d.pos);
    d.rows.remove(d.pos);
    d.onDeleted = true;
    endRemoveRows();
    d.error.clear();
    return true;
}

// The view side --------------------------------------------------------------------------------

void RecordSetModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    mapColumns();
    endResetModel();
}

void RecordSetModel::mapColumns()
{
    m_fieldOfColumn.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        m_fieldOfColumn[i] = s->col(m_columns[i].field);
}

int RecordSetModel::fieldOfColumn(int column) const { return m_fieldOfColumn.value(column, -1); }

int RecordSetModel::columnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RecordSetModel::storedRowCount() const { return s->open ? int(s->rows.size()) : 0; }
bool RecordSetModel::hasNewRow() const { return s->mode == Pending::Add; }
int RecordSetModel::newRowIndex() const { return hasNewRow() ? int(s->rows.size()) : -1; }

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : storedRowCount() + (hasNewRow() ? 1 : 0);
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordSetModel::cell(int row, int column) const
{
    const int field = fieldOfColumn(column);
    if (field < 0 || row < 0)
        return {};
    if ((s->mode == Pending::Add && row == s->rows.size()) || (s->mode == Pending::Edit && row == s->pos))
        return s->buffer.value(field);
    if (row >= storedRowCount())
        return {};
    return s->rows[row][field];
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn& c = m_columns.at(index.column());
    const QVariant v = cell(index.row(), index.column());
    if (role == StoredRole)
        return v;
    if (c.kind == GridColumn::Kind::Flag) {
        if (role == Qt::CheckStateRole)
            return truthy(v) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return v.isNull() ? QString(QStringLiteral("")) : v.toString();
    if (role == Qt::TextAlignmentRole && c.kind == GridColumn::Kind::Number)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_columns.value(section).caption;
    // The record selector: the current row, the row being edited, the new row.
    if (section == newRowIndex())
        return QStringLiteral("*");
    if (section == m_current)
        return s->mode == Pending::Edit ? QStringLiteral("\u270E") : QStringLiteral("\u25B6");
    return QStringLiteral(" ");
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& c = m_columns.at(index.column());
    if (m_editable && !c.readOnly && isUpdatable())
        f |= c.kind == GridColumn::Kind::Flag ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const GridColumn& c = m_columns.at(index.column());
    if (role == StoredRole)
        return setField(index.row(), c.field, value, false);
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    QVariant typed = value;
    if (c.kind == GridColumn::Kind::Flag) {
        if (role == Qt::CheckStateRole)
            typed = QVariant(value.toInt() == Qt::Checked ? 1 : 0);
    } else if (role != Qt::EditRole) {
        return false;
    }
    // An unchanged cell leaves the row as it is.
    if (c.kind != GridColumn::Kind::Flag && typed.toString() == data(index, Qt::EditRole).toString())
        return true;
    QVariant converted;
    QString why;
    if (!convertTyped(c, typed, &converted, &why)) {
        m_error = why;
        emit entryRefused(why);
        return false;
    }
    return setField(index.row(), c.field, converted, true);
}

bool RecordSetModel::setField(int row, const QString& field, const QVariant& value, bool report)
{
    if (!s->open)
        return false;
    auto refuse = [&] {
        m_error = s->error;
        if (report)
            emit writeRefused(m_error);
        return false;
    };
    if (row != newRowIndex()) {
        if (s->mode != Pending::None && s->pos != row)
            if (!commitPending())
                return false;
        if (row < 0 || row >= storedRowCount())
            return false;
        if (s->mode == Pending::None)
            moveTo(row);
        if (s->mode == Pending::None && !edit())
            return refuse();
    }
    if (!setValue(field, value))
        return refuse();
    s->shown = true;
    // Only the cells of this field change, so that boxes mapped to other fields keep their text.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            emit dataChanged(index(row, i), index(row, i));
    emit headerDataChanged(Qt::Vertical, row, row);
    return true;
}

void RecordSetModel::reload()
{
    if (s->open)
        moveTo(s->pos);
    beginResetModel();
    endResetModel();
}

bool RecordSetModel::startNewRow()
{
    if (!s->open || !commitPending())
        return false;
    if (!addNew()) {
        m_error = s->error;
        return false;
    }
    return true;
}

bool RecordSetModel::commitPending()
{
    if (!s->open || s->mode == Pending::None || m_committing)
        return true;
    m_committing = true;
    const bool adding = s->mode == Pending::Add;
    const bool ok = update();
    QString why;
    if (!ok) {
        why = s->error;
        m_error = why;
        s->shown = true;  // the row shows what is stored again
        cancelUpdate();
    }
    m_committing = false;
    if (!ok)
        emit commitRefused(why);
    else
        emit rowWritten(adding);
    return ok;
}

bool RecordSetModel::submit()
{
    if (s->mode == Pending::None)
        return true;
    if (update())
        return true;
    m_error = s->error;
    return false;
}

void RecordSetModel::revert()
{
    s->shown = true;
    cancelUpdate();
}

void RecordSetModel::rowChanged(int row)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

void RecordSetModel::setCurrent(int row)
{
    const int old = m_current;
    m_current = row;
    if (old >= 0 && old < rowCount())
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < rowCount())
        emit headerDataChanged(Qt::Vertical, row, row);
}

QString RecordSetModel::lastError() const { return m_error; }

}  // namespace db
