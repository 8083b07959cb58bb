#pragma once
// The report control: the one object through which the print procedures run report templates.
// Its properties keep their values from run to run; setting Action to 1 runs exactly one report
// with the values as they stand and returns when it is done (for the preview: when the preview
// window is closed, or, inside a print job, once the run's pages are collected).
//
// A print job (beginJob() ... endJob(), or a PrintJob guard) groups the runs of one request: the
// runs to the preview are shown together in one preview window at endJob(), one entry per run, so a
// batch of a hundred reports gives one window; Printer "?" asks for a printer once per job.

#include "reportengine/ReportError.h"

#include <QList>
#include <functional>
#include <vector>
#include <QString>
#include <array>
#include <memory>

namespace reportengine {

struct PagedDocument;
struct PreviewRun;

class ReportControl {
public:
    ReportControl();
    ~ReportControl();
    ReportControl(const ReportControl&) = delete;
    ReportControl& operator=(const ReportControl&) = delete;

    // ---- Properties ----
    QString ReportName;          // "<name>.RSW": relative to ReportDirectory, or a full path
    QString ReportDirectory;     // empty: the Reports folder of the program folder
    QString MemoFileName;        // a memo text file, or the folder of per-record memo files
    QString DataSource = QStringLiteral("Korvaning RaduRer");
    int Include = 0;             // 0 the template's selection, 2 Filter, 3 ask with the query dialog
    QString Filter;
    int Destination = 1;         // 1 preview, 2 printer, 3 text file, 4 dBASE file
    QString PrintFileName;       // destinations 3 and 4
    int ExportDestination = 0;   // 2: the export goes to PrintFileName
    QString Printer = QStringLiteral("DEFAULT");  // "DEFAULT", "?" or a printer's name
    int CopiesToPrinter = 1;
    QString WindowTitle;
    std::array<QString, 3> Parameters;  // "Title=...", "WhoAmI=...", "CutOff=..."

    // Action 1 runs the report; any other value does nothing.
    ReportError setAction(int action);
    const ReportError& lastError() const { return m_lastError; }
    // The file the last text or dBASE run wrote (after the folder rules), for messages and tests.
    QString lastOutputFile() const { return m_lastOutput; }
    // The title of the report the last run read, as its pages print it; empty when the run read
    // no template.
    QString lastTitle() const { return m_lastTitle; }

    void beginJob();
    // Shows the collected previews (if any) and ends the job.
    void endJob();

    // Where a text or dBASE file named `name` is written: a bare name goes to the output folder, and
    // a name inside the program folder is moved there too, since the program folder is read-only.
    // Where the collected previews of a job go; unset: one preview window, shown modally. The
    // command-line tool writes them to a PDF file instead.
    std::function<void(std::vector<PreviewRun>&&)> previewSink;

    static QString outputPath(const QString& name, const QString& fallbackName);
    // Whether the folder of the output `name` (as outputPath() reads it) is the program folder or
    // lies inside it.
    static bool inProgramFolder(const QString& name);

private:
    struct Collected;
    ReportError run();
    ReportError toPrinter(const PagedDocument& pages);

    ReportError m_lastError;
    QString m_lastOutput;
    QString m_lastTitle;
    bool m_inJob = false;
    bool m_printerAsked = false;
    bool m_printerChosen = false;
    QString m_chosenPrinter;
    std::unique_ptr<Collected> m_collected;
};

// Begins a print job on a control and ends it when it goes out of scope.
class PrintJob {
public:
    explicit PrintJob(ReportControl& control) : m_control(control) { m_control.beginJob(); }
    ~PrintJob() { m_control.endJob(); }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

private:
    ReportControl& m_control;
};

}  // namespace reportengine
