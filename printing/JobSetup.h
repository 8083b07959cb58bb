#pragma once
// The rules of the printing options dialog as values: what it shows for a request, where the
// output goes, how many copies, and the record selection and suffix of a print scope.

#include "printing/Destination.h"

#include <QString>

namespace session {
struct PrintRequest;
}

namespace printing {

// The record selection and name suffix of a print scope.
struct ScopeSelection {
    int include = 0;     // 0 the template's own, 2 Filter, 3 the engine's query dialog
    QString filter;      // in the engine's selection grammar; values are parsed and bound there
    QString suffix;      // "", " C" or " E"
    bool asksSubtitle = false;
};
ScopeSelection selectionForScope(session::PrintScope scope, qint64 partID, int groupID, const QString& company);

// What the dialog shows for a request.
struct OptionsView {
    bool textFileShown = false;
    bool colourShown = true;
    bool formMShown = true;
    bool formMTicked = false;
};
OptionsView optionsFor(const session::PrintRequest& request, const QString& defaultForm);

// The destination option the WherePrint setting chooses; the text file only where it is shown,
// the printer only where one is installed.
session::PrintDestination destinationFor(int wherePrint, bool textFileShown, bool printerInstalled);

// One step of the spin from the number in the box (an unreadable box counts as 1).
int steppedCopies(const QString& boxText, int step);

}  // namespace printing
