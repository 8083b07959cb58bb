/*
 * Finds the slides of a flat ODP file in one streaming XML pass that notes where each stands in
 * the text, so that a new presentation can be built by copying those stretches as they are instead
 * of writing XML anew. Reading and assembling both load the whole text and then scan it. Showing
 * and printing build an argument list, check that the program and, for printing, a printer are
 * there, and hand over to the shared launcher. Failures come back to the caller as a result or as
 * false with an error text.
 */
#include "platform/process/PresentationOpener.h"

#include "platform/files/Folders.h"
#include "platform/files/OutputFile.h"
#include "platform/process/DocumentOpener.h"
#include "platform/process/Launcher.h"
#include "platform/process/ProgramSetting.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace process {

namespace {

// Elements and attributes are matched by namespace address, not by prefix, since a file may bind
// any prefix to these namespaces.
const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kDrawNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kFoNs =
    QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");

bool readText(const QString& path, QString* text, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // Both texts go in by one arg() call, so a "%2" inside the path is not taken for a
        // placeholder.
        if (error)
            *error = QStringLiteral("The presentation %1 could not be opened: %2").arg(path, f.errorString());
        return false;
    }
    *text = QString::fromUtf8(f.readAll());
    return true;
}

// Where each slide stands in the file's text, in characters: [begin, end) of its element.
struct Span {
    qint64 begin = 0;
    // Stays 0 from the slide's start tag until scan() meets the matching end tag.
    qint64 end = 0;
};

// One pass over the file: the slides with their places and master pages, and the page layouts.
struct Scan {
    // The three lists grow together, one entry per slide in file order, so an index means the same
    // slide in each. A slide without a name or master page adds an empty string.
    QList<Span> pages;
    QStringList pageNames;
    QStringList pageMasters;
    QHash<QString, QString> masterLayout;             // master page -> page layout
    QHash<QString, QPair<QString, QString>> layouts;  // page layout -> width, height
};

// Fills `out` as it goes, so after a false return it may hold part of the file; both callers then
// drop it. The reason is the parser's own, with its line number, and the callers add the path.
bool scan(const QString& text, Scan* out, QString* error)
{
    QXmlStreamReader xml(text);
    // The element with the page's width and height does not carry the layout's name, so the name
    // is kept from the page-layout element around it.
    QString layout;
    // Counts the open elements from the slide down: a slide holding a frame holding a text box
    // goes 1, 2, 3 and back to 0, and 0 marks the slide's own end tag.
    int depthInPage = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto ns = xml.namespaceUri();
            const auto name = xml.name();
            const auto attrs = xml.attributes();
            if (depthInPage > 0) {
                // Inside a slide elements are only counted; without this an inner end tag would
                // close the slide too early.
                ++depthInPage;
            } else if (ns == kDrawNs && name == QLatin1String("page")) {
                depthInPage = 1;
                // The offset stands after the start tag, which holds no other "<".
                out->pages << Span{text.lastIndexOf(QLatin1Char('<'), xml.characterOffset() - 1), 0};
                out->pageNames << attrs.value(kDrawNs, QStringLiteral("name")).toString();
                out->pageMasters << attrs.value(kDrawNs, QStringLiteral("master-page-name")).toString();
            } else if (ns == kStyleNs && name == QLatin1String("page-layout")) {
                layout = attrs.value(kStyleNs, QStringLiteral("name")).toString();
            } else if (ns == kStyleNs && name == QLatin1String("page-layout-properties")) {
                out->layouts.insert(layout, {attrs.value(kFoNs, QStringLiteral("page-width")).toString(),
                                             attrs.value(kFoNs, QStringLiteral("page-height")).toString()});
            } else if (ns == kStyleNs && name == QLatin1String("master-page")) {
                out->masterLayout.insert(attrs.value(kStyleNs, QStringLiteral("name")).toString(),
                                         attrs.value(kStyleNs, QStringLiteral("page-layout-name")).toString());
            }
        } else if (token == QXmlStreamReader::EndElement && depthInPage > 0) {
            // The reader now stands after the end tag, so the stretch includes it. A slide written
            // as one empty tag is also reported as a start and an end, and so gets its end here.
            if (--depthInPage == 0)
                out->pages.last().end = xml.characterOffset();
        }
    }
    // The loop also stops at an error, and a file cut off in the middle counts as one, so spans
    // without an end do not get past this point.
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

// An empty working folder is passed, so none is asked for; the launcher's error text becomes the
// result's reason.
PresentationResult start(const QString& program, const QStringList& arguments)
{
    QString error;
    if (!launcher().start(program, arguments, QString(), &error))
        return {PresentationResult::CannotStart, program, error};
    return {};
}

}  // namespace

bool readPresentation(const QString& path, Presentation* presentation, QString* error)
{
    QString text;
    if (!readText(path, &text, error))
        return false;
    Scan s;
    QString why;
    if (!scan(text, &s, &why)) {
        if (error)
            *error = QStringLiteral("The presentation %1 is damaged (%2).").arg(path, why);
        return false;
    }
    presentation->slideNames = s.pageNames;
    const QString master = s.pageMasters.isEmpty() ? QString() : s.pageMasters.first();
    // Goes from the first slide's master page to its layout and then to the size. A link missing
    // from the file yields empty width and height, not a failure.
    const auto size = s.layouts.value(s.masterLayout.value(master));
    presentation->pageWidth = size.first;
    presentation->pageHeight = size.second;
    return true;
}

bool assemblePresentation(const QString& source, const QList<int>& slides,
                          const QString& destination, QString* error)
{
    QString text;
    if (!readText(source, &text, error))
        return false;
    Scan s;
    QString why;
    // A file can parse well and hold no slides; `why` is then empty and the text below supplies
    // the reason. The first() and last() calls further down rely on this check.
    if (!scan(text, &s, &why) || s.pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("The presentation %1 is damaged (%2).")
                         .arg(source, why.isEmpty() ? QStringLiteral("it holds no slides") : why);
        return false;
    }
    // The new presentation is the source with its run of slides replaced by the chosen ones: the
    // page layouts, master pages and styles, and so the page size, stay the source's.
    QString out = text.left(s.pages.first().begin);
    for (int n : slides) {
        // Checked before the destination is touched, so a wrong number leaves an existing file
        // there as it was.
        if (n < 1 || n > s.pages.size()) {
            if (error)
                *error = QStringLiteral("The presentation %1 has no slide %2.").arg(source).arg(n);
            return false;
        }
        // Numbers start at 1 and the list at 0. The order is the caller's and repeats are allowed:
        // 3, 1, 1 copies the third slide once and then the first twice.
        const Span& page = s.pages.at(n - 1);
        out += text.mid(page.begin, page.end - page.begin);
        out += QLatin1Char('\n');
    }
    // Resumes after the last slide of the source, not the last one chosen, which keeps the closing
    // tags. Text that stood between the source's slides is not carried over.
    out += text.mid(s.pages.last().end);

    QDir().mkpath(QFileInfo(destination).absolutePath());
    files::OutputFile f(destination);
    QString reason;
    bool written = f.open(&reason);
    if (written) {
        f.device()->write(out.toUtf8());  // a failed write is kept for commit()
        written = f.commit(&reason);
    }
    if (!written) {
        if (error)
            *error = QStringLiteral("The presentation %1 could not be written: %2")
                         .arg(QDir::toNativeSeparators(destination), reason);
        return false;
    }
    return true;
}

QString impressProgram()
{
    if (!documentApplicationIsLibreOffice())
        return {};
    // The path may be a link in a folder of programs, so it is resolved first: the module is
    // looked for beside the real program.
    const QString office = documentApplication();
    // LibreOffice comes in parts: the slide show module may be missing while the writer is there.
    const QDir programFolder = QFileInfo(QFileInfo(office).canonicalFilePath()).absoluteDir();
#ifdef Q_OS_WIN
    const QString module = QStringLiteral("slideshowlo.dll");
#else
    const QString module = QStringLiteral("libslideshowlo.so");
#endif
    // An office without the module gives an empty path, which startImpress() reports as a missing
    // program.
    return programFolder.exists(module) ? office : QString();
}

QString impressName() { return QStringLiteral("LibreOffice Impress"); }

QString impressInstallHint()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Install LibreOffice from www.libreoffice.org.");
#else
    return QStringLiteral("Install it with your system's package manager, for example "
                          "\"sudo apt-get install libreoffice-impress\".");
#endif
}

QStringList showPresentationArguments(const QString& path) { return {QStringLiteral("--show"), path}; }

QStringList printPresentationArguments(const QString& path, const QString& printerName)
{
    // The two forms take different switches: "-p file" prints on the default printer, "--pt
    // printer file" on the named one, with the name as an argument of its own, so blanks in it
    // need no quoting.
    if (printerName.isEmpty())
        return {QStringLiteral("-p"), path};
    return {QStringLiteral("--pt"), printerName, path};
}

namespace {
PresentationResult startImpress(const QStringList& arguments)
{
    const QString office = impressProgram();
    if (office.isEmpty())
        return {PresentationResult::ProgramMissing, impressName(),
                QStringLiteral("LibreOffice Impress is not installed.")};
    return start(office, arguments);
}
}  // namespace

PresentationResult showPresentation(const QString& path) { return startImpress(showPresentationArguments(path)); }

PresentationResult printPresentation(const QString& path, const QString& printerName)
{
    // The printer is checked before the program, so a computer with neither reports NoPrinter;
    // startSlideViewer() checks the other way round.
    if (!ui::current().printerInstalled())
        return {PresentationResult::NoPrinter, QString(), ui::noPrinterText()};
    return startImpress(printPresentationArguments(path, printerName));
}

QString defaultSlideViewerProgramName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("soffice.exe");
#else
    return QStringLiteral("soffice");
#endif
}

QString slideViewerProgramName()
{
    return storedProgramName(QLatin1String(kSlidesSection), defaultSlideViewerProgramName());
}

void setSlideViewerProgramName(const QString& name)
{
    storeProgramName(QLatin1String(kSlidesSection), name);
}

QString slideViewerProgram(const QString& folder, QString* error)
{
    const QString name = slideViewerProgramName();
    // The stored name is checked at each use, because setSlideViewerProgramName() stores it
    // unchecked and the settings file can be edited by hand.
    if (!isBareProgramName(name)) {
        if (error)
            *error = notAProgramNameText(QLatin1String(kSlidesSection), name, defaultSlideViewerProgramName());
        return {};
    }
    return files::join(folder.trimmed(), name);
}

QStringList slideViewerArguments(const QString& file, bool print)
{
    if (!print)
        return showPresentationArguments(file);
    // The program's own printer, kept with the settings (section "Defaults"); the viewer takes the
    // same switches as the presentation program.
    const QString printer =
        settings::read(ui::applicationTitle(), QStringLiteral("Defaults"), QStringLiteral("DefaultPrinter"));
    return printPresentationArguments(file, printer);
}

bool programPresent(const QString& path)
{
    const QFileInfo fi(path);
    // The path must be absolute, since a relative one would be looked up from the current folder
    // of this process.
    return fi.isAbsolute() && fi.isFile() && fi.isExecutable();
}

PresentationResult startSlideViewer(const QString& program, const QString& file, bool print)
{
    if (!programPresent(program))
        return {PresentationResult::ProgramMissing, program,
                QStringLiteral("The slide viewer %1 was not found.").arg(program)};
    if (print && !ui::current().printerInstalled())
        return {PresentationResult::NoPrinter, QString(), ui::noPrinterText()};
    // The arguments are built last, so the printer setting is read only for a print that passed
    // both checks.
    return start(program, slideViewerArguments(file, print));
}

}  // namespace process
