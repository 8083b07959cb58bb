#pragma once
// The study reports: the print procedure of "Pelk's Study Reports".

namespace session {
struct PrintRequest;
}

namespace printing {

class JobContext;

// Request source 6: the ticked study reports, in the order of the chooser, with the colour prefix
// and scope suffix of the run.
void PrintStudyReports(const session::PrintRequest& request, JobContext& job);

}  // namespace printing
