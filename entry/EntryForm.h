#pragma once
// What the entry rules need of the record window: its boxes by field, the focus, and the form kind.
// The window implements it over its own widgets; tests implement it over a map of texts.

#include "session/PersonRecord.h"

namespace entry {

class EntryForm {
public:
    virtual ~EntryForm() = default;

    // The raw text of the field's box ("", " ", "0" and "00" are all different).
    virtual QString text(session::Field field) const = 0;
    // Replaces the box's text, as typing would (change handlers run).
    virtual void setText(session::Field field, const QString& text) = 0;
    // Gives the box the focus; a box that cannot take it (hidden) is passed over.
    virtual void focus(session::Field field) = 0;
    // The form kind of the group the record belongs to.
    virtual session::FormKind formKind() const = 0;

    // Every field's box as one record.
    session::PersonRecord record() const;
};

// A score or inconsistency box's text read as a number: blanks are ignored, reading stops at the
// first character that cannot continue the number, and a text without a number reads as 0.
double boxNumber(const QString& text);

}  // namespace entry
