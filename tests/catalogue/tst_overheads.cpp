/*
 * Tests the chooser of introductory overheads, from the tick marks and slide numbers up to the
 * program started to show or print the slides. The numbering and ordering rules are checked on a
 * bare OverheadSelection, and the rest mostly on the real window. A handler registered with
 * onWindow works the window during showModal and leaves what it saw in captured locals, which are
 * checked after the call. The overhead table, the slide numbering and the viewer settings are
 * process-wide session state, so a test sets what it depends on before it opens the window. Viewer
 * starts are read from a recording launcher, while the last test runs LibreOffice and the PDF
 * tools for real.
 */
#include "catalogue/Choosers.h"
#include "session/OverheadTable.h"
#include "catalogue/OverheadShow.h"
#include "catalogue/Overheads.h"
#include "catalogue/frmPowerPoint.h"
#include "platform/files/Folders.h"
#include "platform/process/Launcher.h"
#include "platform/process/Process.h"
#include "platform/process/PresentationOpener.h"
#include "session/DefaultPrinter.h"
#include "session/Settings.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowParts.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace catalogue;
using testsupport::part;

namespace {

// Indexed by entry number from 1, so slot 0 is only a filler. The names serve as row labels in the
// test output. The order here is not the order of the check boxes.
const char* const kEntryNames[20] = {
    "",
    "mnuCast", "mnuArdelQuote", "mnuWhatsMBTI", "mnuBenefitIndividual", "mnuBenOrganization",
    "mnuPersonalityFunctions", "mnuEIWords", "mnuSNWords", "mnuTFWords", "mnuJPWords",
    "mnuEIExplanation", "mnuSNExplanation", "mnuTFExplanation", "mnuJPExplanation",
    "mnuFourPreferenceScales", "mnuAllTypesExhibited", "mnuTemperamentSummary",
    "mnuPathwaysPitfalls", "mnuTenCommandmentsOutline"};

// Rows count from 1, as in the object names: row 5 is chk_5. The temporary behind qPrintable lives
// until the end of the full expression, so the pointer is still valid inside part().
QCheckBox* box(QWidget* w, int k) { return part<QCheckBox>(w, qPrintable(QStringLiteral("chk_%1").arg(k))); }
QLineEdit* numberBox(QWidget* w, int k)
{
    return part<QLineEdit>(w, qPrintable(QStringLiteral("silgEdit1_%1").arg(k)));
}
// click() works on a window that is not shown, which several tests rely on, but does nothing on a
// disabled button.
void arrow(QWidget* w, int k) { part<QToolButton>(w, qPrintable(QStringLiteral("cmdSelect_%1").arg(k)))->click(); }

// Reads the widgets and not the selection behind them, so a tick that fails to reach the screen is
// caught. Rows come back in ascending order, whatever order they were clicked in.
QList<int> tickedBoxes(QWidget* w)
{
    QList<int> rows;
    for (int k = 1; k <= kOverheadCount; ++k)
        if (box(w, k)->isChecked())
            rows << k;
    return rows;
}

// Holds the text of all the number boxes, ticked or not. Row k is at index k - 1, so mid(0, 6)
// gives rows 1 to 6.
QStringList numbersShown(QWidget* w)
{
    QStringList numbers;
    for (int k = 1; k <= kOverheadCount; ++k)
        numbers << numberBox(w, k)->text();
    return numbers;
}

// "a5" arrow 5, "b5" check box 5, "p5" a mark in row 5 before the load, "l" the load,
// "r" Reset All, "t5=7" 7 typed into number box 5, "s" numbering started in an earlier showing.
void play(OverheadSelection& s, const QString& script)
{
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // For "t5=7" the operation is 't', the part between the letter and '=' gives row 5, and
        // the last branch takes 7 from after the '='. For "l", "r" and "s" the row text is empty
        // and converts to 0, which those branches don't use. A letter without a branch is passed
        // over silently.
        const QChar op = step[0];
        const int row = step.mid(1).section(QLatin1Char('='), 0, 0).toInt();
        if (op == QLatin1Char('a'))
            s.clickArrow(row);
        else if (op == QLatin1Char('b'))
            s.clickBox(row);
        else if (op == QLatin1Char('p'))
            session::gOverheadTable[size_t(row)][0] = QStringLiteral("1");
        else if (op == QLatin1Char('s'))
            session::slideNumbering().started = true;  // numbered in an earlier showing of the run
        else if (op == QLatin1Char('l'))
            s.load();
        else if (op == QLatin1Char('r'))
            s.resetAll();
        else if (op == QLatin1Char('t'))
            s.typeNumber(row, step.section(QLatin1Char('='), 1).toInt());
    }
}

// Ticked rows with their numbers, in row order: "5:1 2:2".
QString tickedWithNumbers(const OverheadSelection& s)
{
    QStringList parts;
    for (int k = 1; k <= kOverheadCount; ++k)
        if (s.ticked(k))
            parts << QStringLiteral("%1:%2").arg(k).arg(s.number(k));
    return parts.join(QLatin1Char(' '));
}

// Keeps the order of the list it is given, unlike tickedWithNumbers, because that order is what
// the show order tests compare.
QString rowsText(const QList<int>& rows)
{
    QStringList parts;
    for (int r : rows)
        parts << QString::number(r);
    return parts.join(QLatin1Char(' '));
}

// A file that cannot be opened gives the text <missing>, so a comparison can tell it from a file
// that is there but empty.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// A stand-in viewer program: an executable file named like the default viewer.
QString makeViewer(const QString& folder)
{
    // The name has to be the default viewer name, because the tests point gPPViewLocation at this
    // folder and expect the chooser to find the program there.
    const QString path = files::join(folder, process::defaultSlideViewerProgramName());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    // Opening a file for writing does not make it executable, so the owner's execute bit is added
    // to the permissions it already has.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

// Records the list file as it stands at each start of the viewer.
class ListWatchingLauncher : public process::RecordingLauncher {
public:
    // Holds one entry for each start, in start order. An empty entry means the list was either
    // absent or empty at that moment.
    QStringList listAtStart;
    bool start(const QString& program, const QStringList& arguments, const QString& folder,
               QString* error) override
    {
        // The list is read before the call is passed on, so the entry shows what stood in it when
        // the viewer was asked to start. The base class still records the start and decides the
        // result.
        listAtStart << (QFile::exists(listFilePath()) ? readAll(listFilePath()) : QString());
        return RecordingLauncher::start(program, arguments, folder, error);
    }
};

// OverheadSelection with rows ticked and numbered as given ("3=2 7=1 12=3"), typed after Reset All.
OverheadSelection chosen(const QString& rowsAndNumbers)
{
    // Reset All comes first because typed numbers are refused while arrow numbering is running. In
    // "3=2 7=1", row 3 is ticked and given 2, then row 7 is ticked and given 1.
    OverheadSelection s;
    s.resetAll();
    for (const QString& item : rowsAndNumbers.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int row = item.section(QLatin1Char('='), 0, 0).toInt();
        s.clickBox(row);
        s.typeNumber(row, item.section(QLatin1Char('='), 1).toInt());
    }
    return s;
}

// Gives an empty string when LibreOffice is not found. The tests that need it check for that first
// and fail with a hint about the setup script, so a missing installation is not passed over as a
// skipped test.
QString soffice() { return process::findProgram(QStringLiteral("soffice")); }

}  // namespace

// Qt Test runs the private slots in the order declared here and pairs a slot with the one of the
// same name ending in _data, which supplies its rows. A new test has to be declared here to be run
// at all.
class TestOverheads : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void catalogueEntryTicksTheBoxItNames_data();
    void catalogueEntryTicksTheBoxItNames();
    void plainOpeningShowsTheDesignState();
    void numbering_data();
    void numbering();
    void flagKeptAfterCancel();
    void resetAllMakesNumbersEditable();
    void boxClicksNeverNumber();
    void numberAbove19PutsTheSlideLast();
    void locationEditIsKeptInMemoryOnly();
    void helpBox();
    void showOrder_data();
    void showOrder();
    void nothingTicked_data();
    void nothingTicked();
    void viewerRoad_data();
    void viewerRoad();
    void failedShowKeepsTheChooser_data();
    void failedShowKeepsTheChooser();
    void presentationRoad_data();
    void presentationRoad();
    void assemblyRefusesWhatItCannotDo();
    void linksInTheDataFolderAreRefused_data();
    void linksInTheDataFolderAreRefused();
    void shippedSlides_data();
    void shippedSlides();
    void assembledPresentationReadsBackInLibreOffice();
};

// Runs before each test and also before each data row, so ticks, marks and the numbering flag from
// one row cannot change the next. The viewer settings are not reset here; the tests that press OK
// choose their road themselves through gUsePPViewer.
void TestOverheads::init()
{
    session::resetOverheadTable();
    session::slideNumbering() = session::SlideNumbering();
}

void TestOverheads::cleanup() { session::resetOverheadTable(); }

void TestOverheads::catalogueEntryTicksTheBoxItNames_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("box");
    // The entries' own row numbers, with the box whose caption each names.
    const int boxes[20] = {0, 1, 2, 3, 4, 5, 6, 13, 9, 11, 15, 12, 8, 10, 14, 7, 16, 17, 18, 19};
    // The index is the entry number and the value is the box. Entry 7, mnuEIWords, gives box 13,
    // captioned E/I Words, and entry 15, mnuFourPreferenceScales, gives box 7. Entries 1 to 6, 14
    // and 16 to 19 match the box of their own number.
    for (int entry = 1; entry <= kOverheadCount; ++entry)
        QTest::newRow(kEntryNames[entry]) << entry << boxes[entry];
}

void TestOverheads::catalogueEntryTicksTheBoxItNames()
{
    QFETCH(int, entry);
    QFETCH(int, box);
    testsupport::TestEnvironment env;
    QList<int> ticked;
    // The handler must be registered before the window opens. It fills a captured local, which is
    // compared only after the call below has returned.
    env.ui().onWindow("frmPowerPoint", [&](QWidget* w) { ticked = tickedBoxes(w); });
    catalogue::showOverheadsForCatalogueEntry(entry);
    // Exactly one box may be ticked, so an entry that ticks the right box and another one fails
    // too.
    QCOMPARE(ticked, QList<int>{box});
    // Column 0 of the table carries the mark from the catalogue to the chooser. It must be empty
    // again in all rows, or the next opening would tick the box once more.
    for (int k = 1; k <= kOverheadCount; ++k)
        QVERIFY(session::gOverheadTable[size_t(k)][0].isEmpty());

    // The mark was for that opening only.
    env.ui().onWindow("frmPowerPoint", [&](QWidget* w) { ticked = tickedBoxes(w); });
    env.ui().showModal(catalogue::makePowerPointChooser());
    QVERIFY(ticked.isEmpty());
}

void TestOverheads::plainOpeningShowsTheDesignState()
{
    testsupport::TestEnvironment env;
    // Set before the chooser is made, because its text box is compared with this value further
    // down without the window ever being shown.
    session::gPPViewLocation = QStringLiteral("/opt/slides/");
    // Starts from the hourglass so that the check for the arrow shows that making the chooser
    // changes the pointer.
    env.ui().setPointer(ui::Pointer::Hourglass);
    auto w = catalogue::makePowerPointChooser();
    QCOMPARE(w->windowTitle(), QString("Introductory Overheads/Handouts"));
    QCOMPARE(env.ui().pointer(), ui::Pointer::Arrow);
    QVERIFY(tickedBoxes(w.get()).isEmpty());
    QStringList design;
    for (int k = 1; k <= kOverheadCount; ++k) {
        design << QString::number(k);
        // Before Reset All the numbers cannot be typed over, since the order is set with the
        // arrows.
        QVERIFY(numberBox(w.get(), k)->isReadOnly());
    }
    QCOMPARE(numbersShown(w.get()), design);
    QVERIFY(part<QRadioButton>(w.get(), "optBW")->isChecked());
    QVERIFY(part<QRadioButton>(w.get(), "optPreview")->isChecked());
    QCOMPARE(part<QLineEdit>(w.get(), "txtPPViewLocation")->text(), QString("/opt/slides/"));

    QStringList captions;
    for (int k = 1; k <= kOverheadCount; ++k)
        captions << box(w.get(), k)->text();
    // A single & marks the shortcut letter and && stands for a real ampersand. The list is in box
    // order, which is also the order the box numbers of the catalogue entries refer to.
    QCOMPARE(captions,
             (QStringList{"The &Cast", "&Quote from Ardel", "&What is the MBTI?", "Individua&l Benefits",
                          "Organi&zational Benefits", "Functions &of the Personality",
                          "Fo&ur Dichotomies Template", "S/&N Explanation", "&S/N Words",
                          "T/&F Explanation", "&T/F Words", "E/&I Explanation", "&E/I Words",
                          "J/&P Explanation", "&J/P Words", "Type Summary &Grid", "Tempe&rament Summary",
                          "Temperament Pat&hways && Pitfalls", "Ten Co&mmandments Outline"}));
    const QList<QPair<const char*, const char*>> controls{
        {"optColor", "Color &Overheads"}, {"optHandouts", "Color &Handouts"},
        {"optBW", "&Black && White"},     {"optPrint", "&Print"},
        {"optPreview", "&Screen Preview"}, {"OKButton", "&OK"},
        {"CancelButton", "C&ancel"},       {"cmdHelp", "&Help"},
        {"SSCommand1", "&Reset All"}};
    // The list mixes radio buttons and push buttons, so they are looked up through their common
    // base class QAbstractButton.
    for (const auto& [name, caption] : controls) {
        auto* b = part<QAbstractButton>(w.get(), name);
        QCOMPARE(b->text(), QString(caption));
    }
    QCOMPARE(part<QLabel>(w.get(), "sivbLB1")->text(), QString("Viewer Location:"));
    QCOMPARE(part<QGroupBox>(w.get(), "SSFrame1")->title(), QString("Print St&yle"));
    QCOMPARE(part<QGroupBox>(w.get(), "SSFrame2")->title(), QString("Print or Pre&view?"));
    QCOMPARE(part<QToolButton>(w.get(), "cmdSelect_1")->toolTip(), QString("Click to select/deselect this item."));
    QVERIFY(testsupport::button(w.get(), "OKButton")->isDefault());
    // Ticks one row by its box and one by its arrow, so the picture shows both kinds of tick with
    // numbering under way.
    box(w.get(), 3)->click();
    arrow(w.get(), 8);
    w->grab().save(qEnvironmentVariable("QZRM_SHOT_DIR", QDir::tempPath()) + "/frmPowerPoint.png");  // looked at by hand
}

void TestOverheads::numbering_data()
{
    // The script is in the letters of play(), the second column is the result of
    // tickedWithNumbers, and count is how many numbers the arrows have given out. Rows that are
    // not ticked do not appear, even if they still hold a number.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<int>("count");

    QTest::newRow("three arrows") << "l a5 a2 a9" << "2:2 5:1 9:3" << 3;
    // The arrows give 5:1, 2:2 and 9:3. Unticking row 2 frees number 2, so row 9 moves from 3 to 2
    // and the count drops from 3 to 2. In the next case row 7 then gets count + 1, which is 3.
    QTest::newRow("untick closes the gap") << "l a5 a2 a9 a2" << "5:1 9:2" << 2;
    QTest::newRow("the next gets the count") << "l a5 a2 a9 a2 a7" << "5:1 7:3 9:2" << 3;
    // The first arrow click is on a row not yet ticked, so the ticked row 13 gets 1 before the
    // clicked row 5 gets 2.
    QTest::newRow("preselected rows number first") << "p13 l a5" << "5:2 13:1" << 2;
    // A tick the arrows have not numbered is kept: its arrow numbers the row next.
    QTest::newRow("first arrow on the preselected row") << "p13 l a13" << "13:1" << 1;
    QTest::newRow("and the next comes after it") << "p13 l a13 a4" << "4:2 13:1" << 2;
    QTest::newRow("a second arrow click unticks") << "p13 l a13 a13" << "" << 0;
    // When the first arrow click falls on a row that is already ticked, only that row is numbered.
    // Row 9 gets 1, while rows 3 and 7 wait for their own arrows and get 2 and 3.
    QTest::newRow("arrows order the ticked rows as clicked") << "l b3 b7 b9 a9 a3 a7" << "3:2 7:3 9:1" << 3;
    QTest::newRow("count never below 0") << "s p13 l a13 a4" << "4:2 13:1" << 2;
    // With numbering already started there is no first pass over the ticked rows. Row 13 keeps its
    // design number 13 and is not counted, and the arrows give 1 and 2 to rows 4 and 9.
    QTest::newRow("kept numbering goes on from 0") << "s p13 l a4 a9" << "4:1 9:2 13:13" << 2;
    // Here the first arrow is on the unticked row 4, so the ticked rows are numbered in row order
    // and not in click order: 2 gets 1, 9 gets 2, and then 4 gets 3.
    QTest::newRow("ticked before numbering, in row order") << "l b9 b2 a4" << "2:1 4:3 9:2" << 3;
    // A check box only ticks and unticks, before numbering and after it.
    QTest::newRow("box ticked after numbering keeps its number") << "l a6 b11" << "6:1 11:0" << 1;
    // Unticking by the box leaves a gap on purpose: row 6 held 1, yet rows 11 and 1 stay at 2 and
    // 3 and the count stays at 3. The same untick by the arrow would close the gap.
    QTest::newRow("box unticked after numbering leaves the numbers") << "l a6 a11 a1 b6" << "1:3 11:2" << 3;
    QTest::newRow("box ticked again keeps its old number") << "l a6 a11 b6 b6" << "6:1 11:2" << 2;
    QTest::newRow("arrow on a row ticked by its box") << "l a6 a9 b11 a11" << "6:1 9:2 11:3" << 3;
    // Row 6 still holds its number 1 after the two box clicks, so its arrow unticks it and does
    // not number it again. Row 9 then moves from 2 to 1.
    QTest::newRow("arrow on a row unticked and ticked by its box") << "l a6 a9 b6 b6 a6" << "9:1" << 1;
    // Row 6 is unticked by its box but still counts as one number given out, so row 8 gets 2 and
    // not 1.
    QTest::newRow("next arrow after box clicks") << "l a6 b6 b3 a8" << "3:0 8:2" << 2;
    QTest::newRow("reset all") << "l a6 a11 r" << "" << 0;
    // Reset All brings back the design numbers, which is why row 8 shows 8. Typed numbers are not
    // counted, so the count stays at 0.
    QTest::newRow("typed numbers after reset") << "l a6 r b4 t4=17 b8" << "4:17 8:8" << 0;
    QTest::newRow("any whole number after reset") << "r b4 t4=20 b9 t9=0 b5 t5=250" << "4:20 5:250 9:0" << 0;
    // The refused number leaves the old one standing, here the design number 4.
    QTest::newRow("negative refused") << "r b4 t4=-3" << "4:4" << 0;
    QTest::newRow("typing while numbered refused") << "l a4 t4=9" << "4:1" << 1;
}

void TestOverheads::numbering()
{
    QFETCH(QString, script);
    QFETCH(QString, ticked);
    QFETCH(int, count);
    // Runs on the selection alone, without a window, so a failure here lies in the numbering rules
    // and not in the widgets.
    OverheadSelection s;
    play(s, script);
    QCOMPARE(tickedWithNumbers(s), ticked);
    QCOMPARE(session::slideNumbering().count, count);
}

void TestOverheads::flagKeptAfterCancel()
{
    testsupport::TestEnvironment env;
    // QCOMPARE and QVERIFY return from the function they stand in, which here is the handler. A
    // failure is still recorded, but the test function goes on after showModal.
    env.ui().onWindow("frmPowerPoint", [](QWidget* w) {
        arrow(w, 5);
        arrow(w, 2);
        QCOMPARE(numberBox(w, 5)->text(), QString("1"));
        // Shows that the first arrow click in a fresh run does zero the other rows, which the
        // second showing below must not do.
        QCOMPARE(numberBox(w, 3)->text(), QString("0"));
        testsupport::button(w, "CancelButton")->click();
    });
    env.ui().showModal(catalogue::makePowerPointChooser());
    QVERIFY(session::slideNumbering().started);

    // The next showing starts numbering at once: the first arrow click does not zero the rest.
    QStringList shown;
    env.ui().onWindow("frmPowerPoint", [&](QWidget* w) {
        QVERIFY(tickedBoxes(w).isEmpty());
        arrow(w, 5);
        shown = numbersShown(w);
    });
    env.ui().showModal(catalogue::makePowerPointChooser());
    // Row 5 gets 1 although the first showing had given out two numbers: the flag survives the
    // cancel, but the counting begins again. The other rows keep their design numbers.
    QCOMPARE(shown.mid(0, 6), (QStringList{"1", "2", "3", "4", "1", "6"}));
}

void TestOverheads::resetAllMakesNumbersEditable()
{
    testsupport::TestEnvironment env;
    auto w = catalogue::makePowerPointChooser();
    arrow(w.get(), 3);
    arrow(w.get(), 8);
    testsupport::button(w.get(), "SSCommand1")->click();
    QVERIFY(!session::slideNumbering().started);
    QVERIFY(tickedBoxes(w.get()).isEmpty());
    QCOMPARE(numbersShown(w.get()).first(), QString("1"));
    QLineEdit* eight = numberBox(w.get(), 8);
    QVERIFY(!eight->isReadOnly());

    box(w.get(), 8)->click();
    box(w.get(), 2)->click();
    // Selects the old text so that the typed key replaces the 8 and is not added to it.
    eight->selectAll();
    QTest::keyClicks(eight, "1");
    // The chooser is handed out as a plain window, so the cast is needed to reach its selection.
    // It is valid only while makePowerPointChooser really makes a frmPowerPoint.
    auto& chooser = static_cast<catalogue::frmPowerPoint&>(*w);
    // Row 8 now has the typed 1 and row 2 its design number 2, so row 8 comes first.
    QCOMPARE(chooser.selection().showOrder(), (QList<int>{8, 2}));
    // A number that cannot stand is put back when the box is left.
    eight->selectAll();
    QTest::keyClick(eight, Qt::Key_Backspace);
    // The signal is sent by hand because the window is not shown and no change of focus would
    // bring it about. The emptied box must go back to 1, the last number accepted.
    emit eight->editingFinished();
    QCOMPARE(eight->text(), QString("1"));

    // The next arrow click numbers the ticked rows afresh and closes the boxes again.
    arrow(w.get(), 4);
    // Row 4 was not ticked, so the ticked rows come first in row order: 2 gets 1, 8 gets 2, then 4
    // gets 3. The 1 typed for row 8 is gone and the unticked rows show 0.
    QCOMPARE(numbersShown(w.get()).mid(0, 8), (QStringList{"0", "1", "0", "3", "0", "0", "0", "2"}));
    QVERIFY(eight->isReadOnly());
}

void TestOverheads::boxClicksNeverNumber()
{
    testsupport::TestEnvironment env;
    auto w = catalogue::makePowerPointChooser();
    arrow(w.get(), 5);
    arrow(w.get(), 2);
    box(w.get(), 9)->click();
    box(w.get(), 5)->click();
    QCOMPARE(tickedBoxes(w.get()), (QList<int>{2, 9}));
    // Row 9 was ticked by its box and shows 0, while row 5 was unticked by its box and still shows
    // the 1 from its arrow. The next arrow click therefore gives 3.
    QCOMPARE(numbersShown(w.get()).mid(0, 9), (QStringList{"0", "2", "0", "0", "1", "0", "0", "0", "0"}));
    arrow(w.get(), 7);
    QCOMPARE(numberBox(w.get(), 7)->text(), QString("3"));
}

void TestOverheads::numberAbove19PutsTheSlideLast()
{
    testsupport::TestEnvironment env;
    auto w = catalogue::makePowerPointChooser();
    testsupport::button(w.get(), "SSCommand1")->click();
    for (int k : {2, 6, 11})
        box(w.get(), k)->click();
    QLineEdit* two = numberBox(w.get(), 2);
    two->selectAll();
    QTest::keyClicks(two, "25");
    emit two->editingFinished();
    QCOMPARE(two->text(), QString("25"));
    auto& chooser = static_cast<catalogue::frmPowerPoint&>(*w);
    // The order goes by number alone: rows 6 and 11 have their design numbers and row 2 has 25,
    // which puts it behind both.
    QCOMPARE(chooser.selection().showOrder(), (QList<int>{6, 11, 2}));
}

void TestOverheads::locationEditIsKeptInMemoryOnly()
{
    testsupport::TestEnvironment env;
    env.ui().onWindow("frmPowerPoint", [](QWidget* w) {
        QTest::keyClicks(part<QLineEdit>(w, "txtPPViewLocation"), "extra/");
        testsupport::button(w, "CancelButton")->click();
    });
    // Read after the environment is set up and before the window opens, because the typed text is
    // expected at the end of whatever location stood there.
    const QString before = session::gPPViewLocation;
    env.ui().showModal(catalogue::makePowerPointChooser());
    QCOMPARE(session::gPPViewLocation, before + "extra/");
    // The edit survives the cancel in the session variable, but nothing may have been written to
    // the settings.
    QVERIFY(session::readSetting("PPViewLocation").isEmpty());
}

void TestOverheads::helpBox()
{
    testsupport::TestEnvironment env;
    QString text, title;
    env.ui().onWindow("frmIntroHandoutsHelp", [&](QWidget* w) {
        title = w->windowTitle();
        text = part<QLabel>(w, "Label1")->text();
        w->grab().save(qEnvironmentVariable("QZRM_SHOT_DIR", QDir::tempPath()) + "/frmIntroHandoutsHelp.png");
        testsupport::button(w, "cmdOK")->click();
    });
    auto w = catalogue::makePowerPointChooser();
    // The chooser itself is not shown. Clicking Help is enough to open the second window, where
    // the handler registered above reads the text and closes it.
    testsupport::button(w.get(), "cmdHelp")->click();
    QCOMPARE(title, QString("Intro Handouts Help"));
    QCOMPARE(text, QString("Click on the check boxes to the left of each title to select/deselect slides. "
                           "They will be shown in the order of the numbers in the boxes. To change the "
                           "order click on the arrow buttons in the order you want to view the slides."));
}

void TestOverheads::showOrder_data()
{
    // The choice is in the form chosen() reads, shown is the order the viewer of the slides sees,
    // and viewerStarts is the exact reverse of it.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("viewerStarts");
    QTest::newRow("by number") << "3=2 7=1 12=3" << "7 3 12" << "12 3 7";
    // Rows 2 and 9 both have 4, so the lower row goes first. Row 5 with its 1 comes before both.
    QTest::newRow("equal numbers by row") << "9=4 2=4 5=1" << "5 2 9" << "9 2 5";
    QTest::newRow("one") << "19=19" << "19" << "19";
    QTest::newRow("above 19 last") << "4=25 9=1 13=3" << "9 13 4" << "4 13 9";
    QTest::newRow("0 first") << "4=0 9=1 13=3" << "4 9 13" << "13 9 4";
    QTest::newRow("design numbers") << "16 1 8" << "1 8 16" << "16 8 1";
}

void TestOverheads::showOrder()
{
    QFETCH(QString, choice);
    QFETCH(QString, shown);
    QFETCH(QString, viewerStarts);
    const OverheadSelection s = chosen(choice);
    QCOMPARE(rowsText(s.showOrder()), shown);
    QCOMPARE(rowsText(s.viewerStartOrder()), viewerStarts);
}

void TestOverheads::nothingTicked_data()
{
    QTest::addColumn<bool>("useViewer");
    QTest::addColumn<bool>("flagAfter");
    // Road means what OK does with the chosen slides: with gUsePPViewer false they become one
    // assembled presentation, with true the viewer is started once for each slide.
    QTest::newRow("presentation road clears the numbering") << false << false;
    QTest::newRow("viewer road keeps it") << true << true;
}

void TestOverheads::nothingTicked()
{
    QFETCH(bool, useViewer);
    QFETCH(bool, flagAfter);
    testsupport::TestEnvironment env;
    process::RecordingLauncher launcher;
    session::gUsePPViewer = useViewer;
    bool closed = false;
    env.ui().onWindow("frmPowerPoint", [&](QWidget* w) {
        // The two clicks leave nothing ticked but do start the numbering. Without them the flag
        // would be false on both roads and the test could not tell them apart.
        arrow(w, 4);
        arrow(w, 4);  // ticked and unticked again
        testsupport::button(w, "OKButton")->click();
        // Read inside the handler, since after showModal the window has ended in either case.
        closed = !w->isVisible();
    });
    env.ui().showModal(catalogue::makePowerPointChooser());
    QVERIFY(closed);
    QCOMPARE(env.ui().messageTexts(), QStringList{"You must select at least one Introductory Handout"});
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::None);
    QCOMPARE(env.ui().lastBox().title, ui::applicationTitle());
    QCOMPARE(session::slideNumbering().started, flagAfter);
    QVERIFY(launcher.starts().isEmpty());
}

void TestOverheads::viewerRoad_data()
{
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("switchArgument");
    QTest::newRow("print") << true << "-p";
    QTest::newRow("screen preview") << false << "--show";
}

void TestOverheads::viewerRoad()
{
    QFETCH(bool, print);
    QFETCH(QString, switchArgument);
    testsupport::TestEnvironment env;
    ListWatchingLauncher launcher;
    const QString viewer = makeViewer(env.folder());
    session::gUsePPViewer = true;
    session::gPPViewLocation = env.folder() + "/";
    bool closed = false;
    env.ui().onWindow("frmPowerPoint", [&](QWidget* w) {
        // Rows 3, 7, 12 numbered 2, 1, 3.
        arrow(w, 7);
        arrow(w, 3);
        arrow(w, 12);
        part<QRadioButton>(w, "optColor")->click();
        part<QRadioButton>(w, print ? "optPrint" : "optPreview")->click();
        testsupport::button(w, "OKButton")->click();
        closed = !w->isVisible();
    });
    env.ui().showModal(catalogue::makePowerPointChooser());
    QVERIFY(closed);
    QVERIFY2(env.ui().messageTexts().isEmpty(), qPrintable(env.ui().messageTexts().join('\n')));

    const QString folder = files::join(files::programFolder(), "handouts/ColorOverheads/");
    QStringList expected;
    // These are the slides of rows 12, 3 and 7, the reverse of the show order, because that is the
    // order in which the viewer is started.
    for (const char* name : {"EnergySource", "WhatistheMBTI", "4DICHOTOMIES"})
        expected << QFileInfo(folder + name + ".fodp").absoluteFilePath();
    QCOMPARE(launcher.starts().size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(launcher.starts()[i].program, viewer);
        QCOMPARE(launcher.starts()[i].arguments, (QStringList{switchArgument, expected[i]}));
        // Guards against a wrong path in the test itself: the file handed to the viewer must exist
        // among the shipped slides.
        QVERIFY(QFileInfo(expected[i]).isFile());
    }
    // The list names the files started so far, and ends as one empty line.
    QCOMPARE(launcher.listAtStart, (QStringList{"", "\"" + expected[0] + "\"\n",
                                                "\"" + expected[0] + "\"\n\"" + expected[1] + "\"\n"}));
    QCOMPARE(readAll(files::join(env.dataFolder(), "PowerPoint.lst")), QString("\n"));
    // The viewer road leaves the numbering as it stands.
    QVERIFY(session::slideNumbering().started);
    QCOMPARE(session::slideNumbering().count, 3);
    // On this road the slide name goes into column 2 and column 1 stays empty, whereas the
    // presentation road fills column 1 as well.
    QCOMPARE(session::gOverheadTable[12][2], QString("EnergySource"));
    QVERIFY(session::gOverheadTable[12][1].isEmpty());
}

void TestOverheads::failedShowKeepsTheChooser_data()
{
    QTest::addColumn<bool>("useViewer");
    QTest::addColumn<QString>("viewerSetting");  // Slides\ViewerProgram; empty: not set
    QTest::addColumn<bool>("printWithoutPrinter");  // the programs are there, no printer is
    // Each text in this list must occur somewhere in the message, so the wording around them can
    // change without breaking the test.
    QTest::addColumn<QStringList>("named");
    QTest::newRow("presentation program") << false << "" << false
                                          << QStringList{"LibreOffice Impress", "apt-get install libreoffice-impress"};
    QTest::newRow("viewer") << true << "" << false
                            << QStringList{"/nowhere/soffice", "Viewer Location", "libreoffice-impress"};
    QTest::newRow("viewer setting with a folder") << true << "../soffice" << false
                                                  << QStringList{"\"../soffice\" names a folder", "Slides section"};
    // A slide show has no Save as PDF to send the trainer to: the message says what the chooser offers.
    const QStringList noPrinter{"No printer is installed on this computer, so the slides cannot be printed. Choose "
                                "Screen Preview to show them as a slide show instead, or install a printer and press "
                                "OK again."};
    QTest::newRow("print with no printer, slide viewer") << true << "" << true << noPrinter;
    QTest::newRow("print with no printer, presentation program") << false << "" << true << noPrinter;
}

void TestOverheads::failedShowKeepsTheChooser()
{
    QFETCH(bool, useViewer);
    QFETCH(QString, viewerSetting);
    QFETCH(bool, printWithoutPrinter);
    QFETCH(QStringList, named);
    testsupport::TestEnvironment env;
    process::RecordingLauncher launcher;  // knows no programs unless told
    if (!viewerSetting.isEmpty())
        process::setSlideViewerProgramName(viewerSetting);
    session::gUsePPViewer = useViewer;
    // A folder without a viewer, so the message has to name the full path that was tried,
    // /nowhere/soffice.
    session::gPPViewLocation = "/nowhere/";
    // Both programs are made available here, the presentation program through the launcher and the
    // viewer as a file. The missing printer is then the only reason left for the show to fail.
    if (printWithoutPrinter) {
        QVERIFY2(!soffice().isEmpty(), "LibreOffice is not installed (scripts/setup.sh installs it)");
        env.ui().setInstalledPrinters({});
        launcher.addProgram("soffice", soffice());
        makeViewer(env.folder());
        session::gPPViewLocation = env.folder() + "/";
    }
    bool open = false;
    QList<int> stillTicked;
    env.ui().onWindow("frmPowerPoint", [&](QWidget* w) {
        arrow(w, 6);
        if (printWithoutPrinter)
            part<QRadioButton>(w, "optPrint")->click();
        testsupport::button(w, "OKButton")->click();
        open = w->isVisible();
        // The ticks must survive the failure, so that the person can change one thing and press OK
        // again without choosing the slides anew.
        stillTicked = tickedBoxes(w);
    });
    env.ui().showModal(catalogue::makePowerPointChooser());
    QVERIFY(open);
    QCOMPARE(stillTicked, QList<int>{6});
    QCOMPARE(env.ui().boxes().size(), 1);
    for (const QString& part : named)
        QVERIFY2(env.ui().lastBox().text.contains(part), qPrintable(env.ui().lastBox().text));
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::Exclamation);
    QVERIFY(launcher.starts().isEmpty());
    // The numbering stands for another try.
    QVERIFY(session::slideNumbering().started);
}

void TestOverheads::presentationRoad_data()
{
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QStringList>("switches");
    QTest::newRow("screen preview") << false << "" << QStringList{"--show"};
    QTest::newRow("print, system's default printer") << true << "" << QStringList{"-p"};
    // A printer name set in the program needs its own switch followed by the name, as two separate
    // arguments, so the space in the name needs no quoting.
    QTest::newRow("print, the program's printer") << true << "Office Laser" << QStringList{"--pt", "Office Laser"};
}

void TestOverheads::presentationRoad()
{
    QFETCH(bool, print);
    QFETCH(QString, printer);
    QFETCH(QStringList, switches);
    QVERIFY2(!soffice().isEmpty(), "LibreOffice is not installed (scripts/setup.sh installs it)");
    testsupport::TestEnvironment env;
    process::RecordingLauncher launcher;
    // The real path is needed because the recorded program is compared with it below. The start
    // itself is only looked up in the recording.
    launcher.addProgram("soffice", soffice());
    session::setProgramDefaultPrinter(printer);
    session::gUsePPViewer = false;
    env.ui().onWindow("frmPowerPoint", [&](QWidget* w) {
        arrow(w, 7);
        arrow(w, 3);
        arrow(w, 12);
        part<QRadioButton>(w, "optHandouts")->click();
        part<QRadioButton>(w, print ? "optPrint" : "optPreview")->click();
        testsupport::button(w, "OKButton")->click();
    });
    env.ui().showModal(catalogue::makePowerPointChooser());
    QVERIFY2(env.ui().messageTexts().isEmpty(), qPrintable(env.ui().messageTexts().join('\n')));
    QCOMPARE(launcher.starts().size(), 1);
    const QStringList args = launcher.starts()[0].arguments;
    QCOMPARE(launcher.starts()[0].program, soffice());
    // All arguments but the last are switches, and the last one is the assembled file.
    QCOMPARE(args.mid(0, args.size() - 1), switches);
    const QString made = args.last();
    QVERIFY2(made.startsWith(env.dataFolder() + "/"), qPrintable(made));

    process::Presentation source, copy;
    QString error;
    QVERIFY(process::readPresentation(allSlidesPath(OverheadStyle::ColorHandouts), &source, &error));
    QVERIFY2(process::readPresentation(made, &copy, &error), qPrintable(error));
    // The slides stand in one file in show order, 7, 3, 12, so there is a single start and no
    // reversal as on the viewer road.
    QCOMPARE(copy.slideNames, (QStringList{"4DICHOTOMIES", "WhatistheMBTI", "EnergySource"}));
    QCOMPARE(copy.pageWidth, source.pageWidth);
    QCOMPARE(copy.pageHeight, source.pageHeight);
    // Once the show has been started on this road the numbering is cleared, flag and count alike.
    QVERIFY(!session::slideNumbering().started);
    QCOMPARE(session::slideNumbering().count, 0);
    QCOMPARE(session::gOverheadTable[7][1], QString("1"));
    QCOMPARE(session::gOverheadTable[7][2], QString("4DICHOTOMIES"));
    QCOMPARE(session::gOverheadTable[7][3], QString("1"));
    QCOMPARE(session::gOverheadTable[12][3], QString("3"));
}

void TestOverheads::assemblyRefusesWhatItCannotDo()
{
    testsupport::TestEnvironment env;
    const QString target = files::join(env.folder(), "out.fodp");
    QString error;
    // Slide 1 exists but slide 20 does not, as there are 19 rows. One bad number must stop the
    // whole assembly and leave no file behind.
    QVERIFY(!process::assemblePresentation(allSlidesPath(OverheadStyle::BlackWhite), {1, 20}, target, &error));
    QVERIFY2(error.contains("no slide 20"), qPrintable(error));
    QVERIFY(!QFile::exists(target));

    const QString damaged = files::join(env.folder(), "damaged.fodp");
    QFile f(damaged);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The text breaks off in the middle of a tag, so it is not well-formed XML and must be refused
    // although its beginning looks right.
    f.write("<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"><draw:page");
    f.close();
    QVERIFY(!process::assemblePresentation(damaged, {1}, target, &error));
    QVERIFY(!QFile::exists(target));
}

// A link in the data folder (the list of started slides, or the folder of assembled presentations)
// is refused with a message naming it: nothing is written through it and no viewer starts.
void TestOverheads::linksInTheDataFolderAreRefused_data()
{
    QTest::addColumn<bool>("useViewer");
    QTest::addColumn<QString>("linked");  // what in the data folder is the link
    QTest::addColumn<QString>("to");      // <t> a folder of the test, <p> the program folder
    QTest::addColumn<QString>("named");   // in the message
    QTest::newRow("viewer road, list linked to another file") << true << "PowerPoint.lst" << "<t>/precious.txt"
                                                              << "PowerPoint.lst";
    QTest::newRow("presentations linked to another folder") << false << "Overheads" << "<t>/elsewhere" << "Overheads";
    QTest::newRow("presentations linked into the program folder") << false << "Overheads" << "<p>/handouts"
                                                                  << "Overheads";
}

void TestOverheads::linksInTheDataFolderAreRefused()
{
    QFETCH(bool, useViewer);
    QFETCH(QString, linked);
    QFETCH(QString, to);
    QFETCH(QString, named);
    // The viewer row gets by with the small script from makeViewer, so only the presentation rows
    // need LibreOffice.
    if (!useViewer)
        QVERIFY2(!soffice().isEmpty(), "LibreOffice is not installed (scripts/setup.sh installs it)");
    testsupport::TestEnvironment env;
    process::RecordingLauncher launcher;
    launcher.addProgram("soffice", soffice());
    const QString viewer = makeViewer(env.folder());
    session::gUsePPViewer = useViewer;
    session::gPPViewLocation = env.folder() + "/";
    // replace() changes the fetched text in place, which is harmless because QFETCH gives the test
    // its own copy.
    const QString target = to.replace("<t>", env.folder()).replace("<p>", files::programFolder());
    QVERIFY(QDir().mkpath(files::join(env.folder(), "elsewhere")));
    QFile precious(files::join(env.folder(), "precious.txt"));
    QVERIFY(precious.open(QIODevice::WriteOnly));
    precious.write("kept as it was\n");
    precious.close();
    // The link has to be in place before the chooser opens, and creating it fails if something of
    // that name already stands in the data folder.
    QVERIFY(QFile::link(target, files::join(env.dataFolder(), linked)));
    // For the row that links to a file this list is empty, and the check of the file's content
    // below does the work. For the linked folders the list shows whether anything was added or
    // removed.
    const QStringList before = QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    bool open = false;
    env.ui().onWindow("frmPowerPoint", [&](QWidget* w) {
        arrow(w, 7);
        arrow(w, 3);
        testsupport::button(w, "OKButton")->click();
        // Read before Cancel is clicked, because OK must have left the window open after the
        // refusal.
        open = w->isVisible();
        testsupport::button(w, "CancelButton")->click();
    });
    env.ui().showModal(catalogue::makePowerPointChooser());
    QVERIFY(open);
    QVERIFY(launcher.starts().isEmpty());
    QCOMPARE(env.ui().messageTexts().size(), 1);
    const QString message = env.ui().messageTexts().first();
    QVERIFY2(message.contains(files::join(env.dataFolder(), named)) && message.contains("symbolic link"), qPrintable(message));
    QCOMPARE(readAll(precious.fileName()), QString("kept as it was\n"));
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

void TestOverheads::shippedSlides_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    // The sizes are the texts as written in the files: 27.94 by 21.59 cm is 11 by 8.5 inches. The
    // handouts are the same sheet upright, and the overheads are 10 by 7.5 inches.
    QTest::newRow("black and white") << int(OverheadStyle::BlackWhite) << "27.94cm" << "21.59cm";
    QTest::newRow("colour handouts") << int(OverheadStyle::ColorHandouts) << "21.59cm" << "27.94cm";
    QTest::newRow("colour overheads") << int(OverheadStyle::ColorOverheads) << "25.40cm" << "19.05cm";
}

void TestOverheads::shippedSlides()
{
    QFETCH(int, style);
    QFETCH(QString, width);
    QFETCH(QString, height);
    const OverheadStyle st = OverheadStyle(style);
    process::Presentation all;
    QString error;
    QVERIFY2(process::readPresentation(allSlidesPath(st), &all, &error), qPrintable(error));
    QStringList names;
    for (int k = 1; k <= kOverheadCount; ++k)
        names << QString::fromLatin1(overhead(k).baseName);
    // The combined file must hold all the slides in row order, because assemblePresentation picks
    // slides from it by row number.
    QCOMPARE(all.slideNames, names);
    QCOMPARE(all.pageWidth, width);
    QCOMPARE(all.pageHeight, height);
    for (int k = 1; k <= kOverheadCount; ++k) {
        process::Presentation one;
        QVERIFY2(process::readPresentation(slidePath(st, k), &one, &error), qPrintable(names[k - 1]));
        // The single file for a row must hold that one slide under the same name. Rows count from
        // 1 and the list from 0, hence k - 1.
        QCOMPARE(one.slideNames, QStringList{names[k - 1]});
        QCOMPARE(one.pageWidth, width);
    }
}

void TestOverheads::assembledPresentationReadsBackInLibreOffice()
{
    QVERIFY2(!soffice().isEmpty(), "LibreOffice is not installed (scripts/setup.sh installs it)");
    testsupport::TestEnvironment env;
    const QString made = files::join(env.folder(), "chosen.fodp");
    // Neither ascending nor descending, so slides put out in the order of the source file would be
    // noticed.
    const QList<int> rows{18, 2, 9, 16};
    QString error;
    QVERIFY2(process::assemblePresentation(allSlidesPath(OverheadStyle::ColorOverheads), rows, made, &error),
             qPrintable(error));

    // A profile of its own, so a LibreOffice the person has open is neither used nor disturbed.
    QProcess office;
    office.setWorkingDirectory(env.folder());
    office.start(soffice(), {"-env:UserInstallation=file://" + env.folder() + "/profile", "--headless",
                             "--convert-to", "pdf", "--outdir", env.folder(), made});
    // Allows four minutes, as a first start has to build the new profile. A finished process has
    // not necessarily succeeded, so the PDF is looked for as well.
    QVERIFY(office.waitForFinished(240000));
    const QString pdf = files::join(env.folder(), "chosen.pdf");
    QVERIFY2(QFile::exists(pdf), office.readAllStandardError().constData());

    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so four pages split into five pieces and the
    // empty last one is dropped before counting.
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    QCOMPARE(pages.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY2(pages[i].simplified().startsWith(slideTitle(rows[i]) + " "), qPrintable(pages[i]));

    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished(60000));
    // 25.40 by 19.05 cm is 10 by 7.5 inches, and at 72 points to the inch that makes 720 by 540.
    // The page size of the source has thus come through the assembly and the conversion.
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains("Page size:       720 x 540 pts"));
}

// Supplies main() with the application object the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestOverheads)
#include "tst_overheads.moc"
