/*
 * Shows a store's rows to views as a table and carries changes back, keeping at most one row
 * pending. A cell typed into goes through setData, convertTyped and setField to the store's
 * pending row, which update() writes, or which dropPending() discards. When the store finds the
 * record changed or deleted elsewhere, the settler decides and the write is tried again or given
 * up. Changes to the number of rows must stay between the matching begin and end calls, with the
 * store changed in between, or views lose track of their rows.
 */
#include "platform/db/RecordSetModel.h"

#include "platform/db/ConflictSettler.h"

#include <QDate>

namespace db {

namespace {

// Yes or true in any case, or a whole number other than 0: " -1 " counts as true, while "0", "1.5"
// and "on" do not.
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
    // A null string becomes empty text here, so a cleared text cell is stored as text and not as
    // NULL.
    case GridColumn::Kind::Text:
        *out = QVariant(text.isNull() ? QStringLiteral("") : text);
        return true;
    case GridColumn::Kind::Number: {
        const QString t = text.trimmed();
        // An emptied number cell is stored as NULL, not as 0.
        if (t.isEmpty()) {
            *out = QVariant();
            return true;
        }
        bool ok = false;
        // Fails for "1.5" and for numbers beyond 64 bits as well as for words, so nothing is
        // rounded or cut.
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
        // The forms are tried in turn and the first that gives a valid date wins; whichever it
        // was, the date is stored as year-month-day.
        QDate d = QDate::fromString(t, Qt::ISODate);
        for (const char* format : {"M/d/yyyy", "M/d/yy"}) {
            if (!d.isValid())
                d = QDate::fromString(t, QLatin1String(format));
        }
        // Qt reads a two-digit year as 19xx: "3/4/29" comes as 1929 and becomes 2029, while
        // "3/4/30" stays 1930. The size test leaves a year typed in full, such as 3/4/1925, alone.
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
    // A flag is never refused: what truthy() does not accept is stored as 0.
    case GridColumn::Kind::Flag:
        *out = QVariant(truthy(typed) ? 1 : 0);
        return true;
    }
    return false;
}

}  // namespace

// A value as quoted in messages, on one line. Runs of white space become single spaces, and text
// of 61 characters is cut to its first 57 and three dots, 60 in all before the quotes.
QString shownValue(const QVariant& value)
{
    QString text = value.isValid() && !value.isNull() ? value.toString().simplified() : QString();
    if (text.isEmpty())
        return QStringLiteral("(empty)");
    if (text.size() > 60)
        text = text.left(57) + QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

RecordSetModel::RecordSetModel() = default;
RecordSetModel::~RecordSetModel() = default;

// The set's side -------------------------------------------------------------------------------

// Every reading is a reset of the model; the columns find their fields anew.
bool RecordSetModel::endReading(bool read)
{
    // The columns must be mapped before the reset ends, because views ask for cells as soon as it
    // does.
    mapColumns();
    endResetModel();
    return read;
}

bool RecordSetModel::open(const QSqlDatabase& database, const RecordSource& source, const QList<Condition>& where,
                          const QStringList& orderBy)
{
    // The reset begins before the store lets go of its old rows, and endReading() ends it whether
    // or not the opening succeeds.
    beginResetModel();
    return endReading(m_store.open(database, source, where, orderBy));
}

bool RecordSetModel::openStatement(const QSqlDatabase& database, const QString& sql, const QVariantList& params,
                                   const RecordSource& writesAs)
{
    beginResetModel();
    return endReading(m_store.openStatement(database, sql, params, writesAs));
}

void RecordSetModel::close()
{
    beginResetModel();
    m_store.close();
    endReading(true);
}

bool RecordSetModel::requery()
{
    if (!m_store.isOpen())
        return m_store.requery();  // refused: there is nothing to read again
    beginResetModel();
    return endReading(m_store.requery());
}

bool RecordSetModel::moveTo(int row)
{
    // The pending row goes first, while the store still stands on it: dropPending() repaints the
    // row at the store's position.
    cancelUpdate();
    m_store.moveTo(row);
    return m_store.hasCurrentRow();
}

bool RecordSetModel::addNew()
{
    // Asked before anything is dropped, so a refusal leaves an earlier pending row as it was.
    if (!m_store.mayChange())
        return false;
    cancelUpdate();
    // The new row is shown after the stored ones until it is written or dropped.
    const int row = storedRowCount();
    beginInsertRows({}, row, row);
    m_store.startAdd();
    endInsertRows();
    // Nothing typed has reached the views yet; setField() sets this when something does.
    m_shown = false;
    return true;
}

bool RecordSetModel::edit()
{
    // A second edit() on a row already being edited must not forget that typed values are on show.
    const bool starting = m_store.pending() != RecordSetStore::Pending::Edit;
    if (!m_store.startEdit())
        return false;
    if (starting)
        m_shown = false;
    return true;
}

// Repaints only if setField() showed typed values; those set straight in the store were never
// signalled.
void RecordSetModel::cancelUpdate() { dropPending(m_shown); }

void RecordSetModel::dropPending(bool showStored)
{
    const RecordSetStore::Pending mode = m_store.pending();
    if (mode == RecordSetStore::Pending::Add) {
        // With 5 stored rows the new row is row 5. Both the index and the mode are taken before
        // the store drops the row.
        const int row = storedRowCount();
        beginRemoveRows({}, row, row);
        m_store.dropPending();
        endRemoveRows();
        return;
    }
    m_store.dropPending();
    if (mode == RecordSetStore::Pending::Edit && showStored)
        rowChanged(m_store.position());
}

// Writes the pending row, going round again each time the settler chooses to write. A failure
// without a conflict returns at once, with the row still pending.
bool RecordSetModel::update()
{
    for (;;) {
        // Only the last round counts: a write the person chose that then fails is told as usual.
        m_settled = false;
        bool shared = false;
        if (m_store.write(&shared)) {
            // A shared write also changed fields that other rows show, so all rows are repainted
            // and not just the current one.
            if (shared && storedRowCount() > 0) {
                emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
                emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
            } else {
                // A new row needs no insertion signal: it stood at row 5 after 5 stored rows, and
                // is now the sixth stored row in the same place.
                rowChanged(m_store.position());
            }
            return true;
        }
        switch (m_store.conflict().kind) {
        case WriteConflict::Kind::None:
            return false;
        case WriteConflict::Kind::Changed:
            // After a true answer the next round writes the same typed values, now compared with
            // the row as it is stored at present.
            if (!m_settler || !settleChangedRow())
                return false;
            break;
        case WriteConflict::Kind::Deleted:
            // After a true answer the typed values are pending as a new row, so the next round
            // adds instead of changing.
            if (!m_settler || !settleDeletedRow())
                return false;
            break;
        }
    }
}

// The store has read the row as now stored, and fields of another table in every row that shares
// them: every row is shown anew.
void RecordSetModel::storedRowChanged()
{
    if (rowCount() == 0 || columnCount() == 0)
        return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString RecordSetModel::captionOf(int field) const
{
    // The first column with a caption for the field wins; a field shown in no column goes by its
    // own name.
    for (int i = 0; i < m_columns.size(); ++i)
        if (fieldOfColumn(i) == field && !m_columns[i].caption.isEmpty())
            return m_columns[i].caption;
    return m_store.fieldNames().value(field);
}

// What the store found, with the current row named by its name fields and each field by its
// caption.
RecordConflict RecordSetModel::conflictReport() const
{
    const WriteConflict& found = m_store.conflict();
    RecordConflict report;
    report.kind = found.kind == WriteConflict::Kind::Deleted ? RecordConflict::Kind::Deleted
                                                              : RecordConflict::Kind::Changed;
    report.deleting = found.deleting;
    // Named as it was read: the row now holds what is stored.
    QStringList parts;
    // Empty parts are skipped, so "Ann", "" and "Lee" give "Ann Lee" with a single space.
    for (const QString& field : m_nameFields) {
        QVariant value = m_store.valueAt(m_store.position(), field);
        for (const WriteConflict::Field& f : found.fields)
            if (f.field == m_store.fieldIndex(field))
                value = f.read;
        const QString text = value.toString().trimmed();
        if (!text.isEmpty())
            parts << text;
    }
    report.name = parts.join(QLatin1Char(' '));
    for (const WriteConflict::Field& f : found.fields)
        report.fields << RecordConflict::Field{m_store.fieldNames().value(f.field), captionOf(f.field), f.read, f.stored,
                                              f.yours, f.typed};
    return report;
}

// A save that met its record changed elsewhere: the row now shows what is stored, with what was
// typed over it. True when the settler chooses to save over what is stored now.
bool RecordSetModel::settleChangedRow()
{
    // Done before the settler is asked, so that the screen already shows the stored values while
    // the choice is made.
    storedRowChanged();
    const ConflictSettler::Choice choice = m_settler->settle(conflictReport());
    // Tells commitPending() to send no refusal and to leave the pending row alone, as the settler
    // has dealt with both.
    m_settled = true;
    if (choice == ConflictSettler::Choice::Write)
        return true;
    if (choice == ConflictSettler::Choice::Drop) {
        // The typed values are dropped before the message is set; with any choice but this or
        // Write they stay pending.
        dropPending(true);
        m_store.fail(QStringLiteral("Nothing was saved: the record was changed elsewhere since it was opened, and it "
                                    "now shows what is stored."));
    } else {
        m_store.fail(QStringLiteral("Nothing was saved: the record was changed elsewhere since it was opened. Your "
                                    "changes are still on the screen."));
    }
    return false;
}

// A save of a row deleted elsewhere: the row leaves the rows. True when the settler chooses to add
// what was typed as a new row, which is then pending.
bool RecordSetModel::settleDeletedRow()
{
    const ConflictSettler::Choice choice = m_settler->settle(conflictReport());
    m_settled = true;
    QVector<QVariant> typed;
    // The typed values are copied first, because dropping the pending row discards them.
    for (int field = 0; field < m_store.fieldNames().size(); ++field)
        typed << m_store.pendingValue(field);
    dropPending(true);
    takeRow(m_store.position());
    if (choice != ConflictSettler::Choice::Write) {
        m_store.fail(QStringLiteral("Nothing was saved: the record was deleted elsewhere since it was opened."));
        return false;
    }
    // Counted after the deleted row has left: of 5 stored rows 4 remain, so the new one is shown
    // at row 4.
    const int added = storedRowCount();
    beginInsertRows({}, added, added);
    m_store.startAddWith(typed);
    endInsertRows();
    return true;
}

// Deletes in the file first and takes the row from the views only when that is done. A row changed
// elsewhere is tried again if the settler chooses so; one already deleted elsewhere counts as
// deleted.
bool RecordSetModel::deleteCurrent()
{
    m_settled = false;
    if (!m_store.mayChange())
        return false;
    cancelUpdate();
    for (;;) {
        m_settled = false;
        if (m_store.deleteCurrent())
            break;
        const WriteConflict& conflict = m_store.conflict();
        if (conflict.kind == WriteConflict::Kind::None || !m_settler)
            return false;
        if (conflict.kind == WriteConflict::Kind::Deleted) {
            m_settler->settle(conflictReport());  // told: the deletion is done all the same
            m_settled = true;
            // Clears the store's message, since this call ends in success.
            m_store.fail(QString());
            break;
        }
        // The stored values are shown before the question, and they stay on show if the deletion
        // is given up.
        storedRowChanged();
        const ConflictSettler::Choice choice = m_settler->settle(conflictReport());
        m_settled = true;
        if (choice != ConflictSettler::Choice::Write) {
            m_store.fail(QStringLiteral("The record was not deleted: it was changed elsewhere since it was opened, and "
                                        "it now shows what is stored."));
            return false;
        }
    }
    takeRow(m_store.position());
    return true;
}

// A view told of the removal may move the set (its current row goes): the row goes all the same.
void RecordSetModel::takeRow(int row)
{
    beginRemoveRows({}, row, row);
    // Puts the store back on the row, as takeCurrentRow() removes whichever row is current.
    m_store.moveTo(row);
    m_store.takeCurrentRow();
    endRemoveRows();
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
    // Keeps each column's field index so that cell() need not search by name. It must be redone
    // whenever the columns or the store's fields change; a column whose field is not found gets a
    // negative index and shows empty.
    m_fieldOfColumn.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        m_fieldOfColumn[i] = m_store.fieldIndex(m_columns[i].field);
}

int RecordSetModel::fieldOfColumn(int column) const { return m_fieldOfColumn.value(column, -1); }

int RecordSetModel::columnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RecordSetModel::storedRowCount() const { return m_store.rowCount(); }
bool RecordSetModel::hasNewRow() const { return m_store.pending() == RecordSetStore::Pending::Add; }
// The new row is not counted among the stored ones, so its index equals their number; -1 when
// there is none.
int RecordSetModel::newRowIndex() const { return hasNewRow() ? storedRowCount() : -1; }

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows beneath its cells, hence 0 for a valid parent.
    return parent.isValid() ? 0 : storedRowCount() + (hasNewRow() ? 1 : 0);
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordSetModel::cell(int row, int column) const
{
    const int field = fieldOfColumn(column);
    // The test for a negative row has to come first: newRowIndex() is -1 without a new row, and
    // row -1 would pass for it below.
    if (field < 0 || row < 0)
        return {};
    // The pending row is read from what was typed, so views show unsaved values; other rows show
    // what is stored.
    if (row == newRowIndex() || (m_store.pending() == RecordSetStore::Pending::Edit && row == m_store.position()))
        return m_store.pendingValue(field);
    if (row >= storedRowCount())
        return {};
    return m_store.at(row, field);
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn& c = m_columns.at(index.column());
    const QVariant v = cell(index.row(), index.column());
    // The value as it is, with null kept apart from empty text; the display and edit roles below
    // turn null into empty text.
    if (role == StoredRole)
        return v;
    // A flag shows as a check box alone, so its other roles give nothing and no 0 or 1 appears
    // beside it.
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
        return m_store.pending() == RecordSetStore::Pending::Edit ? QStringLiteral("\u270E") : QStringLiteral("\u25B6");
    return QStringLiteral(" ");
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& c = m_columns.at(index.column());
    // A flag is made checkable and not editable, so that a click toggles it and no text editor
    // opens.
    if (m_editable && !c.readOnly && m_store.isUpdatable())
        f |= c.kind == GridColumn::Kind::Flag ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const GridColumn& c = m_columns.at(index.column());
    // Values set by role StoredRole skip the flags and the conversion of typed text, and a refusal
    // is left in lastError() without a signal. The store can still refuse them.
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
    // Text that does not convert stops here, before any row is made pending, so the cell keeps its
    // value.
    if (!convertTyped(c, typed, &converted, &why)) {
        m_error = why;
        emit entryRefused(why);
        return false;
    }
    return setField(index.row(), c.field, converted, true);
}

// Makes `row` the pending row if it is not yet, then sets the field in it. A pending row elsewhere
// is written first, and if that fails the new value is not taken.
bool RecordSetModel::setField(int row, const QString& field, const QVariant& value, bool report)
{
    if (!m_store.isOpen())
        return false;
    auto refuse = [&] {
        m_error = m_store.lastError();
        if (report)
            emit writeRefused(m_error);
        return false;
    };
    if (row != newRowIndex()) {
        if (m_store.pending() != RecordSetStore::Pending::None && m_store.position() != row)
            if (!commitPending())
                return false;
        // Checked after the commit, which can add or remove a stored row and so change which
        // indexes exist.
        if (row < 0 || row >= storedRowCount())
            return false;
        // Without a pending row the move drops nothing; the edit that follows applies to the
        // current row, so it must be this one.
        if (m_store.pending() == RecordSetStore::Pending::None)
            moveTo(row);
        if (m_store.pending() == RecordSetStore::Pending::None && !edit())
            return refuse();
    }
    if (!m_store.setValue(field, value))
        return refuse();
    m_shown = true;
    // Only the cells of this field change, so that boxes mapped to other fields keep their text.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            emit dataChanged(index(row, i), index(row, i));
    // The row's header is repainted too, as it may now have to show the editing mark.
    emit headerDataChanged(Qt::Vertical, row, row);
    return true;
}

// Drops any pending row and has the views ask for everything again. The file is not read;
// requery() does that.
void RecordSetModel::reload()
{
    if (m_store.isOpen())
        moveTo(m_store.position());
    beginResetModel();
    endResetModel();
}

bool RecordSetModel::startNewRow()
{
    // The pending row is written first, because addNew() would drop it without a word.
    if (!m_store.isOpen() || !commitPending())
        return false;
    if (!addNew()) {
        m_error = m_store.lastError();
        return false;
    }
    return true;
}

bool RecordSetModel::commitPending()
{
    // Writing repaints rows and may ask the settler, and either can lead back here. Such an inner
    // call returns true at once and leaves the work to the outer one.
    if (!m_store.isOpen() || m_store.pending() == RecordSetStore::Pending::None || m_committing)
        return true;
    m_committing = true;
    // Noted before the write, after which the row is no longer pending and could not be told from
    // a changed one.
    const bool adding = hasNewRow();
    const bool ok = update();
    QString why;
    // A row changed or deleted elsewhere has been settled with the person: nothing more to tell.
    // A busy file keeps what was typed pending, to be written once the file is free.
    const bool kept = !ok && m_store.wasBusy();
    if (!ok) {
        why = m_store.lastError();
        m_error = why;
        // Any other failed row is given up here, so leaving it is not blocked by an entry that
        // cannot be saved.
        if (!m_settled && !kept)
            dropPending(true);  // the row shows what is stored again
    }
    // Cleared before the signals, so that whoever receives them can commit again.
    m_committing = false;
    if (ok)
        emit rowWritten(adding);
    else if (!m_settled)
        emit commitRefused(why, kept);
    return ok;
}

// Unlike commitPending(), a failure keeps the row pending unless the settler dropped it, and sends
// no refusal; the caller reads lastError().
bool RecordSetModel::submit()
{
    if (m_store.pending() == RecordSetStore::Pending::None)
        return true;
    if (update())
        return true;
    m_error = m_store.lastError();
    return false;
}

void RecordSetModel::revert()
{
    // Always repaints an edited row, whether or not its typed values were shown.
    dropPending(true);
}

void RecordSetModel::rowChanged(int row)
{
    // The store's position can be -1 or one past the last row, for which there is nothing to
    // repaint.
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

// Only moves the mark in the row headers; the store's current row stays where it is. The old row
// may be gone by now, so both are checked against the rows there are.
void RecordSetModel::setCurrent(int row)
{
    const int old = m_current;
    m_current = row;
    if (old >= 0 && old < rowCount())
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < rowCount())
        emit headerDataChanged(Qt::Vertical, row, row);
}

// The model's own message, copied from the store where a write or entry fails on the view side.
QString RecordSetModel::lastError() const { return m_error; }

}  // namespace db
