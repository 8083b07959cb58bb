#pragma once
// The rows of a record set as a table model over its store (RecordSetStore, which reads, holds
// and writes them). One column per named field (setColumns), typing turned into the column's
// kind. The data grid shows it; bound boxes are mapped onto it (QDataWidgetMapper), and submit()
// writes the pending row. The model talks to no one: refusals come out as signals and the caller
// decides how to tell the person, and a row changed or deleted elsewhere since it was read
// (another copy of the program on the same file) is settled by the ConflictSettler the window
// hands in (see setConflictSettler()).
//
// Every model belongs to one db::RecordSet, the current row and field access by name over these
// rows; views take the set's model():
//
//   db::RecordSet rs;
//   rs.open(database, "People", {{"TeamID", 2}});
//   db::RecordSetModel* model = rs.model();
//   model->setColumns({{"Last Name", "LastName"}, {"Born", "BirthDate", db::GridColumn::Kind::Date}});
//   model->setData(model->index(0, 0), "Berg");   // a pending edit of row 0
//   if (!model->commitPending()) ...               // writes it (commitRefused tells why)
//
// One row at a time is pending: a stored row being edited, or a new row, shown after the stored
// ones. data() shows the pending values. A new row, a write, a deletion and a reading are
// signalled however they were made. Changes of a pending row made through the model (setData,
// setField) are signalled at once, and so is dropping them; the set's own edit() and setValue()
// are not: code that walks the set makes a row whole before it writes it, and listeners must not
// act on the half-made row.

#include "platform/db/ConflictSettler.h"
#include "platform/db/RecordSetStore.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace db {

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

class RecordSet;

// A stored value as a message shows it: quoted (long text cut short), or "(empty)" for NULL,
// empty text and blanks alike.
QString shownValue(const QVariant& value);

class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        // The value as stored (or pending; a null field stays null); written without conversion.
        StoredRole = Qt::UserRole + 1,
    };

    ~RecordSetModel() override;

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    // The first column showing `field` (without regard to case), or -1.
    int columnOf(const QString& field) const;

    // Whether typing (EditRole, CheckStateRole) may change the rows; off by default.
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The pending new row, shown after the stored ones; -1 when there is none.
    int newRowIndex() const;
    bool hasNewRow() const;
    // The stored rows (without a pending new row).
    int storedRowCount() const;

    // Drops a pending edit, makes a row current again after a deletion (as any move does) and
    // shows every row anew.
    void reload();
    // Sets a field of a row, starting the row's edit when needed (a pending edit of another row is
    // written first; the set moves to the row). False when the row or field cannot be changed;
    // writeRefused() tells why when `report` is set, lastError() always.
    bool setField(int row, const QString& field, const QVariant& value, bool report);
    // Starts a new row at the end, after writing any pending one.
    bool startNewRow();
    // Writes the pending row. On refusal the row shows what is stored (a new row goes away:
    // nothing of it is stored), but for a busy file, which keeps it pending; commitRefused() tells
    // why. True when nothing was pending.
    bool commitPending();
    // Writes the pending row as the set's update() does: on refusal it stays pending, and
    // lastError() tells why (no signal). True when nothing was pending. Bound boxes save through it.
    bool submit() override;
    // Drops the pending row.
    void revert() override;
    // The row the record selector marks (headerData).
    void setCurrent(int row);
    int current() const { return m_current; }

    QString lastError() const;

    // Writes and deletions of a row that was changed or deleted elsewhere since it was read are
    // settled by `settler` (not owned; null: they are refused like any other failure):
    //   a save over a changed record: Write saves what was typed over what is stored now (written
    //     again, checked against what is stored now), Drop drops it and shows what is stored, Keep
    //     keeps it pending, unsaved; fields the person left alone show what is stored now;
    //   a save of a record deleted elsewhere: Write adds it again as a new row with what was typed;
    //   a deletion of a changed record: Write deletes it all the same; otherwise it stays, showing
    //     what is stored;
    //   a deletion of a record already deleted: the settler is told; the row leaves the rows, and
    //     the deletion is done.
    void setConflictSettler(ConflictSettler* settler) { m_settler = settler; }
    // The fields that name a row to the settler (RecordConflict::name).
    void setNameFields(const QStringList& fields) { m_nameFields = fields; }
    // Whether the last write or deletion ended as the settler chose over such a row: nothing more
    // needs telling. One it chose to make, and which was made, is one like any other.
    bool conflictSettled() const { return m_settled; }
    // Whether the last write or deletion failed because the file was busy.
    bool wasBusy() const { return m_store.wasBusy(); }

signals:
    // Typed text was not of the column's kind; the cell keeps its value.
    void entryRefused(const QString& why);
    // A change of a field was refused (the row cannot be edited, the field cannot be changed).
    void writeRefused(const QString& why);
    // The pending row could not be written; `kept`: it is still pending (the file was busy),
    // otherwise the row shows what is stored.
    void commitRefused(const QString& why, bool kept);
    // A row was written to the file; `added` when it was a new row.
    void rowWritten(bool added);

private:
    // The set's side: what db::RecordSet offers, done on these rows (see RecordSet.h). It reads
    // the store directly; what changes the rows goes through here, so that the views hear of it.
    friend class RecordSet;

    RecordSetModel();

    RecordSetStore& store() { return m_store; }
    const RecordSetStore& store() const { return m_store; }
    bool open(const QSqlDatabase& database, const RecordSource& source, const QList<Condition>& where,
              const QStringList& orderBy);
    bool openStatement(const QSqlDatabase& database, const QString& sql, const QVariantList& params,
                       const RecordSource& writesAs);
    void close();
    bool requery();
    bool moveTo(int row);
    bool addNew();
    bool edit();
    bool update();
    void cancelUpdate();
    bool deleteCurrent();

    // Drops the pending row; a stored row's cells show what is stored again when `showStored`.
    void dropPending(bool showStored);
    bool endReading(bool read);
    int fieldOfColumn(int column) const;
    QVariant cell(int row, int column) const;
    void mapColumns();
    void rowChanged(int row);
    void storedRowChanged();
    QString captionOf(int field) const;
    RecordConflict conflictReport() const;
    bool settleChangedRow();
    bool settleDeletedRow();
    void takeRow(int row);

    RecordSetStore m_store;
    QList<GridColumn> m_columns;
    QVector<int> m_fieldOfColumn;  // per column: the field it shows, -1 for none
    bool m_editable = false;
    int m_current = -1;
    bool m_committing = false;
    bool m_shown = false;  // the pending edit of a stored row was signalled to the views
    QStringList m_nameFields;
    ConflictSettler* m_settler = nullptr;
    bool m_settled = false;
    mutable QString m_error;
};

}  // namespace db
