#include "printing/DocumentOpening.h"

#include "session/DefaultPrinter.h"
#include "session/Settings.h"

namespace printing {

docopen::Result OpenWordDocument(const QStringList& documents, DocumentMode mode, Destination destination)
{
    const bool print = mode == DocumentMode::ByDestination && destination == Destination::Printer;
    return docopen::openDocuments(documents, print ? docopen::Mode::Print : docopen::Mode::Show, gUseWordViewer,
                                  gWViewLocation, print ? programDefaultPrinter() : QString());
}

QString documentFailureText(const docopen::Result& result)
{
    if (result.error == docopen::kNoDocumentApplication)
        return QStringLiteral(
            "Error: LibreOffice Writer, the program that opens and prints the documents of the catalogue, is not "
            "installed on this computer. Ask the computer's administrator to install the package "
            "libreoffice-writer (for example: sudo apt-get install --no-install-recommends libreoffice-writer), "
            "then try again. Or go to File - Program Defaults, place a check in the \"Use Word Viewer?\" box and "
            "type the folder of your document viewer under \"Word Viewer Location:\"; the viewer shows the "
            "documents but does not print them.");
    if (result.reason.isEmpty())
        return QStringLiteral("Error %1").arg(result.error);
    return QStringLiteral("Error %1: %2").arg(result.error).arg(result.reason);
}

}  // namespace printing
