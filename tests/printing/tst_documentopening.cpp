/*
 * Checks how a document gets opened and what the person is told when that fails. roads() writes
 * the session settings, lets OpenWordDocument pick a program, and compares the starts kept by a
 * RecordingLauncher with the expected command lines. failureTexts() launches nothing: it fills a
 * DocumentResult by hand and looks for phrases in documentFailureText(). The last test goes
 * through dispatchRequest instead and expects that same text as its single message. The session
 * settings are globals, so init() puts them back before each row.
 */
#include "platform/files/Folders.h"
#include "platform/process/DocumentOpener.h"
#include "platform/process/Launcher.h"
#include "printing/DocumentOpening.h"
#include "printing/PrintProcedures.h"
#include "reportengine/ReportControl.h"
#include "session/DefaultPrinter.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/printing/RecordingRunner.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The print procedures' document opening: which program gets which document, whether it prints,
// and the one text a caller shows when it cannot.

namespace {

// "program arg arg", the documents relative to the program folder.
QStringList startsOf(const process::RecordingLauncher& launcher)
{
    // Paths are cut relative to this folder so that the expected rows hold wherever the program
    // folder lies.
    const QDir programFolder(files::programFolder());
    QStringList out;
    for (const auto& s : launcher.starts()) {
        // The folder of the program is dropped: /usr/bin/soffice becomes "soffice", and a viewer
        // in a temporary folder becomes just "docviewer".
        QStringList parts{QFileInfo(s.program).fileName()};
        // Options such as --view and a printer name are not absolute paths and stay as they are.
        // Joining with blanks hides where an argument ends: "Office Laser" reads like two words in
        // the result.
        for (const QString& a : s.arguments)
            parts << (QFileInfo(a).isAbsolute() ? programFolder.relativeFilePath(a) : a);
        out << parts.join(QLatin1Char(' '));
    }
    return out;
}

}  // namespace

class TestDocumentOpening : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row, not just once per test. The viewer name and the
    // default printer are not reset here; roads() sets both itself for each row.
    void init()
    {
        session::resetPrintRequest();
        session::gUseWordViewer = false;
        session::gWViewLocation.clear();
    }

    void roads_data();
    void roads();
    void failureTexts_data();
    void failureTexts();
    void partnerDocumentsTellTheSameMissingProgram();
};

// The call asks for reports/MATCHI~1.DOC while the rows expect Reports/matchi~1.doc, so they also
// check that the name is matched without regard to case.
void TestDocumentOpening::roads_data()
{
    QTest::addColumn<QStringList>("programs");  // what the desktop has
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<int>("mode");              // DocumentMode
    QTest::addColumn<int>("destination");       // 1 preview, 2 printer, 3 text file
    QTest::addColumn<QString>("printer");       // the program's default printer
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<bool>("shownInstead");

    const int byDestination = int(printing::DocumentMode::ByDestination);
    const int show = int(printing::DocumentMode::Show);
    const QStringList office{"soffice"};
    // An empty printer name gives -p, which takes no name; the next row has a name and expects
    // --pt with the name before the document.
    QTest::newRow("printer: the application's default printer")
        << office << false << byDestination << 2 << "" << QStringList{"soffice -p Reports/matchi~1.doc"} << false;
    QTest::newRow("printer: the program's own printer")
        << office << false << byDestination << 2 << "Office Laser"
        << QStringList{"soffice --pt Office Laser Reports/matchi~1.doc"} << false;
    // Destination 1 turns the same settings into --view, and the printer name no longer appears
    // among the arguments.
    QTest::newRow("preview: shown") << office << false << byDestination << 1 << "Office Laser"
                                    << QStringList{"soffice --view Reports/matchi~1.doc"} << false;
    QTest::newRow("text file: shown") << office << false << byDestination << 3 << ""
                                      << QStringList{"soffice --view Reports/matchi~1.doc"} << false;
    // Destination 2 would print under ByDestination, as the first row shows; Show wins over it.
    QTest::newRow("show mode ignores the printer") << office << false << show << 2 << ""
                                                   << QStringList{"soffice --view Reports/matchi~1.doc"} << false;
    // The viewer gets the bare document even for the printer destination, and shownInstead stays
    // false. In the next row the desktop's opener also merely shows the document, but there the
    // flag must be true.
    QTest::newRow("the viewer only shows") << office << true << byDestination << 2 << "Office Laser"
                                           << QStringList{"docviewer Reports/matchi~1.doc"} << false;
    QTest::newRow("only the desktop's opener: shown instead of printed")
        << QStringList{"xdg-open"} << false << byDestination << 2 << ""
        << QStringList{"xdg-open Reports/matchi~1.doc"} << true;
}

void TestDocumentOpening::roads()
{
    QFETCH(QStringList, programs);
    QFETCH(bool, viewer);
    QFETCH(int, mode);
    QFETCH(int, destination);
    QFETCH(QString, printer);
    QFETCH(QStringList, starts);
    QFETCH(bool, shownInstead);
    testsupport::TestEnvironment env;
    // The launcher is not passed to OpenWordDocument, so it has to exist before that call for the
    // starts to land in it.
    process::RecordingLauncher launcher;
    for (const QString& p : programs)
        launcher.addProgram(p, "/usr/bin/" + p);
    // No row lists docviewer among the programs, so it can be found only through this folder. The
    // folder is set up for the other rows too, which shows that a viewer location alone does not
    // switch the viewer on.
    QTemporaryDir viewerDir;
    {
        QFile f(viewerDir.filePath("docviewer"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
    }
    process::setDocumentViewerProgramName("docviewer");
    session::gUseWordViewer = viewer;
    // path() ends without a slash, so one is added to make the setting a folder prefix.
    session::gWViewLocation = viewerDir.path() + "/";
    session::setProgramDefaultPrinter(printer);

    const process::DocumentResult r =
        printing::OpenWordDocument({"reports/MATCHI~1.DOC"}, printing::DocumentMode(mode),
                                   session::PrintDestination(destination));
    // Checked first because a failed result carries its reason, which says more than a mismatch in
    // the starts would.
    QVERIFY2(r.ok(), qPrintable(r.reason));
    QCOMPARE(r.shownInsteadOfPrinted, shownInstead);
    QCOMPARE(startsOf(launcher), starts);
}

void TestDocumentOpening::failureTexts_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("program");  // the program that was missing or would not start
    QTest::addColumn<bool>("viewer");      // the viewer road
    QTest::addColumn<QStringList>("says");
    // A program missing or not starting is named with the setting of the program defaults that chose it.
    const QString viewerChosen = "Documents open in a viewer because \"Use Word Viewer?\" is ticked in File - Program "
                                 "Defaults.";
    // The four rows with the viewer flag set expect this advice; rows without the flag do not.
    const QString untick = "untick \"Use Word Viewer?\" so that LibreOffice Writer opens the documents.";
    QTest::newRow("no document application")
        << process::kNoDocumentApplication << "No document application is installed on this computer." << "" << false
        << QStringList{"LibreOffice Writer", "libreoffice-writer", "File - Program Defaults", "\"Use Word Viewer?\""};
    // With no program named, the text is the error number followed by the reason. The next row has
    // the same error value, but its program and viewer flag lead to the viewer text.
    QTest::newRow("a missing document") << process::kFileNotFound << "The document x.doc was not found in /opt." << ""
                                        << false
                                        << QStringList{"Error 53: The document x.doc was not found in /opt."};
    QTest::newRow("a viewer missing from its folder")
        << process::kFileNotFound << "The viewer program /opt/view/abiword was not found." << "/opt/view/abiword" << true
        << QStringList{"The document viewer /opt/view/abiword was not found. " + viewerChosen,
                       "the folder typed under \"Word Viewer Location:\"", "install abiword in that folder", untick};
    // A bare name has no folder part, so the advice is to install the program, not to put it into
    // the typed folder.
    QTest::newRow("a viewer missing from the installed programs")
        << process::kFileNotFound << "The viewer program abiword was not found." << "abiword" << true
        << QStringList{"The document viewer abiword was not found on this computer. " + viewerChosen,
                       "With \"Word Viewer Location:\" empty", "install abiword", untick};
    QTest::newRow("a viewer that would not start")
        << process::kCannotStart << "The program /opt/view/abiword could not be started." << "/opt/view/abiword" << true
        << QStringList{"The program /opt/view/abiword could not be started. " + viewerChosen, untick};
    QTest::newRow("a document application that would not start")
        << process::kCannotStart << "The program /usr/bin/soffice could not be started." << "/usr/bin/soffice" << false
        << QStringList{"The program /usr/bin/soffice could not be started. It opens the documents because "
                       "\"Use Word Viewer?\" is not ticked in File - Program Defaults"};
    QTest::newRow("a viewer setting that names a folder")
        << process::kNotAProgramName << "The viewer program setting \"../x\" names a folder." << "../x" << true
        << QStringList{"The viewer program setting \"../x\" names a folder. " + viewerChosen, untick};
    // With neither reason nor program to quote, the error number is what remains to be told.
    QTest::newRow("a start that failed") << process::kCannotStart << "" << "" << false << QStringList{"Error 75"};
    QTest::newRow("no printer") << process::kNoPrinter << "No printer is installed: use Screen Preview and Save as PDF"
                                << "" << false
                                << QStringList{"No printer is installed: use Screen Preview and Save as PDF"};
}

void TestDocumentOpening::failureTexts()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QFETCH(QString, program);
    QFETCH(bool, viewer);
    QFETCH(QStringList, says);
    process::DocumentResult r;
    r.error = error;
    r.reason = reason;
    r.program = program;
    r.viewer = viewer;
    const QString text = printing::documentFailureText(r);
    // Searching for phrases lets the wording between them change. The check after the loop is the
    // opposite kind: that word must be absent from the text of each row.
    for (const QString& s : says)
        QVERIFY2(text.contains(s), qPrintable(text));
    QVERIFY(!text.contains("Microsoft"));
}

// The couples' chart documents go the same way and tell the same text when no program can open them.
void TestDocumentOpening::partnerDocumentsTellTheSameMissingProgram()
{
    testsupport::TestEnvironment env;
    process::RecordingLauncher launcher;  // knows no program
    testsupport::RecordingRunner runs;
    session::PrintRequest request;
    request.ticked.couplesItems.insert(7);
    request.requestSource = session::RequestSource::Couples;
    reportengine::ReportControl control;
    // Destination 2 is the printer, yet the expected failure is the missing program, not a printer
    // problem.
    control.Destination = 2;
    printing::JobContext job(control, runs, false);
    printing::dispatchRequest(request, job);
    // Just the error is set, so this compares sameness and not wording, which failureTexts()
    // covers. Comparing whole lists also fails on a second message.
    process::DocumentResult missing;
    missing.error = process::kNoDocumentApplication;
    QCOMPARE(env.ui().messageTexts(), QStringList{printing::documentFailureText(missing)});
    QVERIFY(launcher.starts().isEmpty());
}

// The test class is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestDocumentOpening)
#include "tst_documentopening.moc"
