#pragma once
// The reports chooser's batch and the workshop board's reports: two print procedures of the
// printing options dialog.

namespace session {
struct PrintRequest;
}

namespace printing {

class JobContext;

// Request source 1: every report ticked in "Choose Reports to Print", in the fixed order of the
// report table, for the scope of the request. A failed run is collected and the batch goes on;
// the success beep only when every report ran.
void PrintReportBatch(const session::PrintRequest& request, JobContext& job);

// Request source 8: asks whether the types are to appear. Yes: "Workshop Groups" to the chosen
// destination. No: the board's people are exported to Groups.dbf in the output folder, and
// "Workshop Groups Eight Boxes" shows that file in the preview, whatever destination was chosen.
void PrintBoardGroups(const session::PrintRequest& request, JobContext& job);

}  // namespace printing
