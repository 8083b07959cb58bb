#pragma once
// The record window's check of a typed person record before it is written.

#include "entry/EntryForm.h"
#include "entry/EntryRules.h"

namespace entry {

// Message box titles of the entry rules.
inline const QString kErrorTitle = QStringLiteral("Data Entry Problem");
inline const QString kNoticeTitle = QStringLiteral("Data Entry Problem.");
inline const QString kQuestionTitle = QStringLiteral("Data Entry Problem. Proceed Anyway?");
inline const QString kQuestionTail = QStringLiteral(" Continue anyway?");

// Runs the entry rules over the form's boxes, in order, with the bounds of the form kind shown in
// its label; the T/F inconsistency bounds take the gender from gGender. The first failure focuses
// its box (emptying it, or setting it to "0", where its rule says), shows its message through
// ui::current() and answers false; a question answered Yes lets the chain go on. True: the record
// may be written, and nothing was shown. Nothing is written to the data file here.
bool ValidateEntry(EntryForm& form);

}  // namespace entry
