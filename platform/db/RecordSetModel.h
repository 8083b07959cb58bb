#pragma once
// The rows of a record set as a table model: one column per named field, the set's current row
// as the current row, typing turned into the column's kind and written into the set. The data
// grid shows it; bound boxes are mapped onto it (QDataWidgetMapper). It talks to no one: refusals
// come out as signals and the caller decides how to tell the person.
//
//   db::RecordSetModel model;
//   model.setColumns({{"Last Name", "LAST_NAME"}, {"Born", "BIRTH_DATE", db::GridColumn::Kind::Date}});
//   model.setRecordSet(&rs);   // not owned; reset to nullptr before the set goes away
//   model.setData(model.index(0, 0), "Berg");   // edits row 0 of the set
//   if (!model.commitPending()) ...             // writes it (writeRefused tells why)
//
// The set has one current row only, so the model keeps its own copy of the rows it has shown,
// read on first use after reload() and again after each write. Code that moves, adds to or
// edits the set directly calls follow() (or reload() after a requery) to bring the model along.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace db {

class RecordSet;

struct GridColumn {
    enum class Kind {
        Text,    // any text; an emptied cell stores empty text
        Number,  // whole numbers; an emptied cell stores no value
        Date,    // shown as stored; typed as 1970-03-04 or 3/4/1970, stored as 1970-03-04
        Flag,    // yes/no, shown as a tick box; stored as 1 or 0
    };
    QString caption;
    QString field;
    Kind kind = Kind::Text;
    bool hidden = false;
    bool readOnly = false;
    int width = 0;  // in average characters of a grid's font; 0: fit caption and contents;
                    // -1: take the room the other columns leave
};

class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        // The value as the set holds it (a null field stays null); written without conversion.
        StoredRole = Qt::UserRole + 1,
    };

    explicit RecordSetModel(QObject* parent = nullptr);

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    // The first column showing `field` (without regard to case), or -1.
    int columnOf(const QString& field) const;

    // Whether typing (EditRole, CheckStateRole) may change the rows; off by default.
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    // Reads the rows of `recordSet` (not owned; nullptr empties the model).
    void setRecordSet(RecordSet* recordSet);
    RecordSet* recordSet() const { return m_set; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The set's new row (addNew), shown after the others; -1 when there is none.
    int newRowIndex() const { return m_newRow ? int(m_rows.size()) : -1; }
    bool hasNewRow() const { return m_newRow; }

    // Every row again from the set (a pending edit of the set is dropped); its position is kept.
    void reload();
    // Brings the model along after code worked on the set directly: shows its pending new row,
    // drops one the set no longer has, reads the rows again when their number changed and the
    // current (or pending) row in any case. Returns the model row of the set's current or
    // pending row, -1 when there is none.
    int follow();
    // Sets a field of a row, starting the row's edit in the set when needed (a pending edit of
    // another row is written first). False when the set refuses; writeRefused() tells why when
    // `report` is set, lastError() always.
    bool setField(int row, const QString& field, const QVariant& value, bool report);
    // Starts a new row at the end (the set's addNew), after writing any pending one.
    bool startNewRow();
    // Writes the pending row. On refusal the row shows what is stored (a new row goes away:
    // nothing of it is stored) and commitRefused() tells why. True when nothing was pending.
    bool commitPending();
    // The row the record selector marks (headerData).
    void setCurrent(int row);
    int current() const { return m_current; }
    // Empties the model (no set).
    void clear();

    QString lastError() const { return m_error; }

signals:
    // Typed text was not of the column's kind; the cell keeps its value.
    void entryRefused(const QString& why);
    // The set refused a change of a field (the row cannot be edited, the field cannot be changed).
    void writeRefused(const QString& why);
    // The set refused to write the pending row.
    void commitRefused(const QString& why);
    // A row was written to the file; `added` when it was a new row.
    void rowWritten(bool added);

private:
    QVariant cell(int row, int column) const;
    const QVector<QVariant>& storedRow(int row) const;
    QVector<QVariant> readCurrent() const;
    void readAll();
    void forgetRows();
    void rowChanged(int row);

    QList<GridColumn> m_columns;
    RecordSet* m_set = nullptr;
    bool m_editable = false;
    // Rows as last read; an empty one is read on first use.
    mutable QVector<QVector<QVariant>> m_rows;
    bool m_newRow = false;
    QVector<QVariant> m_newValues;
    int m_current = -1;
    bool m_committing = false;
    QString m_error;
};

}  // namespace db
