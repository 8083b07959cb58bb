/*
 * Sends a print request to the procedure for its source, runs reports one at a time and sums up
 * the result in one message. A procedure sets properties on the job's shared report control and
 * then calls run(), which uses the control as it stands, so they must be set first. Each run
 * leaves its count, failure or output file in the job's outcome, and reportFailures() builds its
 * message from that alone. The numbered reports are planned and run here.
 */
#include "printing/PrintProcedures.h"

#include "platform/files/Folders.h"
#include "platform/ui/Ui.h"
#include "printing/Destination.h"
#include "printing/HandoutBatch.h"
#include "printing/NumberedReports.h"
#include "printing/PartnerReports.h"
#include "printing/PrintingWindows.h"
#include "printing/ReportBatch.h"
#include "printing/ReportRunner.h"
#include "printing/StudyReports.h"
#include "printing/WorkshopBatch.h"
#include "printing/TipBatch.h"
#include "session/PrintEffects.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace printing {

namespace {

// Removes a final .RSW in any mix of cases, so Roster.rsw becomes Roster; a name without it comes
// back unchanged.
QString withoutExtension(const QString& reportName)
{
    return reportName.endsWith(QLatin1String(".RSW"), Qt::CaseInsensitive) ? reportName.chopped(4) : reportName;
}

}  // namespace

QString laterItemsNotPrinted(const QStringList& names, const QString& kind)
{
    if (names.isEmpty())
        return {};
    // A long batch names the first few; the count says the rest.
    constexpr int kNamed = 8;
    // With ten names this keeps the first eight and adds "and 2 more", while the sentence below
    // still gives the full count of 10. mid() simply returns them all when there are fewer than
    // eight.
    QStringList shown = names.mid(0, kNamed);
    if (names.size() > kNamed)
        shown << QStringLiteral("and %1 more").arg(names.size() - kNamed);
    if (names.size() == 1)
        return QStringLiteral(" The %1 after it was not printed: %2.").arg(kind, shown.first());
    // kind and the joined names are filled in by one arg() call, so a percent sign with a digit
    // inside a report name is not taken for a place marker.
    return QStringLiteral(" The %1 %2s after it were not printed: %3.")
        .arg(names.size())
        .arg(kind, shown.join(QStringLiteral(", ")));
}

void JobContext::beepWhenAllRan() const
{
    if (outcome.failures.isEmpty() && !outcome.cancelled && outcome.leftOut.isEmpty())
        session::beepWhenSoundOn();
}

void JobContext::beginBatch(int total, const QString& label)
{
    // The planned number is kept for the message about a stopped batch, which sets it against the
    // runs made.
    outcome.planned = total;
    m_progress = ui::startProgress(ui::ProgressRequest{QString(), label, total});
}

bool JobContext::run()
{
    if (outcome.cancelled)
        return false;
    // The progress gets the number of runs already made, 0 at the first call. A stop before the
    // third run leaves runs at 2. Outside a batch there is no progress window and this step is
    // skipped.
    if (m_progress && !m_progress->advance(outcome.runs)) {
        outcome.cancelled = true;
        return false;
    }
    // Counted before the engine starts, so failed runs are included and the failures can be
    // measured against this number.
    ++outcome.runs;
    const reportengine::ReportError e = runner.run(control);
    // A cancelled query is kept as a choice, not an engine error: the last argument marks it so,
    // and the report's title is used, or its file name when the title is empty.
    if (e.code == reportengine::ErrorCode::QueryCancelled) {
        const QString title = control.lastTitle();
        outcome.failures.append(RunFailure{title.isEmpty() ? withoutExtension(control.ReportName) : title,
                                           QStringLiteral("No records were chosen, so it was not printed."), true});
        return false;
    }
    if (!e.ok()) {
        outcome.failures.append(RunFailure{withoutExtension(control.ReportName), e.text()});
        return false;
    }
    const QString written = control.lastOutputFile();
    if (destinationOf(control) == session::PrintDestination::TextFile && !written.isEmpty())
        outcome.outputFiles.append(written);
    return true;
}

void PrintNumberedReport(const session::PrintRequest& request, JobContext& job)
{
    reportengine::ReportControl& c = job.control;

    PlanInput in;
    in.reportNumber = request.reportNumber;
    in.oneDayIntro = request.oneDayIntro ? 1 : 0;
    in.halfDayIntro = request.halfDayIntro ? 1 : 0;
    in.destination = destinationOf(c);
    in.colourPrefix = request.colourPrefix;
    in.scopeSuffix = request.scopeSuffix;
    in.formMTicked = job.formMTicked;
    // A design request has no entry in the numbered list, so neither the credit lookup nor the
    // cut-off question below takes place for it.
    const bool design = request.isDesign();
    const NumberedReport* entry = design ? nullptr : findNumberedReport(request.reportNumber);
    if (entry && entry->whoAmI)
        in.whoAmI = session::readCreditAfresh();
    if (entry && entry->cutOff)
        in.cutOffAnswer = ui::current().input(
            QStringLiteral("Enter the Cut-Off Score you want.  All preference strength scores equal to or "
                           "greater than that will be highlighted in the roster listing."),
            ui::applicationTitle());
    const SinglePlan plan = planSingleReport(in);
    // No run is made on this path, so the outcome holds no failure and reportFailures() adds no
    // second message.
    if (plan.path == PlanPath::Nothing) {
        job.outcome.dispatch = Dispatch::NothingToPrint;
        ui::current().message(QStringLiteral("Nothing was printed: no report has the number %1.").arg(request.reportNumber),
                              ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    // An empty file name or title leaves what the control already holds, which may come from an
    // earlier run of the same plan.
    for (const PlannedRun& r : plan.runs) {
        if (!r.printFileName.isEmpty())
            c.PrintFileName = r.printFileName;
        if (!r.windowTitle.isEmpty())
            c.WindowTitle = r.windowTitle;
        if (r.setsWhoAmI)
            c.Parameters[1] = r.whoAmI;
        if (r.setsCutOff)
            c.Parameters[2] = r.cutOff;
        c.ReportName = r.reportName;
        // The answer is not needed here: a failed run is kept in the outcome and the next one
        // still goes ahead.
        job.run();
    }
    // Says that the runs were attempted, not that they succeeded; the failures list tells that.
    job.outcome.dispatch = Dispatch::Printed;
    if (!plan.afterMessage.isEmpty() && job.outcome.failures.isEmpty()) {
        // The folder is taken from the first text file written, and the general output folder
        // stands in when no file was recorded.
        const QString folder = job.outcome.outputFiles.isEmpty()
                                   ? files::outputFolder()
                                   : QFileInfo(job.outcome.outputFiles.first()).absolutePath();
        ui::current().message(plan.afterMessage + QStringLiteral(" They are in the folder %1.")
                                                      .arg(QDir::toNativeSeparators(folder)));
    } else if (plan.path == PlanPath::TextFile && job.outcome.failures.isEmpty()
               && !job.outcome.outputFiles.isEmpty()) {
        ui::current().message(QStringLiteral("The report was written to the text file %1.")
                                  .arg(QDir::toNativeSeparators(job.outcome.outputFiles.first())));
    }
    if (plan.beepsOnSuccess)
        job.beepWhenAllRan();
}

void dispatchRequest(const session::PrintRequest& request, JobContext& job)
{
    job.outcome.requestSource = request.requestSource;
    switch (request.requestSource) {
    case session::RequestSource::SingleReport:
        PrintNumberedReport(request, job);
        return;
    case session::RequestSource::HandoutChooser:
        PrintHandoutBatch(request, job);
        return;
    case session::RequestSource::Couples:
        PrintCouplesReports(request, job);
        return;
    case session::RequestSource::Workplace:
        PrintWorkplaceReports(request, job);
        return;
    case session::RequestSource::ReportChooser:
        PrintReportBatch(request, job);
        return;
    case session::RequestSource::Study:
        PrintStudyReports(request, job);
        return;
    case session::RequestSource::Board:
        PrintBoardGroups(request, job);
        return;
    case session::RequestSource::WorkshopChooser:
        PrintWorkshopBatch(request, job);
        return;
    case session::RequestSource::TipChooser:
        PrintTipBatch(request, job);
        return;
    }
    // Each case returns, so this line is reached only by a source value that none of them names.
    job.outcome.dispatch = Dispatch::NothingToPrint;
}

void reportFailures(const RequestOutcome& outcome)
{
    if (outcome.failures.isEmpty() && !outcome.cancelled && outcome.leftOut.isEmpty())
        return;
    QStringList lines;
    for (const RunFailure& f : outcome.failures)
        lines << QStringLiteral("%1: %2").arg(f.reportName, f.error);
    QString head;
    // Stopped after three of five planned runs with one cancelled query, the text reads "stopped
    // after 3 of 5 reports" and then "1 of 3 reports were not printed".
    if (outcome.cancelled)
        head = QStringLiteral("The batch was stopped after %1 of %2 reports.").arg(outcome.runs).arg(outcome.planned);
    const auto chosenNothing = [](const RunFailure& f) { return f.noRecordsChosen; };
    const bool anyChoice = std::any_of(outcome.failures.begin(), outcome.failures.end(), chosenNothing);
    // all_of is true for an empty list, so a batch that was merely stopped, with nothing left out,
    // is shown without the warning icon.
    const bool onlyChoices = std::all_of(outcome.failures.begin(), outcome.failures.end(), chosenNothing);
    if (!outcome.failures.isEmpty()) {
        if (!head.isEmpty())
            head += QLatin1Char(' ');
        // The two arg() calls belong to the bracketed choice only. A single cancelled query among
        // the failures is enough for the milder "were not printed".
        head += outcome.failures.size() == outcome.runs
                    ? QStringLiteral("Nothing was printed.")
                    : (anyChoice ? QStringLiteral("%1 of %2 reports were not printed.")
                                 : QStringLiteral("%1 of %2 reports could not be printed."))
                          .arg(outcome.failures.size())
                          .arg(outcome.runs);
    }
    if (!lines.isEmpty())
        head += QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
    // The blank line is added only when some text comes before it, so a message about left-out
    // items alone does not start with empty lines.
    if (!outcome.leftOut.isEmpty())
        head += (head.isEmpty() ? QString() : QStringLiteral("\n\n")) + outcome.leftOut;
    // Queries the person cancelled are no fault; anything else asks for attention.
    const bool noFault = onlyChoices && outcome.leftOut.isEmpty();
    ui::current().message(head, ui::Buttons::Ok, noFault ? ui::Icon::None : ui::Icon::Exclamation);
}

}  // namespace printing
