#include "platform/widgets/DataGrid.h"

#include "platform/db/RecordSet.h"
#include "platform/ui/Ui.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace db {

namespace {

const QString kRefusedTitle = QStringLiteral("Record Not Saved");
const QString kEntryTitle = QStringLiteral("Entry Not Accepted");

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

// The rows of the record set as the grid shows them. The set has one current row only, so the
// model keeps its own copy of the shown fields, read by reload() and refreshed after each write.
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordSetModel(DataGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size()) + (m_newRow ? 1 : 0);
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_grid->columns().size());
    }

    int newRowIndex() const { return m_newRow ? int(m_rows.size()) : -1; }
    bool hasNewRow() const { return m_newRow; }

    QVariant cell(int row, int column) const
    {
        if (row == newRowIndex())
            return m_newValues.value(column);
        if (row < 0 || row >= m_rows.size())
            return {};
        return m_rows[row].value(column);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const GridColumn& c = m_grid->columns().at(index.column());
        const QVariant v = cell(index.row(), index.column());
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

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return m_grid->columns().value(section).caption;
        // The record selector: the current row, the row being edited, the new row.
        if (section == newRowIndex())
            return QStringLiteral("*");
        if (section == m_current) {
            RecordSet* rs = m_grid->recordSet();
            return rs && rs->editMode() == RecordSet::EditMode::Edit ? QStringLiteral("\u270E")
                                                                     : QStringLiteral("\u25B6");
        }
        return QStringLiteral(" ");
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const GridColumn& c = m_grid->columns().at(index.column());
        RecordSet* rs = m_grid->recordSet();
        if (m_grid->isEditable() && !c.readOnly && rs && rs->isUpdatable())
            f |= c.kind == GridColumn::Kind::Flag ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
            return false;
        const GridColumn& c = m_grid->columns().at(index.column());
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
            ui::current().message(why, ui::Buttons::Ok, ui::Icon::Exclamation, kEntryTitle);
            return false;
        }
        return setField(index.row(), c.field, converted, true);
    }

    // Sets a field of a row in the record set, starting the row's edit when needed.
    bool setField(int row, const QString& field, const QVariant& value, bool report)
    {
        RecordSet* rs = m_grid->recordSet();
        if (!rs)
            return false;
        if (row != newRowIndex()) {
            if (rs->editMode() != RecordSet::EditMode::None && rs->position() != row)
                if (!commitPending())
                    return false;
            if (row < 0 || row >= rs->count())
                return false;
            if (rs->editMode() == RecordSet::EditMode::None)
                rs->moveTo(row);
            if (rs->editMode() == RecordSet::EditMode::None && !rs->edit()) {
                if (report)
                    ui::current().message(rs->lastError(), ui::Buttons::Ok, ui::Icon::Exclamation, kRefusedTitle);
                return false;
            }
        }
        if (!rs->setValue(field, value)) {
            if (report)
                ui::current().message(rs->lastError(), ui::Buttons::Ok, ui::Icon::Exclamation, kRefusedTitle);
            return false;
        }
        const auto& columns = m_grid->columns();
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i].field.compare(field, Qt::CaseInsensitive) != 0)
                continue;
            if (row == newRowIndex())
                m_newValues[i] = rs->value(columns[i].field);
            else
                m_rows[row][i] = rs->value(columns[i].field);
        }
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, row, row);
        return true;
    }

    // Every row again from the record set; its position is kept.
    void reload()
    {
        beginResetModel();
        readAll();
        endResetModel();
    }

    void readAll()
    {
        m_rows.clear();
        m_newRow = false;
        m_newValues.clear();
        RecordSet* rs = m_grid->recordSet();
        if (!rs || !rs->isOpen())
            return;
        if (rs->editMode() != RecordSet::EditMode::None)
            rs->cancelUpdate();
        const int pos = rs->position();
        const auto& columns = m_grid->columns();
        m_rows.reserve(rs->count());
        for (bool more = rs->moveFirst(); more; more = rs->moveNext())
            m_rows.append(readCurrent(columns));
        rs->moveTo(pos);
    }

    QVector<QVariant> readCurrent(const QList<GridColumn>& columns) const
    {
        RecordSet* rs = m_grid->recordSet();
        QVector<QVariant> row(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            if (rs->hasField(columns[i].field))
                row[i] = rs->value(columns[i].field);
        return row;
    }

    bool startNewRow()
    {
        RecordSet* rs = m_grid->recordSet();
        if (!rs || !commitPending())
            return false;
        if (!rs->addNew())
            return false;
        const int row = int(m_rows.size());
        beginInsertRows({}, row, row);
        m_newRow = true;
        m_newValues = QVector<QVariant>(columnCount());
        endInsertRows();
        return true;
    }

    // Writes the pending row. On refusal the person is told and the row shows what is stored
    // (a new row goes away: nothing of it is stored).
    bool commitPending()
    {
        RecordSet* rs = m_grid->recordSet();
        if (!rs || rs->editMode() == RecordSet::EditMode::None || m_committing)
            return true;
        m_committing = true;
        const bool adding = rs->editMode() == RecordSet::EditMode::Add;
        const bool ok = rs->update();
        QString why;
        if (!ok) {
            why = rs->lastError();
            rs->cancelUpdate();
        }
        if (adding && m_newRow) {
            const int row = int(m_rows.size());
            if (ok) {
                // The set appended the written row and made it current: it is our new row.
                m_rows.append(readCurrent(m_grid->columns()));
                m_newRow = false;
                m_newValues.clear();
            } else {
                beginRemoveRows({}, row, row);
                m_newRow = false;
                m_newValues.clear();
                endRemoveRows();
            }
        }
        // A write may change other rows too (columns of the group shared by its people).
        if (ok)
            refreshRows();
        else if (!adding && rs->position() >= 0 && rs->position() < m_rows.size())
            refreshRow(rs->position());
        m_committing = false;
        if (!ok)
            ui::current().message(QStringLiteral("%1\n\nThe row shows what is stored in the file.").arg(why),
                                  ui::Buttons::Ok, ui::Icon::Critical, kRefusedTitle);
        else
            emit m_grid->rowWritten(adding);
        return ok;
    }

    void refreshRow(int row)
    {
        m_rows[row] = m_grid->recordSet()->editMode() == RecordSet::EditMode::None
            ? readCurrent(m_grid->columns()) : m_rows[row];
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, row, row);
    }

    void refreshRows()
    {
        RecordSet* rs = m_grid->recordSet();
        if (rs->count() != m_rows.size()) {
            reload();
            return;
        }
        const int pos = rs->position();
        const auto& columns = m_grid->columns();
        int i = 0;
        for (bool more = rs->moveFirst(); more && i < m_rows.size(); more = rs->moveNext())
            m_rows[i++] = readCurrent(columns);
        rs->moveTo(pos);
        if (!m_rows.isEmpty()) {
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
        }
    }

    void setCurrent(int row)
    {
        const int old = m_current;
        m_current = row;
        if (old >= 0 && old < rowCount())
            emit headerDataChanged(Qt::Vertical, old, old);
        if (row >= 0 && row < rowCount())
            emit headerDataChanged(Qt::Vertical, row, row);
    }

    void resetAll()
    {
        beginResetModel();
        m_rows.clear();
        m_newRow = false;
        m_newValues.clear();
        m_current = -1;
        endResetModel();
    }

private:
    DataGrid* m_grid;
    QVector<QVector<QVariant>> m_rows;
    bool m_newRow = false;
    QVector<QVariant> m_newValues;
    int m_current = -1;
    bool m_committing = false;
};

// The table part of the grid: reports row changes and gives access to the open cell editor.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(DataGrid* grid) : QTableView(grid), m_grid(grid) {}

    // Takes what an open cell editor holds into the row, and closes the editor.
    void flushEditor()
    {
        if (state() != QAbstractItemView::EditingState)
            return;
        // The editor the delegate made last is the open one; closed ones linger until deleted.
        QWidget* editor = m_lastEditor && !m_lastEditor->isHidden() ? m_lastEditor.data() : nullptr;
        for (QWidget* w = QApplication::focusWidget(); w && !editor; w = w->parentWidget())
            if (w->parentWidget() == viewport())
                editor = w;
        if (editor) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

    QPointer<QWidget> m_lastEditor;

protected:
    // Typing in an editable grid edits the current row; a letter that finds no editor (a cell that
    // cannot be edited) must not move the person to another row that begins with it.
    void keyboardSearch(const QString& search) override
    {
        if (!m_grid->isEditable())
            QTableView::keyboardSearch(search);
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QTableView::currentChanged(current, previous);
        if (current.row() != previous.row() || !previous.isValid())
            m_grid->rowLeft();
    }

private:
    DataGrid* m_grid;
};

namespace {

// Remembers the last editor it made, so the grid can take its text when it must write at once.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(GridView* view) : QStyledItemDelegate(view), m_view(view) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_view->m_lastEditor = editor;
        return editor;
    }

private:
    GridView* m_view;
};

}  // namespace

DataGrid::DataGrid(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setAutoFillBackground(true);
    m_caption->setMargin(3);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    QPalette p = m_caption->palette();
    p.setColor(QPalette::Window, QColor(0x33, 0x44, 0x66));
    p.setColor(QPalette::WindowText, Qt::white);
    m_caption->setPalette(p);
    m_caption->hide();
    layout->addWidget(m_caption);

    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("table"));
    m_model = new RecordSetModel(this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new GridDelegate(m_view));
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->setMinimumWidth(m_view->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 2);
    m_view->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->setWordWrap(false);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    setEditable(false);

    connect(qApp, &QApplication::focusChanged, this, &DataGrid::focusMoved);
}

DataGrid::~DataGrid()
{
    m_set = nullptr;
}

void DataGrid::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

QString DataGrid::caption() const { return m_caption->text(); }

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    m_columns = columns;
    m_model->reload();
    applyColumns();
    followRecordSet();
}

const QList<GridColumn>& DataGrid::columns() const { return m_columns; }

int DataGrid::columnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataGrid::setEditable(bool editable)
{
    m_editable = editable;
    if (editable) {
        m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
        // No click-to-edit: while it waits out a double click, typed keys would find no editor.
        m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    } else {
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

bool DataGrid::isEditable() const { return m_editable; }

void DataGrid::setWriteOnFocusOut(bool on) { m_writeOnFocusOut = on; }

void DataGrid::setRecordSet(RecordSet* recordSet)
{
    m_set = recordSet;
    if (!m_set) {
        m_model->resetAll();
        return;
    }
    reload();
}

RecordSet* DataGrid::recordSet() const { return m_set; }

void DataGrid::reload()
{
    m_syncing = true;
    m_model->reload();
    applyColumns();
    m_syncing = false;
    followRecordSet();
}

void DataGrid::applyColumns()
{
    const int charWidth = m_view->fontMetrics().averageCharWidth();
    for (int i = 0; i < m_columns.size(); ++i) {
        const GridColumn& c = m_columns[i];
        m_view->setColumnHidden(i, c.hidden);
        m_view->horizontalHeader()->setSectionResizeMode(i, c.width < 0 ? QHeaderView::Stretch
                                                                         : QHeaderView::Interactive);
        if (c.width < 0)
            continue;
        if (c.width > 0)
            m_view->setColumnWidth(i, c.width * charWidth + 12);
        else
            m_view->resizeColumnToContents(i);
    }
}

void DataGrid::selectRow(int row)
{
    m_syncing = true;
    if (row < 0 || row >= m_model->rowCount()) {
        m_view->selectionModel()->clearSelection();
        m_view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : 0;
        while (column < m_columns.size() - 1 && m_view->isColumnHidden(column))
            ++column;
        const QModelIndex index = m_model->index(row, column);
        const auto flags = m_editable ? QItemSelectionModel::ClearAndSelect
                                      : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        m_view->selectionModel()->setCurrentIndex(index, flags);
        m_view->scrollTo(index);
    }
    m_model->setCurrent(row);
    m_syncing = false;
}

void DataGrid::followRecordSet()
{
    int row = -1;
    if (m_set && m_set->isOpen()) {
        if (m_set->editMode() == RecordSet::EditMode::Add && m_model->hasNewRow())
            row = m_model->newRowIndex();
        else if (!m_set->eof() && !m_set->bof())
            row = m_set->position();
    }
    selectRow(row);
    emit currentRowChanged(row);
}

bool DataGrid::addNewRow()
{
    if (!m_set)
        return false;
    m_view->flushEditor();
    if (!m_model->startNewRow())
        return false;
    selectRow(m_model->newRowIndex());
    emit currentRowChanged(m_model->newRowIndex());
    return true;
}

bool DataGrid::setValue(const QString& field, const QVariant& value)
{
    if (!m_set)
        return false;
    int row = m_model->hasNewRow() ? m_model->newRowIndex() : currentRow();
    if (row < 0 && !m_set->eof() && !m_set->bof())
        row = m_set->position();
    if (row < 0)
        return false;
    return m_model->setField(row, field, value, false);
}

bool DataGrid::commit()
{
    m_view->flushEditor();
    return m_model->commitPending();
}

int DataGrid::currentRow() const
{
    const QModelIndex index = m_view->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : 0;
    while (column < m_columns.size() - 1 && m_view->isColumnHidden(column))
        ++column;
    const auto flags = m_editable ? QItemSelectionModel::ClearAndSelect
                                  : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    m_view->selectionModel()->setCurrentIndex(m_model->index(row, column), flags);
}

QTableView* DataGrid::view() const { return m_view; }
QAbstractItemModel* DataGrid::model() const { return m_model; }

// The person (or code) picked another row: the row left is written, and the set follows.
void DataGrid::rowLeft()
{
    if (m_syncing || !m_set)
        return;
    m_model->commitPending();
    const int row = currentRow();
    if (row >= 0 && row < m_set->count() && m_set->editMode() == RecordSet::EditMode::None)
        m_set->moveTo(row);
    m_model->setCurrent(row);
    emit currentRowChanged(row);
}

void DataGrid::focusMoved(QWidget* old, QWidget* now)
{
    // Only a move to another control of the program counts; switching to another program does not.
    if (!old || !now || !m_set || !m_writeOnFocusOut)
        return;
    const bool wasInside = old == this || isAncestorOf(old);
    const bool isInside = now == this || isAncestorOf(now);
    if (wasInside && !isInside)
        commit();
}

void DataGrid::hideEvent(QHideEvent* event)
{
    // The window closes (or the grid goes out of sight): what was typed is written first.
    if (m_set)
        commit();
    QFrame::hideEvent(event);
}

}  // namespace db

#include "DataGrid.moc"
