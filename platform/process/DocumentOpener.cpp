#include "platform/process/DocumentOpener.h"

#include "platform/files/Folders.h"
#include "platform/process/Launcher.h"
#include "platform/process/ProgramSetting.h"
#include "platform/ui/Ui.h"

#include <QFileInfo>

namespace docopen {

namespace {

const QStringList kLibreOfficeNames{QStringLiteral("soffice"), QStringLiteral("libreoffice")};
const QString kDesktopOpener = QStringLiteral("xdg-open");

QString findLibreOffice()
{
    for (const QString& name : kLibreOfficeNames) {
        const QString path = process::launcher().findProgram(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// Full paths of the documents, or the failure for the first one that is missing.
Result resolve(const QStringList& documents, QStringList* paths)
{
    for (const QString& doc : documents) {
        const QString path = files::findShipped(doc);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return {kFileNotFound, QStringLiteral("The document %1 was not found in %2.")
                                       .arg(doc, files::programFolder())};
        *paths << path;
    }
    return {};
}

Result start(const QString& program, const QStringList& arguments)
{
    QString error;
    if (!process::launcher().start(program, arguments, files::programFolder(), &error))
        return {kCannotStart, error};
    return {};
}

}  // namespace

QString defaultViewerProgramName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("wordview.exe");
#else
    // A light word processor that opens .doc and RTF documents.
    return QStringLiteral("abiword");
#endif
}

QString viewerProgramName()
{
    return process::storedProgramName(QLatin1String(kSettingsSection), defaultViewerProgramName());
}

void setViewerProgramName(const QString& name)
{
    process::storeProgramName(QLatin1String(kSettingsSection), name);
}

QString documentApplication()
{
    const QString office = findLibreOffice();
    return office.isEmpty() ? process::launcher().findProgram(kDesktopOpener) : office;
}

bool documentApplicationIsLibreOffice() { return !findLibreOffice().isEmpty(); }

Result openInViewer(const QStringList& documents, const QString& viewerFolder)
{
    const QString name = viewerProgramName();
    if (!process::isBareProgramName(name))
        return {kNotAProgramName,
                process::notAProgramNameText(QLatin1String(kSettingsSection), name, defaultViewerProgramName())};
    // The folder is put directly in front of the file name, as the setting is documented: a
    // folder typed without its closing separator names a program that does not exist.
    const QString program =
        viewerFolder.isEmpty() ? process::launcher().findProgram(name) : viewerFolder + name;
    const QFileInfo fi(program);
    if (program.isEmpty() || !fi.isFile() || !fi.isExecutable())
        return {kFileNotFound, QStringLiteral("The viewer program %1 was not found.")
                                   .arg(program.isEmpty() ? name : program)};
    for (const QString& doc : documents) {
        QStringList paths;
        if (Result r = resolve({doc}, &paths); !r.ok())
            return r;
        if (Result r = start(fi.absoluteFilePath(), paths); !r.ok())
            return r;
    }
    return {};
}

Result openInDocumentApplication(const QStringList& documents, Mode mode, const QString& printer)
{
    const QString office = findLibreOffice();
    const QString opener = office.isEmpty() ? process::launcher().findProgram(kDesktopOpener) : QString();
    if (office.isEmpty() && opener.isEmpty())
        return {kNoDocumentApplication,
                QStringLiteral("No document application is installed on this computer.")};
    QStringList paths;
    if (Result r = resolve(documents, &paths); !r.ok())
        return r;
    if (mode == Mode::Print && !ui::current().printerInstalled())
        return {kNoPrinter, ui::noPrinterText()};
    if (!office.isEmpty()) {
        QStringList arguments;
        if (mode == Mode::Print && !printer.isEmpty())
            arguments << QStringLiteral("--pt") << printer;  // that printer, then it closes
        else if (mode == Mode::Print)
            arguments << QStringLiteral("-p");  // default printer, then it closes
        else
            arguments << QStringLiteral("--view");  // read-only: the shipped file stays as shipped
        // Full paths begin with the root, so a document's name is never read as an option.
        arguments << paths;
        return start(office, arguments);
    }
    for (const QString& path : paths) {
        if (Result r = start(opener, {path}); !r.ok())
            return r;
    }
    Result shown;
    shown.shownInsteadOfPrinted = mode == Mode::Print;
    return shown;
}

Result openDocuments(const QStringList& documents, Mode mode, bool useViewer,
                     const QString& viewerFolder, const QString& printer)
{
    return useViewer ? openInViewer(documents, viewerFolder)
                     : openInDocumentApplication(documents, mode, printer);
}

}  // namespace docopen
