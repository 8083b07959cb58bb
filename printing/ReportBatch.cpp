/*
 * Turns a print request into runs of the one report control that the job holds. Both procedures
 * mark the outcome as printed before any run, set the title and credit for reports of everyone,
 * announce the number of runs with beginBatch and give the control a report name before each run.
 * The runs share that control, so a property changed for one run must be put back or set again
 * before a run that needs another value.
 */
#include "printing/ReportBatch.h"

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "platform/ui/Ui.h"
#include "printing/Destination.h"
#include "printing/PrintProcedures.h"
#include "printing/ReportsChooserTable.h"
#include "session/PrintEffects.h"
#include "session/PrintRequest.h"

namespace printing {

namespace {

// Without the colour variant a report is named by its full path in the Reports folder.
QString reportsFolderPrefix() { return files::withTrailingSeparator(files::reportsFolder()); }

// Reports of everyone carry the subtitle and the credit from the first run on.
void everyoneParameters(const session::PrintRequest& request, const QString& credit, reportengine::ReportControl& c)
{
    // The suffix is compared whole, with its leading space; for other scopes slots 0 and 1 are
    // left as they are.
    if (request.scopeSuffix != QLatin1String(" E"))
        return;
    c.Parameters[0] = QStringLiteral("Title=") + request.reportSubtitle;
    c.Parameters[1] = QStringLiteral("WhoAmI=") + credit;
}

}  // namespace

void PrintReportBatch(const session::PrintRequest& request, JobContext& job)
{
    if (request.requestSource != session::RequestSource::ReportChooser)
        return;
    job.outcome.dispatch = Dispatch::Printed;
    reportengine::ReportControl& c = job.control;
    // With colour, "Type Table" for the scope " E" becomes "CType Table E.RSW"; without it the
    // folder path stands where the C was.
    const QString prefix = request.colourPrefix == QLatin1String("C") ? QStringLiteral("C") : reportsFolderPrefix();
    const QString credit = session::readCreditAfresh();
    everyoneParameters(request, credit, c);

    const session::TickedItems& ticked = request.ticked;
    QList<const ChooserReport*> chosen;
    // Collected first because beginBatch wants the count before the first run. Select-all rows
    // have no item and drop out here, so their null name is never read below. The pointers stay
    // good because the table is constant and lives as long as the program.
    for (const ChooserReport& row : reportsChooserTable())
        if (row.item && ticked.reports.contains(*row.item))
            chosen.append(&row);
    job.beginBatch(int(chosen.size()), QStringLiteral("Printing the reports chosen in \"Choose Reports to Print\""));
    for (const ChooserReport* row : chosen) {
        // Takes both the ticked box and a second name in the row: "gLabel" becomes "Label", while
        // "Type Table" has no second name and stays.
        const char* base = job.formMTicked && row->formMName ? row->formMName : row->name;
        const QString name = prefix + QString::fromLatin1(base);
        const QString suffix = row->scoped ? request.scopeSuffix : QString();
        // For the scope " E" the roster by name gets a title without the " E", though its file
        // name below carries it.
        c.WindowTitle = row->titleUnscoped ? name : name + suffix;
        switch (row->param) {
        case ReportParam::WhoAmI:
            c.Parameters[1] = QStringLiteral("WhoAmI=") + credit;
            break;
        // Both cut-offs go into slot 2, so each is written just before its own run.
        case ReportParam::RosterCutOff:
            c.Parameters[2] = QStringLiteral("CutOff=") + ticked.rosterCutOff;
            break;
        case ReportParam::HighScoreCutOff:
            c.Parameters[2] = QStringLiteral("CutOff=") + ticked.highScoreCutOff;
            break;
        case ReportParam::None:
            break;
        }
        c.ReportName = name + suffix + QStringLiteral(".RSW");
        job.run();
        // The result of the run is not looked at: only a stopped job leaves the loop early.
        if (job.stopped())
            break;
    }
    job.beepWhenAllRan();
}

void PrintBoardGroups(const session::PrintRequest& request, JobContext& job)
{
    job.outcome.dispatch = Dispatch::Printed;
    reportengine::ReportControl& c = job.control;
    everyoneParameters(request, session::readCreditAfresh(), c);
    // The templates select the board's people themselves.
    c.Include = 0;
    const ui::Answer answer = ui::current().message(QStringLiteral("Do you want their Types to appear in the report?"),
                                                    ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("Show Types?"));
    if (answer == ui::Answer::Yes) {
        job.beginBatch(1, QStringLiteral("Printing the workshop groups"));
        c.ReportName = QStringLiteral("Workshop Groups.rsw");
        job.run();
    } else {
        // Two runs are announced, the export and the report that reads it, even though a failed
        // export skips the second.
        job.beginBatch(2, QStringLiteral("Printing the workshop groups"));
        setDestination(c, session::PrintDestination::DbaseFile);
        c.ExportDestination = 2;
        c.PrintFileName = files::join(files::outputFolder(), QStringLiteral("Groups.dbf"));
        c.ReportName = QStringLiteral("Workshop Groups export.rsw");
        // The eight boxes read the file just written: after a failed export they would show an
        // earlier board, so they do not run.
        if (job.run()) {
            c.DataSource = db::kWorkshopSource;
            setDestination(c, session::PrintDestination::Preview);
            c.ReportName = QStringLiteral("Workshop Groups Eight Boxes.rsw");
            job.run();
        }
        // Stands outside the inner condition, so the control gets the front-end source back
        // whether or not the export succeeded.
        c.DataSource = db::kFrontEndSource;
    }
}

}  // namespace printing
