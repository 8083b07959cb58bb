#pragma once
// What the record window says when a save or deletion meets the person changed or deleted
// elsewhere since the window read them (another copy of the program on the same file). A save over
// such a change is not written the moment the person chooses it: the window first checks the
// record that would result by the entry rules, as it checks everything typed in, since what the
// other copy stored and what was typed here may together break a rule that neither broke alone.

#include "platform/widgets/ConflictQuestions.h"

namespace entry {

class RecordConflicts : public widgets::ConflictQuestions {
public:
    RecordConflicts() { setOfferToStay(true); }

    // Whether the person chose, since the last call, to save over what is stored now; the save was
    // not written and what was typed is still pending.
    bool takeSaveOver();
    // Whether a save found the person moved into another group elsewhere since the window read
    // them (nothing was saved; the person no longer belongs in this window).
    bool takeMovedAway();

protected:
    Choice changedOnSave(const db::RecordConflict& conflict) override;

private:
    bool m_saveOver = false;
    bool m_movedAway = false;
};

}  // namespace entry
