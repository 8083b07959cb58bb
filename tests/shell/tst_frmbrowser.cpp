/*
 * Drives the web window against small local pages and checks its title, address list, actions and
 * printing. Before each test a fresh environment is made, three pages are written and the browser
 * settings are pointed at them; afterwards the window is destroyed before the environment goes.
 * The tests open the window through showWebWindow(), find it among the top-level widgets and wait
 * for its title to become that of the page, their sign that the page has arrived. Loading is
 * asynchronous, so a visit is checked after such a wait, while checks made straight after opening
 * see the state before the first page.
 */
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Ui.h"
#include "platform/web/WebView.h"
#include "shell/HelpCommands.h"
#include "shell/frmBrowser.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kLoad = 60000;  // ms allowed for a local page (generous: the suite runs in parallel)
constexpr int kPrint = 60000;  // ms allowed for printing copies (slow on a busy machine)

// The title fills both the title element and the heading. It has to differ between pages, because
// the tests tell from the window title which page has arrived.
QString writePage(const QTemporaryDir& dir, const QString& name, const QString& title)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("<html><head><title>%1</title></head><body><h1>%1</h1><p>A page for "
                           "the web window.</p></body></html>")
                .arg(title)
                .toUtf8());
    return path;
}

QString url(const QString& path) { return QUrl::fromLocalFile(path).toString(); }

// The values go under the application title in the "Browser" section. The tests write them before
// opening the window, so that it starts from them.
void setBrowserSetting(const char* key, const QString& value)
{
    settings::write(ui::applicationTitle(), "Browser", key, value);
}

// Returns null when there is no such window and also when there are several. A non-null result
// therefore proves that exactly one exists, which the test for opening twice relies on.
shell::frmBrowser* theWindow()
{
    shell::frmBrowser* found = nullptr;
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* b = qobject_cast<shell::frmBrowser*>(w)) {
            found = b;
            ++count;
        }
    }
    return count == 1 ? found : nullptr;
}

// Lists the entries from top to bottom. The window puts the newest visit first, so index 0 is the
// page visited last.
QStringList history(shell::frmBrowser* w)
{
    QStringList items;
    for (int i = 0; i < w->addressBox()->count(); ++i)
        items << w->addressBox()->itemText(i);
    return items;
}

// The key is the object name of an action in the window. It has to exist, as the result of the
// search is used directly.
void press(shell::frmBrowser* w, const char* key) { w->findChild<QAction*>(key)->trigger(); }

// Sends real key events, so the text and the final Return take the same way through the edit box
// as a user's typing. The box is cleared first because it already shows the current address.
void typeAddress(shell::frmBrowser* w, const QString& address)
{
    QLineEdit* edit = w->addressBox()->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, address);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

class TestFrmBrowser : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnTheStartPageWithItsHistory();
    void openingAgainBringsTheWindowForward();
    void samePageTwiceIsListedTwice();
    void enterVisitsTheTypedAddress();
    void addressesWithoutSchemeAreWebAddresses();
    void stopEndsLoadingAtOnce();
    void homeAndSearchGoToTheirSettings();
    void printsTheChosenNumberOfCopies_data();
    void printsTheChosenNumberOfCopies();
    void shippedPagesAreTheDefaults();

private:
    std::unique_ptr<testsupport::TestEnvironment> env;
    QTemporaryDir pages;
    // Plain file paths, not addresses: url() turns them into the form that the settings and the
    // address list hold, and one test types a path as it is.
    QString a, b, c;
};

void TestFrmBrowser::init()
{
    env = std::make_unique<testsupport::TestEnvironment>();
    a = writePage(pages, "a.html", "Page A");
    b = writePage(pages, "b.html", "Page B");
    c = writePage(pages, "c.html", "Page C");
    setBrowserSetting("StartPage", url(a));
    setBrowserSetting("HistoryEntry", "https://example.invalid/");
    setBrowserSetting("HomePage", url(b));
    setBrowserSetting("SearchPage", url(c));
}

// Closing alone may only queue the deletion of the window, so the deferred deletes are sent by
// hand and the test waits until the window is gone. Only then is the environment dropped, so that
// no window outlives it into the next test.
void TestFrmBrowser::cleanup()
{
    if (shell::frmBrowser* w = theWindow())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!theWindow());
    env.reset();
}

void TestFrmBrowser::opensOnTheStartPageWithItsHistory()
{
    shell::showWebWindow();
    // Set by the web layer when it loads the engine, which shares OpenGL contexts with the widgets.
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    shell::frmBrowser* w = theWindow();
    QVERIFY(w);
    QCOMPARE(env->ui().modelessShown(), QStringList{"frmBrowser"});
    QCOMPARE(w->windowTitle(), QString("ZNQ Web Site"));
    QCOMPARE(w->StartingAddress, url(a));
    // Before the page arrives the list holds the stored entry and the start address. Once it has
    // loaded, the visit itself is put on top, so the start page then stands in it twice, with
    // three entries in all.
    QCOMPARE(history(w), (QStringList{"https://example.invalid/", url(a)}));
    QVERIFY(w->timerOn());
    QVERIFY(w->windowState() & Qt::WindowMaximized);

    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page A"), kLoad);
    QTRY_VERIFY(!w->timerOn());
    // Still maximized once shown (the state is asked for again when the window is on screen).
    QVERIFY(w->windowState() & Qt::WindowMaximized);
    QCOMPARE(history(w), (QStringList{url(a), "https://example.invalid/", url(a)}));
    QCOMPARE(w->addressBox()->currentText(), url(a));
}

void TestFrmBrowser::openingAgainBringsTheWindowForward()
{
    shell::showWebWindow();
    shell::frmBrowser* first = theWindow();
    QVERIFY(first);
    shell::showWebWindow();
    // The same pointer shows that the second call reused the window. The environment still records
    // two showings, since it notes each request and not each new window.
    QCOMPARE(theWindow(), first);
    QCOMPARE(env->ui().modelessShown(), (QStringList{"frmBrowser", "frmBrowser"}));
}

void TestFrmBrowser::samePageTwiceIsListedTwice()
{
    shell::showWebWindow();
    shell::frmBrowser* w = theWindow();
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page A"), kLoad);
    typeAddress(w, url(b));
    // The list has three entries after the start page, so the first visit makes four and the
    // second five. The count is waited for because the title is "Page B" after both visits and
    // could not tell them apart.
    QTRY_COMPARE_WITH_TIMEOUT(w->addressBox()->count(), 4, kLoad);
    typeAddress(w, url(b));
    QTRY_COMPARE_WITH_TIMEOUT(w->addressBox()->count(), 5, kLoad);
    QCOMPARE(history(w), (QStringList{url(b), url(b), url(a), "https://example.invalid/", url(a)}));
}

void TestFrmBrowser::enterVisitsTheTypedAddress()
{
    shell::showWebWindow();
    shell::frmBrowser* w = theWindow();
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page A"), kLoad);
    QTRY_VERIFY(!w->timerOn());
    // The spies are set up only after the start page has finished, so that they record the typed
    // visit alone. Otherwise the single loadStarted and the first title "Working..." could belong
    // to the start page.
    QSignalSpy titles(w, &QWidget::windowTitleChanged);
    QSignalSpy loads(w->view(), &web::WebView::loadStarted);
    // A local path typed without a scheme.
    typeAddress(w, b);
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page B"), kLoad);
    QCOMPARE(titles.first().first().toString(), QString("Working..."));
    QCOMPARE(w->view()->url().toString(), url(b));
    QCOMPARE(loads.count(), 1);  // Enter visits once
    QCOMPARE(w->addressBox()->itemText(0), url(b));

    // Picking an entry of the list visits it.
    w->addressBox()->setCurrentIndex(w->addressBox()->findText(url(a)));
    // Setting the index from code does not emit activated(), which Qt keeps for a choice by the
    // user, so the signal is sent by hand to act as the pick.
    emit w->addressBox()->activated(w->addressBox()->currentIndex());
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page A"), kLoad);
}

void TestFrmBrowser::addressesWithoutSchemeAreWebAddresses()
{
    shell::showWebWindow();
    shell::frmBrowser* w = theWindow();
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page A"), kLoad);
    // The host cannot be reached, as the "invalid" domain is reserved for names that do not
    // resolve. The test therefore watches the address the view goes to and does not wait for a
    // page title.
    QSignalSpy changed(w->view(), &web::WebView::urlChanged);
    typeAddress(w, "example.invalid/a page");
    QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty(), kLoad);
    const QUrl visited = changed.last().first().toUrl();
    QCOMPARE(visited.scheme(), QString("http"));
    QCOMPARE(visited.host(), QString("example.invalid"));
}

void TestFrmBrowser::stopEndsLoadingAtOnce()
{
    // A server that accepts and never answers keeps the page loading.
    QTcpServer server;
    // With no port given the system picks a free one, which serverPort() then puts into the
    // address. The connection is never taken from the server, so it stays pending and can be
    // waited for.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    shell::showWebWindow();
    shell::frmBrowser* w = theWindow();
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page A"), kLoad);
    typeAddress(w, QStringLiteral("http://127.0.0.1:%1/slow").arg(server.serverPort()));
    // Stop while the page is really loading: the engine has reached the server (the title says
    // "Working..." from the moment the address is typed, before the engine has begun).
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), kLoad);
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Working..."), kLoad);
    QVERIFY(w->view()->isBusy());
    press(w, "Stop");
    // The timer and the title are checked without waiting, since Stop has to reset both at once.
    // The engine may take longer to become idle, so that last check is allowed to wait.
    QVERIFY(!w->timerOn());
    QCOMPARE(w->windowTitle(), w->view()->locationName());
    QVERIFY(w->windowTitle() != "Working...");
    QTRY_VERIFY_WITH_TIMEOUT(!w->view()->isBusy(), kLoad);
}

void TestFrmBrowser::homeAndSearchGoToTheirSettings()
{
    shell::showWebWindow();
    shell::frmBrowser* w = theWindow();
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page A"), kLoad);
    press(w, "Home");
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page B"), kLoad);
    press(w, "Search");
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page C"), kLoad);
    // Home and Search have left the pages in the order A, B, C. Back therefore leads to B, and
    // Forward returns to C.
    press(w, "Back");
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page B"), kLoad);
    press(w, "Forward");
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page C"), kLoad);
}

void TestFrmBrowser::printsTheChosenNumberOfCopies_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("copies");
    QTest::newRow("two copies") << true << 2;
    // Also asks for two copies, so the accepted flag alone decides that nothing is printed.
    QTest::newRow("cancelled") << false << 2;
}

void TestFrmBrowser::printsTheChosenNumberOfCopies()
{
    QFETCH(bool, accepted);
    QFETCH(int, copies);
    QTemporaryDir out;
    shell::showWebWindow();
    shell::frmBrowser* w = theWindow();
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page A"), kLoad);
    QStringList printers;
    // Called for each copy with its number, counted from 1, before that copy is printed. Each
    // printer is set to a single copy, so two copies are two separate jobs, which the hook sends
    // to copy1.pdf and copy2.pdf instead of a real printer.
    w->preparePrinter = [&](QPrinter& p, int copy) {
        printers << p.printerName();
        QCOMPARE(p.copyCount(), 1);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out.filePath(QStringLiteral("copy%1.pdf").arg(copy)));
    };
    QSignalSpy done(w, &shell::frmBrowser::printDone);
    // The answer has to be in place before Print is pressed, because the printer question is asked
    // while that action runs.
    env->ui().choosePrinterAnswer(ui::PrinterChoice{accepted, QString(), copies});
    press(w, "Print");

    QCOMPARE(env->ui().messageTexts(),
             QStringList{"Print output from here can be a bit ugly. You might want to use your own web browser."});
    QCOMPARE(env->ui().lastBox().title, QString("The Korvaning RaduRer"));
    QCOMPARE(env->ui().printerRequests().size(), 1);
    QCOMPARE(env->ui().printerRequests().first().title, QString("Print Web Page(s)"));
    if (!accepted) {
        // A cancelled print gives no signal to wait for, so the test allows a short time in which
        // a wrongly started job would show itself.
        QTest::qWait(200);
        QVERIFY(done.isEmpty());
        QVERIFY(QDir(out.path()).entryList(QDir::Files).isEmpty());
        return;
    }
    // The signal comes once for the whole request, not once for each copy. It carries the number
    // of copies and whether printing succeeded.
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, kPrint);
    QCOMPARE(done.first().at(0).toInt(), 2);
    QCOMPARE(done.first().at(1).toBool(), true);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{"copy1.pdf", "copy2.pdf"}));
    for (const QString& f : QDir(out.path()).entryList(QDir::Files))
        QVERIFY(QFileInfo(out.filePath(f)).size() > 500);
    QCOMPARE(printers.size(), 2);
}

void TestFrmBrowser::shippedPagesAreTheDefaults()
{
    // Empty values overwrite those written by init(), which makes the window fall back to the
    // pages in the Help folder.
    setBrowserSetting("StartPage", "");
    setBrowserSetting("HistoryEntry", "");
    setBrowserSetting("HomePage", "");
    setBrowserSetting("SearchPage", "");
    QVERIFY(shell::browserStartPage().endsWith("/Help/start.html"));
    QVERIFY(shell::browserSearchPage().endsWith("/Help/search.html"));
    // Home is a page of its own, not the start page.
    QVERIFY(shell::browserHomePage().endsWith("/Help/home.html"));
    QVERIFY(QFile::exists(QUrl(shell::browserStartPage()).toLocalFile()));
    QVERIFY(QFile::exists(QUrl(shell::browserSearchPage()).toLocalFile()));
    QVERIFY(QFile::exists(QUrl(shell::browserHomePage()).toLocalFile()));
    shell::showWebWindow();
    shell::frmBrowser* w = theWindow();
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Welcome to The Korvaning RaduRer"), kLoad);
    press(w, "Search");
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Search the help"), kLoad);
    press(w, "Home");
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("The Korvaning RaduRer help pages"), kLoad);
}

QTEST_MAIN(TestFrmBrowser)
#include "tst_frmbrowser.moc"
