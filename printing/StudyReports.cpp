#include "printing/StudyReports.h"

#include "printing/PrintProcedures.h"
#include "session/PrintRequest.h"

namespace printing {

void PrintStudyReports(JobContext& job)
{
    if (gRequestSource != reqStudy)
        return;
    job.outcome.dispatch = Dispatch::Printed;
    const ChooserFlags& f = printRequest().flags;
    const struct {
        qint16 flag;
        const char* name;
    } reports[] = {
        {f.gStudyRiskFactors, "Pelk - Risk Factors"},
        {f.gStudyConstellations, "Pelk - Constellations"},
        {f.gStudySortedConstellations, "Pelk - Constellations Sorted By Risk Factors"},
        {f.gStudyThemes, "Pelk - Theme Groupings"},
    };
    gReportPrefix = gColourPrefix == QLatin1String("C") ? QStringLiteral("C") : QString();
    int total = 0;
    for (const auto& r : reports)
        total += r.flag == 1 ? 1 : 0;
    job.beginBatch(total, QStringLiteral("Printing the study reports"));
    reportengine::ReportControl& c = job.control;
    for (const auto& r : reports) {
        if (r.flag != 1)
            continue;
        const QString name = gReportPrefix + QLatin1String(r.name) + gScopeSuffix;
        c.WindowTitle = name;
        c.ReportName = name + QStringLiteral(".RSW");
        job.run();
        if (job.stopped())
            break;
    }
}

}  // namespace printing
