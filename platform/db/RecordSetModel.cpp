#include "platform/db/RecordSetModel.h"

#include "platform/db/RecordSet.h"

#include <QDate>

namespace db {

namespace {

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

RecordSetModel::RecordSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordSetModel::setColumns(const QList<GridColumn>& columns)
{
    m_columns = columns;
    reload();
}

int RecordSetModel::columnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RecordSetModel::setRecordSet(RecordSet* recordSet)
{
    m_set = recordSet;
    if (m_set)
        reload();
    else
        clear();
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) + (m_newRow ? 1 : 0);
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

const QVector<QVariant>& RecordSetModel::storedRow(int row) const
{
    QVector<QVariant>& values = m_rows[row];
    if (values.isEmpty() && !m_columns.isEmpty()) {
        values.resize(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            values[i] = m_set ? m_set->valueAt(row, m_columns[i].field) : QVariant();
    }
    return values;
}

QVariant RecordSetModel::cell(int row, int column) const
{
    if (row == newRowIndex())
        return m_newValues.value(column);
    if (row < 0 || row >= m_rows.size())
        return {};
    return storedRow(row).value(column);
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
        return m_set && m_set->editMode() == RecordSet::EditMode::Edit ? QStringLiteral("\u270E")
                                                                       : QStringLiteral("\u25B6");
    return QStringLiteral(" ");
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& c = m_columns.at(index.column());
    if (m_editable && !c.readOnly && m_set && m_set->isUpdatable())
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
    if (!m_set)
        return false;
    auto refuse = [&] {
        m_error = m_set->lastError();
        if (report)
            emit writeRefused(m_error);
        return false;
    };
    if (row != newRowIndex()) {
        if (m_set->editMode() != RecordSet::EditMode::None && m_set->position() != row)
            if (!commitPending())
                return false;
        if (row < 0 || row >= m_set->count())
            return false;
        if (m_set->editMode() == RecordSet::EditMode::None)
            m_set->moveTo(row);
        if (m_set->editMode() == RecordSet::EditMode::None && !m_set->edit())
            return refuse();
    }
    if (!m_set->setValue(field, value))
        return refuse();
    // Only the cells of this field change, so that boxes mapped to other fields keep their text.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        if (row == newRowIndex()) {
            m_newValues[i] = m_set->value(m_columns[i].field);
        } else {
            storedRow(row);
            m_rows[row][i] = m_set->value(m_columns[i].field);
        }
        emit dataChanged(index(row, i), index(row, i));
    }
    emit headerDataChanged(Qt::Vertical, row, row);
    return true;
}

void RecordSetModel::reload()
{
    beginResetModel();
    readAll();
    endResetModel();
}

void RecordSetModel::readAll()
{
    m_rows.clear();
    m_newRow = false;
    m_newValues.clear();
    if (!m_set || !m_set->isOpen())
        return;
    // A pending edit is dropped, and a row current again after a deletion (as after any move).
    m_set->moveTo(m_set->position());
    m_rows.resize(m_set->count());
}

QVector<QVariant> RecordSetModel::readCurrent() const
{
    QVector<QVariant> row(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_set->hasField(m_columns[i].field))
            row[i] = m_set->value(m_columns[i].field);
    return row;
}

void RecordSetModel::forgetRows()
{
    for (QVector<QVariant>& row : m_rows)
        row.clear();
}

void RecordSetModel::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

int RecordSetModel::follow()
{
    if (!m_set || !m_set->isOpen()) {
        if (!m_rows.isEmpty() || m_newRow)
            clear();
        return -1;
    }
    const bool adding = m_set->editMode() == RecordSet::EditMode::Add;
    if (m_set->count() != m_rows.size()) {
        // Rows came or went (a write, a deletion, a requery): read them again, keeping a pending edit.
        beginResetModel();
        m_rows.clear();
        m_rows.resize(m_set->count());
        m_newRow = false;
        m_newValues.clear();
        endResetModel();
    } else {
        forgetRows();
    }
    if (m_newRow && !adding) {
        const int row = newRowIndex();
        beginRemoveRows({}, row, row);
        m_newRow = false;
        m_newValues.clear();
        endRemoveRows();
    }
    if (adding) {
        if (!m_newRow) {
            const int row = int(m_rows.size());
            beginInsertRows({}, row, row);
            m_newRow = true;
            m_newValues = QVector<QVariant>(columnCount());
            endInsertRows();
        }
        m_newValues = readCurrent();
        rowChanged(newRowIndex());
        return newRowIndex();
    }
    if (!m_set->hasCurrentRow())
        return -1;
    const int row = m_set->position();
    if (m_set->editMode() == RecordSet::EditMode::Edit)
        m_rows[row] = readCurrent();  // the pending values
    rowChanged(row);
    return row;
}

bool RecordSetModel::startNewRow()
{
    if (!m_set || !commitPending())
        return false;
    if (!m_set->addNew()) {
        m_error = m_set->lastError();
        return false;
    }
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_newRow = true;
    m_newValues = QVector<QVariant>(columnCount());
    endInsertRows();
    return true;
}

bool RecordSetModel::commitPending()
{
    if (!m_set || m_set->editMode() == RecordSet::EditMode::None || m_committing)
        return true;
    m_committing = true;
    const bool adding = m_set->editMode() == RecordSet::EditMode::Add;
    const bool ok = m_set->update();
    QString why;
    if (!ok) {
        why = m_set->lastError();
        m_error = why;
        m_set->cancelUpdate();
    }
    if (adding && m_newRow) {
        if (ok) {
            // The set appended the written row and made it current: it is our new row.
            m_rows.append(readCurrent());
            m_newRow = false;
            m_newValues.clear();
        } else {
            const int row = int(m_rows.size());
            beginRemoveRows({}, row, row);
            m_newRow = false;
            m_newValues.clear();
            endRemoveRows();
        }
    }
    if (ok) {
        // A write may change other rows too (columns of the group shared by its people).
        if (m_set->count() != m_rows.size()) {
            reload();
        } else {
            forgetRows();
            if (!m_rows.isEmpty()) {
                emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
                emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
            }
        }
    } else if (!adding && m_set->position() >= 0 && m_set->position() < m_rows.size()) {
        m_rows[m_set->position()].clear();  // what is stored
        rowChanged(m_set->position());
    }
    m_committing = false;
    if (!ok)
        emit commitRefused(why);
    else
        emit rowWritten(adding);
    return ok;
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

void RecordSetModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_newRow = false;
    m_newValues.clear();
    m_current = -1;
    endResetModel();
}

}  // namespace db
