#include "printing/TipBatch.h"

#include "platform/ui/Ui.h"
#include "printing/DocumentOpening.h"
#include "printing/PrintProcedures.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"

namespace printing {

const QList<TipItem>& tipOrder()
{
    static const QList<TipItem> order{
        {1, QStringLiteral("Administering the MBTI"), false},
        {2, QStringLiteral("Ethical Considerations"), false},
        {3, QStringLiteral("Group Modal Tips"), false},
        {4, QStringLiteral("ZARU Data Letter"), false},
        {5, QStringLiteral("Large Group Tips"), false},
        {7, QStringLiteral("Materials Kit"), false},
        {9, QStringLiteral("Non Diverse Groups"), false},
        {10, QStringLiteral("Non Diverse Groups Exercise"), false},
        {11, QStringLiteral("Organizing the Data"), false},
        {12, QStringLiteral("Contracting Questions"), false},
        {13, QStringLiteral("Room Set up"), false},
        {14, QStringLiteral("Running Workshops"), false},
        {18, QStringLiteral("Starting with SN"), false},
        {15, QStringLiteral("Selecting Groups"), false},
        {16, QStringLiteral("Storing Scored Data"), false},
        {17, QStringLiteral("Working With Two Trainers"), false},
        {6, QStringLiteral("matchi~1.doc"), true, QStringLiteral("Matching Your Type With Your Client's")},
        {19, QStringLiteral("Whats New With Form M"), false},
        {20, QStringLiteral("korvan~1.doc"), true, QStringLiteral("Type Concepts Introduction")},
        {21, QStringLiteral("sample~1.doc"), true, QStringLiteral("Introductory Workshop Memo")},
    };
    return order;
}

void PrintTipBatch(const PrintRequest& request, JobContext& job)
{
    if (request.requestSource != reqTipChooser)
        return;
    job.outcome.dispatch = Dispatch::Printed;
    const auto& flags = request.flags.gTipFlags;
    QList<TipItem> ticked;
    int reports = 0;
    for (const TipItem& item : tipOrder()) {
        if (item.tip < 0 || size_t(item.tip) >= flags.size() || flags[size_t(item.tip)] != 1)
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
            const docopen::Result r = OpenWordDocument({QStringLiteral("Reports/") + item.name},
                                                       DocumentMode::ByDestination, destinationOf(c));
            // Shown where it was to be printed is not printed: no success, and the person learns why.
            const QString failure = !r.ok()                   ? documentFailureText(r)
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
