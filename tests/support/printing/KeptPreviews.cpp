/*
 * Runs reports through the real engine while collecting their previews, then turns them into text.
 * The constructor installs the object as the runner, and each beginJob gives the control a sink
 * that moves previews into kept. asText writes all of those to one PDF and reads it back through
 * the pdftotext program.
 */
#include "tests/support/printing/KeptPreviews.h"

#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "reportengine/Output.h"
#include "tests/support/DataFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace testsupport {

KeptPreviews::KeptPreviews() { printing::installRunner(this); }

KeptPreviews::~KeptPreviews() { printing::installRunner(nullptr); }

void KeptPreviews::beginJob(reportengine::ReportControl& control)
{
    control.previewSink = [this](std::vector<reportengine::PreviewRun>&& runs) {
        for (auto& r : runs)
            kept.push_back(std::move(r));
    };
    EngineRunner::beginJob(control);
}

QString KeptPreviews::asText(const QString& pdf, QString* error) const
{
    // These point into kept, which must not grow until writePdf returns.
    QList<const reportengine::PagedDocument*> documents;
    for (const auto& r : kept)
        documents << &r.pages;
    if (!reportengine::writePdf(pdf, documents, error))
        return {};
    return pdfText(pdf);
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"));
}

bool linkDemoData(PlatformEnvironment& env, QString* dataFile)
{
    const QString shipped = files::join(files::programFolder(), QStringLiteral("demo/Sample.mdb"));
    *dataFile = QDir(env.dataFolder()).filePath(QStringLiteral("Sample.mdb"));
    // QFile::copy carries the shipped file's permissions over, so owner write access is set
    // explicitly before the copy is linked.
    return QFile::copy(shipped, *dataFile) && QFile::setPermissions(*dataFile, QFile::ReadOwner | QFile::WriteOwner)
           && makeFrontEnd(db::frontEndPath(), *dataFile);
}

}  // namespace testsupport
