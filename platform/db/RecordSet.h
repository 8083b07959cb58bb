#pragma once
// A record set: the rows of a table, a view or a statement, with a current row, moves, field
// access by name and writes back to the tables.
//
//   db::RecordSet rs;
//   if (!rs.open(database, "People", {{"TeamID", team}})) show(rs.lastError());
//   for (rs.moveFirst(); !rs.eof(); rs.moveNext()) use(rs.value("last_name"));
//   rs.edit(); rs.setValue("Notes", text); if (!rs.update()) show(rs.lastError());
//
// Sources: any table or view that exists in the connection, looked up by name in its schema (never
// spliced from typed text). A table writes to itself by its primary key; a view writes as the
// RecordSource it is opened with says (RecordSetStore.h), and is read-only without one. Columns
// that no table of the plan has are read-only. Every update() and deleteCurrent() is one
// transaction: on failure nothing is written.
//
// Rows are read when the set opens (and on requery()); a row added by update() is appended at the
// end and becomes current. A change of a stored row writes only the fields that differ from the row
// as read, and only while the file still holds that record as read, every field of it; a row
// changed or deleted elsewhere (another copy of the program) is settled by the window's
// ConflictSettler (setConflictSettler()), and refused without one.
// Values: a null field reads as a null QVariant (isNull() true); empty text
// reads as an empty, non-null string. setValue(QVariant()) writes NULL; any string, even a null
// QString, writes text.
//
// Every call that can fail returns false and leaves a message for the person in lastError().
//
// A record set keeps its connection in use: close() it (or let it go) before db::closeConnection().
//
// The rows are its model's (model()), which views show and bound boxes write through; the set is
// the current row over them.

#include "platform/db/RecordSetModel.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db {

class RecordSet {
public:
    enum class EditMode { None, Edit, Add };

    RecordSet();
    ~RecordSet();
    RecordSet(RecordSet&&) noexcept;
    RecordSet& operator=(RecordSet&&) noexcept;
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    // Opens on a table or view, keeping the rows where every condition holds, ordered by `orderBy`
    // (field names of the source; a leading '-' sorts that field descending; empty: the source's
    // own order). Field names are matched without regard to case. Positioned on the first row (EOF
    // and BOF when there is none).
    bool open(const QSqlDatabase& database, const RecordSource& source, const QList<Condition>& where = {},
              const QStringList& orderBy = {});
    // A table, or a view read-only, by its name alone.
    bool open(const QSqlDatabase& database, const QString& source, const QList<Condition>& where = {},
              const QStringList& orderBy = {});
    // Opens on a statement the program wrote, with ? placeholders bound from `params` in order.
    // Read-only, unless `writesAs` names an updatable source: the statement then must deliver the
    // key column of the table that source writes to, and writes go where that source's writes go.
    bool openStatement(const QSqlDatabase& database, const QString& sql, const QVariantList& params = {},
                       const RecordSource& writesAs = {});
    void close();
    bool isOpen() const;
    // The source's name as found (its spelling in the schema), or the writesAs name of a statement.
    QString source() const;
    bool isUpdatable() const;

    // Position. BOF: before the first row; EOF: after the last. An empty set is both.
    bool bof() const;
    bool eof() const;
    int count() const;
    // 0-based index of the current row; -1 at BOF, count() at EOF.
    int position() const;
    // Whether a row is current (not at BOF or EOF, not just deleted).
    bool hasCurrentRow() const;
    // Moves cancel a pending edit. Each returns whether a row is current afterwards.
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool moveTo(int row);

    // Fields (names without regard to case). value() reads the pending edit while editing; an
    // unknown field or no current row gives an invalid QVariant and sets lastError().
    QStringList fieldNames() const;
    bool hasField(const QString& field) const;
    QVariant value(const QString& field) const;
    bool isNull(const QString& field) const;
    // A field of any row as stored, without moving (a pending edit is not included); an invalid
    // QVariant for a row or field that does not exist.
    QVariant valueAt(int row, const QString& field) const;
    // Only between edit()/addNew() and update()/cancelUpdate(); read-only columns refuse.
    bool setValue(const QString& field, const QVariant& value);
    // While editing: sets a field as a fill for nothing (a single space for an empty box), which
    // gives way, with no conflict, to a value stored there elsewhere since the row was read.
    bool setFill(const QString& field, const QVariant& value);

    // Writes.
    bool addNew();              // a pending new row, all fields null
    bool edit();                // a pending change of the current row
    bool update();              // writes the pending row; on failure it stays pending (unless the
                                // person dropped it over a change made elsewhere)
    void cancelUpdate();        // drops the pending row
    bool deleteCurrent();       // deletes the current row; then no row is current until a move,
                                // and moveNext() goes to the row that followed it
    EditMode editMode() const;
    bool requery();             // reads the rows again; positioned on the first

    QString lastError() const;
    // How a save or deletion over a row changed or deleted elsewhere goes on (not owned; see
    // RecordSetModel::setConflictSettler()).
    void setConflictSettler(ConflictSettler* settler) { m->setConflictSettler(settler); }
    // Whether the last update() or deleteCurrent() ended as the settler chose over a row changed or
    // deleted elsewhere (or as it was told): nothing more needs telling. A write or deletion it
    // chose to make, and which was made, is one like any other.
    bool conflictSettled() const { return m->conflictSettled(); }
    // Whether the last update() or deleteCurrent() failed because the file was busy.
    bool wasBusy() const { return m->wasBusy(); }

    // The rows as a table model, for views and the mapper; it lives as long as the set.
    RecordSetModel* model() const { return m.get(); }

private:
    std::unique_ptr<RecordSetModel> m;
};

}  // namespace db
