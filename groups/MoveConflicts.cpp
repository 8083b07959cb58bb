/*
 * Answers the two conflicts a move can meet when it is saved. Each answer tells the person first
 * and then drops the pending change, without offering to write it over the stored record.
 */
#include "groups/MoveConflicts.h"

#include "platform/ui/Ui.h"

namespace groups {

db::ConflictSettler::Choice MoveConflicts::changedOnSave(const db::RecordConflict& conflict)
{
    // The three texts are filled in at one pass, so a stored value that holds "%2" is shown as it
    // stands.
    ui::current().message(QStringLiteral("%1 was changed elsewhere since this list was read, %2, so nothing was "
                                         "moved. What is stored now:\n\n%3\n\nThe list shows it now: move the person "
                                         "again if that is still right.")
                              .arg(recordName(conflict), widgets::kElsewhere, fieldLines(conflict)),
                          ui::Buttons::Ok, ui::Icon::Exclamation, widgets::kChangedElsewhereTitle);
    return Choice::Drop;
}

db::ConflictSettler::Choice MoveConflicts::deletedOnSave(const db::RecordConflict& conflict)
{
    ui::current().message(QStringLiteral("%1 was deleted elsewhere since this list was read, %2, so nothing was "
                                         "moved. The person is taken off the list.")
                              .arg(recordName(conflict), widgets::kElsewhere),
                          ui::Buttons::Ok, ui::Icon::Exclamation, widgets::kDeletedElsewhereTitle);
    return Choice::Drop;
}

}  // namespace groups
