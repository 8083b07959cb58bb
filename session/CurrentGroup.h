#pragma once
// The current group, set when a group is picked (the group chooser's OK) and read by the record
// window, the raw-points scoring and report printing.

#include <QString>
#include <QtGlobal>

extern qint16 gGroupID;       // GroupID of the current group
extern QString gGroupName;    // its Group
extern QString gCompanyName;  // its Company
extern bool gFormM;           // form kind: Form M (true, false), Form G (false, false),
extern bool gFormPCI;         // PCI (true, true)
extern qint16 gBatchSize;     // the record window's batch size box, taken at each save
extern qint16 gBatchDone;     // the batch count; set to 0 when a group is picked

// The form kind flags for a group's Form letter (compared exactly: only "M" and "G" are not PCI).
void formKindOf(const QString& formLetter, bool* formM, bool* formPCI);

void resetCurrentGroup();
