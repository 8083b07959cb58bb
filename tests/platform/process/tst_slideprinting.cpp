/*
 * Checks the switches and refusals of slide printing without starting a real program. The first
 * test stores a printer in the settings, calls startSlideViewer and compares the recorded
 * arguments, then holds them against those built for the presentation program. The second empties
 * the printer list and expects the same error and text from both ways of printing.
 * PlatformEnvironment comes first in each test, before settings or printers are changed.
 */
#include "platform/process/Launcher.h"
#include "platform/process/PresentationOpener.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Ui.h"
#include "tests/support/PlatformEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Printing slides: the slide viewer prints where the presentation program prints (the program's
// own printer), and with no printer installed neither starts anything: both say so.

namespace {

QString makeViewer(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("slideviewer"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    return path;
}

// startSlideViewer has no printer parameter, so the choice reaches it through this setting, which
// has to be written before the call.
void setProgramPrinter(const QString& name)
{
    settings::write(ui::applicationTitle(), QStringLiteral("Defaults"), QStringLiteral("DefaultPrinter"), name);
}

}  // namespace

class TestSlidePrinting : public QObject {
    Q_OBJECT
private slots:
    void viewerPrintsOnTheProgramsPrinter_data();
    void viewerPrintsOnTheProgramsPrinter();
    void noPrinterStartsNothing_data();
    void noPrinterStartsNothing();
};

void TestSlidePrinting::viewerPrintsOnTheProgramsPrinter_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<bool>("print");
    QTest::addColumn<QStringList>("switches");
    // The printer's name is an argument of its own after --pt, so the blank in "Office Laser"
    // needs no quoting.
    QTest::newRow("the program's printer") << "Office Laser" << true << QStringList{"--pt", "Office Laser"};
    QTest::newRow("none chosen: the system's") << "" << true << QStringList{"-p"};
    // A printer is set here too, to show that it adds nothing when slides are only shown.
    QTest::newRow("a show") << "Office Laser" << false << QStringList{"--show"};
}

// slideViewerArguments finds the printer by itself, while printPresentationArguments is handed it.
// Comparing the two lists keeps both programs printing in the same place.
void TestSlidePrinting::viewerPrintsOnTheProgramsPrinter()
{
    QFETCH(QString, printer);
    QFETCH(bool, print);
    QFETCH(QStringList, switches);
    testsupport::PlatformEnvironment env;
    setProgramPrinter(printer);
    QTemporaryDir dir;
    const QString viewer = makeViewer(dir.path());
    process::RecordingLauncher launcher;
    const process::PresentationResult r = process::startSlideViewer(viewer, QStringLiteral("/slides/one.fodp"), print);
    QVERIFY2(r.ok(), qPrintable(r.reason));
    QCOMPARE(launcher.starts().size(), 1);
    QCOMPARE(launcher.starts().first().arguments, switches + QStringList{"/slides/one.fodp"});
    // The same switches as the presentation program's.
    QCOMPARE(process::slideViewerArguments(QStringLiteral("/slides/one.fodp"), print),
             print ? process::printPresentationArguments(QStringLiteral("/slides/one.fodp"), printer)
                   : process::showPresentationArguments(QStringLiteral("/slides/one.fodp")));
}

void TestSlidePrinting::noPrinterStartsNothing_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::newRow("the slide viewer") << true;
    QTest::newRow("the presentation program") << false;
}

void TestSlidePrinting::noPrinterStartsNothing()
{
    QFETCH(bool, viewer);
    testsupport::PlatformEnvironment env;
    env.ui().setInstalledPrinters({});
    QTemporaryDir dir;
    const QString program = makeViewer(dir.path());
    process::RecordingLauncher launcher;
    // soffice is made available, so the presentation program cannot fail for want of a program and
    // the missing printer is the only reason left.
    launcher.addProgram(QStringLiteral("soffice"), program);
    const process::PresentationResult r = viewer ? process::startSlideViewer(program, QStringLiteral("/slides/one.fodp"), true)
                                    : process::printPresentation(QStringLiteral("/slides/all.fodp"), QString());
    QCOMPARE(r.error, process::PresentationResult::NoPrinter);
    QCOMPARE(r.reason, QString("No printer is installed: use Screen Preview and Save as PDF"));
    QVERIFY(launcher.starts().isEmpty());
}

QTEST_MAIN(TestSlidePrinting)
#include "tst_slideprinting.moc"
