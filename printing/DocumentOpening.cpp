#include "printing/DocumentOpening.h"

#include "session/DefaultPrinter.h"
#include "session/Settings.h"

namespace printing {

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

}  // namespace

QString documentFailureText(const process::DocumentResult& result)
{
    if (result.error == process::kNoDocumentApplication)
        return QStringLiteral("Error: LibreOffice Writer, the program that opens and prints the documents of the "
                              "catalogue, is not installed on this computer. ")
               + QLatin1String(kInstallWriter)
               + QStringLiteral(" Or go to File - Program Defaults, place a check in the \"Use Word Viewer?\" box "
                                "and type the folder of your document viewer under \"Word Viewer Location:\"; the "
                                "viewer shows the documents but does not print them.");
    if (result.error == process::kNoPrinter)
        return result.reason;
    if (result.reason.isEmpty())
        return QStringLiteral("Error %1").arg(result.error);
    return QStringLiteral("Error %1: %2").arg(result.error).arg(result.reason);
}

QString documentShownNotPrintedText(const QString& title)
{
    return QStringLiteral("\"%1\" was shown on the screen but not printed: printing documents needs LibreOffice "
                          "Writer, which is not installed on this computer. ")
               .arg(title)
           + QLatin1String(kInstallWriter);
}

}  // namespace printing
