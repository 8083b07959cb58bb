/*
 * Prints the ticked reports for a pair of people and then opens the ticked documents in Word. A
 * PrintRequest becomes a PartnerRequest with its kind, and the flags in it pick names from the
 * item list. Which person comes first is kept in the couples database, not in the request, so for
 * both partners the pair is swapped there, the reports run again and the pair is put back. The
 * job's one report control is set up once and serves all of the runs.
 */
#include "printing/PartnerReports.h"

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "platform/ui/Ui.h"
#include "printing/CouplesDatabase.h"
#include "printing/DocumentOpening.h"
#include "printing/PrintProcedures.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"

namespace printing {

namespace {

QString reportsFolder() { return files::withTrailingSeparator(files::reportsFolder()); }


// The names come in list order, whatever the order of ticking, and a flag that matches no item is
// passed over. For couples with flags 5 and 1 ticked, the reports are "Communication Quorra" and
// the documents "VelmoraCharts.doc".
QStringList tickedNames(const PartnerRequest& request, bool documents)
{
    QStringList names;
    for (const PartnerItem& item : partnerItems(request.kind))
        if (item.document == documents && request.ticked.contains(item.flag))
            names << item.name;
    return names;
}

// One pass over the ticked reports; false at the first run that fails, whose message then names
// what was left: `after` (the rest of the request) behind the reports of this pass still to come.
bool reportPass(const QStringList& reports, const QStringList& after, JobContext& job)
{
    for (int i = 0; i < reports.size(); ++i) {
        job.control.WindowTitle = reports[i];
        job.control.ReportName = reports[i] + QStringLiteral(".RSW");
        if (job.run())
            continue;
        // A job that was stopped gets no list of what was left. Otherwise, if the first of three
        // reports fails, the message names the other two and then everything in `after`.
        if (!job.stopped() && !job.outcome.failures.isEmpty())
            job.outcome.failures.last().error +=
                laterItemsNotPrinted(reports.mid(i + 1) + after, QStringLiteral("item"));
        return false;
    }
    return true;
}

}  // namespace

// Numbers the choices from 1 in list order, which gives the flags that tickedNames looks for. Each
// list is built once and kept.
const QList<PartnerItem>& partnerItems(PartnerKind kind)
{
    auto items = [](PartnerKind k) {
        QList<PartnerItem> list;
        int flag = 1;
        for (const PairChoice& c : pairChoices(k))
            list.append({flag++, QString::fromLatin1(c.name), c.document});
        return list;
    };
    static const QList<PartnerItem> couples = items(PartnerKind::Couples);
    static const QList<PartnerItem> workplace = items(PartnerKind::Workplace);
    return kind == PartnerKind::Couples ? couples : workplace;
}

bool printPartnerReports(const PartnerRequest& request, JobContext& job)
{
    reportengine::ReportControl& c = job.control;
    c.Filter.clear();
    c.ReportDirectory = reportsFolder();
    c.DataSource = db::kCouplesSource;
    c.MemoFileName = reportsFolder();

    // The pair as the person chose it, so that the swap can be undone.
    CouplePair chosen;
    QString error;
    if (!readCouplePair(&chosen, &error)) {
        ui::current().message(error, ui::Buttons::Ok, ui::Icon::Critical);
        return false;
    }
    const QStringList reports = tickedNames(request, false);
    const QStringList documents = tickedNames(request, true);
    // The second person's reports, as the person reads them in a message.
    QStringList secondPass;
    if (request.bothPartners)
        for (const QString& r : reports)
            secondPass << QStringLiteral("%1 for %2").arg(r, chosen.partner);
    bool ok = reportPass(reports, secondPass + documents, job);
    if (ok && request.bothPartners) {
        if (!writeCouplePair(chosen.swapped(), &error)) {
            ui::current().message(error, ui::Buttons::Ok, ui::Icon::Critical);
            return false;
        }
        // The result is kept and not returned at once, because the pair has to be put back even
        // when a run failed.
        ok = reportPass(reports, documents, job);
        QString restoreError;
        if (!writeCouplePair(chosen, &restoreError)) {
            // Told together with a failed run, so the person gets one message.
            if (!ok && !job.outcome.failures.isEmpty())
                job.outcome.failures.last().error += QStringLiteral("\n") + restoreError;
            else
                ui::current().message(restoreError, ui::Buttons::Ok, ui::Icon::Critical);
            // Counts as a failure even when every report printed, and the documents are then not
            // opened.
            return false;
        }
    }
    if (!ok)
        return false;

    QStringList paths;
    for (const QString& d : documents)
        paths << QStringLiteral("Reports/") + d;
    // With no document ticked, Word is not called at all.
    if (!paths.isEmpty()) {
        const process::DocumentResult r = OpenWordDocument(paths, DocumentMode::Show, destinationOf(job.control));
        if (!r.ok()) {
            ui::current().message(documentFailureText(r), ui::Buttons::Ok, ui::Icon::Critical);
            return false;
        }
    }
    return true;
}

namespace {

void printKind(PartnerKind kind, const session::PairNumbers& ticked, bool bothPartners, JobContext& job)
{
    PartnerRequest request;
    request.kind = kind;
    request.ticked = ticked;
    request.bothPartners = bothPartners;
    // Set before the work starts, so the request counts as dispatched even when the pair cannot be
    // read and nothing runs.
    job.outcome.dispatch = Dispatch::Printed;
    printPartnerReports(request, job);
}

}  // namespace

void PrintCouplesReports(const session::PrintRequest& request, JobContext& job)
{
    printKind(PartnerKind::Couples, request.ticked.couplesItems, request.ticked.bothPartners, job);
}

void PrintWorkplaceReports(const session::PrintRequest& request, JobContext& job)
{
    printKind(PartnerKind::Workplace, request.ticked.workRelItems, request.ticked.bothPartners, job);
}

}  // namespace printing
