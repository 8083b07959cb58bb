/*
 * Returns the session to its start-up state through each owner's own reset, so the start-up values
 * stay with their owners.
 */
#include "session/Reset.h"

#include "session/CurrentGroup.h"
#include "session/OverheadTable.h"
#include "session/PersonHandover.h"
#include "session/PrintRequest.h"
#include "session/ScoringState.h"
#include "session/Settings.h"

namespace session {

void reset()
{
    resetSettingsMirrors();
    resetCurrentGroup();
    handover().reset();
    scoring().reset();
    resetPrintRequest();
    resetOverheadTable();
}

}  // namespace session
