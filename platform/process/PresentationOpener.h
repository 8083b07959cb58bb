#pragma once
// Presentations in the open document format's one-file form (flat ODP): reading their slides,
// assembling chosen slides into a new presentation, and putting them on the screen or the printer
// with LibreOffice Impress or a slide viewer. Programs are started with argument lists through
// process::launcher() after checking that they exist. Nothing here shows a message: callers turn
// the result into their own text.

#include <QList>
#include <QString>
#include <QStringList>

namespace process {

struct PresentationResult {
    enum Error {
        None,
        ProgramMissing,  // the presentation program or the viewer is not there
        CannotStart,     // it is there but would not start
        BadFile,         // a presentation could not be read or written
        NoPrinter,       // asked to print, and no printer is installed
    };
    Error error = None;
    QString program;  // the program that was missing or would not start
    QString reason;   // for logs and messages that want detail
    bool ok() const { return error == None; }
};

struct Presentation {
    QString pageWidth;   // as the page layout states it, e.g. "25.4cm"
    QString pageHeight;
    QStringList slideNames;  // every slide's name, in order
};

// Reads a flat ODP file: the slides' names and the page size of the first slide's master page.
bool readPresentation(const QString& path, Presentation* presentation, QString* error);

// Writes `destination` as a new presentation holding the slides numbered `slides` (1 = first) of
// `source`, in that order. Everything else (page size, styles, master pages) is the source's.
bool assemblePresentation(const QString& source, const QList<int>& slides,
                          const QString& destination, QString* error);

// LibreOffice Impress: its program (soffice) when LibreOffice with Impress is installed, else empty.
QString impressProgram();
// Name and install hint of the presentation program, for messages.
QString impressName();
QString impressInstallHint();

// A slide show of the presentation, in LibreOffice Impress.
PresentationResult showPresentation(const QString& path);
// Prints the presentation to the named printer (empty: the system's default printer).
// NoPrinter, with the message that says so, when the computer has no printer.
PresentationResult printPresentation(const QString& path, const QString& printerName);
// The argument lists of the two.
QStringList showPresentationArguments(const QString& path);
QStringList printPresentationArguments(const QString& path, const QString& printerName);

// The slide viewer: the program named by the setting "ViewerProgram" of section "Slides" (LibreOffice
// by default) in the folder the person chose.
QString slideViewerProgramName();
QString defaultSlideViewerProgramName();
void setSlideViewerProgramName(const QString& name);
inline constexpr const char* kSlidesSection = "Slides";
// The viewer's path in `folder`; the folder is a folder, never part of a command line. Empty, with
// the message in `error`, when the setting is no bare program name: a folder in it ("../x", "~/x",
// a full path) would start another program than the one in `folder`.
QString slideViewerProgram(const QString& folder, QString* error);
// Arguments for one slide file: a slide show of it, or printing it on the program's own default
// printer (the one File > Printer Setup chose; the system's when none was chosen), as the
// presentation road prints.
QStringList slideViewerArguments(const QString& file, bool print);
// Whether `path` is an absolute path to an executable file.
bool programPresent(const QString& path);
// Starts the viewer on one file; ProgramMissing when `program` is not an executable file,
// NoPrinter when it is to print and the computer has no printer.
PresentationResult startSlideViewer(const QString& program, const QString& file, bool print);

}  // namespace process
