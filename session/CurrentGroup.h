#pragma once
// The current group: set whole (names too) by the group chooser's OK; a picker of printing leaves
// its group's ID and form flags here (session/PrintEffects.h). Read by the record window, the
// raw-points scoring and a print request that starts from the current group.

#include "session/PersonRecord.h"

#include <QString>
#include <QtGlobal>

namespace session {

extern qint16 gGroupID;       // GroupID of the current group
extern QString gGroupName;    // its Group
extern QString gCompanyName;  // its Company
// The group's form kind, kept as two flags: Form M (true, false), Form G (false, false), PCI (true,
// true). A whole kind is set with setFormKind() and read with currentFormKind(); the end of a
// print run switches gFormM alone (the Form M style of the DefaultForm setting,
// session/PrintEffects.h), which is why the flags, not the kind, are what is kept.
extern bool gFormM;
extern bool gFormPCI;
extern qint16 gBatchSize;     // the record window's batch size box, taken at each save
extern qint16 gBatchDone;     // the batch count; set to 0 when a group is picked

// The two flags of a form kind.
struct FormFlags {
    bool formM = false;
    bool formPCI = false;
};
FormFlags formFlagsOf(FormKind kind);

// gFormM and gFormPCI for a group of form kind `kind`.
void setFormKind(FormKind kind);
// The kind the flags name: Form G unless gFormM, PCI when gFormPCI as well.
FormKind currentFormKind();

void resetCurrentGroup();

}  // namespace session
