#include "printing/WorkshopBatch.h"

#include "printing/PrintProcedures.h"
#include "printing/WorkshopChooserTable.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"


namespace printing {

const QList<WorkshopItem>& workshopItems()
{
    static const QList<WorkshopItem> items = [] {
        QList<WorkshopItem> list;
        for (const WorkshopChoice& c : workshopChoices()) {
            WorkshopItem i{c.flag, {}};
            for (const char* r : c.reports)
                if (r)
                    i.reports << QString::fromUtf8(r);
            list << i;
        }
        return list;
    }();
    return items;
}

QStringList workshopRuns(const session::WorkshopNumbers& ticked)
{
    QStringList runs;
    for (const WorkshopItem& i : workshopItems())
        if (ticked.contains(i.flag))
            runs << i.reports;
    return runs;
}

void PrintWorkshopBatch(const session::PrintRequest& request, JobContext& job)
{
    if (request.requestSource != session::RequestSource::WorkshopChooser)
        return;
    job.outcome.dispatch = Dispatch::Printed;
    const QStringList runs = workshopRuns(request.ticked.workshopItems);
    job.beginBatch(int(runs.size()), QStringLiteral("Printing the workshop items..."));
    reportengine::ReportControl& c = job.control;
    // No colour or Form M variant and no scope suffix: the items exist in one form only. No output
    // file either: the printing options never offer the text file for this request.
    for (int i = 0; i < runs.size(); ++i) {
        c.ReportName = runs[i];
        c.WindowTitle = c.ReportName;
        c.ReportName += QStringLiteral(".RSW");
        if (job.run())
            continue;
        // A failed run ends the batch; the one summary says what was left unprinted.
        if (!job.stopped() && !job.outcome.failures.isEmpty())
            job.outcome.failures.last().error +=
                laterItemsNotPrinted(runs.mid(i + 1), QStringLiteral("workshop report"));
        break;
    }
    job.beepWhenAllRan();
}

}  // namespace printing
