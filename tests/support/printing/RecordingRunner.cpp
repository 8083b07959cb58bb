/*
 * Stands in for the report engine: run copies the control's properties into a list and returns
 * either success or a template-not-found error, without producing a report.
 */
#include "tests/support/printing/RecordingRunner.h"

namespace testsupport {

reportengine::ReportError RecordingRunner::run(reportengine::ReportControl& c)
{
    RecordedRun r;
    r.reportName = c.ReportName;
    r.reportDirectory = c.ReportDirectory;
    r.dataSource = c.DataSource;
    r.memoFileName = c.MemoFileName;
    r.filter = c.Filter;
    r.printFileName = c.PrintFileName;
    r.printer = c.Printer;
    r.windowTitle = c.WindowTitle;
    r.include = c.Include;
    r.destination = c.Destination;
    r.copies = c.CopiesToPrinter;
    r.parameters = c.Parameters;
    // Recorded before the failure check, so failed runs appear in runs() and names() too.
    m_runs.append(r);
    // failFor stores its names in lower case, so the lookup must use lower case as well.
    if (m_failAll || m_failing.contains(c.ReportName.toLower()))
        return reportengine::ReportError::make(reportengine::ErrorCode::TemplateNotFound,
                                               QStringLiteral("The report template \"%1\" was not found.").arg(c.ReportName));
    return {};
}

QStringList RecordingRunner::names() const
{
    QStringList list;
    for (const RecordedRun& r : m_runs)
        list << r.reportName;
    return list;
}

}  // namespace testsupport
