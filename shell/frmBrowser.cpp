/*
 * Builds the web window and keeps its title, address box and history in step with the web view.
 * Typed addresses, picked entries and the Home and Search buttons pass through addressToUrl to the
 * view, and downloadComplete puts the address of the finished load at the top of the list.
 * Commands also start a short timer whose ticks show "Working..." until the view is idle, then set
 * the page's name and stop. The page addresses come from the settings, or from the shipped help
 * files where a setting is blank.
 */
#include "shell/frmBrowser.h"

#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Ui.h"
#include "platform/web/WebView.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace shell {

namespace {
QString read(const char* key, const QString& fallback)
{
    // A value of blanks only is trimmed to nothing and counts as not set, so the fallback is used.
    const QString stored =
        settings::read(ui::applicationTitle(), QLatin1String(kBrowserSection), QLatin1String(key)).trimmed();
    return stored.isEmpty() ? fallback : stored;
}
}  // namespace

QString shippedPage(const QString& fileName)
{
    const QString relative = QStringLiteral("Help/") + fileName;
    // A page found nowhere still gets an address, in the program folder, so callers have a URL to
    // visit and the view is what meets the missing file.
    QString path = files::findShipped(relative);
    if (path.isEmpty())
        path = files::join(files::programFolder(), relative);
    return QUrl::fromLocalFile(path).toString();
}

// These read the settings at each call, so a changed home or search page counts from the next
// press of its button. Without settings, start page and history entry are the same file, and the
// list opens with that address twice.
QString browserStartPage() { return read("StartPage", shippedPage(QStringLiteral("start.html"))); }
QString browserSearchPage() { return read("SearchPage", shippedPage(QStringLiteral("search.html"))); }
QString browserHomePage() { return read("HomePage", shippedPage(QStringLiteral("home.html"))); }
QString browserHistoryEntry() { return read("HistoryEntry", shippedPage(QStringLiteral("start.html"))); }


namespace {

// What a typed address means: always a place to visit, never a command to run. Addresses without
// a scheme are web addresses (or local files when they name one).
QUrl addressToUrl(const QString& typed)
{
    // A host name without a scheme becomes an http address, and an absolute path such as
    // /tmp/a.html a file URL. Text that makes no URL gives an invalid QUrl, which is passed on to
    // the view as it is.
    return QUrl::fromUserInput(typed.trimmed(), QString(), QUrl::AssumeLocalFile);
}

QIcon toolIcon(QStyle* style, const char* theme, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QLatin1String(theme), style->standardIcon(fallback));
}

}  // namespace

frmBrowser::frmBrowser(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("ZNQ Web Site"));
    resize(8820 / ui::kTwipsPerPixel, 7590 / ui::kTwipsPerPixel);

    tbToolBar = new QToolBar(this);
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbToolBar->setMovable(false);
    struct Button {
        const char* key;
        const char* theme;
        QStyle::StandardPixmap fallback;
    };
    const Button buttons[] = {
        {"Back", "go-previous", QStyle::SP_ArrowBack},
        {"Forward", "go-next", QStyle::SP_ArrowForward},
        {"Stop", "process-stop", QStyle::SP_BrowserStop},
        {"Refresh", "view-refresh", QStyle::SP_BrowserReload},
        {"Home", "go-home", QStyle::SP_DirHomeIcon},
        {"Search", "edit-find", QStyle::SP_FileDialogContentsView},
        {"Print", "document-print", QStyle::SP_FileIcon},
    };
    for (const Button& b : buttons) {
        // The key serves as caption, object name and the word toolbarButton compares, so a button
        // renamed in the table has to be renamed there too. The slot holds its own copy, as this
        // string is gone by the time of a click.
        const QString key = QLatin1String(b.key);
        QAction* a = tbToolBar->addAction(toolIcon(style(), b.theme, b.fallback), key);
        a->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] { toolbarButton(key); });
    }

    picAddress = new QWidget(this);
    picAddress->setObjectName(QStringLiteral("picAddress"));
    auto* addressLayout = new QVBoxLayout(picAddress);
    addressLayout->setContentsMargins(50 / ui::kTwipsPerPixel, 0, 100 / ui::kTwipsPerPixel, 0);
    addressLayout->setSpacing(1);
    lblAddress = new QLabel(QStringLiteral(" &Address:"), picAddress);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    cboAddress = new QComboBox(picAddress);
    cboAddress->setObjectName(QStringLiteral("cboAddress"));
    cboAddress->setEditable(true);
    // The list is the history: it grows only when a page has loaded, duplicates included.
    cboAddress->setInsertPolicy(QComboBox::NoInsert);
    cboAddress->setDuplicatesEnabled(true);
    cboAddress->setMaxCount(1000);
    lblAddress->setBuddy(cboAddress);
    addressLayout->addWidget(lblAddress);
    addressLayout->addWidget(cboAddress);

    brwWebBrowser = new web::WebView(this);
    brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));

    timTimer = new QTimer(this);
    timTimer->setObjectName(QStringLiteral("timTimer"));
    timTimer->setInterval(5);
    connect(timTimer, &QTimer::timeout, this, &frmBrowser::tick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbToolBar);
    layout->addWidget(picAddress);
    layout->addSpacing(100 / ui::kTwipsPerPixel);
    layout->addWidget(brwWebBrowser, 1);

    // The success flag is dropped: title, address and history are updated however the load ended.
    connect(brwWebBrowser, &web::WebView::loadFinished, this, [this](bool) { downloadComplete(); });
    // Enter in the address box visits what was typed; picking an entry visits that entry.
    connect(cboAddress->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { visit(cboAddress->currentText()); });
    connect(cboAddress, &QComboBox::activated, this,
            [this](int index) { visit(cboAddress->itemText(index)); });
    connect(brwWebBrowser, &web::WebView::copiesPrinted, this, &frmBrowser::printDone);

    setWindowState(Qt::WindowMaximized);

    // Load: the history's first entry, then the start page.
    cboAddress->addItem(browserHistoryEntry());
    StartingAddress = browserStartPage();
    if (!StartingAddress.isEmpty()) {
        cboAddress->setEditText(StartingAddress);
        cboAddress->addItem(StartingAddress);
        cboAddress->setEditText(StartingAddress);
        timTimer->start();
        brwWebBrowser->visit(addressToUrl(StartingAddress));
    }
}

frmBrowser::~frmBrowser() = default;

bool frmBrowser::timerOn() const { return timTimer->isActive(); }

void frmBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_maximizeAsked || !windowState().testFlag(Qt::WindowMaximized))
        return;
    // Asked once per window: a later show, after the person has restored the window, does not
    // enlarge it again.
    m_maximizeAsked = true;
    // The first navigation makes the window's native window before it is shown, and the
    // maximized state asked for then does not reach the window manager: ask again once the
    // window is on the screen.
    QTimer::singleShot(0, this, [this] {
        // The person may have left the maximized state in the meantime; then it stays so.
        if (!windowState().testFlag(Qt::WindowMaximized))
            return;
        // Setting a state the widget already has does nothing, so the flag is taken off first to
        // make the second call count.
        setWindowState(windowState() & ~Qt::WindowMaximized);
        setWindowState(windowState() | Qt::WindowMaximized);
    });
}

void frmBrowser::visit(const QString& address)
{
    if (address.trimmed().isEmpty())
        return;
    timTimer->start();
    brwWebBrowser->visit(addressToUrl(address));
}

void frmBrowser::downloadComplete()
{
    setWindowTitle(brwWebBrowser->locationName());
    // The address the view reports, not the one typed, goes in on top, so the newest page comes
    // first and the entries from the constructor sink to the end.
    const QString address = brwWebBrowser->url().toString();
    cboAddress->insertItem(0, address);
    cboAddress->setEditText(address);
}

void frmBrowser::tick()
{
    if (brwWebBrowser->isBusy()) {
        setWindowTitle(QStringLiteral("Working..."));
        return;
    }
    timTimer->stop();
    setWindowTitle(brwWebBrowser->locationName());
}

void frmBrowser::toolbarButton(const QString& key)
{
    // Started before the key is looked at. When nothing comes of the command, such as Back with no
    // earlier page, the next tick finds an idle view, sets the title and stops the timer.
    timTimer->start();
    if (key == QLatin1String("Back")) {
        brwWebBrowser->back();
    } else if (key == QLatin1String("Forward")) {
        brwWebBrowser->forward();
    } else if (key == QLatin1String("Refresh")) {
        brwWebBrowser->reload();
    } else if (key == QLatin1String("Home")) {
        brwWebBrowser->visit(addressToUrl(browserHomePage()));
    } else if (key == QLatin1String("Search")) {
        brwWebBrowser->visit(addressToUrl(browserSearchPage()));
    } else if (key == QLatin1String("Stop")) {
        // The title is set right here, and a tick still to come could write "Working..." over it
        // if the view were slow to stop.
        timTimer->stop();
        brwWebBrowser->stop();
        setWindowTitle(brwWebBrowser->locationName());
    } else if (key == QLatin1String("Print")) {
        print();
    }
}

void frmBrowser::print()
{
    ui::current().message(QStringLiteral("Print output from here can be a bit ugly. You might want "
                                         "to use your own web browser."));
    if (brwWebBrowser->isPrinting())
        return;
    ui::PrinterRequest request;
    request.title = QStringLiteral("Print Web Page(s)");
    const ui::PrinterChoice choice = ui::current().choosePrinter(request);
    // A cancelled printer dialog ends the command without printing.
    if (!choice.accepted || choice.copies < 1)
        return;
    // The end of the run comes back as copiesPrinted, which the constructor passes on as
    // printDone. preparePrinter is empty unless set from outside.
    brwWebBrowser->printCopies(choice.printerName, choice.copies, preparePrinter);
}

}  // namespace shell
