#pragma once
// The print procedures of the printing options dialog and the dispatch by request source. Each
// procedure names its reports, sets their properties on the report control and runs them through
// the current runner; a run that fails is collected, never passed over.

#include "reportengine/ReportControl.h"
#include "session/PrintRequest.h"

#include "platform/ui/Progress.h"

#include <QList>
#include <QString>
#include <memory>

namespace printing {

class ReportRunner;

struct RunFailure {
    QString reportName;
    QString error;  // the engine's numbered error text, or the plain words of a choice
    // The person cancelled the query dialog: no fault, the report is named by its title.
    bool noRecordsChosen = false;
};

// What the OK of the printing options dialog did with the request.
enum class Dispatch {
    None,            // no request was dispatched yet
    Printed,         // the print procedure of the request source ran
    NothingToPrint,  // the request named nothing that can be printed; the person was told
};

struct RequestOutcome {
    Dispatch dispatch = Dispatch::None;
    session::RequestSource requestSource = session::RequestSource::SingleReport;
    int runs = 0;
    QList<RunFailure> failures;
    QStringList outputFiles;  // text files written
    int planned = 0;          // runs a batch meant to make (0: not a batch)
    bool cancelled = false;   // the person stopped the batch between two runs
    QString leftOut;          // what was asked for and printed nothing, and why: told with the failures
};

// Everything a print procedure works with.
class JobContext {
public:
    JobContext(reportengine::ReportControl& control, ReportRunner& runner, bool formMTicked)
        : control(control), runner(runner), formMTicked(formMTicked) {}
    // Action 1; a failure is kept with the report's name. In a batch that the person stopped,
    // nothing runs and the answer is false.
    bool run();
    // A batch of `total` runs: its progress is shown, with a Cancel that stops it before the next
    // run. Batches call it once they know how many runs they will make.
    void beginBatch(int total, const QString& label);
    // The batch is over: its progress window closes (before the preview of the job opens).
    void finishBatch() { m_progress.reset(); }
    bool stopped() const { return outcome.cancelled; }
    // The success beep (sound on) of a request whose every run went through and that left nothing
    // out.
    void beepWhenAllRan() const;

    reportengine::ReportControl& control;
    ReportRunner& runner;
    bool formMTicked = false;
    RequestOutcome outcome;

private:
    std::unique_ptr<ui::Progress> m_progress;
};

// The sentence a batch adds to the message about its first failure: which of its items after it
// were not printed (`kind` names one item, e.g. "workshop report"). Empty when none were left.
QString laterItemsNotPrinted(const QStringList& names, const QString& kind);

// Request source 0: the numbered report of the request's report number, or the design pair of a
// design flag.
void PrintNumberedReport(const session::PrintRequest& request, JobContext& job);

// Runs the print procedure of the request's source on it.
void dispatchRequest(const session::PrintRequest& request, JobContext& job);
// Tells the person, in one message, which runs failed, how far a stopped batch got and what was
// left out (nothing when every run went through and nothing was left out).
void reportFailures(const RequestOutcome& outcome);

}  // namespace printing
