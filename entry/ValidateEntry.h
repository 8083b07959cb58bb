#pragma once
// The record window's check of a typed person record before it is written: the entry rules, with
// their messages shown and their boxes focused.

#include "entry/EntryForm.h"
#include "entry/EntryRules.h"

namespace entry {

// Message box titles of the entry rules.
inline const QString kErrorTitle = QStringLiteral("Data Entry Problem");
inline const QString kNoticeTitle = QStringLiteral("Data Entry Problem.");
inline const QString kQuestionTitle = QStringLiteral("Data Entry Problem. Proceed Anyway?");
inline const QString kQuestionTail = QStringLiteral(" Continue anyway?");

// Runs the entry rules over the form's record, in order, for the form's kind; the T/F
// inconsistency bounds take the gender from `handoverGender` (gGender). The first broken rule
// focuses its box (emptying it, or setting it to "0", where its rule says), shows its message
// through ui::current() and answers false; a question answered Yes lets the chain go on. True: the
// record may be written, and nothing was shown. Nothing is written to the data file here.
bool ValidateEntry(EntryForm& form, const QString& handoverGender);

}  // namespace entry
