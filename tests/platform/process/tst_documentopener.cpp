/*
 * Checks how process::openDocuments turns document names into program starts, along two roads
 * chosen by its third argument: a document application found by the launcher, or a viewer taken
 * from a given folder. Each test first sets up a PlatformEnvironment, then in most cases a
 * ProgramFolder holding real files and a RecordingLauncher told which programs exist. The launcher
 * is not passed to the call, so it has to be alive before openDocuments runs. The tests then
 * compare the returned DocumentResult with the starts the launcher recorded.
 */
#include "platform/files/Folders.h"
#include "platform/process/DocumentOpener.h"
#include "platform/process/Launcher.h"
#include "platform/process/PresentationOpener.h"
#include "tests/support/PlatformEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes one byte, since the tests need only the file's presence and permissions. The execute bit
// is added to the permissions already there, so the file stays readable and writable.
void makeFile(const QString& path, bool executable = false)
{
    // QFile::open does not create folders, so Reports has to exist before Reports/Conflict.doc can
    // be opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// A program folder with two documents, one of them in a subfolder under mixed-case names.
struct ProgramFolder {
    // Deletes the folder and its files when the struct goes, so a test must not use these paths
    // afterwards.
    QTemporaryDir dir;
    // The tests pass names such as manual.doc without a folder; they are found because the program
    // folder is set here, for the whole process.
    ProgramFolder()
    {
        makeFile(dir.filePath("manual.doc"));
        makeFile(dir.filePath("Reports/Conflict.doc"));
        files::setProgramFolder(dir.path());
    }
    // A destructor's body runs before its members are destroyed, so the process-wide setting lets
    // go of the path before dir removes the folder.
    ~ProgramFolder() { files::setProgramFolder(QString()); }
    QString path(const QString& rel) const { return QDir(dir.path()).filePath(rel); }
};

}  // namespace

class TestDocumentOpener : public QObject {
    Q_OBJECT
private slots:
    void documentApplicationRoad_data();
    void documentApplicationRoad();
    void viewerRoad_data();
    void viewerRoad();
    void viewerSettingsWithAPathAreRefused_data();
    void viewerSettingsWithAPathAreRefused();
    void viewerProgramNameIsASetting();
    void aStartThatFailsIsReported();
};

// Arguments in the "started" column are written relative to the program folder, because the
// temporary folder has another name in each run. The test brings the recorded starts into the same
// form.
void TestDocumentOpener::documentApplicationRoad_data()
{
    QTest::addColumn<QStringList>("onPath");  // programs the desktop has
    // The enum travels as an int, which Qt Test can store without a metatype declared for
    // DocumentMode; the test casts it back.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("started");  // "program|arg|arg" per start
    QTest::addColumn<bool>("shownInstead");

    // soffice wins although xdg-open is there too. Manual.Doc finds manual.doc whatever the case,
    // and the program gets the spelling on disk, not the one asked for.
    QTest::newRow("LibreOffice shows") << QStringList{"soffice", "xdg-open"} << int(process::DocumentMode::Show)
                                       << QStringList{"Manual.Doc"} << 0
                                       << QStringList{"/bin/soffice|--view|manual.doc"} << false;
    // Case is ignored in the folder part as well: reports/conflict.DOC becomes
    // Reports/Conflict.doc.
    QTest::newRow("LibreOffice prints") << QStringList{"libreoffice"} << int(process::DocumentMode::Print)
                                        << QStringList{"reports/conflict.DOC"} << 0
                                        << QStringList{"/bin/libreoffice|-p|Reports/Conflict.doc"} << false;
    // Both documents go as arguments of a single start, behind one --view.
    QTest::newRow("one LibreOffice for several") << QStringList{"soffice"} << int(process::DocumentMode::Show)
                                                 << QStringList{"manual.doc", "Reports/Conflict.doc"} << 0
                                                 << QStringList{"/bin/soffice|--view|manual.doc|Reports/Conflict.doc"}
                                                 << false;
    QTest::newRow("the desktop's opener, one start each")
        << QStringList{"xdg-open"} << int(process::DocumentMode::Show)
        << QStringList{"manual.doc", "Reports/Conflict.doc"} << 0
        << QStringList{"/bin/xdg-open|manual.doc", "/bin/xdg-open|Reports/Conflict.doc"} << false;
    // The result carries error 0 and still sets shownInsteadOfPrinted, so a caller can tell the
    // person that nothing was printed.
    QTest::newRow("the desktop's opener cannot print: shown")
        << QStringList{"xdg-open"} << int(process::DocumentMode::Print) << QStringList{"manual.doc"} << 0
        << QStringList{"/bin/xdg-open|manual.doc"} << true;
    // soffice is present here, so the missing printer alone has to stop the start.
    QTest::newRow("nothing to print on: nothing starts")
        << QStringList{"soffice"} << int(process::DocumentMode::Print) << QStringList{"manual.doc"} << process::kNoPrinter
        << QStringList{} << false;
    QTest::newRow("no document application") << QStringList{} << int(process::DocumentMode::Show)
                                             << QStringList{"manual.doc"} << process::kNoDocumentApplication
                                             << QStringList{} << false;
    // manual.doc exists and is listed first, yet it is not started: the documents have to be
    // looked up before the first start, not one by one.
    QTest::newRow("missing document starts nothing") << QStringList{"soffice"} << int(process::DocumentMode::Show)
                                                     << QStringList{"manual.doc", "Reports/Finance.doc"}
                                                     << process::kFileNotFound << QStringList{} << false;
}

void TestDocumentOpener::documentApplicationRoad()
{
    QFETCH(QStringList, onPath);
    QFETCH(int, mode);
    QFETCH(QStringList, documents);
    QFETCH(int, error);
    QFETCH(QStringList, started);
    QFETCH(bool, shownInstead);
    testsupport::PlatformEnvironment env;
    // The expected error also steers the setup: the row that expects kNoPrinter is the one that
    // runs with an empty printer list.
    if (error == process::kNoPrinter)
        env.ui().setInstalledPrinters({});
    ProgramFolder folder;
    process::RecordingLauncher launcher;
    for (const QString& p : onPath)
        launcher.addProgram(p, "/bin/" + p);

    // A viewer folder is passed along, but the flag before it is false, so the rows expect no
    // start from /opt/viewer/.
    const process::DocumentResult r = process::openDocuments(documents, process::DocumentMode(mode), false, "/opt/viewer/");
    QCOMPARE(r.error, error);
    QCOMPARE(r.shownInsteadOfPrinted, shownInstead);
    QStringList got;
    for (const auto& s : launcher.starts()) {
        QStringList parts{s.program};
        // Arguments inside the temporary folder lose that prefix and switches stay as they are.
        // Joined with the program, a start then reads "/bin/soffice|--view|manual.doc".
        for (const QString& a : s.arguments)
            parts << (a.startsWith(folder.dir.path()) ? QDir(folder.dir.path()).relativeFilePath(a) : a);
        got << parts.join('|');
        // The shortened form above would hide a relative path, so the last argument, which is a
        // document in these rows, is checked as it was recorded.
        QVERIFY(s.arguments.isEmpty() || QFileInfo(s.arguments.last()).isAbsolute());
    }
    QCOMPARE(got, started);
}

void TestDocumentOpener::viewerRoad_data()
{
    QTest::addColumn<QString>("viewerFile");   // made inside the viewer folder, or empty
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("closingSeparator");
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("programMissing");  // the result names the viewer as the program missing
    QTest::newRow("viewer found") << "abiword" << true << true << "manual.doc" << 0 << false;
    QTest::newRow("viewer missing") << "" << true << true << "manual.doc" << process::kFileNotFound << true;
    // The file is there but lacks the execute bit, and that counts the same as a missing viewer.
    QTest::newRow("viewer not a program") << "abiword" << false << true << "manual.doc" << process::kFileNotFound
                                          << true;
    // The folder and the program name are joined as they stand: /x/view and abiword give
    // /x/viewabiword, which does not exist.
    QTest::newRow("folder without its separator") << "abiword" << true << false << "manual.doc"
                                                   << process::kFileNotFound << true;
    // The error code is the same as for a missing viewer. What tells the two apart is the result's
    // program, which stays empty when the document is at fault.
    QTest::newRow("document missing") << "abiword" << true << true << "nothere.doc" << process::kFileNotFound
                                      << false;
}

// Both viewer settings name a program, never a path: one that climbs out of the viewer folder,
// goes down into a folder of it, starts from the home folder or is a full path starts nothing, even
// when a program of the name's last part stands in the viewer folder, and says what to correct.
void TestDocumentOpener::viewerSettingsWithAPathAreRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("withFolder");
    // Eight rows for each of the two sections, sixteen in all. The section's name in the row title
    // keeps the titles distinct.
    for (const char* section : {process::kDocumentsSection, process::kSlidesSection}) {
        const QString s = QLatin1String(section);
        QTest::addRow("%s: climbing out", section) << s << "../evil.sh" << true;
        QTest::addRow("%s: climbing far out", section) << s << "../../some/where/evil.sh" << true;
        QTest::addRow("%s: a folder below", section) << s << "up/evil.sh" << true;
        QTest::addRow("%s: the home folder", section) << s << "~/evil.sh" << true;
        QTest::addRow("%s: a full path", section) << s << "/tmp/evil.sh" << true;
        QTest::addRow("%s: a full path, no folder", section) << s << "/tmp/evil.sh" << false;
        // The setting reads ..\evil.sh after C++ unescaping, so a backslash has to count as a path
        // separator as much as a slash does.
        QTest::addRow("%s: a backslash path", section) << s << "..\\evil.sh" << true;
        // This one holds no separator at all, so looking for slashes is not enough to refuse it.
        QTest::addRow("%s: the parent folder", section) << s << ".." << true;
    }
}

void TestDocumentOpener::viewerSettingsWithAPathAreRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, setting);
    QFETCH(bool, withFolder);
    testsupport::PlatformEnvironment env;
    ProgramFolder folder;
    process::RecordingLauncher launcher;
    QTemporaryDir viewerDir;
    // A program is there to be started, where the path leads and under its last part.
    makeFile(QDir(viewerDir.path()).filePath("sub/evil.sh"), true);
    // The location ends in sub/, so ../evil.sh leads to this file, while the one made before it
    // matches the last part alone.
    makeFile(QDir(viewerDir.path()).filePath("evil.sh"), true);
    // A search by bare name would succeed too. With a program in each of these places, an empty
    // list of starts means the setting was refused, not that nothing was found.
    launcher.addProgram("evil.sh", "/tmp/evil.sh");
    const QString location = withFolder ? viewerDir.path() + "/sub/" : QString();
    const bool documents = section == QLatin1String(process::kDocumentsSection);
    // The whole text is compared, with the setting as it was written. The three values go in with
    // one arg() call, so a percent sign inside one of them would not be taken for a placeholder.
    const QString expected = QStringLiteral("The viewer program setting \"%1\" names a folder; it must be a program's "
                                            "name only, such as %2. Correct ViewerProgram in the %3 section of the "
                                            "settings file.")
                                 .arg(setting,
                                      documents ? process::defaultDocumentViewerProgramName()
                                                : process::defaultSlideViewerProgramName(),
                                      section);
    // The two settings report a refusal differently: the documents side through the error and
    // reason of its result, the slides side through an empty path and the text written to its
    // error argument.
    if (documents) {
        process::setDocumentViewerProgramName(setting);
        const process::DocumentResult r = process::openDocuments({"manual.doc"}, process::DocumentMode::Show, true, location);
        QCOMPARE(r.error, process::kNotAProgramName);
        QCOMPARE(r.reason, expected);
    } else {
        process::setSlideViewerProgramName(setting);
        QString error;
        QCOMPARE(process::slideViewerProgram(location, &error), QString());
        QCOMPARE(error, expected);
    }
    QVERIFY(launcher.starts().isEmpty());
}

// Print mode is asked for in each row, yet the viewer is expected to get the document alone,
// without a print switch.
void TestDocumentOpener::viewerRoad()
{
    QFETCH(QString, viewerFile);
    QFETCH(bool, executable);
    QFETCH(bool, closingSeparator);
    QFETCH(QString, document);
    QFETCH(int, error);
    QFETCH(bool, programMissing);
    testsupport::PlatformEnvironment env;
    ProgramFolder folder;
    process::RecordingLauncher launcher;
    // Makes the document application available, so a fallback to it would show up among the
    // starts.
    launcher.addProgram("soffice", "/bin/soffice");
    QTemporaryDir viewerDir;
    process::setDocumentViewerProgramName("abiword");
    // With an empty viewerFile the folder stays empty, which is the "viewer missing" case.
    if (!viewerFile.isEmpty())
        makeFile(QDir(viewerDir.path()).filePath(viewerFile), executable);
    const QString location = closingSeparator ? viewerDir.path() + "/" : viewerDir.path();

    const process::DocumentResult r = process::openDocuments({document}, process::DocumentMode::Print, true, location);
    QCOMPARE(r.error, error);
    // The message names the viewer tried and the setting that chose the viewer.
    QVERIFY(r.viewer);
    // The expected path is the plain joining of location and name, so in the row without a
    // separator it names the path that was really tried.
    QCOMPARE(r.program, programMissing ? location + "abiword" : QString());
    // The viewer road never reaches the document application, and never prints.
    for (const auto& s : launcher.starts())
        QVERIFY(s.program != "/bin/soffice");
    // A successful call makes exactly one start, with the document's full path and the program
    // folder, not the viewer's, as working folder.
    if (error == 0) {
        QCOMPARE(launcher.starts().size(), 1);
        QCOMPARE(launcher.starts().first().program, QDir(viewerDir.path()).filePath("abiword"));
        QCOMPARE(launcher.starts().first().arguments, QStringList{folder.path("manual.doc")});
        QCOMPARE(launcher.starts().first().workingFolder, files::programFolder());
    } else {
        QVERIFY(launcher.starts().isEmpty());
    }
}

void TestDocumentOpener::viewerProgramNameIsASetting()
{
    testsupport::PlatformEnvironment env;
    // Earlier tests store other names, so this holds only while a new PlatformEnvironment starts
    // without them.
    QCOMPARE(process::documentViewerProgramName(), process::defaultDocumentViewerProgramName());
    process::setDocumentViewerProgramName("myviewer");
    QCOMPARE(process::documentViewerProgramName(), QString("myviewer"));
    process::setDocumentViewerProgramName("");
    QCOMPARE(process::documentViewerProgramName(), process::defaultDocumentViewerProgramName());
}

// soffice is found here and only its start fails. The result must then be kCannotStart, not
// kNoDocumentApplication, and name the full path that was tried.
void TestDocumentOpener::aStartThatFailsIsReported()
{
    testsupport::PlatformEnvironment env;
    ProgramFolder folder;
    process::RecordingLauncher launcher;
    launcher.addProgram("soffice", "/bin/soffice");
    launcher.failStarts(true);
    const process::DocumentResult r = process::openDocuments({"manual.doc"}, process::DocumentMode::Show, false, {});
    QCOMPARE(r.error, process::kCannotStart);
    QVERIFY(!r.reason.isEmpty());
    QCOMPARE(r.program, QString("/bin/soffice"));
    QVERIFY(!r.viewer);
}

// The test class is declared in a .cpp file, so the moc output has to be included here for its
// slots and meta-object to be compiled in.
QTEST_MAIN(TestDocumentOpener)
#include "tst_documentopener.moc"
