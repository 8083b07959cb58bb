#include "printing/ReportBatch.h"

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "platform/ui/Ui.h"
#include "printing/Destination.h"
#include "printing/PrintProcedures.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"

namespace printing {

namespace {

using Flag = qint16 (*)(const ChooserFlags&);

enum class Param { None, WhoAmI, RosterCutOff, HighScoreCutOff };

struct BatchRow {
    Flag flag;
    const char* name;        // the base name
    const char* formMName;   // the name when the Form M box is ticked; nullptr: the same
    bool scoped;             // the scope suffix follows the name
    bool titleUnscoped;      // the window title is set before the suffix is added
    Param param;
};

#define FLAG(member) [](const ChooserFlags& f) { return f.member; }
#define TEAMWORK(i) [](const ChooserFlags& f) { return f.gPrintTeamwork[i]; }

// The reports of the chooser, in the order they run.
const BatchRow kRows[] = {
    {FLAG(gPrintTypeTable), "Type Table", nullptr, true, false, Param::WhoAmI},
    {FLAG(gPrintTypeTablePercents), "Type Table Percents", nullptr, true, false, Param::WhoAmI},
    {FLAG(gPrintGenderTable), "Type Table Gender", nullptr, true, false, Param::WhoAmI},
    {FLAG(gPrintTeamProfile), "Team Profile", nullptr, true, false, Param::None},
    {FLAG(gPrintProfile), "Profile", nullptr, true, false, Param::None},
    {FLAG(gPrintProfileAtWork), "Profile at Work", nullptr, true, false, Param::None},
    {FLAG(gPrintProfileVelmora), "Profile Velmora", nullptr, true, false, Param::None},
    {FLAG(gPrintStress), "Types Under Stress", nullptr, true, false, Param::None},
    {FLAG(gPrintTemperamentProfile), "Temperament Profile", nullptr, true, false, Param::None},
    {TEAMWORK(1), "IndiGroup Communication", nullptr, true, false, Param::None},
    {TEAMWORK(2), "IndiGroup Conflict", nullptr, true, false, Param::None},
    {TEAMWORK(3), "IndiGroup GoalSetting", nullptr, true, false, Param::None},
    {TEAMWORK(4), "IndiGroup Leadership", nullptr, true, false, Param::None},
    {TEAMWORK(5), "IndiGroup ProblemSolving", nullptr, true, false, Param::None},
    {FLAG(gPrintOppositesEI), "Opposite Groupings EI", nullptr, true, false, Param::None},
    {FLAG(gPrintOppositesSN), "Opposite Groupings SN", nullptr, true, false, Param::None},
    {FLAG(gPrintOppositesTF), "Opposite Groupings TF", nullptr, true, false, Param::None},
    {FLAG(gPrintOppositesJP), "Opposite Groupings JP", nullptr, true, false, Param::None},
    {FLAG(gPrintCutOffRoster), "Cutoff Last Name", nullptr, true, false, Param::RosterCutOff},
    {FLAG(gPrintReportForm), "Report Form", "MReport Form", false, false, Param::WhoAmI},
    {FLAG(gPrintReportForm2), "Report Form 2", nullptr, false, false, Param::None},
    {FLAG(gPrintHighScores), "High Scores", nullptr, true, false, Param::HighScoreCutOff},
    {FLAG(gPrintLabels), "gLabel", "Label", true, false, Param::None},
    {FLAG(gPrintEnvelopeLabels), "Score Envelope Labels", nullptr, true, false, Param::None},
    {FLAG(gPrintCertificates), "Class Certificate", nullptr, true, false, Param::None},
    {FLAG(gPrintNameTags), "Name Tag", nullptr, true, false, Param::None},
    {FLAG(gPrintNameTagsType), "Name Tag Type", nullptr, true, false, Param::None},
    {FLAG(gPrintByName), "MBTI Results by Last Name", "MMBTI Results by Last Name", true, true, Param::None},
    {FLAG(gPrintByType), "MBTI Results by Type", "MMBTI Results by Type", true, true, Param::None},
    {FLAG(gPrintByTemperament), "MBTI Results by Temperament", nullptr, true, false, Param::None},
    {FLAG(gPrintFunctionPairs), "Function Pair", nullptr, true, false, Param::None},
    {FLAG(gPrintDominant), "Dominant", nullptr, true, false, Param::None},
};

#undef FLAG
#undef TEAMWORK

// Without the colour variant a report is named by its full path in the Reports folder.
QString reportsFolderPrefix() { return files::withTrailingSeparator(files::reportsFolder()); }

// Reports of everyone carry the subtitle and the credit from the first run on.
void everyoneParameters(const PrintRequest& request, reportengine::ReportControl& c)
{
    if (request.scopeSuffix != QLatin1String(" E"))
        return;
    c.Parameters[0] = QStringLiteral("Title=") + request.reportSubtitle;
    c.Parameters[1] = QStringLiteral("WhoAmI=") + gWhoAmI;
}

}  // namespace

void PrintReportBatch(const PrintRequest& request, JobContext& job)
{
    if (request.requestSource != reqReportChooser)
        return;
    job.outcome.dispatch = Dispatch::Printed;
    reportengine::ReportControl& c = job.control;
    const QString prefix = request.colourPrefix == QLatin1String("C") ? QStringLiteral("C") : reportsFolderPrefix();
    gWhoAmI = storedCredit();
    everyoneParameters(request, c);

    const ChooserFlags& f = request.flags;
    QList<const BatchRow*> chosen;
    for (const BatchRow& row : kRows)
        if (row.flag(f) == 1)
            chosen.append(&row);
    job.beginBatch(int(chosen.size()), QStringLiteral("Printing the reports chosen in \"Choose Reports to Print\""));
    for (const BatchRow* row : chosen) {
        const char* base = job.formMTicked && row->formMName ? row->formMName : row->name;
        const QString name = prefix + QString::fromLatin1(base);
        const QString suffix = row->scoped ? request.scopeSuffix : QString();
        c.WindowTitle = row->titleUnscoped ? name : name + suffix;
        switch (row->param) {
        case Param::WhoAmI:
            c.Parameters[1] = QStringLiteral("WhoAmI=") + gWhoAmI;
            break;
        case Param::RosterCutOff:
            c.Parameters[2] = QStringLiteral("CutOff=") + f.gRosterCutOff;
            break;
        case Param::HighScoreCutOff:
            c.Parameters[2] = QStringLiteral("CutOff=") + f.gHighScoreCutOff;
            break;
        case Param::None:
            break;
        }
        c.ReportName = name + suffix + QStringLiteral(".RSW");
        job.run();
        if (job.stopped())
            break;
    }
    job.beepWhenAllRan();
}

void PrintBoardGroups(const PrintRequest& request, JobContext& job)
{
    job.outcome.dispatch = Dispatch::Printed;
    reportengine::ReportControl& c = job.control;
    gWhoAmI = storedCredit();
    everyoneParameters(request, c);
    // The templates select the board's people themselves.
    c.Include = 0;
    const ui::Answer answer = ui::current().message(QStringLiteral("Do you want their Types to appear in the report?"),
                                                    ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("Show Types?"));
    if (answer == ui::Answer::Yes) {
        job.beginBatch(1, QStringLiteral("Printing the workshop groups"));
        c.ReportName = QStringLiteral("Workshop Groups.rsw");
        job.run();
    } else {
        job.beginBatch(2, QStringLiteral("Printing the workshop groups"));
        setDestination(c, Destination::DbaseFile);
        c.ExportDestination = 2;
        c.PrintFileName = files::join(files::outputFolder(), QStringLiteral("Groups.dbf"));
        c.ReportName = QStringLiteral("Workshop Groups export.rsw");
        // The eight boxes read the file just written: after a failed export they would show an
        // earlier board, so they do not run.
        if (job.run()) {
            c.DataSource = db::kWorkshopSource;
            setDestination(c, Destination::Preview);
            c.ReportName = QStringLiteral("Workshop Groups Eight Boxes.rsw");
            job.run();
        }
        c.DataSource = db::kFrontEndSource;
    }
}

}  // namespace printing
