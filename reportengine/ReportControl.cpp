#include "reportengine/ReportControl.h"

#include "platform/files/Folders.h"
#include "platform/files/OutputFile.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Ui.h"
#include "reportengine/DataViews.h"
#include "reportengine/Dbf.h"
#include "reportengine/Output.h"
#include "reportengine/PageLayout.h"
#include "reportengine/Paths.h"
#include "reportengine/PreviewWindow.h"
#include "reportengine/QueryDialog.h"
#include "reportengine/Template.h"
#include "reportengine/TextOutput.h"

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPrinterInfo>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace reportengine {

namespace {

// Paths in messages are cut later than other input: the whole of a usual path stays readable.
constexpr int kPathLimit = 260;

// The record fields a template names: in texts as {Field}, as a group, and in its export.
QStringList usedFields(const Template& t)
{
    QStringList fields;
    const QString& text = t.text;
    static const QRegularExpression field(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)(?::[a-z]+)?\\}"));
    for (auto it = field.globalMatch(text); it.hasNext();)
        fields << it.next().captured(1);
    static const QRegularExpression group(QStringLiteral("\"groupBy\"\\s*:\\s*\"([A-Za-z_][A-Za-z0-9_]*)\""));
    for (auto it = group.globalMatch(text); it.hasNext();)
        fields << it.next().captured(1);
    for (const DbfColumn& c : t.exportColumns)
        fields << c.field;
    if (text.contains(QLatin1String("\"typeTable\"")))
        fields << QStringLiteral("TypeCode") << QStringLiteral("GENDER") << QStringLiteral("FullName");
    // A heading that names whom the rows cover reads their company and group.
    if (text.contains(QLatin1String("{#scope}")))
        fields << QStringLiteral("Company") << QStringLiteral("Group");
    if (text.contains(QLatin1String("\"preferences\"")))
        fields << QStringLiteral("TypeCode");
    if (text.contains(QLatin1String("\"scoreBars\"")))
        fields << QStringLiteral("EI") << QStringLiteral("EISCORE") << QStringLiteral("SN") << QStringLiteral("SNSCORE")
               << QStringLiteral("TF") << QStringLiteral("TFSCORE") << QStringLiteral("JP") << QStringLiteral("JPSCORE")
               << QStringLiteral("GroupForm");
    fields.removeDuplicates();
    return fields;
}

// The folder of the file `path` names, as spelled ("\reports\" finds "Reports").
QString spelledFolder(const QString& path)
{
    const QString spelled = QFileInfo(path).path();
    const QString folder = findPath(QString(), spelled);
    return folder.isEmpty() ? spelled : folder;
}

// Whether a template only counts people by type (and lists the first names of each): it prints no
// field of any one record, has no part repeated per record and no export, so the database can count
// for it instead of every row being read. `names`: a type table of it lists names.
bool countsOnly(const Template& t, bool* names)
{
    *names = false;
    if (!t.exportColumns.isEmpty())
        return false;
    const QString& text = t.text;
    static const QRegularExpression field(QStringLiteral("\\{[A-Za-z_][A-Za-z0-9_]*(?::[a-z]+)?\\}"));
    if (field.match(text).hasMatch())
        return false;
    for (const char* perRecord : {"\"detail\"", "\"table\"", "\"labels\"", "\"scoreBars\"", "\"fields\"", "\"groupBy\""})
        if (text.contains(QLatin1String(perRecord)))
            return false;
    bool counts = false;
    for (const QJsonArray* part : {&t.pageHeader, &t.pageFooter, &t.body})
        for (const QJsonValue& v : *part) {
            const QJsonObject o = v.toObject();
            if (o.contains(QLatin1String("typeTable"))) {
                counts = true;
                *names = *names || o.value(QLatin1String("typeTable")).toObject().value(QLatin1String("names")).toBool();
            } else if (o.contains(QLatin1String("preferences"))) {
                counts = true;
            }
        }
    return counts;
}

// Qt's PDF writer takes a large buffer for every page it compresses and frees it again. With the C
// library's defaults each one is mapped from the system, faulted in and handed back, which was most
// of the time a PDF of many pages took (three times as long). Kept in the heap, the buffer is used
// again; only what is touched is resident, so the peak memory is the same.
void keepLargeBuffersInTheHeap()
{
#ifdef __GLIBC__
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        return true;
    }();
    Q_UNUSED(done);
#endif
}

}  // namespace

struct ReportControl::Collected {
    std::vector<PreviewRun> runs;
    FolderListingCache listings;  // the job's runs list the Reports folder once
};

ReportControl::ReportControl()
{
    keepLargeBuffersInTheHeap();
}
ReportControl::~ReportControl()
{
    if (m_inJob)
        endJob();
}

void ReportControl::beginJob()
{
    if (m_inJob)
        endJob();
    m_inJob = true;
    m_printerAsked = false;
    m_printerChosen = false;
    m_chosenPrinter.clear();
    m_collected = std::make_unique<Collected>();
}

void ReportControl::endJob()
{
    if (!m_inJob)
        return;
    m_inJob = false;
    std::unique_ptr<Collected> collected = std::move(m_collected);
    if (collected && !collected->runs.empty() && previewSink) {
        previewSink(std::move(collected->runs));
    } else if (collected && !collected->runs.empty()) {
        PreviewWindow window(std::move(collected->runs));
        ui::current().showModal(&window);
    }
}

ReportError ReportControl::setAction(int action)
{
    if (action != 1)
        return {};
    const bool ownJob = !m_inJob;
    if (ownJob)
        beginJob();
    ui::Ui& u = ui::current();
    const ui::Pointer before = u.pointer();
    u.setPointer(ui::Pointer::Hourglass);
    m_lastError = run();
    u.setPointer(before);
    if (ownJob)
        endJob();
    return m_lastError;
}

QString ReportControl::outputPath(const QString& name, const QString& fallbackName)
{
    QString n = normalisePath(name.trimmed());
    if (n.isEmpty() || n.endsWith(QLatin1Char('/')))
        n += fallbackName;
    const QFileInfo fi(n);
    if (!n.contains(QLatin1Char('/')))
        return files::join(files::outputFolder(), n);
    if (inProgramFolder(n) || !isAbsolutePath(n))
        return files::join(files::outputFolder(), fi.fileName());
    return QDir::toNativeSeparators(QDir(spelledFolder(n)).filePath(fi.fileName()));
}

bool ReportControl::inProgramFolder(const QString& name)
{
    const QString program = files::canonical(files::programFolder());
    const QString target = files::canonical(spelledFolder(normalisePath(name.trimmed())));
    return target == program || target.startsWith(program + QLatin1Char('/'));
}

ReportError ReportControl::run()
{
    m_lastOutput.clear();
    m_lastTitle.clear();
    if (Destination < 1 || Destination > 4)
        return ReportError::make(ErrorCode::PropertyInvalid,
                                 QStringLiteral("Destination is %1; it must be 1 (preview), 2 (printer), 3 (text file) or 4 (dBASE file).")
                                     .arg(Destination));
    if (Include != 0 && Include != 2 && Include != 3)
        return ReportError::make(ErrorCode::PropertyInvalid,
                                 QStringLiteral("Include is %1; it must be 0, 2 or 3.").arg(Include));
    if (Destination == 4 && ExportDestination != 2)
        return ReportError::make(ErrorCode::PropertyInvalid,
                                 QStringLiteral("An export (Destination 4) needs ExportDestination 2, not %1.").arg(ExportDestination));
    if (ReportName.trimmed().isEmpty())
        return ReportError::make(ErrorCode::NoReportName, QStringLiteral("No report template was named."));

    // The template: a full path, or a name in the report folder, matched without regard to case.
    const QString folder = ReportDirectory.trimmed().isEmpty() ? files::reportsFolder() : ReportDirectory;
    const QString path = isAbsolutePath(ReportName) ? findPath(QString(), ReportName) : findPath(folder, ReportName);
    // Something that is there but no file (a folder, a pipe) is left to the load, which says why.
    if (path.isEmpty())
        return ReportError::make(ErrorCode::TemplateNotFound,
                                 QStringLiteral("The report template \"%1\" was not found.")
                                     .arg(shownInput(isAbsolutePath(ReportName) ? ReportName
                                                                                : QDir::toNativeSeparators(files::join(normalisePath(folder), normalisePath(ReportName))),
                                                     kPathLimit)));
    Template tmpl;
    ReportError e = loadTemplate(path, &tmpl);
    if (!e.ok())
        return e;
    // The report's own title is what the person reads: on its pages, in the preview's list, in the
    // query dialog and in messages. The WindowTitle a procedure sets is the composed file name
    // ("MMBTI Results by Last Name E"): it captions the preview window and names a text file.
    const QString reportName = !tmpl.title.isEmpty() ? tmpl.title : QFileInfo(path).completeBaseName();
    m_lastTitle = reportName;
    QString caption = !WindowTitle.isEmpty() ? WindowTitle : reportName;
    // A caption composed with the Reports folder in front (the reports batch does that) names the
    // report, not the folder it lies in.
    if (isAbsolutePath(caption))
        caption = QFileInfo(caption).fileName();

    // Records. The composed document reads them as its outputs go; it keeps them.
    const auto records = std::make_shared<RecordSet>();
    if (!tmpl.view.isEmpty()) {
        ViewRequest request;
        request.view = tmpl.view;
        request.dataSource = DataSource;
        request.sort = tmpl.sort;
        // An export without its own columns writes every field.
        if (!(Destination == 4 && tmpl.exportColumns.isEmpty()))
            request.fields = usedFields(tmpl);
        request.summaryOnly = Destination != 4 && tmpl.view.compare(QLatin1String("people"), Qt::CaseInsensitive) == 0
            && countsOnly(tmpl, &request.typeNames);
        if (Include == 3) {
            QueryDialog dialog(tmpl.view, reportName);
            ui::current().setPointer(ui::Pointer::Arrow);
            ui::current().showModal(&dialog);
            ui::current().setPointer(ui::Pointer::Hourglass);
            if (!dialog.accepted())
                return ReportError::make(ErrorCode::QueryCancelled,
                                         QStringLiteral("No records were chosen, so \"%1\" was not printed.").arg(reportName));
            request.selection = dialog.selection();
            request.selectionText = selectionText(request.selection);
        } else {
            request.selectionText = Include == 2 ? Filter : tmpl.selection;
            const SelectionParse parsed = parseSelection(request.selectionText);
            if (!parsed.ok)
                return ReportError::make(ErrorCode::SelectionInvalid,
                                         QStringLiteral("The record selection \"%1\" cannot be used: %2.")
                                             .arg(shownInput(request.selectionText), shownInput(parsed.error, kPathLimit)));
            request.selection = parsed.selection;
        }
        e = readView(request, records.get());
        if (!e.ok())
            return e;
        // The board's export is any dBASE file: one without the fields this report reads would
        // print everyone as not on the board.
        if (viewFields(tmpl.view).isEmpty()) {
            QStringList missing;
            for (QString f : request.fields + request.sort) {
                if (f.startsWith(QLatin1Char('-')))
                    f.remove(0, 1);
                if (records->indexOf(f) < 0 && !missing.contains(f, Qt::CaseInsensitive))
                    missing << f;
            }
            if (!missing.isEmpty())
                return ReportError::make(ErrorCode::DataSourceFailed,
                                         QStringLiteral("The board's export read for \"%1\" lacks the field(s) %2, so it "
                                                        "is not an export of the workshop board. Export the board again "
                                                        "with \"Workshop Groups export\".")
                                             .arg(reportName, shownInput(missing.join(QStringLiteral(", ")), kPathLimit)));
        }
    }

    ComposeInput in;
    in.tmpl = &tmpl;
    in.records = tmpl.view.isEmpty() ? nullptr : records.get();
    in.recordsOwner = records;
    in.parameters = parseParameters(QStringList(Parameters.begin(), Parameters.end()));
    in.memoFileName = MemoFileName;
    in.everyRow = Include == 0 && tmpl.selection.trimmed().isEmpty();
    in.chosenByQuery = Include == 3;
    in.reportName = reportName;

    if (Destination == 4) {
        if (tmpl.view.isEmpty())
            return ReportError::make(ErrorCode::PropertyInvalid,
                                     QStringLiteral("The report \"%1\" reads no records, so it cannot be exported.").arg(reportName));
        QList<DbfColumn> columns = tmpl.exportColumns;
        if (columns.isEmpty())
            for (const QString& f : records->fields)
                columns << DbfColumn{f.left(10).toUpper(), f, 'C', 60};
        const QString out = outputPath(PrintFileName, caption + QStringLiteral(".dbf"));
        QString error;
        if (!writeDbf(out, columns, *records, &error))
            return outputFailed(out, error);
        m_lastOutput = out;
        return {};
    }

    Document document;
    e = compose(in, &document);
    if (!e.ok())
        return e;

    if (Destination == 3) {
        const QString out = outputPath(PrintFileName, caption + QStringLiteral(".txt"));
        files::OutputFile file(out);
        QString error;
        if (!file.open(&error))
            return outputFailed(out, error);
        writeText(document, file.device());
        if (!file.commit(&error))
            return outputFailed(out, error);
        m_lastOutput = out;
        return {};
    }

    PagedDocument pages = layoutPages(document);
    if (Destination == 2)
        return toPrinter(pages);
    m_collected->runs.push_back(PreviewRun{reportName, std::move(pages), caption});
    return {};
}

ReportError ReportControl::toPrinter(const PagedDocument& pages)
{
    if (!ui::current().printerInstalled())
        return ReportError::make(ErrorCode::PrinterUnavailable, ui::noPrinterText());
    QString name;
    if (Printer == QLatin1String("?")) {
        // Asked once for the whole print job; a refusal holds for the rest of the job too.
        if (!m_printerAsked) {
            m_printerAsked = true;
            ui::PrinterRequest request;
            request.title = QStringLiteral("Print");
            request.copies = CopiesToPrinter;
            const ui::PrinterChoice choice = ui::current().choosePrinter(request);
            m_printerChosen = choice.accepted;
            m_chosenPrinter = choice.printerName;
        }
        if (!m_printerChosen)
            return ReportError::make(ErrorCode::PrinterNotChosen, QStringLiteral("No printer was chosen; the report was not printed."));
        name = m_chosenPrinter;
    } else if (Printer.isEmpty() || Printer.compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) == 0) {
        name = settings::read(ui::applicationTitle(), QStringLiteral("Defaults"), QStringLiteral("DefaultPrinter"));
        if (name.isEmpty())
            name = QPrinterInfo::defaultPrinterName();
        if (name.isEmpty())
            return ReportError::make(ErrorCode::PrinterUnavailable,
                                     QStringLiteral("No default printer is set up; choose one with Change Default Printer."));
    } else {
        name = Printer;
    }
    QString error;
    if (!printPages(name, pages, CopiesToPrinter, &error))
        return ReportError::make(ErrorCode::PrinterUnavailable, error);
    return {};
}

}  // namespace reportengine
