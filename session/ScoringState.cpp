/*
 * Holds the one scoring state that callers of scoring() share.
 */
#include "session/ScoringState.h"

namespace session {

ScoringState& scoring()
{
    static ScoringState state;
    return state;
}

}  // namespace session
