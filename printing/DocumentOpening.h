#pragma once
// The one way the print procedures put a shipped document on the screen or the printer: the
// viewer program when the person chose it in the settings (it only ever shows), otherwise the
// document application, which prints on the program's default printer when asked to and shows
// the document in every other case. Nothing is shown to the person here: callers tell a failure
// with documentFailureText(), once.

#include "platform/process/DocumentOpener.h"
#include "printing/Destination.h"

#include <QString>
#include <QStringList>

namespace printing {

enum class DocumentMode {
    Show,           // shown whatever the destination
    ByDestination,  // printed when the destination is the printer, shown otherwise
};

// `documents` are paths relative to the program folder ("Reports/matchi~1.doc"), matched without
// regard to case; `destination` is the one chosen for the request.
process::DocumentResult OpenWordDocument(const QStringList& documents, DocumentMode mode,
                                         session::PrintDestination destination);

// The message for a failed opening: for a program that is missing or would not start, which one,
// the setting of File - Program Defaults that chose it ("Use Word Viewer?", "Word Viewer
// Location:") and the ways out; for a missing document application, how to install it; otherwise
// the failure's number and reason.
QString documentFailureText(const process::DocumentResult& result);
// The message for a document that was to be printed but could only be shown (the desktop's
// program shows documents and does not print them): which document, and what to install.
QString documentShownNotPrintedText(const QString& title);

}  // namespace printing
