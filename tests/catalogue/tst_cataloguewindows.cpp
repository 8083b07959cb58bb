/*
 * Builds the catalogue's chooser windows and help items and checks the state they are in straight
 * after being built. A test first makes a TestEnvironment, then sets the session globals it
 * depends on, then calls the factory, because the factory fills the window from those globals and
 * acts on the scripted user interface. The widgets are then read by object name. Only the workshop
 * test shows its window, as the focus it looks at is set on activation.
 */
#include "catalogue/CatalogueMenus.h"
#include "catalogue/Choosers.h"
#include "session/OverheadTable.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/TestEnvironment.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>

class TestCatalogueWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void loadSetsArrowAndCentres_data();
    void loadSetsArrowAndCentres();
    void cutOffBoxesShowTheSetting();
    void handoutTypeBoxesStartClear();
    void overheadMarksTickAndAreConsumed();
    void workshopFocusesItsTabsOnActivation();
    void helpItems();
};

// Qt Test calls this before each test function and before each data row, so overhead marks set by
// one test can't tick boxes in the next.
void TestCatalogueWindows::init()
{
    session::resetPrintRequest();
    session::resetOverheadTable();
}

void TestCatalogueWindows::loadSetsArrowAndCentres_data()
{
    // The number is the position in the test's factories array, so a new row needs its factory at
    // the same place there.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("reports") << 0 << "frmMultipleChooser" << "Choose Reports to Print";
    QTest::newRow("handouts") << 1 << "frmHandoutChooser" << "Additional Handouts";
    QTest::newRow("tips") << 2 << "frmTipChooser" << "Choose Your Trainer Tips";
    QTest::newRow("workshop") << 3 << "frmWorkshop" << "Workshop Choices";
    QTest::newRow("overheads") << 4 << "frmPowerPoint" << "Introductory Overheads/Handouts";
}

void TestCatalogueWindows::loadSetsArrowAndCentres()
{
    QFETCH(int, which);
    QFETCH(QString, name);
    QFETCH(QString, title);
    testsupport::TestEnvironment env;
    // Starting from the hourglass makes the later Arrow check prove that building the window
    // changed the pointer.
    env.ui().setPointer(ui::Pointer::Hourglass);
    std::unique_ptr<QWidget> (*factories[])() = {catalogue::makeMultipleChooser, catalogue::makeHandoutChooser,
                                                 catalogue::makeTipChooser, catalogue::makeWorkshopChooser,
                                                 catalogue::makePowerPointChooser};
    auto w = factories[which]();
    QCOMPARE(w->objectName(), name);
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(env.ui().pointer(), ui::Pointer::Arrow);
    // Centred on the (scripted) screen.
    const QSize screen = env.ui().screenSize();
    // The whole frame is centred, and integer division drops an odd pixel: a screen 1024 wide and
    // a frame 401 wide give x = 311.
    QCOMPARE(w->pos(), QPoint((screen.width() - w->frameGeometry().width()) / 2,
                              (screen.height() - w->frameGeometry().height()) / 2));
}

void TestCatalogueWindows::cutOffBoxesShowTheSetting()
{
    testsupport::TestEnvironment env;
    // Set before the factory runs, since both boxes are filled while the window is built.
    session::gCutOff = 23;
    auto w = catalogue::makeMultipleChooser();
    QCOMPARE(w->findChild<QLineEdit*>("numCutoff")->text(), QString("23"));
    QCOMPARE(w->findChild<QLineEdit*>("numUser")->text(), QString("23"));
}

void TestCatalogueWindows::handoutTypeBoxesStartClear()
{
    testsupport::TestEnvironment env;
    auto w = catalogue::makeHandoutChooser();
    // The digits are required because chkTypeTableAnalysis in the same window shares the prefix.
    const auto boxes = w->findChildren<QCheckBox*>(QRegularExpression("^chkType\\d+$"));
    // Without this count an empty list would pass the loop below.
    QCOMPARE(boxes.size(), 16);
    for (QCheckBox* box : boxes)
        QVERIFY(!box->isChecked());
    QCOMPARE(w->findChild<QCheckBox*>("chkType0")->text(), QString("ENFJ"));
    QCOMPARE(w->findChild<QCheckBox*>("chkType15")->text(), QString("ISTP"));
}

void TestCatalogueWindows::overheadMarksTickAndAreConsumed()
{
    testsupport::TestEnvironment env;
    session::gPPViewLocation = "/opt/viewer/";
    session::gOverheadTable[1][0] = "1";
    session::gOverheadTable[7][0] = "1";   // a mark ticks the box of its own row
    session::gOverheadTable[15][0] = "1";
    session::gOverheadTable[3][0] = "x";   // not a mark
    session::gOverheadTable[2][1] = "1";   // other columns are left alone
    auto w = catalogue::makePowerPointChooser();
    QStringList ticked;
    // Table row k belongs to box chk_k, and rows count from 1.
    for (int k = 1; k <= 19; ++k)
        if (w->findChild<QCheckBox*>(QStringLiteral("chk_%1").arg(k))->isChecked())
            ticked << QString::number(k);
    QCOMPARE(ticked, (QStringList{"1", "7", "15"}));
    // Column 0 is emptied in all 19 rows, including the "x" in row 3 that ticked nothing.
    for (int k = 1; k <= 19; ++k)
        QVERIFY(session::gOverheadTable[k][0].isEmpty());
    QCOMPARE(session::gOverheadTable[2][1], QString("1"));
    QCOMPARE(w->findChild<QLineEdit*>("txtPPViewLocation")->text(), QString("/opt/viewer/"));

    // Opened with no marks, nothing is ticked.
    auto again = catalogue::makePowerPointChooser();
    // The table is not reset between the two windows, so this holds only because building the
    // first one used up the marks.
    for (QCheckBox* box : again->findChildren<QCheckBox*>())
        QVERIFY(!box->isChecked());
}

void TestCatalogueWindows::workshopFocusesItsTabsOnActivation()
{
    testsupport::TestEnvironment env;
    auto w = catalogue::makeWorkshopChooser();
    auto* tabs = w->findChild<QTabWidget*>("SSTab1");
    QVERIFY(tabs);
    bool focused = false;
    env.ui().onWindow("frmWorkshop", [&](QWidget*) {
        // The tab control hands its focus on to its tab bar.
        QWidget* f = w->focusWidget();
        focused = f && (f == tabs || tabs->isAncestorOf(f));
    });
    // The handler registered above runs during this call. The flag starts false, so a handler that
    // did not run would fail the test too.
    env.ui().showModal(w.get());
    QVERIFY(focused);
}

void TestCatalogueWindows::helpItems()
{
    testsupport::TestEnvironment env;
    QMenu help;
    catalogue::addCatalogueHelpItems(&help);
    QStringList items;
    for (QAction* a : help.actions())
        items << a->objectName() + "=" + a->text();
    // Joining name and text lets one comparison cover names, captions, mnemonics, number and order
    // of the items.
    QCOMPARE(items, (QStringList{"mnuFeedbackForm=&RaduRer Feedback Form",
                                 "mnuSubmission=Exercise &Submission Form", "mnuGlossary=&Glossary",
                                 "mnuReadings=&Suggested Readings"}));
}

// Creates the QApplication that widgets need. The moc output is included after it because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestCatalogueWindows)
#include "tst_cataloguewindows.moc"
