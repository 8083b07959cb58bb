#pragma once
// What the OK of a printing options dialog did with its request, and the request it printed, for
// tests that reach the dialog through the windows before it.

#include "printing/PrintProcedures.h"
#include "printing/frmHowManyPrint.h"
#include "session/PrintRequest.h"

#include <optional>

namespace testsupport {

// Keeps in `into` the outcome of the OK of `options` (a frmHowManyPrint); until then `into` holds
// none.
inline void keepOutcome(QWidget* options, printing::RequestOutcome& into)
{
    into = printing::RequestOutcome();
    if (auto* dialog = qobject_cast<printing::frmHowManyPrint*>(options))
        QObject::connect(dialog, &printing::frmHowManyPrint::printed, dialog,
                         [&into](const printing::RequestOutcome& outcome) { into = outcome; });
}

// Keeps in `into` the request that the OK of `options` (a frmHowManyPrint) handed to its print
// procedure; until then `into` holds none.
inline void keepPrintedRequest(QWidget* options, std::optional<session::PrintRequest>& into)
{
    into.reset();
    if (auto* dialog = qobject_cast<printing::frmHowManyPrint*>(options))
        QObject::connect(dialog, &printing::frmHowManyPrint::printed, dialog,
                         [&into](const printing::RequestOutcome&, const session::PrintRequest& request) {
                             into = request;
                         });
}

}  // namespace testsupport
