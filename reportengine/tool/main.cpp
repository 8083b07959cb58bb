// qzrm-report: runs one report template against a data file, to PDF, text or dBASE.
//   qzrm-report --data FILE --template NAME [--filter TEXT] [--param Title=...] [--param WhoAmI=...]
//               [--param CutOff=...] [--memo FILE] [--board FILE] --out FILE
// The output's extension picks the destination: .pdf, .txt or .dbf.

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "platform/files/OutputFile.h"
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
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <sys/stat.h>

namespace {

void usage(QTextStream& err)
{
    err << "Usage: qzrm-report --data FILE --template NAME [--filter TEXT] [--param Title=...]\n"
           "                   [--param WhoAmI=...] [--param CutOff=...] [--memo FILE]\n"
           "                   [--board FILE] --out FILE\n"
           "The output's extension picks the destination: .pdf, .txt or .dbf.\n"
           "Templates of the workshop board (\"Workshop Groups Eight Boxes\") read the board's\n"
           "export instead of the data file: a dBASE file as the template \"Workshop Groups\n"
           "export\" writes it. Name it with --board; without it, Groups.dbf in the program's\n"
           "output folder is read.\n";
}

// Where the named template is; empty when it is nowhere.
QString templatePath(const reportengine::ReportControl& control)
{
    return reportengine::isAbsolutePath(control.ReportName) ? reportengine::findPath(QString(), control.ReportName)
                                                            : reportengine::findPath(control.ReportDirectory, control.ReportName);
}

// Messages may carry text from the command line or a file: no control character reaches the
// terminal.
QString printable(const reportengine::ReportError& e) { return reportengine::shownInput(e.text(), 4000); }

// Qt's own notes (a missing runtime folder, font fallbacks) mean nothing to the person running a
// report; what went wrong is said in the tool's own words. QZRM_DEBUG shows them again.
void quietLibraries(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg || !qEnvironmentVariableIsEmpty("QZRM_DEBUG"))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Whether the two paths lead to one file on disk (links followed); false when either is missing.
bool sameFileOnDisk(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A file the run reads, and how the command line named it.
struct Input {
    QString path;
    QString what;
};

// An exit code of a step after which the run goes on.
constexpr int kGoOn = -1;

// What the command line asks for.
struct Arguments {
    QString data, templ, filter, memo, output, board;
    QStringList params;
    bool haveFilter = false;
    int destination = 0;  // the report's Destination: 1 the preview's pages (written to PDF), 3 text, 4 dBASE
};

// Reads the command line into `a`; kGoOn, or the exit code when it ends here (help, or a wrong
// command line).
int readArguments(const QStringList& args, QTextStream& out, QTextStream& err, Arguments* a)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString arg = args[i];
        auto next = [&](QString* into) {
            if (i + 1 >= args.size())
                return false;
            *into = args[++i];
            return true;
        };
        bool ok = true;
        if (arg == QLatin1String("--data"))
            ok = next(&a->data);
        else if (arg == QLatin1String("--template"))
            ok = next(&a->templ);
        else if (arg == QLatin1String("--filter")) {
            ok = next(&a->filter);
            a->haveFilter = true;
        } else if (arg == QLatin1String("--memo"))
            ok = next(&a->memo);
        else if (arg == QLatin1String("--out"))
            ok = next(&a->output);
        else if (arg == QLatin1String("--board"))
            ok = next(&a->board);
        else if (arg == QLatin1String("--param")) {
            QString p;
            ok = next(&p);
            a->params << p;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            usage(out);
            return 0;
        } else {
            err << "Unknown argument: " << reportengine::shownInput(arg) << "\n";
            usage(err);
            return 2;
        }
        if (!ok) {
            err << "Missing value after " << reportengine::shownInput(arg) << "\n";
            return 2;
        }
    }
    if (a->templ.isEmpty() || a->output.isEmpty()) {
        usage(err);
        return 2;
    }
    const QString suffix = QFileInfo(a->output).suffix().toLower();
    if (suffix == QLatin1String("txt"))
        a->destination = 3;
    else if (suffix == QLatin1String("dbf"))
        a->destination = 4;
    else if (suffix == QLatin1String("pdf"))
        a->destination = 1;
    else {
        err << "The output file must end in .pdf, .txt or .dbf.\n";
        return 2;
    }
    return kGoOn;
}

int failed(QTextStream& err, const reportengine::ReportError& e)
{
    err << printable(e) << "\n";
    return 1;
}

// An output that cannot be written, named as the person gave it.
int outputRefused(QTextStream& err, const QString& file, const QString& reason)
{
    err << reportengine::outputFailed(file, reason).text() << "\n";
    return 1;
}

// Templates of the board read its export through the data source the program gives them; others
// refuse --board.
int setUpBoard(const Arguments& a, const reportengine::Template& tmpl, reportengine::ReportControl* control,
               QList<Input>* inputs, QTextStream& err)
{
    if (tmpl.view != QLatin1String("board")) {
        if (a.board.isEmpty())
            return kGoOn;
        err << "--board is only for templates of the workshop board; \"" << reportengine::shownInput(a.templ)
            << "\" reads the data file.\n";
        return 2;
    }
    *inputs << (a.board.isEmpty() ? Input{files::join(files::outputFolder(), QStringLiteral("Groups.dbf")),
                                          QStringLiteral("the board's export, read when --board is not given")}
                                  : Input{a.board, QStringLiteral("the board's export named by --board")});
    control->DataSource = db::kWorkshopSource;
    if (a.board.isEmpty())
        return kGoOn;
    if (!QFileInfo(a.board).isFile())
        return failed(err, reportengine::ReportError::make(reportengine::ErrorCode::DataSourceFailed,
                                                           QStringLiteral("The board's export \"%1\" was not found.")
                                                               .arg(QFileInfo(a.board).absoluteFilePath())));
    db::overrideDataSource(db::kWorkshopSource, QFileInfo(a.board).absoluteFilePath());
    return kGoOn;
}

// A memo file named without a folder is looked for in the current folder, then among the
// program's memo texts in the Reports folder.
void setUpMemo(QString memo, reportengine::ReportControl* control, QList<Input>* inputs)
{
    if (!memo.isEmpty() && !reportengine::isAbsolutePath(memo)) {
        const QFileInfo here(memo);
        const QString shipped = reportengine::findPath(control->ReportDirectory, memo);
        memo = here.isFile() || shipped.isEmpty() ? here.absoluteFilePath() : shipped;
    }
    control->MemoFileName = memo.isEmpty() ? files::withTrailingSeparator(control->ReportDirectory) : memo;
    if (!memo.isEmpty())
        *inputs << Input{memo, QStringLiteral("the memo file named by --memo")};
}

// Parameters go to their usual places: 0 Title, 1 WhoAmI, 2 CutOff.
int setUpParameters(const QStringList& params, reportengine::ReportControl* control, QTextStream& err)
{
    for (const QString& p : params) {
        const QString name = p.section(QLatin1Char('='), 0, 0).trimmed().toLower();
        const int index = name == QLatin1String("title") ? 0 : name == QLatin1String("whoami") ? 1 : name == QLatin1String("cutoff") ? 2 : -1;
        if (index < 0 || !p.contains(QLatin1Char('='))) {
            err << "Unknown parameter: " << reportengine::shownInput(p) << " (Title=, WhoAmI= or CutOff=)\n";
            return 2;
        }
        control->Parameters[static_cast<std::size_t>(index)] = p;
    }
    return kGoOn;
}

// The report as the arguments ask for it, and the files it reads.
int setUpReport(const Arguments& a, reportengine::ReportControl* control, QList<Input>* inputs, QTextStream& err)
{
    if (!a.data.isEmpty())
        db::overrideDataSource(db::kFrontEndSource, QFileInfo(a.data).absoluteFilePath());
    control->ReportDirectory = files::reportsFolder();
    control->ReportName = a.templ.endsWith(QLatin1String(".rsw"), Qt::CaseInsensitive) ? a.templ : a.templ + QStringLiteral(".RSW");
    // The template is looked at first: one that is there but cannot be used (a pipe, a device, a
    // file far too large, a malformed one) is refused with the reason. One that is nowhere is left
    // to the run, which says where it was looked for.
    reportengine::Template tmpl;
    if (const QString path = templatePath(*control); !path.isEmpty()) {
        const reportengine::ReportError e = reportengine::loadTemplate(path, &tmpl);
        if (!e.ok())
            return failed(err, e);
    }
    if (!a.data.isEmpty())
        *inputs << Input{a.data, QStringLiteral("the data file named by --data")};
    if (const int exit = setUpBoard(a, tmpl, control, inputs, err); exit != kGoOn)
        return exit;
    control->Include = a.haveFilter ? 2 : 0;
    control->Filter = a.filter;
    setUpMemo(a.memo, control, inputs);
    *inputs << Input{templatePath(*control), QStringLiteral("the template named by --template")};
    return setUpParameters(a.params, control, err);
}

// Where the output goes; refused before the report runs when it may not be written there.
int outputTarget(const QString& output, const QList<Input>& inputs, QString* outPath, QTextStream& err)
{
    // Never the program folder. The program's own outputs are moved to the output folder; here the
    // person named the file, and is told instead.
    const QString asked = QFileInfo(output).absoluteFilePath();
    if (reportengine::ReportControl::inProgramFolder(asked))
        return outputRefused(err, asked, QStringLiteral("it is in the program folder, which is read-only"));
    *outPath = reportengine::ReportControl::outputPath(asked, QFileInfo(output).fileName());
    QString refused;
    if (!files::checkOutputTarget(*outPath, &refused))
        return outputRefused(err, *outPath, refused);
    // The report would replace what it reads. Compared on disk: other spellings of a path, and
    // links to the file, lead there too.
    for (const Input& input : inputs)
        if (!input.path.isEmpty() && sameFileOnDisk(*outPath, input.path))
            return outputRefused(err, *outPath, QStringLiteral("it is %1, which the report reads").arg(input.what));
    return kGoOn;
}

// The preview's pages, collected in a job and written to the PDF instead of shown.
int runToPdf(reportengine::ReportControl& control, const QString& outPath, QTextStream& out, QTextStream& err)
{
    QList<reportengine::PagedDocument> collected;
    control.previewSink = [&](std::vector<reportengine::PreviewRun>&& runs) {
        for (auto& r : runs)
            collected << std::move(r.pages);
    };
    control.Destination = 1;
    const reportengine::ReportError e = control.setAction(1);
    if (!e.ok())
        return failed(err, e);
    QList<const reportengine::PagedDocument*> docs;
    for (const auto& d : collected)
        docs << &d;
    QString error;
    if (!reportengine::writePdf(outPath, docs, &error))
        return outputRefused(err, outPath, error);
    out << outPath << "\n";
    return 0;
}

int runToFile(reportengine::ReportControl& control, int destination, const QString& outPath, QTextStream& out,
              QTextStream& err)
{
    control.Destination = destination;
    control.ExportDestination = 2;
    control.PrintFileName = outPath;
    const reportengine::ReportError e = control.setAction(1);
    if (!e.ok())
        return failed(err, e);
    out << control.lastOutputFile() << "\n";
    return 0;
}

int run(const Arguments& a, QTextStream& out, QTextStream& err)
{
    reportengine::ReportControl control;
    QList<Input> inputs;
    if (const int exit = setUpReport(a, &control, &inputs, err); exit != kGoOn)
        return exit;
    QString outPath;
    if (const int exit = outputTarget(a.output, inputs, &outPath, err); exit != kGoOn)
        return exit;
    return a.destination == 1 ? runToPdf(control, outPath, out, err) : runToFile(control, a.destination, outPath, out, err);
}

}  // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietLibraries);
    // Rendering needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    Arguments arguments;
    if (const int exit = readArguments(app.arguments(), out, err, &arguments); exit != kGoOn)
        return exit;
    // No person is at the keyboard: nothing may wait for an answer.
    ui::ScopedScriptedUi noPerson;
    return run(arguments, out, err);
}
