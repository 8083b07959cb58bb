/*
 * Checks the two help commands of the shell: opening the user's manual in an outside program and
 * showing the about box. The manual tests set the session's viewer options and a recording
 * launcher, call openUsersManual, and compare the one start or the one message that results. The
 * about box tests register a handler for frmAbout before calling showAboutBox, because the handler
 * inspects and closes the window while that call is running. The shipped manual and help pages are
 * checked as files.
 */
#include "platform/files/Folders.h"
#include "platform/process/DocumentOpener.h"
#include "platform/process/Launcher.h"
#include "platform/settings/SettingsStore.h"
#include "shell/HelpCommands.h"
#include "session/Settings.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// The class has no fields; what a test needs it builds itself, so the slots can be run singly.
class TestHelpCommands : public QObject {
    Q_OBJECT
private slots:
    void manualShipsBesideTheProgram();
    void usersManual_data();
    void usersManual();
    void aboutBoxIsCentredEachTimeAndCloses();
    void aboutBoxNamesNoMakerOrPerson();
    void aboutBoxShowsPathsAndTitleWhole();
    void aboutBoxClosesOnEnter();
};

void TestHelpCommands::manualShipsBesideTheProgram()
{
    const QString manual = files::findShipped("Manual.Doc");
    QVERIFY(!manual.isEmpty());
    QFile f(manual);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    // The manual is RTF in spite of its file extension: it must open with the RTF header and end
    // with the brace that closes the outermost group, which a cut-off file would lack.
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QVERIFY(rtf.trimmed().endsWith('}'));
    // Groups must balance, while escaped braces are plain text and are taken off on both sides.
    // For "{a \{ b}" this gives 2 - 1 = 1 opening and 1 - 0 = 1 closing.
    QCOMPARE(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
    // Topics are searched in the raw bytes, so each title must stand in the file unbroken by
    // control words.
    for (const char* topic : {"The data files", "The record window", "Printing", "Program defaults",
                              "The web window", "Where things are kept"})
        QVERIFY2(rtf.contains(topic), topic);
    QVERIFY(!files::findShipped("Help/start.html").isEmpty());
    QVERIFY(!files::findShipped("Help/search.html").isEmpty());
}

// Each row sets the viewer option, what exists and whether starting fails, and expects either a
// started program or a message, never both.
void TestHelpCommands::usersManual_data()
{
    QTest::addColumn<bool>("viewerOn");
    QTest::addColumn<bool>("viewerExists");
    QTest::addColumn<QStringList>("onPath");
    QTest::addColumn<bool>("startFails");
    QTest::addColumn<QStringList>("message");  // what the one message says; empty: none
    QTest::addColumn<QString>("started");      // program started, by file name, or empty

    // A failure names the program missing and the setting of the program defaults that chose it.
    const QString viewerChosen = "Documents open in a viewer because \"Use Word Viewer?\" is ticked in File - Program "
                                 "Defaults.";
    QTest::newRow("viewer on starts the viewer, never the document application")
        << true << true << QStringList{"soffice", "xdg-open"} << false << QStringList{} << "viewer";
    // The message is given in parts because the viewer's folder is a temporary one whose name
    // changes from run to run.
    QTest::newRow("viewer on but missing")
        << true << false << QStringList{"soffice"} << false
        << QStringList{"/viewer was not found.", viewerChosen, "install viewer in that folder",
                       "untick \"Use Word Viewer?\" so that LibreOffice Writer opens the documents."}
        << "";
    QTest::newRow("viewer on but it does not start")
        << true << true << QStringList{"soffice"} << true
        << QStringList{"/viewer could not be started.", viewerChosen} << "";
    QTest::newRow("document application") << false << true << QStringList{"soffice"} << false << QStringList{}
                                          << "soffice";
    QTest::newRow("document application does not start")
        << false << true << QStringList{"soffice"} << true
        << QStringList{"/usr/bin/soffice could not be started.",
                       "\"Use Word Viewer?\" is not ticked in File - Program Defaults"}
        << "";
    // xdg-open gets its turn when the viewer is off and soffice is not on the path.
    QTest::newRow("desktop opener") << false << false << QStringList{"xdg-open"} << false << QStringList{}
                                    << "xdg-open";
    QTest::newRow("no document application")
        << false << true << QStringList{} << false
        << QStringList{"LibreOffice Writer", "is not installed", "File - Program Defaults", "\"Use Word Viewer?\""}
        << "";
}

void TestHelpCommands::usersManual()
{
    QFETCH(bool, viewerOn);
    QFETCH(bool, viewerExists);
    QFETCH(QStringList, onPath);
    QFETCH(bool, startFails);
    QFETCH(QStringList, message);
    QFETCH(QString, started);
    testsupport::TestEnvironment env;
    process::RecordingLauncher launcher;
    launcher.failStarts(startFails);
    // These paths exist only for the launcher, so the result does not depend on what is installed
    // on the machine.
    for (const QString& p : onPath)
        launcher.addProgram(p, "/usr/bin/" + p);
    QTemporaryDir viewerDir;
    process::setDocumentViewerProgramName("viewer");
    // An empty file with the execute permission is enough to count as the viewer, since the
    // recording launcher does not run it. Otherwise the folder exists but holds no such file.
    if (viewerExists) {
        QFile v(QDir(viewerDir.path()).filePath("viewer"));
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.close();
        v.setPermissions(v.permissions() | QFile::ExeOwner);
    }
    session::gUseWordViewer = viewerOn;
    // The location ends with a slash, so that adding the program name gives the full path, the
    // "/viewer" which the messages are searched for.
    session::gWViewLocation = viewerDir.path() + "/";

    shell::openUsersManual();

    if (message.isEmpty()) {
        QVERIFY(env.ui().boxes().isEmpty());
    } else {
        QCOMPARE(env.ui().boxes().size(), 1);
        const ui::ShownBox& box = env.ui().lastBox();
        for (const QString& part : message)
            QVERIFY2(box.text.contains(part), qPrintable(box.text));
        QCOMPARE(box.buttons, ui::Buttons::Ok);
        QCOMPARE(box.icon, ui::Icon::None);
        QCOMPARE(box.title, QString("The Korvaning RaduRer"));
    }
    // After a failure no start may be recorded, so a program that would not start is not followed
    // by a try with another.
    if (started.isEmpty()) {
        QVERIFY(launcher.starts().isEmpty());
    } else {
        QCOMPARE(launcher.starts().size(), 1);
        // Only the file name is compared, because the viewer lies in a temporary folder.
        QCOMPARE(QFileInfo(launcher.starts().first().program).fileName(), started);
        // LibreOffice shows the shipped manual read-only, so a Save cannot change it.
        const QStringList readOnly = started == QLatin1String("soffice") ? QStringList{"--view"} : QStringList{};
        QCOMPARE(launcher.starts().first().arguments, readOnly + QStringList{files::findShipped("manual.doc")});
    }
}

void TestHelpCommands::aboutBoxIsCentredEachTimeAndCloses()
{
    testsupport::TestEnvironment env;
    // With a fixed screen the centred place can be worked out: (1280 - 434) / 2 = 423 and (1024 -
    // 288) / 2 = 368.
    env.ui().setScreenSize(QSize(1280, 1024));
    QList<QPoint> places;
    // First by its OK button, then by the close box.
    env.ui().onWindow("frmAbout", [&](QWidget* w) {
        places << w->pos();
        QCOMPARE(w->windowTitle(), QString("About The Korvaning RaduRer"));
        QCOMPARE(w->size(), QSize(434, 288));
        // No minimize or maximize button: the window manager honours the hints only with
        // CustomizeWindowHint.
        QCOMPARE(w->windowFlags() & (Qt::CustomizeWindowHint | Qt::WindowMinMaxButtonsHint),
                 Qt::WindowFlags(Qt::CustomizeWindowHint));
        w->findChild<QAbstractButton*>("SSCommand1")->click();
        QVERIFY(!w->isVisible());
    });
    // A second handler for the same window serves the second showing; the first has been used up
    // by then.
    env.ui().onWindow("frmAbout", [&](QWidget* w) {
        places << w->pos();
        w->close();
    });
    shell::showAboutBox();
    shell::showAboutBox();
    // Both showings must give the same place, so the position is worked out anew and does not
    // drift after the first closing.
    QCOMPARE(places, (QList<QPoint>{QPoint(423, 368), QPoint(423, 368)}));
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmAbout", "frmAbout"}));
}

void TestHelpCommands::aboutBoxNamesNoMakerOrPerson()
{
    testsupport::TestEnvironment env;
    env.ui().onWindow("frmAbout", [&](QWidget* w) {
        QCOMPARE(w->findChild<QLabel*>("Label1")->text(), QString("The Korvaning RaduRer"));
        QCOMPARE(w->findChild<QLabel*>("Label2")->text(), QString("Version 3.0"));
        // The label may show a shortened path, so the full one is read from the tooltip.
        QCOMPARE(w->findChild<QLabel*>("Label5_1")->toolTip(), files::programFolder());
        QCOMPARE(w->findChild<QLabel*>("Label5_3")->toolTip(), files::dataFolder());
        // Saves a picture to the folder named by the environment variable, or to the temporary
        // folder without it. The test's result does not depend on the saving.
        w->grab().save(qEnvironmentVariable("QZRM_SHOT_DIR", QDir::tempPath()) + "/frmAbout.png");
    });
    shell::showAboutBox();
}

// A path too long for its line is shortened at a folder boundary, its end kept, never inside a
// name; the title keeps clear of the window's left edge.
void TestHelpCommands::aboutBoxShowsPathsAndTitleWhole()
{
    testsupport::TestEnvironment env;
    // Set once a label really was shortened. Without it the test could pass with every path
    // fitting and the shortening never looked at.
    bool shortened = false;
    env.ui().onWindow("frmAbout", [&](QWidget* w) {
        for (const char* name : {"Label5_1", "Label5_3", "Label5_5"}) {
            auto* l = w->findChild<QLabel*>(name);
            const QString whole = l->toolTip();
            const QString shown = l->text();
            QVERIFY2(QFontMetrics(l->font()).horizontalAdvance(shown) <= l->width(), qPrintable(shown));
            if (shown == whole)
                continue;
            shortened = true;
            const QString prefix = QStringLiteral("\u2026/");
            QVERIFY2(shown.startsWith(prefix), qPrintable(shown));
            // Drops the ellipsis but keeps the slash, so "…/QZRM32/settings.ini" is compared as
            // "/QZRM32/settings.ini". The leading slash is what proves that the cut fell between
            // two names.
            const QString end = shown.mid(1);
            QVERIFY2(whole.endsWith(end), qPrintable(shown + QStringLiteral(" / ") + whole));
        }
        // No pixel of the title's dark blue in the first columns of the window.
        const QImage shot = w->grab().toImage();
        const QRect title = w->findChild<QLabel*>("Label1")->geometry();
        // Scans the four leftmost columns over the title's height. A pixel counts as title colour
        // when blue is above 120 and both red and green are below 100.
        for (int x = 0; x < 4; ++x)
            for (int y = title.top(); y <= title.bottom(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                QVERIFY2(!(c.blue() > 120 && c.red() < 100 && c.green() < 100), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
    });
    // A settings file deep enough to need shortening.
    settings::useStoreFile(QDir(env.folder()).filePath(QStringLiteral("a-rather-long-folder-name/config/QZRM32/settings.ini")));
    // The long settings path is set by now, and the handler above runs within this call.
    shell::showAboutBox();
    QVERIFY(shortened);
}

void TestHelpCommands::aboutBoxClosesOnEnter()
{
    testsupport::TestEnvironment env;
    bool closed = false;
    env.ui().onWindow("frmAbout", [&](QWidget* w) {
        // The key goes to the window and not to the OK button, so Enter must work without the
        // button being addressed.
        QTest::keyClick(w, Qt::Key_Return);
        closed = !w->isVisible();
    });
    shell::showAboutBox();
    // The flag starts as false, so this also fails when the handler was never run.
    QVERIFY(closed);
}

QTEST_MAIN(TestHelpCommands)
#include "tst_helpcommands.moc"
