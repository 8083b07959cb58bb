/*
 * Carries the outcome of printing into session variables that other windows read.
 */
#include "session/PrintEffects.h"

#include "session/CurrentGroup.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"

namespace session {

void takeGroupFrom(const PrintRequest& request)
{
    gGroupID = request.groupID;
    gFormM = request.formM;
    gFormPCI = request.formPCI;
}

// The comparison is exact: "M" sets the flag, anything else clears it, and gFormPCI keeps its
// value.
void endPrintRun() { gFormM = gDefaultForm == QLatin1String("M"); }

QString readCreditAfresh()
{
    const QString stored = readSetting(QStringLiteral("WhoAmI"));
    // A default used here is not written back, so the stored setting stays empty.
    gWhoAmI = stored.isEmpty() ? defaultWhoAmI() : stored;
    return gWhoAmI;
}

}  // namespace session
