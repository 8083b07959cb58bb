/*
 * Turns the ticked overheads into slides on screen or on paper. showOverheads writes the selection
 * to the shared slot table, then takes one of two roads: presentationRoad assembles a single
 * presentation and opens or prints it in Impress, while viewerRoad starts the slide viewer once
 * for each slide file. Both report trouble as a Failed result with a message ready for the user,
 * and check for the program they need before they look for slides. The viewer road also keeps a
 * list file in the data folder in step with the viewers it has started.
 */
#include "catalogue/OverheadShow.h"

#include "session/OverheadTable.h"
#include "platform/files/Folders.h"
#include "platform/files/OutputFile.h"
#include "platform/process/PresentationOpener.h"
#include "session/DefaultPrinter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace catalogue {

namespace {

// Gives an absolute path, or an empty string unless the name leads to a regular file; a folder of
// that name counts as missing.
QString shipped(const QString& relative)
{
    const QString path = files::findShipped(relative);
    return QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : QString();
}

QString handouts(const QString& relative) { return QLatin1String(kHandoutsFolder) + QLatin1Char('/') + relative; }

OverheadShowResult failed(const QString& message) { return {OverheadShowResult::Failed, message}; }

QString missingSlideFile(const QString& relative)
{
    // Both values go into one arg() call, so a percent sign and digit inside the first path are
    // not taken for a place marker.
    return QStringLiteral("The slide file %1 is missing from the program folder %2. Install the "
                          "program again to restore its slides.")
        .arg(QDir::toNativeSeparators(relative), files::programFolder());
}

QString cannotStart(const process::PresentationResult& r)
{
    // A slide show offers no Save as PDF: the way out is in this chooser.
    if (r.error == process::PresentationResult::NoPrinter)
        return QStringLiteral("No printer is installed on this computer, so the slides cannot be printed. Choose "
                              "Screen Preview to show them as a slide show instead, or install a printer and press OK "
                              "again.");
    return QStringLiteral("The slides could not be shown: %1").arg(r.reason);
}

void clearNumbering()
{
    session::slideNumbering() = session::SlideNumbering();
}

QString listRefused(const QString& reason)
{
    return QStringLiteral("The list of started slides, %1, could not be written: %2.")
        .arg(QDir::toNativeSeparators(listFilePath()), reason);
}

// The list replaced as a whole, as every output is; false with the message that names it.
bool writeList(const QStringList& lines, QString* message)
{
    files::OutputFile f(listFilePath());
    QString reason;
    bool written = f.open(&reason);
    if (written) {
        QByteArray text;
        for (const QString& line : lines)
            text += line.toUtf8() + '\n';
        f.device()->write(text);
        written = f.commit(&reason);
    }
    if (!written)
        *message = listRefused(reason);
    return written;
}

// The order of rows becomes the order of the slides. Each step returns at its first failure, so
// nothing is opened or printed unless the assembly succeeded.
OverheadShowResult presentationRoad(const QList<int>& rows, const OverheadChoice& choice)
{
    if (process::impressProgram().isEmpty())
        return failed(QStringLiteral("The slides cannot be shown because %1, the presentation "
                                     "program, is not installed on this computer. %2")
                          .arg(process::impressName(), process::impressInstallHint()));
    const QString relative = handouts(allSlidesFile(choice.style));
    const QString source = allSlidesPath(choice.style);
    if (source.isEmpty())
        return failed(missingSlideFile(relative));
    const QString presentation = newPresentationPath();
    QString error;
    if (!process::assemblePresentation(source, rows, presentation, &error))
        return failed(QStringLiteral("The slides could not be put together: %1").arg(error));
    const process::PresentationResult r = choice.output == OverheadOutput::ScreenPreview
                                 ? process::showPresentation(presentation)
                                 : process::printPresentation(presentation, session::programDefaultPrinter());
    if (!r.ok())
        return failed(cannotStart(r));
    // Cleared only after success: a failed try keeps the numbering, and the user can press OK
    // again with the same order.
    clearNumbering();
    return {};
}

// Works in two passes. All slide paths are resolved first, so one missing file stops the run
// before any viewer has opened; only then are the viewers started one by one.
OverheadShowResult viewerRoad(const QList<int>& rows, const OverheadChoice& choice)
{
    QString notAProgram;
    const QString viewer = process::slideViewerProgram(choice.viewerFolder, &notAProgram);
    if (viewer.isEmpty())
        return failed(notAProgram);
    if (!process::programPresent(viewer))
        return failed(QStringLiteral("The slide viewer %1 was not found. Install %2 (%3), or type "
                                     "the folder of your slide viewer into the Viewer Location box.")
                          .arg(QDir::toNativeSeparators(viewer), process::impressName(),
                               process::impressInstallHint()));
    QStringList paths;
    for (int row : rows) {
        const QString path = slidePath(choice.style, row);
        if (path.isEmpty())
            return failed(missingSlideFile(handouts(styleFolder(choice.style) + QLatin1Char('/')
                                                    + QLatin1String(overhead(row).baseName)
                                                    + QLatin1String(kSlideExtension))));
        paths << path;
    }
    // The list names the files started so far; the lines are written as the viewers start. A list
    // that cannot be written starts no viewer, and stops the ones after it.
    QString refused;
    if (!files::checkOutputTarget(listFilePath(), &refused))
        return failed(listRefused(refused));
    const bool print = choice.output == OverheadOutput::Print;
    QStringList started;
    OverheadShowResult result;
    for (const QString& path : paths) {
        // No wait before the first slide: three slides cost two pauses, half a second in all,
        // during which the calling thread is blocked.
        if (!started.isEmpty())
            QThread::msleep(250);  // each viewer window opens over the one before
        const process::PresentationResult r = process::startSlideViewer(viewer, path, print);
        if (!r.ok()) {
            result = failed(cannotStart(r));
            break;
        }
        // Added only after a successful start, so a slide that failed is never listed. The whole
        // file is rewritten each time: after the second slide it holds two lines.
        started << QLatin1Char('"') + path + QLatin1Char('"');
        QString message;
        if (!writeList(started, &message)) {
            result = failed(message);
            break;
        }
    }
    QString message;
    // Leaves the list holding a single empty line, even when a start failed. The write comes first
    // in the condition so that it always runs, but its error is reported only if no earlier one is
    // waiting to be shown.
    if (!writeList({QString()}, &message) && result.outcome == OverheadShowResult::Done)
        result = failed(message);
    // Takes back the selected marks that writeTable set for this run; the base names and order
    // numbers stay in the table.
    for (int k = 1; k <= kOverheadCount; ++k)
        session::gOverheadTable[size_t(k)][1].clear();
    return result;
}

}  // namespace

QString allSlidesPath(OverheadStyle style) { return shipped(handouts(allSlidesFile(style))); }

// The row must be 1 to 19, as overhead() asserts.
QString slidePath(OverheadStyle style, int row)
{
    return shipped(handouts(styleFolder(style) + QLatin1Char('/') + QLatin1String(overhead(row).baseName)
                            + QLatin1String(kSlideExtension)));
}

QString listFilePath() { return files::join(files::dataFolder(), QStringLiteral("PowerPoint.lst")); }

QString newPresentationPath()
{
    const QString folder = files::join(files::dataFolder(), QStringLiteral("Overheads"));
    QDir().mkpath(folder);
    // Dots separate the time because Windows allows no colons in file names.
    const QString stem = QStringLiteral("Introductory Overheads ")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    QString path = files::join(folder, stem + QLatin1String(kSlideExtension));
    // Two presentations within the same second would share a name, so the second gets " (2)", the
    // next " (3)". The name is only checked, not reserved.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = files::join(folder, stem + QStringLiteral(" (%1)").arg(n) + QLatin1String(kSlideExtension));
    return path;
}

OverheadShowResult showOverheads(const OverheadSelection& selection, const OverheadChoice& choice)
{
    selection.writeTable();
    // The viewer order is the show order reversed, so that the first slide opens last and ends on
    // top. With row 7 numbered 1 and row 3 numbered 2, Impress gets 7, 3 and the viewer is started
    // with 3, then 7.
    const QList<int> rows = choice.useViewer ? selection.viewerStartOrder() : selection.showOrder();
    if (rows.isEmpty()) {
        if (!choice.useViewer)
            clearNumbering();
        return {OverheadShowResult::NothingChosen, QString::fromLatin1(kNoOverheadChosenMessage)};
    }
    return choice.useViewer ? viewerRoad(rows, choice) : presentationRoad(rows, choice);
}

}  // namespace catalogue
