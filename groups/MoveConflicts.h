#pragma once
// What the people mover says when a move meets the person changed or deleted elsewhere since its
// list was read. A move is one click on what the list showed, so it is not made over what another
// copy stored: the person is told, the list shows what is stored now, and the move can be made
// again from there (checked again against the group's form kind).

#include "platform/widgets/ConflictQuestions.h"

namespace groups {

class MoveConflicts : public widgets::ConflictQuestions {
protected:
    Choice changedOnSave(const db::RecordConflict& conflict) override;
    Choice deletedOnSave(const db::RecordConflict& conflict) override;
};

}  // namespace groups
