/*
 * Turns a request to show or print documents into one call of the process layer, and turns that
 * call's result into a message. Opening chooses between print and show and passes on the viewer
 * settings; it reports nothing itself. The failure text is chosen by error code, going from the
 * cases with advice of their own to a numbered form for the rest. The advice about the viewer
 * setting is kept in shared constants, so that the messages name the same box in the same words.
 */
#include "printing/DocumentOpening.h"

#include "session/DefaultPrinter.h"
#include "session/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace printing {

// Only ByDestination together with Printer prints; Show with Printer still shows. The printer name
// is looked up only when printing and is empty otherwise.
process::DocumentResult OpenWordDocument(const QStringList& documents, DocumentMode mode,
                                         session::PrintDestination destination)
{
    const bool print = mode == DocumentMode::ByDestination && destination == session::PrintDestination::Printer;
    const process::DocumentMode opening = print ? process::DocumentMode::Print : process::DocumentMode::Show;
    return process::openDocuments(documents, opening, session::gUseWordViewer, session::gWViewLocation,
                                  print ? session::programDefaultPrinter() : QString());
}

namespace {

const char* const kInstallWriter =
    "Ask the computer's administrator to install the package libreoffice-writer (for example: sudo apt-get "
    "install --no-install-recommends libreoffice-writer), then try again.";

const char* const kViewerChosen = "Documents open in a viewer because \"Use Word Viewer?\" is ticked in File - Program "
                                  "Defaults.";
const char* const kUntickViewer = "untick \"Use Word Viewer?\" so that LibreOffice Writer opens the documents.";

// A viewer that is not where the settings say: which one, where it was looked for, and the two ways
// out.
QString viewerMissingText(const QString& program)
{
    const QFileInfo viewer(program);
    // An absolute path means the viewer was looked for in a particular folder, so the message
    // gives the full path and then the bare file name to install there. Otherwise `program` is a
    // plain name or a relative path, and the advice is to install it or type its folder.
    if (viewer.isAbsolute())
        return QStringLiteral("The document viewer %1 was not found. %2 The viewer is looked for in the folder typed "
                              "under \"Word Viewer Location:\" there: install %3 in that folder or correct the folder, "
                              "or %4")
            .arg(QDir::toNativeSeparators(program), QLatin1String(kViewerChosen), viewer.fileName(),
                 QLatin1String(kUntickViewer));
    // %1 stands twice in this text, and arg() fills both places with the program.
    return QStringLiteral("The document viewer %1 was not found on this computer. %2 With \"Word Viewer Location:\" "
                          "empty there, the viewer is looked for among the installed programs: install %1, type the "
                          "folder that holds it under \"Word Viewer Location:\", or %3")
        .arg(program, QLatin1String(kViewerChosen), QLatin1String(kUntickViewer));
}

// A program that is there but would not start (the reason names it), and the setting that chose it.
QString cannotStartText(const process::DocumentResult& result)
{
    // `viewer` tells which side of the setting was in use, so the advice points the other way:
    // untick the box after a viewer failed, tick it after Writer failed.
    if (result.viewer)
        return result.reason + QLatin1Char(' ') + QLatin1String(kViewerChosen) + QStringLiteral(" Correct the viewer, or ")
               + QLatin1String(kUntickViewer);
    return result.reason
           + QStringLiteral(" It opens the documents because \"Use Word Viewer?\" is not ticked in File - Program "
                            "Defaults; tick it and type a viewer's folder under \"Word Viewer Location:\" to open them "
                            "in a viewer instead.");
}

}  // namespace

// The first matching case wins. The missing-file and cannot-start texts need a program name; with
// an empty one, those errors drop to the numbered form at the end.
QString documentFailureText(const process::DocumentResult& result)
{
    if (result.error == process::kNoDocumentApplication)
        return QStringLiteral("Error: LibreOffice Writer, the program that opens and prints the documents of the "
                              "catalogue, is not installed on this computer. ")
               + QLatin1String(kInstallWriter)
               + QStringLiteral(" Or go to File - Program Defaults, place a check in the \"Use Word Viewer?\" box "
                                "and type the folder of your document viewer under \"Word Viewer Location:\"; the "
                                "viewer shows the documents but does not print them.");
    // The reason stands alone here, without a number or advice about the viewer, which has no part
    // in choosing a printer.
    if (result.error == process::kNoPrinter)
        return result.reason;
    if (result.error == process::kFileNotFound && !result.program.isEmpty())
        return viewerMissingText(result.program);
    if (result.error == process::kCannotStart && !result.program.isEmpty())
        return cannotStartText(result);
    if (result.error == process::kNotAProgramName)
        return result.reason + QLatin1Char(' ') + QLatin1String(kViewerChosen) + QStringLiteral(" Or ")
               + QLatin1String(kUntickViewer);
    if (result.reason.isEmpty())
        return QStringLiteral("Error %1").arg(result.error);
    // The reason is put in last, so a percent sign within it is not taken for a place marker.
    return QStringLiteral("Error %1: %2").arg(result.error).arg(result.reason);
}

QString documentShownNotPrintedText(const QString& title)
{
    // arg() applies to the first text only; the installation advice is appended after the title
    // has been filled in.
    return QStringLiteral("\"%1\" was shown on the screen but not printed: printing documents needs LibreOffice "
                          "Writer, which is not installed on this computer. ")
               .arg(title)
           + QLatin1String(kInstallWriter);
}

}  // namespace printing
