/*
 * Keeps one shared record set pointer, null until a caller sets it.
 */
#include "session/FindHandover.h"

namespace session {

FindHandover& findHandover()
{
    static FindHandover handover;
    return handover;
}

}  // namespace session
