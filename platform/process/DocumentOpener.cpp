/*
 * Finds a program and the full paths of the documents, then starts the program through launcher()
 * with the paths as arguments. openDocuments() picks the road: the viewer gets one start per
 * document, LibreOffice one start for all of them, and the desktop's opener one per document
 * again. The checks run in a fixed order and the first failure is returned as a DocumentResult, so
 * the order decides which reason the caller sees. A good result means that the programs were
 * started, not that the documents were seen or printed.
 */
#include "platform/process/DocumentOpener.h"

#include "platform/files/Folders.h"
#include "platform/process/Launcher.h"
#include "platform/process/ProgramSetting.h"
#include "platform/ui/Ui.h"

#include <QFileInfo>

namespace process {

namespace {

// Tried in this order; the first name that is found wins.
const QStringList kLibreOfficeNames{QStringLiteral("soffice"), QStringLiteral("libreoffice")};
const QString kDesktopOpener = QStringLiteral("xdg-open");

QString findLibreOffice()
{
    for (const QString& name : kLibreOfficeNames) {
        const QString path = launcher().findProgram(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// Full paths of the documents, or the failure for the first one that is missing.
DocumentResult resolve(const QStringList& documents, QStringList* paths)
{
    // Stops at the first missing document, with the paths found before it already in the list.
    // Callers must look at the result before using the list.
    for (const QString& doc : documents) {
        const QString path = files::findShipped(doc);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return {kFileNotFound, QStringLiteral("The document %1 was not found in %2.")
                                       .arg(doc, files::programFolder())};
        *paths << path;
    }
    return {};
}

DocumentResult start(const QString& program, const QStringList& arguments)
{
    // The program is named in the result only here, where it was found but would not start. It
    // runs with the program folder as its working folder.
    QString error;
    if (!launcher().start(program, arguments, files::programFolder(), &error))
        return {kCannotStart, error, program};
    return {};
}

}  // namespace

QString defaultDocumentViewerProgramName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("wordview.exe");
#else
    // A light word processor that opens .doc and RTF documents.
    return QStringLiteral("abiword");
#endif
}

QString documentViewerProgramName()
{
    return storedProgramName(QLatin1String(kDocumentsSection), defaultDocumentViewerProgramName());
}

void setDocumentViewerProgramName(const QString& name)
{
    storeProgramName(QLatin1String(kDocumentsSection), name);
}

QString documentApplication()
{
    // Prefers LibreOffice in the same way as openInDocumentApplication(), so the path told here is
    // the program that would be used there.
    const QString office = findLibreOffice();
    return office.isEmpty() ? launcher().findProgram(kDesktopOpener) : office;
}

bool documentApplicationIsLibreOffice() { return !findLibreOffice().isEmpty(); }

namespace {

DocumentResult viewerRoad(const QStringList& documents, const QString& viewerFolder)
{
    // The name is checked before it is joined to the folder, so a setting that holds a path cannot
    // lead out of the folder given.
    const QString name = documentViewerProgramName();
    if (!isBareProgramName(name))
        return {kNotAProgramName,
                notAProgramNameText(QLatin1String(kDocumentsSection), name, defaultDocumentViewerProgramName()), name};
    // The folder is put directly in front of the file name, as the setting is documented: a
    // folder typed without its closing separator names a program that does not exist.
    const QString program =
        viewerFolder.isEmpty() ? launcher().findProgram(name) : viewerFolder + name;
    // "/opt/view/" and "abiword" give "/opt/view/abiword", while "/opt/view" gives
    // "/opt/viewabiword" and fails the test below. A relative folder is made absolute at the
    // start, because the viewer runs in another working folder.
    const QFileInfo fi(program);
    if (program.isEmpty() || !fi.isFile() || !fi.isExecutable())
        return {kFileNotFound, QStringLiteral("The viewer program %1 was not found.")
                                   .arg(program.isEmpty() ? name : program),
                program.isEmpty() ? name : program};
    // Each document is looked up just before its own start. If the second of three is missing, the
    // first is already open and the third is not tried.
    for (const QString& doc : documents) {
        QStringList paths;
        if (DocumentResult r = resolve({doc}, &paths); !r.ok())
            return r;
        if (DocumentResult r = start(fi.absoluteFilePath(), paths); !r.ok())
            return r;
    }
    return {};
}

}  // namespace

DocumentResult openInViewer(const QStringList& documents, const QString& viewerFolder)
{
    DocumentResult r = viewerRoad(documents, viewerFolder);
    // Set on failures too, so the caller can tell which road a failure came from.
    r.viewer = true;
    return r;
}

DocumentResult openInDocumentApplication(const QStringList& documents, DocumentMode mode, const QString& printer)
{
    const QString office = findLibreOffice();
    // The opener is looked up only when LibreOffice is absent; an empty opener then means that
    // there is nothing to start.
    const QString opener = office.isEmpty() ? launcher().findProgram(kDesktopOpener) : QString();
    if (office.isEmpty() && opener.isEmpty())
        return {kNoDocumentApplication,
                QStringLiteral("No document application is installed on this computer.")};
    // All documents are resolved before anything is started, so on this road one missing document
    // keeps the others closed too.
    QStringList paths;
    if (DocumentResult r = resolve(documents, &paths); !r.ok())
        return r;
    // Comes after the documents, so a missing document is reported ahead of a missing printer.
    if (mode == DocumentMode::Print && !ui::current().printerInstalled())
        return {kNoPrinter, ui::noPrinterText()};
    if (!office.isEmpty()) {
        QStringList arguments;
        if (mode == DocumentMode::Print && !printer.isEmpty())
            arguments << QStringLiteral("--pt") << printer;  // that printer, then it closes
        else if (mode == DocumentMode::Print)
            arguments << QStringLiteral("-p");  // default printer, then it closes
        else
            arguments << QStringLiteral("--view");  // read-only: the shipped file stays as shipped
        // Full paths begin with the root, so a document's name is never read as an option.
        arguments << paths;
        return start(office, arguments);
    }
    // The opener gets one path and no print option, so the mode and the printer's name have no
    // effect on what is started.
    for (const QString& path : paths) {
        if (DocumentResult r = start(opener, {path}); !r.ok())
            return r;
    }
    // The result counts as ok even when printing was asked for; the flag alone tells the caller
    // that the documents were only shown.
    DocumentResult shown;
    shown.shownInsteadOfPrinted = mode == DocumentMode::Print;
    return shown;
}

DocumentResult openDocuments(const QStringList& documents, DocumentMode mode, bool useViewer,
                     const QString& viewerFolder, const QString& printer)
{
    // On the viewer road mode and printer are not passed on.
    return useViewer ? openInViewer(documents, viewerFolder)
                     : openInDocumentApplication(documents, mode, printer);
}

}  // namespace process
