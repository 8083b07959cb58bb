#include "platform/db/RecordSet.h"

// The rows, the current row and the writes are the model's; the set is the way code walks them.

namespace db {

RecordSet::RecordSet() : m(new RecordSetModel) {}
RecordSet::~RecordSet() = default;
RecordSet::RecordSet(RecordSet&&) noexcept = default;
RecordSet& RecordSet::operator=(RecordSet&&) noexcept = default;

bool RecordSet::open(const QSqlDatabase& database, const QString& source, const QList<Condition>& where,
                     const QStringList& orderBy)
{
    return m->open(database, source, where, orderBy);
}

bool RecordSet::openStatement(const QSqlDatabase& database, const QString& sql, const QVariantList& params,
                              const QString& writesAs)
{
    return m->openStatement(database, sql, params, writesAs);
}

void RecordSet::close() { m->close(); }
bool RecordSet::isOpen() const { return m->isOpen(); }
QString RecordSet::source() const { return m->source(); }
bool RecordSet::isUpdatable() const { return m->isUpdatable(); }

bool RecordSet::bof() const { return m->bof(); }
bool RecordSet::eof() const { return m->eof(); }
int RecordSet::count() const { return m->storedRowCount(); }
int RecordSet::position() const { return m->position(); }
bool RecordSet::hasCurrentRow() const { return m->hasCurrentRow(); }
bool RecordSet::moveTo(int row) { return m->moveTo(row); }
bool RecordSet::moveFirst() { return m->moveTo(0); }
bool RecordSet::moveLast() { return m->moveTo(count() == 0 ? 0 : count() - 1); }
bool RecordSet::moveNext() { return m->moveNext(); }
bool RecordSet::movePrevious() { return m->moveTo(m->position() - 1); }

QStringList RecordSet::fieldNames() const { return m->fieldNames(); }
bool RecordSet::hasField(const QString& field) const { return m->fieldIndex(field) >= 0; }
QVariant RecordSet::value(const QString& field) const { return m->value(field); }
bool RecordSet::isNull(const QString& field) const { return value(field).isNull(); }
QVariant RecordSet::valueAt(int row, const QString& field) const { return m->valueAt(row, field); }
bool RecordSet::setValue(const QString& field, const QVariant& value) { return m->setValue(field, value); }

bool RecordSet::addNew() { return m->addNew(); }
bool RecordSet::edit() { return m->edit(); }
bool RecordSet::update() { return m->update(); }
void RecordSet::cancelUpdate() { m->cancelUpdate(); }
bool RecordSet::deleteCurrent() { return m->deleteCurrent(); }

RecordSet::EditMode RecordSet::editMode() const
{
    switch (m->pending()) {
    case RecordSetModel::Pending::Edit: return EditMode::Edit;
    case RecordSetModel::Pending::Add: return EditMode::Add;
    case RecordSetModel::Pending::None: break;
    }
    return EditMode::None;
}

bool RecordSet::requery() { return m->requery(); }
QString RecordSet::lastError() const { return m->storeError(); }

}  // namespace db
