#include "printing/TipBatch.h"

#include "platform/ui/Ui.h"
#include "printing/DocumentOpening.h"
#include "printing/PrintProcedures.h"
#include "printing/TipChooserTable.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"

namespace printing {

const QList<TipItem>& tipOrder()
{
    static const QList<TipItem> order = [] {
        QList<TipItem> items;
        for (const ChooserTip& t : tipChooserTable())
            if (t.name)
                items.append({t.tip, QString::fromUtf8(t.name), t.document,
                              t.title ? QString::fromUtf8(t.title) : QString()});
        return items;
    }();
    return order;
}

void PrintTipBatch(const session::PrintRequest& request, JobContext& job)
{
    if (request.requestSource != session::RequestSource::TipChooser)
        return;
    job.outcome.dispatch = Dispatch::Printed;
    const session::TipNumbers& tips = request.ticked.tips;
    QList<TipItem> ticked;
    int reports = 0;
    for (const TipItem& item : tipOrder()) {
        if (!tips.contains(item.tip))
            continue;
        ticked.append(item);
        if (!item.document)
            ++reports;
    }
    if (reports > 0)
        job.beginBatch(reports, QStringLiteral("Printing the trainer tips"));

    reportengine::ReportControl& c = job.control;
    for (int i = 0; i < ticked.size(); ++i) {
        const TipItem& item = ticked[i];
        if (job.stopped())
            return;
        // The first failure ends the batch; its message names the tips left unprinted.
        QStringList later;
        for (const TipItem& next : ticked.mid(i + 1))
            later << next.shown();
        const QString left = laterItemsNotPrinted(later, QStringLiteral("tip"));
        if (item.document) {
            const process::DocumentResult r = OpenWordDocument({QStringLiteral("Reports/") + item.name},
                                                       DocumentMode::ByDestination, destinationOf(c));
            // Shown where it was to be printed is not printed: no success, and the person learns why.
            // The message names the tip, so that "after it" names the right ones.
            const QString failure =
                !r.ok() ? QStringLiteral("The tip \"%1\" was not printed. ").arg(item.shown()) + documentFailureText(r)
                : r.shownInsteadOfPrinted ? documentShownNotPrintedText(item.shown())
                                          : QString();
            if (!failure.isEmpty()) {
                ui::current().message(failure + left, ui::Buttons::Ok, ui::Icon::Critical);
                return;
            }
            continue;
        }
        // The first tip keeps whatever window title the control holds.
        if (item.tip != 1)
            c.WindowTitle = item.name;
        c.ReportName = item.name + QStringLiteral(".RSW");
        // A failed run is kept in the outcome, which the dialog reports.
        if (!job.run()) {
            if (!job.stopped() && !job.outcome.failures.isEmpty())
                job.outcome.failures.last().error += left;
            return;
        }
    }
    job.beepWhenAllRan();
}

}  // namespace printing
