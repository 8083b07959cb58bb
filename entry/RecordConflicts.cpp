/*
 * Turns a save conflict into an answer for the record set and a flag for the window, whose save
 * takes the flags after the submit to choose its next step.
 */
#include "entry/RecordConflicts.h"

#include "platform/ui/Ui.h"

#include <algorithm>
#include <utility>

namespace entry {

// Taking the flag also clears it, so one conflict's answer cannot carry over into a later save.
bool RecordConflicts::takeSaveOver() { return std::exchange(m_saveOver, false); }

bool RecordConflicts::takeMovedAway() { return std::exchange(m_movedAway, false); }

db::ConflictSettler::Choice RecordConflicts::changedOnSave(const db::RecordConflict& conflict)
{
    // Looked for before any question is put, so a move wins even when other fields changed too.
    const bool moved = std::any_of(conflict.fields.cbegin(), conflict.fields.cend(), [](const auto& f) {
        return f.field.compare(QLatin1String("GroupID"), Qt::CaseInsensitive) == 0;
    });
    if (moved) {
        // The rules of this window's group no longer say what the person's scores mean.
        m_movedAway = true;
        ui::current().message(QStringLiteral("%1 was moved into another group elsewhere since it was opened, %2, so "
                                             "nothing was saved. To change this person, open the group they are in "
                                             "now.")
                                  .arg(recordName(conflict), widgets::kElsewhere),
                              ui::Buttons::Ok, ui::Icon::Exclamation, widgets::kChangedElsewhereTitle);
        return Choice::Drop;
    }
    const Choice choice = ConflictQuestions::changedOnSave(conflict);
    if (choice != Choice::Write)
        return choice;
    // Keep ends this submit unwritten; the window then takes the flag, refreshes and runs its save
    // again.
    m_saveOver = true;
    return Choice::Keep;
}

}  // namespace entry
