#pragma once
// A report runner for tests: every run keeps a copy of the report control's properties as they
// stood at Action 1, and runs whose template names are listed fail with the engine's error.
// Installed for its lifetime; the print procedures then never reach the report engine.
//
//   testsupport::RecordingRunner runs;
//   ... press OK in frmHowManyPrint ...
//   QCOMPARE(runs.names(), QStringList{"Type Table.RSW"});

#include "printing/ReportRunner.h"

#include <QSet>
#include <QStringList>

namespace testsupport {

struct RecordedRun {
    QString reportName, reportDirectory, dataSource, memoFileName, filter, printFileName, printer, windowTitle;
    int include = 0, destination = 0, copies = 0;
    std::array<QString, 3> parameters;
};

class RecordingRunner : public printing::ReportRunner {
public:
    RecordingRunner() { printing::installRunner(this); }
    ~RecordingRunner() override { printing::installRunner(nullptr); }

    // Runs of these template names (as set, compared without regard to case) fail as a missing
    // template does.
    void failFor(const QString& reportName) { m_failing.insert(reportName.toLower()); }
    // Every run fails as a missing template does.
    void failAll() { m_failAll = true; }

    void beginJob(reportengine::ReportControl&) override { ++jobs; }
    void endJob(reportengine::ReportControl&) override { ++endedJobs; }
    reportengine::ReportError run(reportengine::ReportControl& c) override;

    const QList<RecordedRun>& runs() const { return m_runs; }
    QStringList names() const;
    int jobs = 0;
    int endedJobs = 0;

private:
    QList<RecordedRun> m_runs;
    QSet<QString> m_failing;
    bool m_failAll = false;
};

}  // namespace testsupport
