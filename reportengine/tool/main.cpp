// qzrm-report: runs one report template against a data file, to PDF, text or dBASE.
//   qzrm-report --data FILE --template NAME [--filter TEXT] [--param Title=...] [--param WhoAmI=...]
//               [--param CutOff=...] [--memo FILE] --out FILE
// The output's extension picks the destination: .pdf, .txt or .dbf.

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "platform/ui/ScriptedUi.h"
#include "reportengine/DataViews.h"
#include "reportengine/Output.h"
#include "reportengine/PageLayout.h"
#include "reportengine/Paths.h"
#include "reportengine/PreviewWindow.h"
#include "reportengine/ReportControl.h"
#include "reportengine/Template.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

void usage(QTextStream& err)
{
    err << "Usage: qzrm-report --data FILE --template NAME [--filter TEXT] [--param Title=...]\n"
           "                   [--param WhoAmI=...] [--param CutOff=...] [--memo FILE] --out FILE\n"
           "The output's extension picks the destination: .pdf, .txt or .dbf.\n";
}

}  // namespace

int main(int argc, char** argv)
{
    // Rendering needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);

    QString data, templ, filter, memo, output;
    QStringList params;
    bool haveFilter = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        auto next = [&](QString* into) {
            if (i + 1 >= args.size())
                return false;
            *into = args[++i];
            return true;
        };
        bool ok = true;
        if (a == QLatin1String("--data"))
            ok = next(&data);
        else if (a == QLatin1String("--template"))
            ok = next(&templ);
        else if (a == QLatin1String("--filter")) {
            ok = next(&filter);
            haveFilter = true;
        } else if (a == QLatin1String("--memo"))
            ok = next(&memo);
        else if (a == QLatin1String("--out"))
            ok = next(&output);
        else if (a == QLatin1String("--param")) {
            QString p;
            ok = next(&p);
            params << p;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            usage(out);
            return 0;
        } else {
            err << "Unknown argument: " << a << "\n";
            usage(err);
            return 2;
        }
        if (!ok) {
            err << "Missing value after " << a << "\n";
            return 2;
        }
    }
    if (templ.isEmpty() || output.isEmpty()) {
        usage(err);
        return 2;
    }

    const QString suffix = QFileInfo(output).suffix().toLower();
    int destination = 0;
    if (suffix == QLatin1String("txt"))
        destination = 3;
    else if (suffix == QLatin1String("dbf"))
        destination = 4;
    else if (suffix == QLatin1String("pdf"))
        destination = 1;
    else {
        err << "The output file must end in .pdf, .txt or .dbf.\n";
        return 2;
    }

    // No person is at the keyboard: nothing may wait for an answer.
    ui::ScopedScriptedUi noPerson;

    if (!data.isEmpty())
        db::overrideDataSource(db::kFrontEndSource, QFileInfo(data).absoluteFilePath());

    reportengine::ReportControl control;
    control.ReportDirectory = files::join(files::programFolder(), QStringLiteral("Reports"));
    control.ReportName = templ.endsWith(QLatin1String(".rsw"), Qt::CaseInsensitive) ? templ : templ + QStringLiteral(".RSW");
    control.Include = haveFilter ? 2 : 0;
    control.Filter = filter;
    // A memo file named without a folder is looked for in the current folder, then among the
    // program's memo texts in the Reports folder.
    if (!memo.isEmpty() && !reportengine::isAbsolutePath(memo)) {
        const QFileInfo here(memo);
        const QString shipped = reportengine::findPath(control.ReportDirectory, memo);
        memo = here.isFile() || shipped.isEmpty() ? here.absoluteFilePath() : shipped;
    }
    control.MemoFileName = memo.isEmpty() ? files::withTrailingSeparator(control.ReportDirectory) : memo;
    // Parameters go to their usual places: 0 Title, 1 WhoAmI, 2 CutOff.
    for (const QString& p : params) {
        const QString name = p.section(QLatin1Char('='), 0, 0).trimmed().toLower();
        const int index = name == QLatin1String("title") ? 0 : name == QLatin1String("whoami") ? 1 : name == QLatin1String("cutoff") ? 2 : -1;
        if (index < 0 || !p.contains(QLatin1Char('='))) {
            err << "Unknown parameter: " << p << " (Title=, WhoAmI= or CutOff=)\n";
            return 2;
        }
        control.Parameters[static_cast<std::size_t>(index)] = p;
    }
    // The same folder rule as the report control's text and dBASE files: never the program folder.
    const QString outPath = reportengine::ReportControl::outputPath(QFileInfo(output).absoluteFilePath(),
                                                                    QFileInfo(output).fileName());

    if (destination == 1) {
        // The preview's pages, collected in a job and written to the PDF instead of shown.
        QList<reportengine::PagedDocument> collected;
        control.previewSink = [&](std::vector<reportengine::PreviewRun>&& runs) {
            for (auto& r : runs)
                collected << std::move(r.pages);
        };
        control.Destination = 1;
        const reportengine::ReportError e = control.setAction(1);
        if (!e.ok()) {
            err << e.text() << "\n";
            return 1;
        }
        QList<const reportengine::PagedDocument*> docs;
        for (const auto& d : collected)
            docs << &d;
        QString error;
        if (!reportengine::writePdf(outPath, docs, &error)) {
            err << "Report error " << int(reportengine::ErrorCode::OutputFailed) << ": The file \"" << outPath
                << "\" could not be written: " << error << ".\n";
            return 1;
        }
        out << outPath << "\n";
        return 0;
    }

    control.Destination = destination;
    control.ExportDestination = 2;
    control.PrintFileName = outPath;
    const reportengine::ReportError e = control.setAction(1);
    if (!e.ok()) {
        err << e.text() << "\n";
        return 1;
    }
    out << control.lastOutputFile() << "\n";
    return 0;
}
