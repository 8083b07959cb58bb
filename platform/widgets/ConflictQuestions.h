#pragma once
// The questions a window puts to the person when a save or deletion met its record changed or
// deleted elsewhere since it was opened (db::ConflictSettler): what is stored now, field by field,
// and what the person may do about it. Windows hand one to their record sets; a window with more
// to say (or check) about its records derives from it.

#include "platform/db/ConflictSettler.h"

#include <QString>

namespace widgets {

class ConflictQuestions : public db::ConflictSettler {
public:
    // Whether a save over a changed record may also stay unsaved on the screen (Cancel).
    void setOfferToStay(bool offer) { m_offerToStay = offer; }

    Choice settle(const db::RecordConflict& conflict) override;

    // "The record of Ann Berg", or "This record".
    static QString recordName(const db::RecordConflict& conflict);
    // One line a field: what is stored now beside what the save would store, or, for a field the
    // save leaves alone, beside what was read.
    static QString fieldLines(const db::RecordConflict& conflict);

protected:
    virtual Choice changedOnSave(const db::RecordConflict& conflict);
    virtual Choice deletedOnSave(const db::RecordConflict& conflict);
    virtual Choice changedOnDelete(const db::RecordConflict& conflict);
    virtual void deletedOnDelete(const db::RecordConflict& conflict);

private:
    bool m_offerToStay = false;
};

// Where a message says who changed the record.
inline const QString kChangedElsewhereTitle = QStringLiteral("Changed Elsewhere");
inline const QString kDeletedElsewhereTitle = QStringLiteral("Deleted Elsewhere");
inline const QString kElsewhere = QStringLiteral("perhaps in another copy of the program");

}  // namespace widgets
