/*
 * Drives the settings dialog through its named controls and checks how it moves values between
 * three places: the boxes on screen, the session variables in use (the mirrors) and the text in
 * the settings store. A test usually fills the store, reads it as at start-up, and opens the
 * dialog with a driver function that ticks, types and presses a button while the dialog is up.
 * Afterwards it compares the mirrors and the stored text with what OK or Cancel should have left.
 * Answers to questions have to be queued before the dialog opens, since nobody is there to give
 * them.
 */
#include "platform/files/Folders.h"
#include "platform/process/Launcher.h"
#include "platform/settings/SettingsStore.h"
#include "shell/HelpCommands.h"
#include "session/Settings.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using session::SettingValues;
using Driver = std::function<void(QWidget*)>;

namespace {

// Finds a control by object name and type, so one of the right name but another class counts as
// missing. It ends the run there with the name, instead of handing a null pointer to the helpers
// below.
template <class T>
T* control(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}
bool ticked(QWidget* w, const char* name) { return control<QAbstractButton>(w, name)->isChecked(); }
// click() acts as a user's press and emits clicked(), so the button's handler runs before this
// returns.
void press(QWidget* w, const char* name) { control<QAbstractButton>(w, name)->click(); }
// setChecked() emits toggled() but not clicked(), unlike press(). In an exclusive group of
// options, ticking one unticks the others, so the tests need not do that themselves.
void setTicked(QWidget* w, const char* name, bool on) { control<QAbstractButton>(w, name)->setChecked(on); }
QString text(QWidget* w, const char* name) { return control<QLineEdit>(w, name)->text(); }
// Types key by key, so that whatever filters the box's input also applies here: "2x5" ends up as
// "25". An empty text just leaves the box cleared.
void type(QWidget* w, const char* name, const QString& t)
{
    QLineEdit* e = control<QLineEdit>(w, name);
    e->clear();
    QTest::keyClicks(e, t);
}

// The keys that storedKeys() looks at. A new setting has to be added here too, or the tests that
// expect an unchanged store would not notice a change to it.
const QStringList kKeys{"WherePrint",     "WhatPrint",     "WhichPrint",   "SoundOn",
                        "ClosePrint",     "WhoAmI",        "DefaultForm",  "CutOff",
                        "PPViewLocation", "WViewLocation", "DataPath",     "UseWordViewer",
                        "UseWP",          "UsePPViewer",   "PrintTemperament", "Title",
                        "Suffix"};

// Takes the stored text as it is, without decoding it, so that comparing two of these maps also
// shows a change of encoding, such as a lost leading blank.
QMap<QString, QString> storedKeys()
{
    QMap<QString, QString> m;
    for (const QString& k : kKeys)
        m.insert(k, session::readSetting(k));
    return m;
}

// A set of stored values unlike the defaults, read in as at start-up.
void storeAndStart()
{
    SettingValues v;
    // In the dialog these three appear as optPrinter, optCompany and optChoose. Other tests count
    // on the values set here, above all the cut-off of 12 and the data folder "/srv/Type Data/",
    // as the ones that stay when a box is left empty.
    v.wherePrint = 1;
    v.whatPrint = 3;
    v.whichPrint = 2;
    v.soundOn = 1;
    v.closePrint = 1;
    v.whoAmI = QStringLiteral("the training office");
    v.defaultForm = QStringLiteral("G");
    v.cutOff = 12;
    v.ppViewLocation = QStringLiteral("/opt/slides/");
    v.wViewLocation = QStringLiteral("/opt/viewer/");
    v.dataPath = QStringLiteral("/srv/Type Data/");
    v.useWP = 1;
    v.usePPViewer = true;
    v.useWordViewer = false;
    // The helpers here have no control for this value, the title or the suffix. They are set so
    // that a test can see OK carry them over unchanged.
    v.printTemperament = 1;
    v.title = 1;
    v.suffix = 0;
    session::writeAllSettings(v);
    session::readSettingsAtStartup();
}

// The driver has to be registered before the dialog is shown, because it runs during that call.
// When this returns the driver is done, so drivers may capture a test's local variables by
// reference.
void openDialog(testsupport::TestEnvironment& env, Driver driver)
{
    env.ui().onWindow("frmDefaults", std::move(driver));
    shell::showSettingsDialog();
}

// Compares field by field, so a new field of SettingValues has to be added here, or a difference
// in it would go unnoticed.
bool sameValues(const SettingValues& a, const SettingValues& b)
{
    return a.wherePrint == b.wherePrint && a.whatPrint == b.whatPrint && a.whichPrint == b.whichPrint
           && a.soundOn == b.soundOn && a.closePrint == b.closePrint && a.whoAmI == b.whoAmI
           && a.defaultForm == b.defaultForm && a.cutOff == b.cutOff
           && a.ppViewLocation == b.ppViewLocation && a.wViewLocation == b.wViewLocation
           && a.dataPath == b.dataPath && a.useWP == b.useWP && a.usePPViewer == b.usePPViewer
           && a.useWordViewer == b.useWordViewer && a.printTemperament == b.printTemperament
           && a.title == b.title && a.suffix == b.suffix;
}

// Changes every control of the dialog.
void changeEverything(QWidget* w)
{
    // Each value differs from the one storeAndStart() sets, so a change that slips through Cancel
    // shows up. The table for OK expects exactly these choices in stored form: optScreen as " 2",
    // optSelectedIndividual as " 4", optCPP as "C".
    setTicked(w, "optScreen", true);
    setTicked(w, "optDefault", true);
    setTicked(w, "optSelectedIndividual", true);
    setTicked(w, "optCPP", true);
    setTicked(w, "chkSound", false);
    setTicked(w, "chkClosePrint", false);
    setTicked(w, "chkUseWP", false);
    setTicked(w, "chkPPViewer", false);
    setTicked(w, "chkWordViewer", true);
    type(w, "txtCutOff", "30");
    type(w, "Text1", "someone else");
    // The folders are typed without a closing separator, so that the stored text shows which of
    // them gets one added.
    type(w, "txtPPViewLocation", "/x");
    type(w, "txtWViewLocation", "/y");
    type(w, "txtDataPath", "/z");
}

}  // namespace

class TestFrmDefaults : public QObject {
    Q_OBJECT
private slots:
    void showsTheValuesInUse();
    void emptyStoreShowsStartupDefaults();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void okWritesEachKeyInItsEncoding_data();
    void okWritesEachKeyInItsEncoding();
    void untickedClosePrintIsWrittenAsZeroAndShownUnticked();
    void valuesWithoutAnOptionAreKept_data();
    void valuesWithoutAnOptionAreKept();
    void cutOffBox_data();
    void cutOffBox();
    void refusedCutOffIsNamed_data();
    void refusedCutOffIsNamed();
    void dataFolderIsSavedAsTyped_data();
    void dataFolderIsSavedAsTyped();
    void viewerFolderUntickedIsStoredButNotUsed();
    void oneBeepOnOkOnlyWithSoundOn_data();
    void oneBeepOnOkOnlyWithSoundOn();
    void unsavedSettingsAreTold();
    void installQuestion_data();
    void installQuestion();
};

void TestFrmDefaults::showsTheValuesInUse()
{
    testsupport::TestEnvironment env;
    storeAndStart();
    // A mirror changed during the run (the slide chooser may do that) is what the dialog shows.
    session::gPPViewLocation = QStringLiteral("/changed/in/run/");
    openDialog(env, [](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Set Program Defaults"));
        // The mask keeps just the two hints of interest. The customize hint has to be set and the
        // minimize and maximize hints absent, while other window flags are left out of the
        // comparison.
        QCOMPARE(w->windowFlags() & (Qt::CustomizeWindowHint | Qt::WindowMinMaxButtonsHint),
                 Qt::WindowFlags(Qt::CustomizeWindowHint));
        QVERIFY(ticked(w, "optPrinter"));
        QVERIFY(!ticked(w, "optScreen"));
        QVERIFY(ticked(w, "optChoose"));
        QVERIFY(ticked(w, "optCompany"));
        QVERIFY(ticked(w, "optG"));
        QVERIFY(ticked(w, "chkSound"));
        QVERIFY(ticked(w, "chkClosePrint"));
        QVERIFY(ticked(w, "chkUseWP"));
        QVERIFY(ticked(w, "chkPPViewer"));
        QVERIFY(!ticked(w, "chkWordViewer"));
        QCOMPARE(text(w, "txtCutOff"), QString("12"));
        QCOMPARE(text(w, "Text1"), QString("the training office"));
        QCOMPARE(text(w, "txtPPViewLocation"), QString("/changed/in/run/"));
        QCOMPARE(text(w, "txtWViewLocation"), QString("/opt/viewer/"));
        QCOMPARE(text(w, "txtDataPath"), QString("/srv/Type Data/"));
        QCOMPARE(control<QAbstractButton>(w, "SSCommand1")->text(), QString("&OK"));
        QCOMPARE(control<QAbstractButton>(w, "SSCommand2")->text(), QString("&Cancel"));
    });
    QCOMPARE(env.ui().windowsShown(), QStringList{"frmDefaults"});
    QCOMPARE(env.ui().pointerHistory().value(0), ui::Pointer::Arrow);
}

void TestFrmDefaults::emptyStoreShowsStartupDefaults()
{
    testsupport::TestEnvironment env;
    // Nothing has been stored, so reading at start-up has to supply every value itself, for
    // example a cut-off of 18.
    session::readSettingsAtStartup();
    openDialog(env, [](QWidget* w) {
        QVERIFY(ticked(w, "optScreen"));
        QVERIFY(ticked(w, "optDefault"));
        QVERIFY(ticked(w, "optGroup"));
        QVERIFY(ticked(w, "optM"));
        QVERIFY(!ticked(w, "chkSound"));
        QVERIFY(ticked(w, "chkClosePrint"));
        QCOMPARE(text(w, "txtCutOff"), QString("18"));
        QCOMPARE(text(w, "Text1"), QString("a Qualified MBTI Professional"));
        QCOMPARE(text(w, "txtDataPath"), files::withTrailingSeparator(files::dataFolder()));
        QCOMPARE(text(w, "txtWViewLocation"), QString());
    });
}

void TestFrmDefaults::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("storeFirst");
    QTest::addColumn<bool>("answerInstall");
    QTest::newRow("stored values") << true << false;
    QTest::newRow("empty store") << false << false;
    // Answering Yes works on the viewer box while the dialog is open, and Cancel has to discard
    // that as well.
    QTest::newRow("install answered Yes, then Cancel") << true << true;
}

void TestFrmDefaults::cancelChangesNothing()
{
    QFETCH(bool, storeFirst);
    QFETCH(bool, answerInstall);
    testsupport::TestEnvironment env;
    // Takes effect just by existing: starts are recorded in it instead of running a program, so it
    // has to live until the dialog has closed.
    process::RecordingLauncher launcher;
    if (storeFirst)
        storeAndStart();
    else
        session::readSettingsAtStartup();
    const SettingValues before = session::currentSettings();
    const QMap<QString, QString> storedBefore = storedKeys();
    if (answerInstall)
        env.ui().answer(ui::Answer::Yes);
    openDialog(env, [&](QWidget* w) {
        changeEverything(w);
        if (answerInstall)
            press(w, "cmdInstallWordViewer");
        press(w, "SSCommand2");
    });
    QVERIFY(sameValues(session::currentSettings(), before));
    QCOMPARE(storedKeys(), storedBefore);
    QCOMPARE(env.ui().beeps(), 0);
    // Cancel must not write the start-up defaults into an empty store either. A missing file and
    // one of zero length both count as nothing written.
    if (!storeFirst)
        QVERIFY(!QFile::exists(env.settingsFile()) || QFile(env.settingsFile()).size() == 0);
}

void TestFrmDefaults::okWritesEachKeyInItsEncoding_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    // Whole numbers are stored with a leading blank and texts as they are. The two viewer switches
    // are stored as "True" or "False", while UseWP is a number, so its unticked box gives " 0".
    QTest::newRow("WherePrint") << "WherePrint" << " 2";
    QTest::newRow("WhatPrint") << "WhatPrint" << " 4";
    QTest::newRow("WhichPrint") << "WhichPrint" << " 1";
    QTest::newRow("SoundOn") << "SoundOn" << " 0";
    QTest::newRow("ClosePrint") << "ClosePrint" << " 0";
    QTest::newRow("WhoAmI") << "WhoAmI" << "someone else";
    QTest::newRow("DefaultForm") << "DefaultForm" << "C";
    QTest::newRow("CutOff") << "CutOff" << " 30";
    // The two viewer folders differ here: this one gets its closing separator, while the one in
    // the next row is stored just as typed.
    QTest::newRow("PPViewLocation gets its separator") << "PPViewLocation" << "/x/";
    QTest::newRow("WViewLocation as typed") << "WViewLocation" << "/y";
    QTest::newRow("DataPath") << "DataPath" << "/z/";
    QTest::newRow("UseWordViewer") << "UseWordViewer" << "True";
    QTest::newRow("UseWP") << "UseWP" << " 0";
    QTest::newRow("UsePPViewer") << "UsePPViewer" << "False";
    QTest::newRow("PrintTemperament carried") << "PrintTemperament" << " 1";
    QTest::newRow("Title carried") << "Title" << " 1";
    QTest::newRow("Suffix carried") << "Suffix" << " 0";
}

void TestFrmDefaults::okWritesEachKeyInItsEncoding()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    testsupport::TestEnvironment env;
    storeAndStart();
    openDialog(env, [](QWidget* w) {
        changeEverything(w);
        press(w, "SSCommand1");
    });
    QCOMPARE(session::readSetting(key), stored);
    // The mirrors are what a fresh start would read.
    const SettingValues now = session::currentSettings();
    session::readSettingsAtStartup();
    QVERIFY(sameValues(now, session::currentSettings()));
}

// The box is ticked when nothing is stored, so unticking it has to write a zero. Were the key
// simply left out, the next start would tick the box again.
void TestFrmDefaults::untickedClosePrintIsWrittenAsZeroAndShownUnticked()
{
    testsupport::TestEnvironment env;
    session::readSettingsAtStartup();
    openDialog(env, [](QWidget* w) {
        QVERIFY(ticked(w, "chkClosePrint"));
        setTicked(w, "chkClosePrint", false);
        press(w, "SSCommand1");
    });
    QCOMPARE(session::readSetting("ClosePrint"), QString(" 0"));
    QCOMPARE(session::gClosePrint, qint16(0));
    // This second dialog shows the mirror left by OK. The start-up read after it checks the stored
    // zero on its own, since it fills the mirror afresh.
    openDialog(env, [](QWidget* w) { QVERIFY(!ticked(w, "chkClosePrint")); });
    session::readSettingsAtStartup();
    QCOMPARE(session::gClosePrint, qint16(0));
}

void TestFrmDefaults::valuesWithoutAnOptionAreKept_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("storedBefore");
    QTest::addColumn<QString>("pick");  // option ticked before OK, or empty
    QTest::addColumn<QString>("storedAfter");
    // No option stands for 3, so the dialog opens with neither Screen nor Printer ticked, and OK
    // has to write the 3 back instead of taking the empty group for a choice.
    QTest::newRow("WherePrint 3 kept") << "WherePrint" << " 3" << "" << " 3";
    QTest::newRow("WhatPrint 7 kept") << "WhatPrint" << " 7" << "" << " 7";
    QTest::newRow("Complex Query Builder chosen") << "WhatPrint" << " 2" << "optQueryBuilder" << " 7";
    // Unlike the two kinds above, a number without an option is not kept here: the dialog falls
    // back to Choose, and OK stores that option's number.
    QTest::newRow("WhichPrint 5 shows Choose and writes 2") << "WhichPrint" << " 5" << "" << " 2";
}

void TestFrmDefaults::valuesWithoutAnOptionAreKept()
{
    QFETCH(QString, key);
    QFETCH(QString, storedBefore);
    QFETCH(QString, pick);
    QFETCH(QString, storedAfter);
    testsupport::TestEnvironment env;
    // Only the key under test is stored; the other values come from the start-up defaults.
    session::writeSetting(key, storedBefore);
    session::readSettingsAtStartup();
    openDialog(env, [&](QWidget* w) {
        // These checks apply to the rows that start from a number without an option. The rows
        // starting from 2 and 5 skip both blocks and are judged by the stored result alone.
        if (storedBefore == " 3") {
            QVERIFY(!ticked(w, "optScreen"));
            QVERIFY(!ticked(w, "optPrinter"));
        }
        if (storedBefore == " 7") {
            for (const char* o : {"optGroup", "optIndividual", "optSelectedGroup",
                                  "optSelectedIndividual", "optCompany", "optEveryone",
                                  "optQueryBuilder"})
                QVERIFY2(!ticked(w, o), o);
        }
        if (!pick.isEmpty())
            setTicked(w, pick.toLatin1().constData(), true);
        press(w, "SSCommand1");
    });
    QCOMPARE(session::readSetting(key), storedAfter);
}

void TestFrmDefaults::cutOffBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a whole number") << "21" << " 21";
    QTest::newRow("the lowest") << "0" << " 0";
    QTest::newRow("the highest") << "99" << " 99";
    // storeAndStart() put 12 in use, so an empty box has to write 12 back and not 0, which is a
    // valid cut-off of its own.
    QTest::newRow("empty keeps the cut-off in use") << "" << " 12";
    QTest::newRow("letters cannot be typed") << "2x5" << " 25";
    // The minus sign is dropped while typing, so the box holds "4" when OK is pressed. The blank
    // in the stored text belongs to the number format and was not typed.
    QTest::newRow("signs cannot be typed") << "-4" << " 4";
    QTest::newRow("blanks around") << " 7 " << " 7";
}

void TestFrmDefaults::cutOffBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    testsupport::TestEnvironment env;
    storeAndStart();
    openDialog(env, [&](QWidget* w) {
        type(w, "txtCutOff", typed);
        press(w, "SSCommand1");
    });
    QCOMPARE(session::readSetting("CutOff"), stored);
    // The mirror is compared with the expected text after decoding, so the store and the value in
    // use are checked separately.
    QCOMPARE(session::gCutOff, session::decodeSettingNumber(stored).value());
}

void TestFrmDefaults::refusedCutOffIsNamed_data()
{
    QTest::addColumn<QString>("typed");
    // What the reports chooser refuses: a stored cut-off it refuses would stop every batch.
    QTest::newRow("above 99") << "100";
    // The largest signed 16-bit number is 32767, so 40000 would not fit the cut-off's type even
    // without the limit of 99.
    QTest::newRow("outside 16 bits") << "40000";
    // Its value would be 7, well within the limits, so this row shows that the way the number is
    // written counts too.
    QTest::newRow("leading zero beyond two digits") << "007";
}

// OK with a cut-off that is no whole number names what was typed and keeps the dialog open;
// nothing is written.
void TestFrmDefaults::refusedCutOffIsNamed()
{
    QFETCH(QString, typed);
    testsupport::TestEnvironment env;
    storeAndStart();
    const QMap<QString, QString> before = storedKeys();
    // Starts as false, so the test also fails if the driver does not get as far as pressing OK.
    bool stillOpen = false;
    openDialog(env, [&](QWidget* w) {
        type(w, "txtCutOff", typed);
        // Shows that the box took all the typed characters. The refusal therefore comes from OK
        // and not from a filter on typing, unlike the letters and signs in cutOffBox().
        QCOMPARE(control<QLineEdit>(w, "txtCutOff")->text(), typed);
        press(w, "SSCommand1");
        stillOpen = w->isVisible();
    });
    QVERIFY(stillOpen);
    QCOMPARE(env.ui().boxes().size(), 1);
    QVERIFY2(env.ui().lastBox().text.contains("\"" + typed + "\""), qPrintable(env.ui().lastBox().text));
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::Exclamation);
    // The whole store is compared, not just the cut-off, since a refused OK may not save the other
    // boxes either.
    QCOMPARE(storedKeys(), before);
    QCOMPARE(session::gCutOff, qint16(12));
}

void TestFrmDefaults::dataFolderIsSavedAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("case kept, separator added") << "/home/Trainer/Type Data" << "/home/Trainer/Type Data/";
    QTest::newRow("separator not doubled") << "/srv/data/" << "/srv/data/";
    // The result is the folder that storeAndStart() put in use, not an empty path or a lone
    // separator.
    QTest::newRow("empty keeps the folder in use") << "" << "/srv/Type Data/";
}

void TestFrmDefaults::dataFolderIsSavedAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    testsupport::TestEnvironment env;
    storeAndStart();
    openDialog(env, [&](QWidget* w) {
        type(w, "txtDataPath", typed);
        press(w, "SSCommand1");
        // OK puts the completed path back into the box. It is read inside the driver, where the
        // dialog's controls still exist.
        QCOMPARE(text(w, "txtDataPath"), saved);
    });
    QCOMPARE(session::readSetting("DataPath"), saved);
    QCOMPARE(session::gDataPath, saved);
}

// With the viewer box unticked the store and the mirror part ways: the typed folder is stored for
// later, while the run goes on with "/opt/viewer/". In okWritesEachKeyInItsEncoding() the box is
// ticked, and there both have to agree.
void TestFrmDefaults::viewerFolderUntickedIsStoredButNotUsed()
{
    testsupport::TestEnvironment env;
    storeAndStart();
    openDialog(env, [](QWidget* w) {
        setTicked(w, "chkWordViewer", false);
        type(w, "txtWViewLocation", "/new/viewer");
        press(w, "SSCommand1");
    });
    QCOMPARE(session::readSetting("WViewLocation"), QString("/new/viewer"));
    QCOMPARE(session::gWViewLocation, QString("/opt/viewer/"));
    QVERIFY(!session::gUseWordViewer);
}

void TestFrmDefaults::oneBeepOnOkOnlyWithSoundOn_data()
{
    QTest::addColumn<bool>("soundBox");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("beeps");
    QTest::newRow("sound ticked, OK") << true << "SSCommand1" << 1;
    // The stored setting has sound on, so silence here shows that the box as it stands at OK
    // decides, not the value from before.
    QTest::newRow("sound unticked, OK") << false << "SSCommand1" << 0;
    QTest::newRow("sound ticked, Cancel") << true << "SSCommand2" << 0;
}

void TestFrmDefaults::oneBeepOnOkOnlyWithSoundOn()
{
    QFETCH(bool, soundBox);
    QFETCH(QString, button);
    QFETCH(int, beeps);
    testsupport::TestEnvironment env;
    storeAndStart();
    openDialog(env, [&](QWidget* w) {
        setTicked(w, "chkSound", soundBox);
        press(w, button.toLatin1().constData());
    });
    QCOMPARE(env.ui().beeps(), beeps);
}

void TestFrmDefaults::unsavedSettingsAreTold()
{
    testsupport::TestEnvironment env;
    // Text that cannot be read as settings. The dialog then has to refuse to save rather than
    // replace the contents of the file.
    const QByteArray content("[[[ not settings\n");
    {
        QFile f(env.settingsFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    session::readSettingsAtStartup();
    openDialog(env, [](QWidget* w) {
        type(w, "txtCutOff", "25");
        press(w, "SSCommand1");
    });
    QCOMPARE(session::gCutOff, qint16(25));  // in use for this run
    QCOMPARE(env.ui().boxes().size(), 1);
    QVERIFY(env.ui().lastBox().text.startsWith("The settings could not be saved in " + env.settingsFile()));
    QFile f(env.settingsFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file has to be unchanged byte for byte, so a failed save may not shorten or rewrite it.
    QCOMPARE(f.readAll(), content);
}

void TestFrmDefaults::installQuestion_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("installer");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("installerShips");
    QTest::addColumn<bool>("startFails");
    QTest::addColumn<bool>("tickedBefore");
    QTest::addColumn<bool>("tickedAfter");
    // With no installer started the box stays as it was: ticked for nothing, OK would save a
    // viewer that is not there.
    QTest::newRow("PowerPoint Yes, no installer")
        << "cmdInstallPPViewer" << "chkPPViewer" << "ppview97.exe" << true << false << false << false << false;
    QTest::newRow("PowerPoint Yes, no installer, ticked before")
        << "cmdInstallPPViewer" << "chkPPViewer" << "ppview97.exe" << true << false << false << true << true;
    QTest::newRow("PowerPoint Yes, installer present")
        << "cmdInstallPPViewer" << "chkPPViewer" << "ppview97.exe" << true << true << false << false << true;
    // No is an answer about using the viewer and unticks a box that was ticked. Yes without an
    // installer, two rows above, leaves the same box ticked.
    QTest::newRow("PowerPoint No")
        << "cmdInstallPPViewer" << "chkPPViewer" << "ppview97.exe" << false << true << false << true << false;
    QTest::newRow("Word Yes, no installer")
        << "cmdInstallWordViewer" << "chkWordViewer" << "wd97vwr32.exe" << true << false << false << false << false;
    QTest::newRow("Word Yes, installer present")
        << "cmdInstallWordViewer" << "chkWordViewer" << "wd97vwr32.exe" << true << true << false << false << true;
    // The installer is there but its start fails, which has to leave the box unticked just as a
    // missing installer does.
    QTest::newRow("Word Yes, the installer does not start")
        << "cmdInstallWordViewer" << "chkWordViewer" << "wd97vwr32.exe" << true << true << true << false << false;
    QTest::newRow("Word No")
        << "cmdInstallWordViewer" << "chkWordViewer" << "wd97vwr32.exe" << false << false << false << true << false;
}

void TestFrmDefaults::installQuestion()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, installer);
    QFETCH(bool, yes);
    QFETCH(bool, installerShips);
    QFETCH(bool, startFails);
    QFETCH(bool, tickedBefore);
    QFETCH(bool, tickedAfter);
    testsupport::TestEnvironment env;
    process::RecordingLauncher launcher;
    launcher.failStarts(startFails);
    QTemporaryDir programDir;
    if (installerShips) {
        // An empty file of the right name is enough: the dialog looks for its presence, and the
        // launcher only records the start. Opening it for writing creates it.
        QFile f(QDir(programDir.path()).filePath(installer));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    files::setProgramFolder(programDir.path());
    const bool ppBox = box == "chkPPViewer";
    // Set straight in the mirrors, which is where the dialog takes its boxes from. The store stays
    // untouched, so the comparison at the end starts from its original state.
    session::gUsePPViewer = tickedBefore;
    session::gUseWordViewer = tickedBefore;
    const QMap<QString, QString> storedBefore = storedKeys();
    env.ui().answer(yes ? ui::Answer::Yes : ui::Answer::No);
    // Starts as the opposite of what is expected, so the later comparison fails if the driver has
    // not read the box.
    bool boxAfter = !tickedAfter;
    openDialog(env, [&](QWidget* w) {
        QCOMPARE(ticked(w, box.toLatin1().constData()), tickedBefore);
        press(w, button.toLatin1().constData());
        boxAfter = ticked(w, box.toLatin1().constData());
        // Leaves through Cancel, so that OK cannot write the box's new state to the store.
        press(w, "SSCommand2");
    });
    // The program folder is shared by the whole run and the temporary one is removed with this
    // row, so it is reset for the next. This stands before the checks because a failing one
    // returns from the function at once; a failure inside the driver leaves only the driver.
    files::setProgramFolder(QString());

    QCOMPARE(boxAfter, tickedAfter);
    // The question is the first box shown. If a second follows, it is the notice that no installer
    // was started, which is why lastBox() is used for that one further down.
    const ui::ShownBox& question = env.ui().boxes().first();
    QCOMPARE(question.buttons, ui::Buttons::YesNo);
    QCOMPARE(question.icon, ui::Icon::None);
    QCOMPARE(question.title, ppBox ? QString("Use PowerPoint Viewer?") : QString("Use Word Viewer?"));
    QVERIFY(question.text.startsWith(ppBox ? "You have initiated the installation of the PowerPoint Viewer."
                                           : "You have initiated the installation of the Word Viewer."));
    QVERIFY(question.text.contains("If, during isntallation, you change the location of the Viewer"));
    QVERIFY(question.text.endsWith(ppBox ? "Do you want to install the PowerPointViewer?"
                                         : "Do you want to install the Word Viewer?"));

    // A start needs all three: the answer Yes, an installer in the folder and a launch that works.
    // In the row where the start fails this is false, so no start is expected in the record, two
    // boxes are expected, and the notice has to say that the installer could not be started.
    const bool started = yes && installerShips && !startFails;
    QCOMPARE(launcher.starts().size(), started ? 1 : 0);
    if (started)
        QCOMPARE(QFileInfo(launcher.starts().first().program).fileName(), installer);
    // Yes without an installer started says so, and that the box was left as it was.
    const bool notStarted = yes && !started;
    QCOMPARE(env.ui().boxes().size(), notStarted ? 2 : 1);
    if (notStarted) {
        QVERIFY(env.ui().lastBox().text.contains(installerShips ? "installer could not be started"
                                                                : "installer is not available here"));
        // The notice names the box by the same words as the question's title, so the title checked
        // above serves for both.
        QVERIFY(env.ui().lastBox().text.contains(QStringLiteral("\"%1\" was left as it was").arg(question.title)));
    }
    // Nothing is saved before OK.
    QCOMPARE(storedKeys(), storedBefore);
}

QTEST_MAIN(TestFrmDefaults)
#include "tst_frmdefaults.moc"
