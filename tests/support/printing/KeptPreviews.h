#pragma once
// End-to-end runs on the demonstration data: the real report engine with each job's previews kept
// instead of shown, and their text read back from a PDF.

#include "printing/ReportRunner.h"
#include "reportengine/PreviewWindow.h"
#include "tests/support/TestEnvironment.h"

#include <vector>

namespace testsupport {

// Installed for its lifetime; every preview of every job lands in `kept`.
class KeptPreviews : public printing::EngineRunner {
public:
    KeptPreviews();
    ~KeptPreviews() override;
    void beginJob(reportengine::ReportControl& control) override;
    // Every kept preview in one PDF at `pdf`, as text (empty, with `error` set, when it cannot be
    // written).
    QString asText(const QString& pdf, QString* error) const;

    std::vector<reportengine::PreviewRun> kept;
};

// The text of a PDF as pdftotext lays it out, with the "fi" and "fl" glyphs spelled out.
QString pdfText(const QString& pdf);

// A copy of the shipped demonstration data file in the test's data folder, linked as the current
// data file; its path in `dataFile`.
bool linkDemoData(PlatformEnvironment& env, QString* dataFile);

}  // namespace testsupport
