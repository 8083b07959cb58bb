#pragma once
// Puts shipped documents (the user's manual, handout documents) on the screen or the printer. Two
// roads: the viewer program in the folder the person set, or the desktop's document application
// (LibreOffice when installed, otherwise the program the desktop registers for the file). Programs
// are started with argument lists through process::launcher(), never a shell, and are checked to
// exist first. Nothing here shows a message: callers turn the failure number into their own text.

#include <QString>
#include <QStringList>

namespace process {

// Failure numbers callers can tell apart.
inline constexpr int kNoDocumentApplication = 429;  // no document application on this desktop
inline constexpr int kFileNotFound = 53;            // the document or the viewer program is missing
inline constexpr int kCannotStart = 75;             // the program exists but would not start
inline constexpr int kNoPrinter = 482;              // asked to print, and no printer is installed
inline constexpr int kNotAProgramName = 5;          // the viewer setting names a path, not a program

enum class DocumentMode {
    Show,   // shown, the person works with it
    Print,  // printed, then closed: on the named printer, or the application's default one
};

struct DocumentResult {
    int error = 0;
    QString reason;  // for logs and messages that want detail
    // The program that was missing or would not start (its path, or its name when it was looked
    // for on the search path); empty when the failure was not a program's.
    QString program;
    // The road taken: the viewer the person chose, or the document application.
    bool viewer = false;
    // The desktop's registered program can only show a document: asked to print, it showed it.
    bool shownInsteadOfPrinted = false;
    bool ok() const { return error == 0; }
};

// The viewer road: for each document in order, `viewerFolder` followed directly by the viewer's
// file name is started with the document's full path. An empty folder looks the viewer up on the
// search path; a viewer setting that is not a bare program name is refused. Documents are paths
// relative to the program folder, matched without regard to case.
DocumentResult openInViewer(const QStringList& documents, const QString& viewerFolder);

// The document application road: one start of LibreOffice for all documents, or one start of the
// desktop's opener per document. `printer` names the printer of DocumentMode::Print; empty means the
// document application's default printer. LibreOffice shows the shipped documents read-only, so
// that a plain Save cannot write over them.
DocumentResult openInDocumentApplication(const QStringList& documents, DocumentMode mode,
                                 const QString& printer = QString());

// The caller's choice between the two roads.
DocumentResult openDocuments(const QStringList& documents, DocumentMode mode, bool useViewer,
                     const QString& viewerFolder, const QString& printer = QString());

// Path of the document application (LibreOffice, else the desktop's opener), or empty.
QString documentApplication();
bool documentApplicationIsLibreOffice();

// File name of the viewer program: the setting "ViewerProgram" of section "Documents", or the
// platform's default when that is empty.
QString documentViewerProgramName();
QString defaultDocumentViewerProgramName();
void setDocumentViewerProgramName(const QString& name);
inline constexpr const char* kDocumentsSection = "Documents";

}  // namespace process
