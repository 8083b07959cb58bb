#pragma once
// What report printing leaves in the session beyond its own windows: the one place where printing
// changes process-wide variables. The ID and form flags of the group a picker chose stay data
// entry's current group (its names stay as the group chooser set them), every run ends with the
// Form M style of the DefaultForm setting, and the trainer's credit a report prints is the one the
// settings dialog shows next.

#include <QString>

namespace session {

struct PrintRequest;

// A picker completed `request`: its group and form flags become the current group's (gGroupID,
// gFormM, gFormPCI).
void takeGroupFrom(const PrintRequest& request);

// A run of the printing options dialog ended: gFormM follows the DefaultForm setting again.
void endPrintRun();

// The trainer's credit as stored now, or the start-up default when none is stored, so that no
// report credits nobody. It is left in gWhoAmI.
QString readCreditAfresh();

}  // namespace session
