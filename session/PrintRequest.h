#pragma once
// The print request that windows hand to the printing options dialog: which report, where the
// request came from, whom it covers, and the workshop-design flag. Set by the caller, read by the
// callee.

#include <QtGlobal>

extern qint16 gRequestSource;  // 0 a single report; 1 to 8 the chooser or board that asked
extern qint16 gReportNumber;   // 1 to 216; 0 none
extern qint16 gOneDayIntro;    // 1: the One-Day Introduction design is requested
extern qint16 gPrintScope;     // whom a run covers: 0 not set, 1 one person, 2 one group,
                               // 3 one organisation, 4 everyone, 6 ticked groups, 7 ticked people

// Clears the request (start-up state; tests).
void resetPrintRequest();
