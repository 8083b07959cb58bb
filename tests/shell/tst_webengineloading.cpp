// The web engine is a plugin beside the program, loaded when the web window first opens. Runs in a
// process of its own: once loaded, the engine stays. The cases without a usable plugin come first.

#include "platform/files/Folders.h"
#include "platform/web/WebView.h"
#include "shell/HelpCommands.h"
#include "shell/frmBrowser.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The answer comes from the kernel's list of files mapped into this process. Matching only part of
// the name lets the library's version suffix vary, and a list that cannot be opened counts as not
// loaded.
bool engineInProcess()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

int browserWindows()
{
    // Hidden windows count too, so zero means that no browser window is left in memory, not merely
    // that none is visible.
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += qobject_cast<shell::frmBrowser*>(w) ? 1 : 0;
    return count;
}

}  // namespace

class TestWebEngineLoading : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the slots in the order declared here. With the engine's slot first, the library
    // would already be in the process and the checks for its absence would fail.
    void withoutAUsablePluginTheWindowSaysSo_data();
    void withoutAUsablePluginTheWindowSaysSo();
    void engineLoadsWithTheFirstWebWindow();
};

void TestWebEngineLoading::withoutAUsablePluginTheWindowSaysSo_data()
{
    QTest::addColumn<QByteArray>("pluginFile");  // what lies where the plugin should be; empty: nothing
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a plugin") << QByteArray("not a shared library\n");
}

void TestWebEngineLoading::withoutAUsablePluginTheWindowSaysSo()
{
    QFETCH(QByteArray, pluginFile);
    testsupport::TestEnvironment env;
    QTemporaryDir programFolder;
    const QString plugin = programFolder.filePath(web::engineFileName());
    // The file object ends with this block, so its bytes are written out before the window looks
    // for the plugin.
    if (!pluginFile.isEmpty()) {
        QFile f(plugin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pluginFile);
    }
    files::setProgramFolder(programFolder.path());
    shell::showWebWindow();
    // Reset before the checks: a failed check returns at once and would leave the next test with
    // the temporary folder still set.
    files::setProgramFolder(QString());

    QCOMPARE(env.ui().messageTexts().size(), 1);
    const QString text = env.ui().messageTexts().first();
    QVERIFY2(text.startsWith(QStringLiteral("The web window cannot open: its part %1 is missing or cannot be loaded")
                                 .arg(QDir::toNativeSeparators(plugin))),
             qPrintable(text));
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::Exclamation);
    QVERIFY(env.ui().modelessShown().isEmpty());
    QCOMPARE(browserWindows(), 0);
    QVERIFY(!engineInProcess());
}

void TestWebEngineLoading::engineLoadsWithTheFirstWebWindow()
{
    // Neither linked nor loaded before the web window opens.
    QVERIFY(!engineInProcess());
    testsupport::TestEnvironment env;
    shell::showWebWindow();
    QVERIFY(env.ui().messageTexts().isEmpty());
    QCOMPARE(env.ui().modelessShown(), QStringList{"frmBrowser"});
    QCOMPARE(browserWindows(), 1);
    QVERIFY(engineInProcess());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<shell::frmBrowser*>(w)) {
            QVERIFY(b->view()->hasEngine());
            b->close();
        }
    // Runs deletions that closing has queued, as no event loop is running here; QTRY_COMPARE then
    // keeps processing events until the count is zero or its time runs out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_COMPARE(browserWindows(), 0);
}

QTEST_MAIN(TestWebEngineLoading)
#include "tst_webengineloading.moc"
