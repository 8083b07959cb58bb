#pragma once
// A data grid: a table view over a RecordSet (its RecordSetModel), with named columns, a caption
// bar above it and a record selector at the left of each row.
//
//   widgets::DataGrid* grid = new widgets::DataGrid(this);
//   grid->setCaption("Pick a Group:");
//   grid->setColumns({{"Company/Organization and Group", "CompanyGroup"}, {"Form", "Form"}});
//   grid->setRecordSet(&m_list);   // not owned; reset to nullptr before the set goes away
//
// The grid's current row and the record set's current row are one: picking a row (a click on a
// cell, or on its record selector, which selects the whole row) moves the set,
// and after code moved the set (a finder, a requery) followRecordSet() or reload() shows it.
// In an editable grid, typing into a cell edits the row in the record set; the row is written
// when the person leaves it, when the grid is hidden (its window closes), on commit(), and, when
// setWriteOnFocusOut() asks for it, when the grid loses the focus to another control of the
// program. A value the file refuses is
// reported with a message box and the row shows again what is stored. Typed text is turned into
// the column's kind first (a number column takes whole numbers only, a date column dates), so a
// value of the wrong kind never reaches the file.
//
// The grid shows the set's own rows: rows that code writes, adds or deletes in the set show at
// once; after a requery the current row is shown by followRecordSet() or reload().

#include "platform/db/RecordSetModel.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QLabel;
class QTableView;

namespace db {
class RecordSet;
}

namespace widgets {

class GridView;

class DataGrid : public QFrame {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setCaption(const QString& caption);
    QString caption() const;

    void setColumns(const QList<db::GridColumn>& columns);
    const QList<db::GridColumn>& columns() const;
    // Column index of the first column showing `field` (without regard to case), or -1.
    int columnOf(const QString& field) const;

    // Read-only grids (the default) accept no typing; their rows are picked whole.
    void setEditable(bool editable);
    bool isEditable() const;
    // Whether the row being edited is written as soon as the focus leaves the grid. Off by
    // default, so that a command such as Restore can still drop what was typed.
    void setWriteOnFocusOut(bool on);

    void setRecordSet(db::RecordSet* recordSet);
    db::RecordSet* recordSet() const;

    // Shows every row of the record set anew. A pending edit of the set is dropped: commit() first
    // to keep it.
    void reload();
    // Makes the record set's current row the grid's (none when the set is before its first or
    // past its last row).
    void followRecordSet();

    // Starts a new row at the end of the grid (the record set's addNew) and makes it current.
    bool addNewRow();
    // Sets a field of the current row (or of the new row) as typing would, without the
    // conversion of typed text. False, with the reason in the record set's lastError(), when the
    // row or field cannot be changed.
    bool setValue(const QString& field, const QVariant& value);
    // Writes the row being edited, first taking what an open cell editor holds. True when nothing
    // was pending or the write succeeded; false after the refusal has been reported.
    bool commit();
    // Takes what an open cell editor holds into the row, without writing the row.
    void finishTyping();
    // Asked before the grid writes the row being edited, whatever leads to the write (the person
    // leaving the row, commit(), the focus leaving, the grid being hidden). False keeps the row
    // unwritten, pending and current; the check has told the person why.
    void setWriteCheck(std::function<bool()> check);

    // The current row (0-based), -1 when there is none.
    int currentRow() const;
    // Moves to a row as a click would (the row left is written first).
    void setCurrentRow(int row);

    QTableView* view() const;
    db::RecordSetModel* model() const;

signals:
    void currentRowChanged(int row);
    // A row was written to the file; `added` when it was a new row.
    void rowWritten(bool added);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    friend class GridView;
    void rowLeft();
    bool writePending();
    void backToPendingRow();
    void focusMoved(QWidget* old, QWidget* now);
    void applyColumns();
    void selectRow(int row);
    void showModel(db::RecordSetModel* model);

    QLabel* m_caption = nullptr;
    GridView* m_view = nullptr;
    std::unique_ptr<db::RecordSet> m_none;  // shown while there is no set: the columns, no rows
    QPointer<db::RecordSetModel> m_model;   // the set's (or m_none's)
    db::RecordSet* m_set = nullptr;
    QList<db::GridColumn> m_columns;
    bool m_editable = false;
    bool m_syncing = false;
    bool m_writeOnFocusOut = false;
    QObject m_focusWatch;  // context of the application's focus signal
    std::function<bool()> m_writeCheck;
};

}  // namespace widgets
