/*
 * Drives the main window, shell::frmReports, inside a TestEnvironment that records message boxes,
 * windows, pointers, beeps and dialog requests instead of needing a person. A test puts settings
 * and data files in place first, then constructs the window and shows it with showMain, because
 * both loading and activation read the settings. It then triggers actions or clicks buttons found
 * by object name and compares what the environment recorded with what the settings store or the
 * data files now hold. Handlers and answers for windows and dialogs are registered before the
 * trigger, since they run while the trigger is still in progress.
 */
#include "app/navigation/Navigation.h"
#include "session/OverheadTable.h"
#include "platform/db/DataSource.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "session/PrintRequest.h"
#include "session/DefaultPrinter.h"
#include "platform/widgets/ImageButton.h"
#include "session/Settings.h"
#include "shell/frmReports.h"
#include "tests/support/DataFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowParts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QtTest>

namespace {

// Reads MRU0 to MRU3 in slot order and keeps empty slots, so the result has four entries whatever
// is stored. Expected lists are therefore padded with empty strings, as in {a, b, "", ""}.
QStringList storedRecent()
{
    QStringList list;
    for (int i = 0; i < 4; ++i)
        list << session::readSetting(QStringLiteral("MRU%1").arg(i));
    return list;
}

// Writes all four slots. QStringList::value gives an empty string past the end, so a shorter list
// clears the remaining slots instead of leaving old paths in them.
void storeRecent(const QStringList& entries)
{
    for (int i = 0; i < 4; ++i)
        session::writeSetting(QStringLiteral("MRU%1").arg(i), entries.value(i));
}

// Ends the whole test program when the name is unknown, so callers may use the pointer unchecked.
// QVERIFY would not compile here: on failure it returns without a value, which only suits a void
// function.
QAction* action(QWidget& w, const QString& name)
{
    auto* a = w.findChild<QAction*>(name);
    if (!a)
        qFatal("no action %s", qPrintable(name));
    return a;
}

// The recent items the File menu shows, by caption.
QStringList shownRecent(shell::frmReports& w)
{
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        QAction* item = action(w, QStringLiteral("mnuMRU%1").arg(i));
        // Hidden slots are skipped, so the result can be shorter than four. The path comes from
        // data(), because text() holds "&" doubled for the menu.
        if (item->isVisible())
            shown << item->data().toString();
    }
    return shown;
}

}  // namespace

// Qt Test runs the private slots in the order declared: initTestCase once, then each test between
// init and cleanup. A slot ending in _data fills the table for the test of the same name, which
// then runs once for each row, with init and cleanup around each of those runs.
class TestFrmReports : public QObject {
    Q_OBJECT
private slots:
    // The windows under test open windows of other subsystems through the navigation.
    void initTestCase() { app::registerWindows(); }
    void init();
    void cleanup();
    void loadAndLayout();
    void menus();
    void recentListTidying_data();
    void recentListTidying();
    void settingsFileWrittenOnlyWhenTheListChanges_data();
    void settingsFileWrittenOnlyWhenTheListChanges();
    void exitBeeps_data();
    void exitBeeps();
    void imageButtons_data();
    void imageButtons();
    void activationAfterWindowsNotAfterMessages();
    void printerSetupKeepsTheProgramsPrinter();
    void missingPicturesDoNotStopTheWindow();
    void unreadableSettingsAreToldAndKept_data();
    void unreadableSettingsAreToldAndKept();
    void recentItemAndChooseDatabaseSwitchTheDataFile();
    void aFileWithoutAFieldIsRefusedOnEveryRoad_data();
    void aFileWithoutAFieldIsRefusedOnEveryRoad();

private:
    // Counts calls of the quit function installed by init, so that a test can leave the program
    // through the menu and still go on to check the result.
    int m_quits = 0;
};

// Puts the session state that outlives a window back to its start, so that no row depends on what
// an earlier one left, and routes quitting to the counter. The lambda holds this, which is why
// cleanup takes it away again.
void TestFrmReports::init()
{
    session::resetPrintRequest();
    session::resetOverheadTable();
    m_quits = 0;
    shell::frmReports::setQuitFunction([this] { ++m_quits; });
}

void TestFrmReports::cleanup() { shell::frmReports::setQuitFunction({}); }

void TestFrmReports::loadAndLayout()
{
    testsupport::TestEnvironment env;
    // A value different from the expected 18 is set first; otherwise the check below could pass
    // without the window having read anything.
    session::gCutOff = 5;
    shell::frmReports w;
    QCOMPARE(w.windowTitle(), QString("The Korvaning RaduRer"));
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QCOMPARE(session::gCutOff, qint16(18));  // the settings were read
    // The first pointer recorded while the window loads must be the arrow. QList::value also copes
    // with an empty history, where indexing would be out of range.
    QCOMPARE(env.ui().pointerHistory().value(0), ui::Pointer::Arrow);

    env.ui().showMain(&w);
    auto* panel = w.findChild<QWidget*>("imgBackground");
    QVERIFY(panel && panel->isVisible());
    const char* names[6] = {"btnDataEntry", "btnWorkshop", "btnReports",
                            "btnIntroHandouts", "btnOtherhandouts", "btnTrainerTips"};
    // Two rows of three: columns are 110 pixels apart (42, 152, 262) and rows 68 apart (140, 208).
    // Offsets are taken from the panel, not the window, because the panel's own place depends on
    // the window size.
    const QPoint offsets[6] = {{42, 140}, {152, 140}, {262, 140}, {42, 208}, {152, 208}, {262, 208}};
    for (int i = 0; i < 6; ++i) {
        auto* b = w.findChild<widgets::ImageButton*>(names[i]);
        QVERIFY(b && b->isVisible());
        QCOMPARE(b->pos() - panel->pos(), offsets[i]);
    }
    // A different window size keeps the buttons on the panel.
    w.setWindowState(Qt::WindowNoState);
    // The maximized state has to be dropped first, so that the new size is really a different
    // layout from the one checked above. The last button of the second row then stands for the
    // grid.
    w.resize(700, 500);
    auto* tips = w.findChild<widgets::ImageButton*>("btnTrainerTips");
    QCOMPARE(tips->pos() - panel->pos(), QPoint(262, 208));
    auto* notice = w.findChild<QLabel*>("lblTM");
    QVERIFY(notice->isVisible());
    QVERIFY(!notice->text().isEmpty());
}

void TestFrmReports::menus()
{
    testsupport::TestEnvironment env;
    shell::frmReports w;
    QStringList bar;
    for (QAction* a : w.menuBar()->actions())
        bar << a->text();
    // The expected captions include the "&" marks, so a changed access key fails here as much as a
    // changed word or order.
    QCOMPARE(bar, (QStringList{"&File", "&Reports", "&Workshop", "&Applications", "Hand&outs",
                               "&Trainer Tips", "&Help"}));

    // Name and caption are joined so that one comparison covers order, object name and text. The
    // four recent items have empty captions here because this test stores no recent files.
    QStringList file;
    for (QAction* a : w.findChild<QMenu*>("mnuFile")->actions())
        file << a->objectName() + "=" + a->text();
    QCOMPARE(file, (QStringList{"mnuChooseDatabase=Choose Database...", "mnuDataEntry=&Data Entry...",
                                "mnuAdvanced=&Advanced Data Editing...",
                                "mnuDefaults=&Program Defaults...", "mnuPrint=Printer &Setup...",
                                "mnuSep13=", "mnuMRU0=", "mnuMRU1=", "mnuMRU2=", "mnuMRU3=",
                                "mnuSepc=", "mnuExit=E&xit"}));
    // This separator stays visible with an empty recent list, unlike mnuSepc, whose visibility
    // follows the list and is checked in recentListTidying.
    QVERIFY(action(w, "mnuSep13")->isSeparator() && action(w, "mnuSep13")->isVisible());

    QStringList help;
    for (QAction* a : w.findChild<QMenu*>("mnuHelp")->actions())
        help << (a->isSeparator() ? QString("-") : a->text());
    QCOMPARE(help, (QStringList{"&User's Manual", "&ZNQ Web Site", "&Import Version 2 Data",
                                "&RaduRer Feedback Form", "Exercise &Submission Form", "&Glossary",
                                "&Suggested Readings", "-", "&About The RaduRer..."}));
    // The Help captions were compared above without names. Other tests reach these items by object
    // name, so the names are checked too, and QVERIFY2 reports which one is absent.
    for (const char* name : {"mnuImportVersion2Data", "mnuFeedbackForm", "mnuSubmission",
                             "mnuGlossary", "mnuReadings", "mnuAbout"})
        QVERIFY2(w.findChild<QAction*>(name), name);
}

// In each row, tidied is what the four settings hold afterwards and shown is the same list without
// its empty slots. Tidying keeps the first of equal paths and closes the gaps.
void TestFrmReports::recentListTidying_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("tidied");
    QTest::addColumn<QStringList>("shown");
    const QString a = "/data/A.mdb", b = "/data/B.mdb", c = "/data/C & D.mdb", d = "/data/D.mdb";
    // The second A goes, B and C move up one slot, and the freed last slot becomes empty. The path
    // in c also carries an "&" for the caption check.
    QTest::newRow("A,A,B,C") << QStringList{a, a, b, c} << QStringList{a, b, c, ""}
                             << QStringList{a, b, c};
    QTest::newRow("A,B,A,B") << QStringList{a, b, a, b} << QStringList{a, b, "", ""}
                             << QStringList{a, b};
    QTest::newRow("A,B,B,B") << QStringList{a, b, b, b} << QStringList{a, b, "", ""}
                             << QStringList{a, b};
    // Paths are compared with regard to case: on a case-sensitive file system these are two
    // different files, so both stay.
    QTest::newRow("differ in case") << QStringList{"/d/Data.mdb", "/d/data.mdb", "", ""}
                                    << QStringList{"/d/Data.mdb", "/d/data.mdb", "", ""}
                                    << QStringList{"/d/Data.mdb", "/d/data.mdb"};
    QTest::newRow("all distinct") << QStringList{a, b, c, d} << QStringList{a, b, c, d}
                                  << QStringList{a, b, c, d};
    QTest::newRow("all empty") << QStringList{"", "", "", ""} << QStringList{"", "", "", ""}
                               << QStringList{};
}

void TestFrmReports::recentListTidying()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, tidied);
    QFETCH(QStringList, shown);
    testsupport::TestEnvironment env;
    // Stored before the window exists, so that loading and the first activation already find the
    // untidy list.
    storeRecent(stored);
    shell::frmReports w;
    env.ui().showMain(&w);
    QCOMPARE(storedRecent(), tidied);
    QCOMPARE(shownRecent(w), shown);
    // The separator belongs to the recent items and must disappear with the last of them, or the
    // menu would show two separators in a row.
    QCOMPARE(action(w, "mnuSepc")->isVisible(), !shown.isEmpty());
    // A path with "&" shows it as it is, not as an access key.
    for (int i = 0; i < 4; ++i) {
        QAction* item = action(w, QStringLiteral("mnuMRU%1").arg(i));
        // Undoing the doubling must give back the tidied path: "/data/C && D.mdb" becomes "/data/C
        // & D.mdb". For a free slot tidied[i] is empty, so a hidden item may not keep an old
        // caption.
        QCOMPARE(item->text().replace("&&", "&"), tidied[i]);
    }
}

// In the first three rows tidied equals stored, which the test takes as the demand that the file
// stay the same byte for byte. Only the last row has something to tidy.
void TestFrmReports::settingsFileWrittenOnlyWhenTheListChanges_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("tidied");
    QTest::newRow("all empty") << QStringList{"", "", "", ""} << QStringList{"", "", "", ""};
    QTest::newRow("two and two free") << QStringList{"/d/a.mdb", "/d/b.mdb", "", ""}
                                      << QStringList{"/d/a.mdb", "/d/b.mdb", "", ""};
    QTest::newRow("four") << QStringList{"/d/a.mdb", "/d/b.mdb", "/d/c.mdb", "/d/e.mdb"}
                          << QStringList{"/d/a.mdb", "/d/b.mdb", "/d/c.mdb", "/d/e.mdb"};
    QTest::newRow("a duplicate") << QStringList{"/d/a.mdb", "/d/a.mdb", "/d/c.mdb", ""}
                                 << QStringList{"/d/a.mdb", "/d/c.mdb", "", ""};
}

// Starting the program leaves the person's settings file as it is (comments, order, values the
// program does not know) unless the recent list really changes; then only its keys change.
void TestFrmReports::settingsFileWrittenOnlyWhenTheListChanges()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, tidied);
    testsupport::TestEnvironment env;
    // Written as raw text instead of through writeSetting, so that it can hold a comment line and
    // a key of no known use. A store that rewrote the whole file would be likely to disturb them.
    QByteArray content = "; kept by hand\n[The%20Korvaning%20RaduRer]\nDefaults\\Colours=red, green\n"
                         "Defaults\\WhoAmI=Pat\n";
    for (int i = 0; i < 4; ++i)
        content += QString("Defaults\\MRU%1=%2\n").arg(i).arg(stored[i]).toUtf8();
    {
        // The inner block closes the file, and so flushes it, before the window reads the
        // settings.
        QFile f(env.settingsFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    {
        // showMain activates the window once and activate() does so again; neither may write
        // without need. The block destroys the window before the file is read back, so anything
        // written on closing would be seen as well.
        shell::frmReports w;
        env.ui().showMain(&w);
        w.activate();
    }
    QFile f(env.settingsFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    // For the duplicate row this comparison does not apply; the checks below still show that the
    // other keys and the line with the bare comma survived the write.
    if (tidied == stored)
        QCOMPARE(after, content);
    QCOMPARE(storedRecent(), tidied);
    QCOMPARE(session::readSetting("WhoAmI"), QString("Pat"));
    QVERIFY(after.contains("Colours=red, green\n"));
    QVERIFY(env.ui().boxes().isEmpty());
}

void TestFrmReports::exitBeeps_data()
{
    QTest::addColumn<int>("soundOn");
    QTest::addColumn<int>("beeps");
    // Only the value 1 counts as sound on and gives three beeps; -1, though not zero, is silent.
    QTest::newRow("sound off") << 0 << 0;
    QTest::newRow("sound on") << 1 << 3;
    QTest::newRow("other value") << -1 << 0;
}

void TestFrmReports::exitBeeps()
{
    QFETCH(int, soundOn);
    QFETCH(int, beeps);
    testsupport::TestEnvironment env;
    shell::frmReports w;
    env.ui().showMain(&w);
    // Set after the window is shown, because loading reads settings into the session's variables
    // and could replace a value set earlier.
    session::gSoundOn = qint16(soundOn);
    action(w, "mnuExit")->trigger();
    QCOMPARE(env.ui().beeps(), beeps);
    // Leaving calls the quit function exactly once and hides the window. The empty box list below
    // shows that no question is asked on the way.
    QCOMPARE(m_quits, 1);
    QVERIFY(!w.isVisible());
    QVERIFY(env.ui().boxes().isEmpty());
}

// Each row ties a button's object name to the name of the window it opens and to that window's
// title.
void TestFrmReports::imageButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("data entry") << "btnDataEntry" << "frmChooseGroup" << "Pick a Group";
    QTest::newRow("workshop") << "btnWorkshop" << "frmWorkshop" << "Workshop Choices";
    QTest::newRow("reports") << "btnReports" << "frmMultipleChooser" << "Choose Reports to Print";
    QTest::newRow("intro handouts") << "btnIntroHandouts" << "frmPowerPoint"
                                    << "Introductory Overheads/Handouts";
    QTest::newRow("other handouts") << "btnOtherhandouts" << "frmHandoutChooser"
                                    << "Additional Handouts";
    QTest::newRow("trainer tips") << "btnTrainerTips" << "frmTipChooser" << "Choose Your Trainer Tips";
}

void TestFrmReports::imageButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(QString, title);
    testsupport::TestEnvironment env;
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());  // the group chooser reads it
    shell::frmReports w;
    env.ui().showMain(&w);
    auto* b = w.findChild<widgets::ImageButton*>(button);
    QVERIFY(b);
    // Both picture names must lead to shipped files. A missing picture does not stop the window,
    // so it would otherwise go unnoticed.
    QVERIFY(!files::findShipped(b->pressedFile()).isEmpty());
    QVERIFY(!files::findShipped(b->releasedFile()).isEmpty());

    QTest::mousePress(b, Qt::LeftButton);
    QVERIFY(b->showsPressedPicture());
    // Letting go away from the button cancels the click: the released picture comes back, but no
    // window may open.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 200));  // released off the button
    QVERIFY(!b->showsPressedPicture());
    QVERIFY(!env.ui().windowsShown().contains(window));

    QString seenTitle;
    ui::Pointer pointerWhileOpen = ui::Pointer::Default;
    // The handler runs while the window is open, inside the mouseClick below. It only notes title
    // and pointer into the locals, which are compared after the click has returned.
    env.ui().onWindow(window, [&](QWidget* shown) {
        seenTitle = shown->windowTitle();
        pointerWhileOpen = env.ui().pointer();
    });
    // Marks the end of the history so far, so that the later comparison sees only the pointers
    // this click set.
    const int pointersBefore = int(env.ui().pointerHistory().size());
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(!b->showsPressedPicture());
    QCOMPARE(env.ui().windowsShown().last(), window);
    QCOMPARE(seenTitle, title);
    QCOMPARE(pointerWhileOpen, ui::Pointer::Arrow);  // the window set it when it loaded
    // The button sets the hourglass before opening, the window changes it to the arrow while
    // loading, and the default pointer returns once the window has closed.
    QCOMPARE(env.ui().pointerHistory().mid(pointersBefore),
             (QList<ui::Pointer>{ui::Pointer::Hourglass, ui::Pointer::Arrow, ui::Pointer::Default}));
}

void TestFrmReports::activationAfterWindowsNotAfterMessages()
{
    testsupport::TestEnvironment env;
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());  // the raw data grid reads it
    const QString a = "/data/A.mdb", b = "/data/B.mdb", c = "/data/C.mdb";
    // The tests below use the tidying as a sign of activation: a handler leaves an untidy list,
    // and only an activation of the main window after the other window closes puts it in order.
    storeRecent({a, b, "", ""});
    shell::frmReports w;
    env.ui().showMain(&w);
    QCOMPARE(shownRecent(w), (QStringList{a, b}));

    // A menu item's window: the list another window left untidy is tidied when it closes.
    env.ui().onWindow("frmChooseGroup", [&](QWidget*) { storeRecent({a, a, b, c}); });
    // Limits the hourglass check to the pointers set by this menu item.
    const int pointersBefore = int(env.ui().pointerHistory().size());
    action(w, "mnuDataEntry")->trigger();
    // The menu item opens it without the hourglass.
    QVERIFY(!env.ui().pointerHistory().mid(pointersBefore).contains(ui::Pointer::Hourglass));
    QCOMPARE(env.ui().windowsShown().last(), QString("frmChooseGroup"));
    QCOMPARE(storedRecent(), (QStringList{a, b, c, ""}));
    QCOMPARE(shownRecent(w), (QStringList{a, b, c}));

    // A button's window.
    env.ui().onWindow("frmMultipleChooser", [&](QWidget*) { storeRecent({a, b, a, b}); });
    QTest::mouseClick(w.findChild<widgets::ImageButton*>("btnReports"), Qt::LeftButton);
    QCOMPARE(storedRecent(), (QStringList{a, b, "", ""}));

    // The advanced editing window, opened from the File menu.
    env.ui().onWindow("frmAllData", [&](QWidget* shown) {
        // A failing QCOMPARE returns from the lambda only. The untidy list would then not be
        // stored, and the comparison after the trigger would fail as well.
        QCOMPARE(shown->windowTitle(), QString("Advanced Data Entry"));
        storeRecent({c, c, c, c});
    });
    action(w, "mnuAdvanced")->trigger();
    // Four equal paths shrink to one, leaving three free slots.
    QCOMPARE(storedRecent(), (QStringList{c, "", "", ""}));

    // A message box is no activation.
    storeRecent({a, a, b, c});
    // The answer has to be in place before the trigger, because the box takes it as soon as it
    // comes up.
    env.ui().answer(ui::Answer::Cancel);
    action(w, "mnuImportVersion2Data")->trigger();
    QCOMPARE(env.ui().lastBox().title, QString("Version Check"));
    // Still untidy: had the box counted as an activation, the list would now read {a, b, c, ""}.
    QCOMPARE(storedRecent(), (QStringList{a, a, b, c}));
}

void TestFrmReports::printerSetupKeepsTheProgramsPrinter()
{
    testsupport::TestEnvironment env;
    shell::frmReports w;
    env.ui().showMain(&w);
    // The dialog's result is set in advance. The name chosen must end up as the program's own
    // default printer, which the second round then starts from.
    env.ui().choosePrinterAnswer(ui::PrinterChoice{true, "Office Laser", 1});
    action(w, "mnuPrint")->trigger();
    QCOMPARE(session::programDefaultPrinter(), QString("Office Laser"));
    QCOMPARE(env.ui().printerRequests().last().title, QString("Printer Setup"));
    QVERIFY(env.ui().printerRequests().last().setupOnly);

    // Cancel changes nothing; the dialog opens on the program's printer.
    env.ui().choosePrinterAnswer(ui::PrinterChoice{});
    action(w, "mnuPrint")->trigger();
    QCOMPARE(env.ui().printerRequests().last().printerName, QString("Office Laser"));
    QCOMPARE(session::programDefaultPrinter(), QString("Office Laser"));
    QVERIFY(env.ui().boxes().isEmpty());
}

void TestFrmReports::missingPicturesDoNotStopTheWindow()
{
    testsupport::TestEnvironment env;
    // Changes the folder for the whole process, so it is put back at the end, after the window has
    // been destroyed.
    files::setProgramFolder(env.folder());  // holds no pictures
    {
        shell::frmReports w;
        env.ui().showMain(&w);
        auto* b = w.findChild<widgets::ImageButton*>("btnWorkshop");
        QVERIFY(b->isVisible());
        // The button must have something to draw in both states although its files are missing,
        // and a click must still open the window.
        QVERIFY(!b->pixmap().isNull());
        QTest::mousePress(b, Qt::LeftButton);
        QVERIFY(!b->pixmap().isNull());
        QTest::mouseRelease(b, Qt::LeftButton);
        QCOMPARE(env.ui().windowsShown().last(), QString("frmWorkshop"));
        // The panel keeps its size of 403 by 302 without a picture. The buttons are placed by
        // offsets of up to (262, 208) on it, so the layout holds.
        QCOMPARE(w.findChild<QLabel*>("imgBackground")->size(), QSize(403, 302));
    }
    files::setProgramFolder(QString());
}

void TestFrmReports::unreadableSettingsAreToldAndKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("malformed") << QByteArray("[[[ not settings\n\x01\x02\n");
    // Sound, but larger than any settings file: set aside unread, so its CutOff is not taken.
    QTest::newRow("past 4 MB") << QByteArray("[The%20Korvaning%20RaduRer]\nDefaults\\CutOff=5\n")
                                       + QByteArray(4 << 20, ';');
}

void TestFrmReports::unreadableSettingsAreToldAndKept()
{
    QFETCH(QByteArray, content);
    testsupport::TestEnvironment env;
    {
        QFile f(env.settingsFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    {
        shell::frmReports w;
        env.ui().showMain(&w);  // activation tidies the recent list, which writes
        // Exactly one box, although the settings are used both on loading and again on activation:
        // the person is told once, not at each use.
        QCOMPARE(env.ui().boxes().size(), 1);
        QCOMPARE(env.ui().lastBox().text,
                 QString("The settings file %1 could not be read. The program starts with what it could read of it "
                         "and its defaults for the rest, and leaves the file as it is; correct or remove the file to "
                         "keep your settings again.").arg(env.settingsFile()));
        QCOMPARE(env.ui().lastBox().icon, ui::Icon::Exclamation);
        // The default, not the 5 that the oversized file holds, which shows that nothing was taken
        // from it.
        QCOMPARE(session::gCutOff, qint16(18));
        QVERIFY(w.findChild<widgets::ImageButton*>("btnReports")->isVisible());
    }
    // Read after the window is gone, so a write at any point in its life would show as a
    // difference.
    QFile f(env.settingsFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), content);
}

void TestFrmReports::recentItemAndChooseDatabaseSwitchTheDataFile()
{
    testsupport::TestEnvironment env;
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
    // Asks the front end itself which data file it is linked to, so the checks do not rely on the
    // message shown. If the link cannot be read, the path does not match and the comparison fails.
    auto linked = [] {
        QString path, error;
        db::linkedDataFile(db::frontEndPath(), &path, &error);
        return path;
    };
    // A path holding "&" is shown as typed and linked as stored.
    const QString smith = files::join(env.dataFolder(), "Smith & Sons.mdb");
    const QString other = files::join(env.dataFolder(), "Other.mdb");
    QVERIFY(testsupport::makeDataFile(smith));
    QVERIFY(testsupport::makeDataFile(other));
    // smith goes in the second slot, so that choosing it has to change the order of the list.
    storeRecent({other, smith, "", ""});
    shell::frmReports w;
    env.ui().showMain(&w);
    QAction* second = action(w, "mnuMRU1");
    QVERIFY(second->isVisible());
    // Qt menus take a single "&" as the mark of an access key, so the caption must hold it doubled
    // to show one.
    QCOMPARE(second->text(), QString(smith).replace("&", "&&"));
    second->trigger();
    QCOMPARE(env.ui().lastBox().text, "You are now using " + smith);
    QCOMPARE(linked(), smith);
    // The switch put smith on top; the menu shows the list tidied at once.
    QCOMPARE(storedRecent(), (QStringList{smith, other, "", ""}));
    QCOMPARE(shownRecent(w), (QStringList{smith, other}));

    // Choose Database... opens the dialog in the data folder on .mdb files; the choice is linked.
    env.ui().chooseFile(other);
    action(w, "mnuChooseDatabase")->trigger();
    QCOMPARE(env.ui().fileRequests().size(), 1);
    QCOMPARE(env.ui().fileRequests().last().initialFolder, session::gDataPath);
    QVERIFY(env.ui().fileRequests().last().mustExist);
    QCOMPARE(env.ui().lastBox().text, "You are now using " + other);
    QCOMPARE(linked(), other);
    // other moves back to the top and smith to second place. Choosing a file already listed moves
    // it and does not add it again.
    QCOMPARE(shownRecent(w), (QStringList{other, smith}));

    // Cancelled: nothing changes.
    const int boxes = int(env.ui().boxes().size());
    env.ui().chooseFile(std::nullopt);
    action(w, "mnuChooseDatabase")->trigger();
    QCOMPARE(int(env.ui().boxes().size()), boxes);
    QCOMPARE(linked(), other);
}

void TestFrmReports::aFileWithoutAFieldIsRefusedOnEveryRoad_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    // The test picks its steps by comparing these strings, so they must match the ones used there.
    // A road reworded only here would fall through to the Copy Group steps.
    const QStringList roads{"Choose Database...", "a recent file", "Change Database File in Pick a Group",
                            "the file in use, in Pick a Group", "an existing file for Copy Group"};
    // Five roads with two missing fields each make ten rows. The two fields lie in different
    // tables, so the check cannot stop at the first one.
    for (const QString& road : roads) {
        QTest::newRow(qPrintable(road + ", groups without their company")) << road << "Groups" << "Company";
        QTest::newRow(qPrintable(road + ", people without their position")) << road << "MBTI" << "POSITION";
    }
}

// Wherever a data file is opened, one without a field the program reads is refused with the table
// and the field named; the file in use stays in use, the recent list as it was, and neither file
// changes.
void TestFrmReports::aFileWithoutAFieldIsRefusedOnEveryRoad()
{
    QFETCH(QString, road);
    QFETCH(QString, table);
    QFETCH(QString, field);
    testsupport::TestEnvironment env;
    const QString current = testsupport::makeLinkedFrontEnd();
    QVERIFY(!current.isEmpty());
    const QString odd = files::join(env.dataFolder(), "Odd.mdb");
    QVERIFY(testsupport::makeDataFile(odd));
    // The file is made complete and then loses one field, so that the missing field is the only
    // reason to refuse it.
    QVERIFY(testsupport::alterFile(odd, testsupport::withoutField(table, field)));
    const QString other = files::join(env.dataFolder(), "Other.mdb");
    // The odd file is in the list only when the recent item is the road, and then in the first
    // slot, where mnuMRU0 finds it.
    const QStringList recent = road == "a recent file" ? QStringList{odd, other, "", ""} : QStringList{other, "", "", ""};
    storeRecent(recent);
    // The file that must still be linked at the end: the one from makeLinkedFrontEnd, or the odd
    // one when the row begins with it already linked.
    QString inUse = current, error;
    if (road.startsWith("the file in use")) {
        // Linked before: by an older version of the program, or changed since by another.
        QVERIFY2(db::relinkFrontEnd(db::frontEndPath(), odd, &error), qPrintable(error));
        inUse = odd;
    }
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Taken after the field was removed and before the window exists, so any write by the program
    // itself shows up in the comparison at the end.
    const QByteArray oddBefore = bytes(odd), currentBefore = bytes(current);

    shell::frmReports w;
    env.ui().showMain(&w);
    if (road == "Choose Database...") {
        env.ui().chooseFile(odd);
        action(w, "mnuChooseDatabase")->trigger();
    } else if (road == "a recent file") {
        action(w, "mnuMRU0")->trigger();
    } else {
        // These roads start in the group chooser. Its handler is registered before mnuDataEntry is
        // triggered and works the chooser's buttons while it is open.
        env.ui().onWindow("frmChooseGroup", [&](QWidget* chooser) {
            if (road.startsWith("Change Database File")) {
                env.ui().chooseFile(odd);
                testsupport::button(chooser, "cmdChangeDatabase")->click();
            } else if (road.startsWith("the file in use")) {
                testsupport::button(chooser, "SSCommand2")->click();
            } else {
                // Registered inside the chooser's handler and before cmdCopyGroup is clicked,
                // since the copy window opens during that click. The existing-file option is
                // chosen before browsing, and OK is pressed last.
                env.ui().onWindow("frmCopyGroup", [&](QWidget* copier) {
                    copier->findChild<QRadioButton*>("optOldFile")->click();
                    env.ui().chooseFile(odd);
                    testsupport::button(copier, "cmdBrowse")->click();
                    testsupport::button(copier, "cmdOK")->click();
                });
                // Copying needs a group to work on, so a row is made current first.
                testsupport::grid(chooser, "TDBGridCompanyGroup")->setCurrentRow(1);
                testsupport::button(chooser, "cmdCopyGroup")->click();
            }
        });
        action(w, "mnuDataEntry")->trigger();
    }
    QVERIFY(!env.ui().boxes().isEmpty());
    const QString refusal = odd + " cannot be used as a data file: its table " + table + " has no field " + field + ".";
    // Looked for within the text because a road may put words of its own around the refusal. On
    // failure the whole text is printed.
    QVERIFY2(env.ui().lastBox().text.contains(refusal), qPrintable(env.ui().lastBox().text));
    QVERIFY(!env.ui().messageTexts().join("\n").contains("You are now using"));
    QString linked;
    QVERIFY2(db::linkedDataFile(db::frontEndPath(), &linked, &error), qPrintable(error));
    QCOMPARE(linked, inUse);
    // The refused file is neither moved to the top nor dropped, even when it was chosen from the
    // list itself.
    QCOMPARE(storedRecent(), recent);
    QCOMPARE(bytes(odd), oddBefore);
    QCOMPARE(bytes(current), currentBefore);
}

// Supplies main with a QApplication, which widgets need. The moc file included below is required
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestFrmReports)
#include "tst_frmreports.moc"
