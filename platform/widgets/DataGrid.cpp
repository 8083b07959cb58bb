#include "platform/widgets/DataGrid.h"

#include "platform/db/RecordSet.h"
#include "platform/ui/Ui.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace widgets {

namespace {

const QString kRefusedTitle = QStringLiteral("Record Not Saved");
const QString kEntryTitle = QStringLiteral("Entry Not Accepted");

}  // namespace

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

    // The row is written when it is left, not on Return; Escape closes the editor and leaves the
    // row's other typing pending.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        if (hint == QAbstractItemDelegate::SubmitModelCache || hint == QAbstractItemDelegate::RevertModelCache)
            hint = QAbstractItemDelegate::NoHint;
        QTableView::closeEditor(editor, hint);
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QTableView::currentChanged(current, previous);
        // While the model takes a row away the view moves off it by itself: that is no move of
        // the person's, and moving the set then would make it take away the wrong row.
        if (state() == QAbstractItemView::CollapsingState)
            return;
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
    m_none = std::make_unique<db::RecordSet>();
    showModel(m_none->model());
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
    // A click on a row's record selector picks the whole row. The view does that by itself only
    // while it selects rows; an editable grid selects cells.
    connect(m_view->verticalHeader(), &QHeaderView::sectionPressed, this, [this](int row) {
        if (!m_editable)
            return;
        setCurrentRow(row);
        if (currentRow() == row)  // not kept on a row its write check held back
            m_view->selectionModel()->select(m_model->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });

    // The context is a member: the connection ends before the grid's children, whose
    // destruction moves the focus, are deleted by the base classes.
    connect(qApp, &QApplication::focusChanged, &m_focusWatch, [this](QWidget* old, QWidget* now) { focusMoved(old, now); });
}

DataGrid::~DataGrid()
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_set = nullptr;
}

// The view shows `model` with the grid's columns.
void DataGrid::showModel(db::RecordSetModel* model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    model->setColumns(m_columns);
    model->setEditable(m_editable);
    if (m_view->model() != model) {
        QItemSelectionModel* old = m_view->selectionModel();
        m_view->setModel(model);
        if (old && old != m_view->selectionModel())
            old->deleteLater();
        // A view submits its model whenever the current row changes, also while the grid itself
        // moves it; the grid writes a row when the person leaves it (rowLeft).
        QObject::disconnect(m_view->selectionModel(), SIGNAL(currentRowChanged(QModelIndex,QModelIndex)), model,
                            SLOT(submit()));
    }
    // The model talks to no one: the grid tells the person what it refused.
    connect(model, &db::RecordSetModel::entryRefused, this, [](const QString& why) {
        ui::current().message(why, ui::Buttons::Ok, ui::Icon::Exclamation, kEntryTitle);
    });
    connect(model, &db::RecordSetModel::writeRefused, this, [](const QString& why) {
        ui::current().message(why, ui::Buttons::Ok, ui::Icon::Exclamation, kRefusedTitle);
    });
    connect(model, &db::RecordSetModel::commitRefused, this, [](const QString& why, bool kept) {
        ui::current().message(kept ? QStringLiteral("%1\n\nWhat you typed stays in the row, not yet saved: it is saved "
                                                    "when you leave the row again.").arg(why)
                                   : QStringLiteral("%1\n\nThe row shows what is stored in the file.").arg(why),
                              ui::Buttons::Ok, ui::Icon::Critical, kRefusedTitle);
    });
    connect(model, &db::RecordSetModel::rowWritten, this, &DataGrid::rowWritten);
    if (model != m_none->model())
        // A set that goes away before the grid lets it go leaves the grid empty, not dangling.
        connect(model, &QObject::destroyed, this, [this] {
            m_set = nullptr;
            showModel(m_none->model());
        });
}

void DataGrid::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

QString DataGrid::caption() const { return m_caption->text(); }

void DataGrid::setColumns(const QList<db::GridColumn>& columns)
{
    m_columns = columns;
    m_model->setColumns(columns);
    applyColumns();
    followRecordSet();
}

const QList<db::GridColumn>& DataGrid::columns() const { return m_columns; }

int DataGrid::columnOf(const QString& field) const { return m_model->columnOf(field); }

void DataGrid::setEditable(bool editable)
{
    m_editable = editable;
    m_model->setEditable(editable);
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

void DataGrid::setRecordSet(db::RecordSet* recordSet)
{
    m_set = recordSet;
    if (!m_set) {
        showModel(m_none->model());
        applyColumns();
        return;
    }
    m_syncing = true;
    // A pending edit is dropped, and a row current again after a deletion (as after any move).
    if (m_set->isOpen())
        m_set->moveTo(m_set->position());
    showModel(m_set->model());
    applyColumns();
    m_syncing = false;
    followRecordSet();
}

db::RecordSet* DataGrid::recordSet() const { return m_set; }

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
    for (int i = 0; i < columns().size(); ++i) {
        const db::GridColumn& c = columns()[i];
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
        while (column < columns().size() - 1 && m_view->isColumnHidden(column))
            ++column;
        const QModelIndex index = m_model->index(row, column);
        const auto flags = isEditable() ? QItemSelectionModel::ClearAndSelect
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
        if (m_set->editMode() == db::RecordSet::EditMode::Add && m_model->hasNewRow())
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
    return writePending();
}

void DataGrid::finishTyping() { m_view->flushEditor(); }

void DataGrid::setWriteCheck(std::function<bool()> check) { m_writeCheck = std::move(check); }

bool DataGrid::writePending()
{
    if (m_writeCheck && m_set && m_set->editMode() != db::RecordSet::EditMode::None && !m_writeCheck())
        return false;
    return m_model->commitPending();
}

// The row being edited was not written: it stays the current row.
void DataGrid::backToPendingRow()
{
    const int row = m_model->hasNewRow() ? m_model->newRowIndex() : m_set->position();
    selectRow(row);
    // A click moves the current row before it selects the cell it pressed: select the row being
    // edited again once the click is over.
    QTimer::singleShot(0, this, [this, row] {
        if (m_set && m_set->editMode() != db::RecordSet::EditMode::None && row < m_model->rowCount())
            selectRow(row);
    });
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
    while (column < columns().size() - 1 && m_view->isColumnHidden(column))
        ++column;
    const auto flags = isEditable() ? QItemSelectionModel::ClearAndSelect
                                  : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    m_view->selectionModel()->setCurrentIndex(m_model->index(row, column), flags);
}

QTableView* DataGrid::view() const { return m_view; }
db::RecordSetModel* DataGrid::model() const { return m_model; }

// The person (or code) picked another row: the row left is written, and the set follows.
void DataGrid::rowLeft()
{
    if (m_syncing || !m_set)
        return;
    // A row the file refused shows what is stored and the move goes on; a row the check kept
    // back stays current.
    if (!writePending() && m_set->editMode() != db::RecordSet::EditMode::None) {
        backToPendingRow();
        return;
    }
    const int row = currentRow();
    if (row >= 0 && row < m_set->count() && m_set->editMode() == db::RecordSet::EditMode::None)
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

}  // namespace widgets

#include "DataGrid.moc"
