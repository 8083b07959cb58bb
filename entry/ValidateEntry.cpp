/*
 * Walks the broken rules in table order and stops at the first one the person does not wave
 * through, after focusing its box and applying its change.
 */
#include "entry/ValidateEntry.h"

#include "platform/ui/Ui.h"

namespace entry {

namespace {

void applyAction(EntryForm& form, const EntryRule& rule)
{
    form.focus(rule.box);
    if (rule.action != Action::FocusOnly)
        form.setText(rule.box, textAfterAction(rule, form.text(rule.box)));
}

}  // namespace

bool ValidateEntry(EntryForm& form, const QString& handoverGender)
{
    // One reading serves the whole run: the boxes are changed here only on paths that return, so
    // the loop never checks an outdated record.
    const session::PersonRecord record = form.record();
    const session::FormKind kind = form.formKind();
    // The search resumes one past the rule just answered: after a Yes to rule 4 it starts at 5,
    // since starting at 4 would ask the same question again.
    for (auto broken = firstBrokenRule(record, kind, handoverGender); broken;
         broken = firstBrokenRule(record, kind, handoverGender, *broken + 1)) {
        const EntryRule& rule = entryRules()[*broken];
        switch (rule.kind) {
        case Kind::Error:
            // The box to correct is focused (and changed) before the message shows.
            applyAction(form, rule);
            ui::current().message(rule.message, ui::Buttons::Ok, ui::Icon::Critical, kErrorTitle);
            return false;
        case Kind::Notice:
            ui::current().message(rule.message, ui::Buttons::Ok, ui::Icon::None, kNoticeTitle);
            applyAction(form, rule);
            return false;
        case Kind::Question:
            if (ui::current().message(rule.message + kQuestionTail, ui::Buttons::YesNo, ui::Icon::None,
                                      kQuestionTitle, 1)
                == ui::Answer::Yes)
                continue;  // the typed value stands; later rows can still stop the run
            applyAction(form, rule);
            return false;
        }
    }
    return true;
}

}  // namespace entry
