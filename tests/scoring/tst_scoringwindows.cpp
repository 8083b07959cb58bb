/*
 * Drives the scoring windows the way an operator would, by typing into boxes and clicking buttons,
 * and then reads the results from the session state. Each test first makes a TestEnvironment,
 * whose scripted user interface answers the boxes that a click brings up, so the answers have to
 * be queued before that click. The tests of the answer windows also install synthetic keys and
 * make a Person before the window, and reload the keys at their end. The handover and scoring
 * state outlives a single test, which is why Person resets both before filling them.
 */
#include "scoring/AnswerImports.h"
#include "scoring/ScoringWindows.h"
#include "session/CurrentGroup.h"
#include "session/PersonHandover.h"
#include "session/ScoringState.h"
#include "tests/scoring/SyntheticKeys.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using testsupport::part;

namespace {

// The result of save is not tested, so a folder that cannot be written costs the picture and
// leaves the test running.
void shoot(QWidget* w, const QString& name)
{
    w->grab().save(qEnvironmentVariable("QZRM_SHOT_DIR", QDir::tempPath()) + QLatin1Char('/') + name);  // looked at by hand
}

// Gives null when the window has no box of that number. The tests use this to check where the
// numbering ends, as with 94 on Form M and 98 on Form G.
QLineEdit* box(QWidget* w, int item) { return w->findChild<QLineEdit*>(QStringLiteral("txtQuestion_%1").arg(item)); }

// Types a pass as the operator does, box after box.
void typePass(QWidget* w, int last, const std::function<QString(int)>& answerOf)
{
    // The keys go to each box by its number, so the pass does not depend on the window moving the
    // focus on. Each box from 1 to last has to exist.
    for (int item = 1; item <= last; ++item)
        QTest::keyClicks(box(w, item), answerOf(item));
}

// Puts the shared session into the state a window finds when it opens: one person of the given
// gender, with gScored at 1. The tests make it before the window, whose labels they then compare
// with these names.
struct Person {
    Person(const QString& gender)
    {
        session::handover().reset();
        session::scoring().reset();
        session::handover().gFirstName = QStringLiteral("Ann");
        session::handover().gLastName = QStringLiteral("Lee");
        session::handover().gGender = gender;
        session::gCompanyName = QStringLiteral("Acme Ltd");
        session::gGroupName = QStringLiteral("Sales");
        session::scoring().gScored = 1;  // as the hand-off leaves it
    }
};

}  // namespace

class TestScoringWindows : public QObject {
    Q_OBJECT
private slots:
    // Types two passes that differ in a single item, so that scoring has exactly one question to
    // put. The queued b settles it, and the window closes with the scores in the session.
    void formMWindowTwoPassesAndScore()
    {
        testsupport::TestEnvironment env;
        testsupport::installSyntheticKeys(env.folder());
        Person person(QStringLiteral("M"));
        scoring::frmScoringM w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Scoring: Form M"));
        QCOMPARE(part<QLabel>(&w, "lblCompany")->text(), QStringLiteral("Acme Ltd Sales"));
        QCOMPARE(part<QLabel>(&w, "lblFirstName")->text(), QStringLiteral("Ann Lee"));
        QVERIFY(part<QRadioButton>(&w, "optMale")->isChecked());
        QVERIFY(part<QLabel>(&w, "sivbLB1"));
        QVERIFY(!box(&w, 94));

        typePass(&w, 93, [](int item) { return item % 2 ? QStringLiteral("A") : QStringLiteral("b"); });
        // The A typed into box 1 is shown as a, which is why the second pass can type a there
        // without causing a difference.
        QCOMPARE(box(&w, 1)->text(), QStringLiteral("a"));
        shoot(&w, QStringLiteral("frmScoringM.png"));
        testsupport::button(&w, "cmdNextPass")->click();
        QVERIFY(!testsupport::button(&w, "cmdNextPass")->isEnabled());
        // The test for item 40 comes first and wins over the odd and even rule. Item 40 is even
        // and got b in the first pass, so the a given here is the only mismatch.
        typePass(&w, 93, [](int item) { return item == 40 ? QStringLiteral("a") : item % 2 ? QStringLiteral("a") : QStringLiteral("b"); });
        env.ui().type(QStringLiteral("b"));
        testsupport::button(&w, "cmdDone")->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(env.ui().boxes().size(), 1);
        QCOMPARE(env.ui().lastBox().text, QStringLiteral("Please Type the Correct Answer for Question  40: "));
        QCOMPARE(session::scoring().gScored, qint16(1));
        QCOMPARE(session::handover().gGender, QStringLiteral("M"));
        // Every odd item a and even item b: the synthetic key gives E/I 11 and 10 among its 21 items.
        QCOMPARE(session::scoring().gRawE + session::scoring().gRawI, 21);
        // With the 21 above, the sums 26, 24 and 22 make 93, the total a full Form M pass gives
        // when each item adds one point.
        QCOMPARE(session::scoring().gRawS + session::scoring().gRawN, 26);
        QCOMPARE(session::scoring().gRawT + session::scoring().gRawF, 24);
        QCOMPARE(session::scoring().gRawJ + session::scoring().gRawP, 22);
        // The score handed over is the larger side of the pair, so 11 against 10 gives 11.
        QCOMPARE(session::handover().gEIScore, std::max(session::scoring().gRawE, session::scoring().gRawI));
        scoring::reloadInstalledKeys();
    }

    // The Form M window chooses "&M" only for a record's "M"; for anything else it chooses "&F" and
    // hands back "F" when scored so.
    void formMWindowGender_data()
    {
        QTest::addColumn<QString>("recordGender");
        QTest::addColumn<bool>("male");
        QTest::addColumn<QString>("handedBack");
        QTest::newRow("M") << "M" << true << "M";
        QTest::newRow("F") << "F" << false << "F";
        QTest::newRow("empty") << "" << false << "F";
        QTest::newRow("other") << "X" << false << "F";
    }
    // The record's gender decides which button starts chosen, and the button decides what is
    // handed back. A record with X therefore comes back as F.
    void formMWindowGender()
    {
        QFETCH(QString, recordGender);
        QFETCH(bool, male);
        testsupport::TestEnvironment env;
        testsupport::installSyntheticKeys(env.folder());
        Person person(recordGender);
        scoring::frmScoringM w;
        w.show();
        QCOMPARE(part<QRadioButton>(&w, "optMale")->isChecked(), male);
        QCOMPARE(part<QRadioButton>(&w, "optFemale")->isChecked(), !male);
        // With no box left empty, the one queued Yes is enough. The Form G test answers only two
        // items and needs a second Yes to be scored.
        typePass(&w, 93, [](int) { return QStringLiteral("a"); });
        env.ui().answer(ui::Answer::Yes);  // one pass only
        testsupport::button(&w, "cmdDone")->click();
        QVERIFY(!w.isVisible());
        QTEST(session::handover().gGender, "handedBack");
        scoring::reloadInstalledKeys();
    }

    void cancelAndTheCloseBoxHandNothingBack()
    {
        testsupport::TestEnvironment env;
        testsupport::installSyntheticKeys(env.folder());
        for (bool closeBox : {false, true}) {
            // Person sets gScored to 1 in each round, so the 0 found afterwards was written on the
            // way out of the window.
            Person person(QStringLiteral("F"));
            scoring::frmScoringM w;
            w.show();
            QTest::keyClicks(box(&w, 1), QStringLiteral("a"));
            if (closeBox)
                w.close();
            else
                testsupport::button(&w, "cmdCancel")->click();
            QVERIFY(!w.isVisible());
            QCOMPARE(session::scoring().gScored, qint16(0));
            QCOMPARE(session::handover().gEI, QString());
        }
        scoring::reloadInstalledKeys();
    }

    // Form G has 97 boxes and starts without a gender. One has to be chosen in the window although
    // the record holds M, and the F chosen here then replaces it.
    void formGWindow()
    {
        testsupport::TestEnvironment env;
        testsupport::installSyntheticKeys(env.folder());
        Person person(QStringLiteral("M"));
        scoring::frmScoring2 w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Scoring Form"));
        // Neither gender is chosen, whatever the record holds; the record's gender is left to its
        // checks.
        QVERIFY(!part<QRadioButton>(&w, "optMale")->isChecked());
        QVERIFY(!part<QRadioButton>(&w, "optFemale")->isChecked());
        QCOMPARE(session::handover().gGender, QStringLiteral("M"));
        QVERIFY(box(&w, 96) && box(&w, 97) && !box(&w, 98));
        QVERIFY(!w.findChild<QLabel*>(QStringLiteral("sivbLB1")));
        QVERIFY(!w.findChild<QLabel*>(QStringLiteral("Label1_97")));
        // Box 97 stands right of box 17, on its row.
        QCOMPARE(box(&w, 97)->y(), box(&w, 17)->y());
        QVERIFY(box(&w, 97)->x() > box(&w, 17)->x());

        QTest::keyClicks(box(&w, 17), QStringLiteral("c"));
        QTest::keyClicks(box(&w, 97), QStringLiteral("c"));
        QCOMPARE(session::scoring().gAnswers.pass1[97], QStringLiteral("c"));
        // After the entry in box 97 the current item is 18, the one that follows 17, and not 98.
        QCOMPARE(session::scoring().gItem, qint16(18));
        shoot(&w, QStringLiteral("frmScoring2.png"));

        env.ui().answer(ui::Answer::Yes);  // one pass only
        testsupport::button(&w, "cmdDone")->click();
        QCOMPARE(env.ui().lastBox().text, QStringLiteral("Must have a gender!"));
        QVERIFY(w.isVisible());
        part<QRadioButton>(&w, "optFemale")->setChecked(true);
        // Done asks about the single pass at each click, so the Yes used up by the refused click
        // has to be queued again.
        env.ui().answer(ui::Answer::Yes);  // one pass only
        env.ui().answer(ui::Answer::Yes);  // score anyway: only 2 items
        testsupport::button(&w, "cmdDone")->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(session::handover().gGender, QStringLiteral("F"));
        QCOMPARE(session::handover().gSN, QStringLiteral("N"));  // item 17's c row, once
        QCOMPARE(session::scoring().gRawN, qint16(2));
        scoring::reloadInstalledKeys();
    }

    // The window starts on M and does not take over the GP already in the session. Cancel leaves
    // that value alone, while OK stores a code equal to the chosen button's object name, such as
    // GR.
    void scanFormSetsTheLayout()
    {
        testsupport::TestEnvironment env;
        session::scoring().gScanForm = QStringLiteral("GP");
        {
            scoring::frmScanForm w;
            w.show();
            QCOMPARE(w.windowTitle(), QStringLiteral("What form to scan?"));
            QVERIFY(part<QRadioButton>(&w, "M")->isChecked());
            QCOMPARE(part<QRadioButton>(&w, "GR")->text(), QStringLiteral("G ZARU"));
            QCOMPARE(part<QRadioButton>(&w, "GP")->text(), QStringLiteral("G CPP"));
            shoot(&w, QStringLiteral("frmScanForm.png"));
            testsupport::button(&w, "CancelButton")->click();
            QCOMPARE(session::scoring().gScanForm, QStringLiteral("GP"));
        }
        scoring::frmScanForm w;
        w.show();
        part<QRadioButton>(&w, "GR")->setChecked(true);
        testsupport::button(&w, "OKButton")->click();
        QCOMPARE(session::scoring().gScanForm, QStringLiteral("GR"));
        // The layout is kept in the session and would outlast the window, so it is emptied here.
        session::scoring().gScanForm.clear();
    }
};

// Supplies main with the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestScoringWindows)
#include "tst_scoringwindows.moc"
