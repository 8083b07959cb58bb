#pragma once
// How the print procedures run a report: they set the report control's properties and ask the
// runner for Action 1. The program's runner hands that to the report engine; tests install a
// recording runner (tests/support/RecordingRunner.h) that keeps every run's properties.

#include "reportengine/ReportControl.h"

namespace printing {

class ReportRunner {
public:
    virtual ~ReportRunner();
    // A print request's runs belong to one job (one preview window, one printer question).
    virtual void beginJob(reportengine::ReportControl& control) = 0;
    virtual void endJob(reportengine::ReportControl& control) = 0;
    // Action := 1: one run with the properties as they stand.
    virtual reportengine::ReportError run(reportengine::ReportControl& control) = 0;
};

// The report engine itself.
class EngineRunner : public ReportRunner {
public:
    void beginJob(reportengine::ReportControl& control) override { control.beginJob(); }
    void endJob(reportengine::ReportControl& control) override { control.endJob(); }
    reportengine::ReportError run(reportengine::ReportControl& control) override
    {
        return control.setAction(1);
    }
};

// One print job through a runner: begun here, ended when the guard goes out of scope.
class RunnerJob {
public:
    RunnerJob(ReportRunner& runner, reportengine::ReportControl& control) : m_runner(runner), m_control(control)
    {
        m_runner.beginJob(m_control);
    }
    ~RunnerJob() { m_runner.endJob(m_control); }
    RunnerJob(const RunnerJob&) = delete;
    RunnerJob& operator=(const RunnerJob&) = delete;

private:
    ReportRunner& m_runner;
    reportengine::ReportControl& m_control;
};

// The runner the printing options dialog uses: the engine unless a test installed another.
ReportRunner& currentRunner();
void installRunner(ReportRunner* runner);  // not owned; nullptr restores the engine

}  // namespace printing
