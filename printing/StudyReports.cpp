/*
 * Prints the ticked study reports one after another on the job's control. The table gives the
 * order and the request gives the ticks, the colour and the scope; a failed run does not end the
 * loop, a stopped job does.
 */
#include "printing/StudyReports.h"

#include "printing/PrintProcedures.h"
#include "printing/StudyChooserTable.h"
#include "session/PrintRequest.h"

namespace printing {

void PrintStudyReports(const session::PrintRequest& request, JobContext& job)
{
    if (request.requestSource != session::RequestSource::Study)
        return;
    job.outcome.dispatch = Dispatch::Printed;
    const session::StudyItems& ticked = request.ticked.study;
    const auto& reports = studyChooserTable();
    const QString prefix = request.colourPrefix == QLatin1String("C") ? QStringLiteral("C") : QString();
    job.beginBatch(ticked.count(), QStringLiteral("Printing the study reports"));
    reportengine::ReportControl& c = job.control;
    for (const auto& r : reports) {
        if (!ticked.contains(r.item))
            continue;
        // "Pelk - Themes" in colour for " E" would give "CPelk - Themes E"; without colour nothing
        // goes in front, not even a folder.
        const QString name = prefix + QLatin1String(r.name) + request.scopeSuffix;
        c.WindowTitle = name;
        c.ReportName = name + QStringLiteral(".RSW");
        job.run();
        if (job.stopped())
            break;
    }
}

}  // namespace printing
