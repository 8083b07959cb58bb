/*
 * Builds the main window, lays out its pictures and buttons, and carries the user from a button or
 * menu item to the other windows. The constructor makes the widgets and menus before it reads the
 * settings; each resize then passes through layoutPictures(), which also brings the buttons and
 * the notice into view. Menu items and buttons open windows through session::makeWindow and the ui
 * layer, while the recent items pass their stored path to session::LinkDataFile. activate() brings
 * those items into line with the stored recent list and runs again after a data file is chosen.
 * Exit goes through one replaceable function shared by all windows of the class.
 */
#include "shell/frmReports.h"

#include "catalogue/CatalogueMenus.h"
#include "session/PersonHandover.h"
#include "import/Import.h"
#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Ui.h"
#include "session/DataFileSwitch.h"
#include "session/DefaultPrinter.h"
#include "shell/HelpCommands.h"
#include "platform/widgets/ImageButton.h"
#include "shell/MainWindowLayout.h"
#include "session/RecentList.h"
#include "session/Settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>

using widgets::ImageButton;

namespace shell {

namespace {

// The function lives in a local static, made at the first call, so setQuitFunction() works before
// a window exists. It starts empty, and exitProgram() takes empty as "use the default".
std::function<void()>& quitFunction()
{
    static std::function<void()> quit;
    return quit;
}

// One row per image button. The row's index is also the button's index in m_buttons, in the click
// connections of buildPictures() and in the geometry's button list, so a reordered row needs those
// changed with it.
struct ButtonSpec {
    const char* name;
    const char* pressed;
    const char* released;
    const char* caption;
};

// Top row left to right, then the lower row.
const ButtonSpec kButtons[6] = {
    {"btnDataEntry", "bd dataentry.jpg", "bu dataentry.jpg", "Data Entry"},
    {"btnWorkshop", "bd workshopideas.jpg", "bu workshopideas.jpg", "Workshop Ideas"},
    {"btnReports", "bd reports.jpg", "bu reports.jpg", "Reports"},
    {"btnIntroHandouts", "bd introhand.jpg", "bu introhand.jpg", "Intro Handouts"},
    {"btnOtherhandouts", "bd otherhand.jpg", "bu otherhand.jpg", "Other Handouts"},
    {"btnTrainerTips", "bd trainertip.jpg", "bu trainertip.jpg", "Trainer Tips"},
};

// The background picture stretched smoothly over its place, straight from the decoded picture at
// each paint: a label would keep a scaled copy, a screenful of memory made at start.
class StretchedPicture : public QWidget {
public:
    StretchedPicture(const QPixmap& picture, QWidget* parent) : QWidget(parent), m_picture(picture)
    {
        // Tells Qt that paintEvent() fills the whole widget, so Qt does not erase the background
        // before each paint. This holds because the picture is drawn over all of rect().
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
};

}  // namespace

// The order matters: layoutPictures() uses the labels and buttons without a null check, so they
// must exist before the first resize event. Qt holds that event back while the window is hidden,
// which is why resize() can come before buildPictures().
frmReports::frmReports(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmReports"));
    setWindowTitle(ui::applicationTitle());
    resize(800, 600);
    buildPictures();
    buildMenus();

    // Load.
    ui::current().setPointer(ui::Pointer::Arrow);
    ui::current().centre(this);
    m_notice->hide();
    for (ImageButton* b : m_buttons)
        b->hide();
    // The failure flag tells of the latest access to the store, so it is asked for straight after
    // the read, before another access could replace the answer.
    session::readSettingsAtStartup();
    if (settings::lastAccessFailed())
        ui::current().message(QStringLiteral("The settings file %1 could not be read. The program starts "
                                             "with what it could read of it and its defaults for the rest, and "
                                             "leaves the file as it is; correct or remove the file to keep "
                                             "your settings again.")
                                  .arg(settings::storeLocation()),
                              ui::Buttons::Ok, ui::Icon::Exclamation);

    // Where no window manager maximizes it, the window still covers the screen's work area.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // Adding the flag keeps the other state bits. The geometry set just above remains in force
    // where the maximize request is ignored.
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Nothing is deleted by hand: the widgets, menus and actions made here have Qt parents under this
// window and go with it.
frmReports::~frmReports() = default;

// Static, so it applies to every window of the class, those already open included, from the next
// Exit on.
void frmReports::setQuitFunction(std::function<void()> quit) { quitFunction() = std::move(quit); }

void frmReports::buildPictures()
{
    // The pictures are looked up in the program folder, listed once for all of them.
    files::FolderListingCache listed;
    // The pictures are children of this plain widget and have no layout manager; layoutPictures()
    // sets their places. Later siblings lie above earlier ones, so the background must be made
    // first or it would cover the rest.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    const QSize screen = ui::current().screenSize();
    // A dark stand-in keeps the white notice readable.
    m_back = new StretchedPicture(
        widgets::shippedPicture(QStringLiteral("background.jpg"), screen, {}, QColor(0x2a, 0x4a, 0x6a)), client);
    m_back->setObjectName(QStringLiteral("picBack"));

    m_panel = new QLabel(client);
    m_panel->setObjectName(QStringLiteral("imgBackground"));
    const QPixmap panel = widgets::shippedPicture(QStringLiteral("panel.png"), kPanelSize);
    m_panel->setPixmap(panel);
    m_panel->resize(panel.size());  // sized to its picture

    m_logo = new QLabel(client);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    // The logo's picture follows the label's size, so the rectangle layoutPictures() gives it also
    // scales the picture. The panel has no such setting and keeps its picture's own size.
    m_logo->setScaledContents(true);
    m_logo->setPixmap(widgets::shippedPicture(QStringLiteral("logo.png"), kLogoSize,
                                     ui::applicationTitle()));
    m_logo->resize(kLogoSize);

    // The object name from the table lets a button be found by name; the index ties it to its
    // click handler below.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const ButtonSpec& s = kButtons[i];
        auto* b = new ImageButton(QString::fromLatin1(s.name), QString::fromLatin1(s.pressed),
                                  QString::fromLatin1(s.released), QString::fromLatin1(s.caption),
                                  client);
        b->resize(kButtonSize);
        m_buttons[i] = b;
    }
    // Data Entry starts afresh: a copy road left by a close box or by Delete's empty group leaves
    // copy mode set, and the chooser's OK would copy that person once more, unasked.
    connect(m_buttons[0], &ImageButton::clicked, this, [this] {
        session::handover().gCopyPerson = 0;
        openFromButton(session::Window::ChooseGroup);
    });
    // The other five buttons leave gCopyPerson as it is; only the data entry road resets it.
    connect(m_buttons[1], &ImageButton::clicked, this, [this] { openFromButton(session::Window::WorkshopChooser); });
    connect(m_buttons[2], &ImageButton::clicked, this, [this] { openFromButton(session::Window::MultipleChooser); });
    connect(m_buttons[3], &ImageButton::clicked, this, [this] { openFromButton(session::Window::PowerPointChooser); });
    connect(m_buttons[4], &ImageButton::clicked, this, [this] { openFromButton(session::Window::HandoutChooser); });
    connect(m_buttons[5], &ImageButton::clicked, this, [this] { openFromButton(session::Window::TipChooser); });

    m_notice = new QLabel(client);
    m_notice->setObjectName(QStringLiteral("lblTM"));
    m_notice->setText(QStringLiteral("The names of the type indicator and of other products named in this "
                                     "program are trademarks of their respective owners."));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setAttribute(Qt::WA_TranslucentBackground);
    m_notice->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: white; }"));
    m_notice->resize(kNoticeSize);
}

// Passing an empty handler leaves the action unconnected, for items whose handler needs the action
// itself, as the recent files do. The window is the connection's context, so the handler is
// dropped when the window goes.
QAction* frmReports::addItem(QMenu* menu, const QString& name, const QString& caption,
                             std::function<void()> handler)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (handler)
        connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return action;
}

void frmReports::buildMenus()
{
    QMenuBar* bar = menuBar();
    // The menu and its entry in the bar are two objects, so they get two names: "mnuFile" for the
    // menu and "mnuFileTitle" for its entry. The bar shows the menus in the order of these calls.
    auto addMenu = [&](const QString& name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name + QStringLiteral("Title"));
        return menu;
    };

    QMenu* file = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    addItem(file, QStringLiteral("mnuChooseDatabase"), QStringLiteral("Choose Database..."),
            [this] {
                // The switch tells a failure of the open-file dialog itself.
                session::ChooseDataFile();
                // The file dialog was a window over this one: show the recent list as it now is.
                activate();
            });
    addItem(file, QStringLiteral("mnuDataEntry"), QStringLiteral("&Data Entry..."),
            [] {
                session::handover().gCopyPerson = 0;  // afresh, as the Data Entry button
                ui::current().showModal(session::makeWindow(session::Window::ChooseGroup));
            });
    addItem(file, QStringLiteral("mnuAdvanced"), QStringLiteral("&Advanced Data Editing..."),
            [] { ui::current().showModal(session::makeWindow(session::Window::AllData)); });
    addItem(file, QStringLiteral("mnuDefaults"), QStringLiteral("&Program Defaults..."),
            [] { showSettingsDialog(); });
    addItem(file, QStringLiteral("mnuPrint"), QStringLiteral("Printer &Setup..."),
            [this] { printerSetup(); });
    file->addSeparator()->setObjectName(QStringLiteral("mnuSep13"));
    // The recent items start hidden and without text; activate() fills and shows them. Their
    // number must match m_recent and cover session::kRecentListSize, because activate() uses the
    // list's index for both.
    for (int i = 0; i < 4; ++i) {
        QAction* item = addItem(file, QStringLiteral("mnuMRU%1").arg(i), QString(), {});
        // The path is read from the action at the click and not captured here, so the item opens
        // whatever path setRecentCaption() last gave it.
        connect(item, &QAction::triggered, this, [this, item] {
            session::LinkDataFile(item->data().toString());
            activate();  // the menu shows the list as the switch left it
        });
        item->setVisible(false);
        m_recent[size_t(i)] = item;
    }
    m_recentSeparator = file->addSeparator();
    m_recentSeparator->setObjectName(QStringLiteral("mnuSepc"));
    m_recentSeparator->setVisible(false);
    addItem(file, QStringLiteral("mnuExit"), QStringLiteral("E&xit"), [this] { exitProgram(); });

    // The five menus are created here to fix their place between File and Help; the catalogue then
    // fills them.
    catalogue::CatalogueMenus catalogue;
    catalogue.reports = addMenu(QStringLiteral("mnuReports"), QStringLiteral("&Reports"));
    catalogue.workshop = addMenu(QStringLiteral("mnuWorkshop"), QStringLiteral("&Workshop"));
    catalogue.applications = addMenu(QStringLiteral("mnuAplications"), QStringLiteral("&Applications"));
    catalogue.handouts = addMenu(QStringLiteral("mnuHandouts"), QStringLiteral("Hand&outs"));
    catalogue.trainerTips = addMenu(QStringLiteral("mnuTrainerTips"), QStringLiteral("&Trainer Tips"));
    catalogue::fillCatalogueMenus(catalogue);

    QMenu* help = addMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    addItem(help, QStringLiteral("mnuUsersManual"), QStringLiteral("&User's Manual"),
            [] { openUsersManual(); });
    addItem(help, QStringLiteral("mnuWebSite"), QStringLiteral("&ZNQ Web Site"), [] { showWebWindow(); });
    addItem(help, QStringLiteral("mnuImportVersion2Data"), QStringLiteral("&Import Version 2 Data"),
            [] { importer::importVersion2Data(); });
    catalogue::addCatalogueHelpItems(help);
    help->addSeparator()->setObjectName(QStringLiteral("mnuSepHelp"));
    addItem(help, QStringLiteral("mnuAbout"), QStringLiteral("&About The RaduRer..."),
            [] { showAboutBox(); });
}

void frmReports::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutPictures();
}

// Positions come from the outer frame's size and the screen's size, not from the client widget.
// The buttons and the notice hidden by the constructor first appear here, and they are shown again
// whatever their earlier state.
void frmReports::layoutPictures()
{
    MainWindowSizes sizes;
    // The panel's present size goes into the calculation, so buildPictures() must have sized it to
    // its picture first.
    sizes.panel = m_panel->size();
    const MainWindowGeometry g = mainWindowGeometry(frameGeometry().size(), ui::current().screenSize(), sizes);

    m_back->setGeometry(g.background);
    m_notice->hide();
    for (ImageButton* b : m_buttons)
        b->hide();
    m_logo->hide();

    m_notice->setGeometry(g.notice);
    m_panel->setGeometry(g.panel);
    m_logo->setGeometry(g.logo);
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(g.buttons[i]);

    m_panel->show();
    m_notice->show();
    for (ImageButton* b : m_buttons)
        b->show();
    m_logo->show();
}

// The data keeps the plain path and only the text is changed: for "R&D.dat" the data stays so and
// the text becomes "R&&D.dat". Clicks and the empty test in activate() use the data. The index
// must be within m_recent.
void frmReports::setRecentCaption(int index, const QString& path)
{
    QAction* item = m_recent[size_t(index)];
    item->setData(path);
    // A path may hold "&", which a menu would read as an access key.
    item->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void frmReports::activate()
{
    // The steps work on the list as read; the store is written once at the end, and only the
    // entries that changed, so that a list with nothing to tidy leaves the settings file alone.
    const QStringList stored = session::readRecentList();
    // Tidying marks the slots to hide and returns the new entries separately; both lists are read
    // by slot number.
    std::array<bool, session::kRecentListSize> hidden{};
    const QStringList entries = session::tidiedRecentList(stored, &hidden);
    for (int i = 0; i < session::kRecentListSize; ++i)
        if (hidden[std::size_t(i)])
            m_recent[size_t(i)]->setVisible(false);
    QList<std::pair<QString, QString>> changed;
    for (int i = 0; i < session::kRecentListSize; ++i)
        if (entries[i] != stored[i])
            changed.append({session::recentListKey(i), entries[i]});
    session::writeRecentList(changed);
    for (int i = 0; i < session::kRecentListSize; ++i)
        setRecentCaption(i, entries[i]);
    // The path has the last word on visibility: an item hidden above is shown again if its slot
    // now holds a path. One such item is enough to show the separator.
    for (QAction* item : m_recent) {
        if (!item->data().toString().isEmpty()) {
            m_recentSeparator->setVisible(true);
            item->setVisible(true);
        }
    }
}

// The hourglass is set before the window is built, so it covers the building too, and the default
// pointer returns once showModal() does.
void frmReports::openFromButton(session::Window window)
{
    ui::current().setPointer(ui::Pointer::Hourglass);
    ui::current().showModal(session::makeWindow(window));
    ui::current().setPointer(ui::Pointer::Default);
}

void frmReports::printerSetup() { session::chooseProgramDefaultPrinter(); }

// The window is closed before the program is ended, and the result of close() is not looked at, so
// quitting goes ahead either way. In quitFunction()() the first call fetches the stored function
// and the second runs it.
void frmReports::exitProgram()
{
    session::beepWhenSoundOn(3);
    close();
    if (quitFunction())
        quitFunction()();
    else
        QCoreApplication::quit();
}

}  // namespace shell
