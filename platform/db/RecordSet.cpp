/*
 * Gives calling code a cursor over the rows of a RecordSetModel. Questions about position, fields
 * and state go straight to the model's store, while moves, openings and writes go through the
 * model so that views hear of them. Values set between edit() or addNew() and update() go to the
 * store directly.
 */
#include "platform/db/RecordSet.h"

// The rows, the current row and the writes are the store's, and the model tells the views of each
// change; the set is the way code walks them. It reads the store directly, and changes the rows
// through the model.

namespace db {

RecordSet::RecordSet() : m(new RecordSetModel) {}
RecordSet::~RecordSet() = default;
// The set moved from is left without a model: until it is assigned to again, it may only be
// destroyed.
RecordSet::RecordSet(RecordSet&&) noexcept = default;
RecordSet& RecordSet::operator=(RecordSet&&) noexcept = default;

bool RecordSet::open(const QSqlDatabase& database, const RecordSource& source, const QList<Condition>& where,
                     const QStringList& orderBy)
{
    return m->open(database, source, where, orderBy);
}

bool RecordSet::open(const QSqlDatabase& database, const QString& source, const QList<Condition>& where,
                     const QStringList& orderBy)
{
    // The two empty parts name nothing to write to, which leaves a view read-only.
    return open(database, RecordSource{source, {}, {}}, where, orderBy);
}

bool RecordSet::openStatement(const QSqlDatabase& database, const QString& sql, const QVariantList& params,
                              const RecordSource& writesAs)
{
    return m->openStatement(database, sql, params, writesAs);
}

void RecordSet::close() { m->close(); }
bool RecordSet::isOpen() const { return m->store().isOpen(); }
QString RecordSet::source() const { return m->store().source(); }
bool RecordSet::isUpdatable() const { return m->store().isUpdatable(); }

bool RecordSet::bof() const { return m->store().bof(); }
bool RecordSet::eof() const { return m->store().eof(); }
int RecordSet::count() const { return m->store().rowCount(); }
int RecordSet::position() const { return m->store().position(); }
bool RecordSet::hasCurrentRow() const { return m->store().hasCurrentRow(); }
bool RecordSet::moveTo(int row) { return m->moveTo(row); }
bool RecordSet::moveFirst() { return m->moveTo(0); }
// With 5 rows this asks for row 4; an empty set asks for row 0, finds none and returns false.
bool RecordSet::moveLast() { return m->moveTo(count() == 0 ? 0 : count() - 1); }
// The store works out the next position, since after a deletion the row that followed is not
// simply position() + 1.
bool RecordSet::moveNext() { return m->moveTo(m->store().nextPosition()); }
// From row 0 this goes to -1, which is BOF; from EOF it goes to the last row.
bool RecordSet::movePrevious() { return m->moveTo(position() - 1); }

QStringList RecordSet::fieldNames() const { return m->store().fieldNames(); }
bool RecordSet::hasField(const QString& field) const { return m->store().fieldIndex(field) >= 0; }
QVariant RecordSet::value(const QString& field) const { return m->store().value(field); }
// Also true for an unknown field or with no current row, as value() is then invalid; use
// hasField() to tell these apart.
bool RecordSet::isNull(const QString& field) const { return value(field).isNull(); }
QVariant RecordSet::valueAt(int row, const QString& field) const { return m->store().valueAt(row, field); }
// Not signalled: see RecordSetModel.h.
bool RecordSet::setValue(const QString& field, const QVariant& value) { return m->store().setValue(field, value); }
bool RecordSet::setFill(const QString& field, const QVariant& value) { return m->store().setFill(field, value); }

bool RecordSet::addNew() { return m->addNew(); }
bool RecordSet::edit() { return m->edit(); }
bool RecordSet::update() { return m->update(); }
void RecordSet::cancelUpdate() { m->cancelUpdate(); }
bool RecordSet::deleteCurrent() { return m->deleteCurrent(); }

RecordSet::EditMode RecordSet::editMode() const
{
    switch (m->store().pending()) {
    case RecordSetStore::Pending::Edit: return EditMode::Edit;
    case RecordSetStore::Pending::Add: return EditMode::Add;
    case RecordSetStore::Pending::None: break;
    }
    return EditMode::None;
}

bool RecordSet::requery() { return m->requery(); }
// The store's message only: the refusal of text typed into a cell is kept by the model, in its own
// lastError().
QString RecordSet::lastError() const { return m->store().lastError(); }

}  // namespace db
