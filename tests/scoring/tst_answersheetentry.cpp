/*
 * Runs the entry logic of an answer sheet without a window: typing, moving on, two passes,
 * settling differences, and scoring. Sheet joins a test environment, a FakeSheetView and an
 * AnswerSheetEntry; type() plays the user's part, and the entry logic answers by changing the view
 * and the session's scoring state. That state is global, so Sheet resets it before loading. Tests
 * queue replies to questions before they call scoreIt, then look at the boxes shown, the stored
 * passes and the outcome.
 */
#include "scoring/AnswerSheetEntry.h"
#include "session/PersonHandover.h"
#include "session/ScoringState.h"
#include "tests/scoring/SyntheticKeys.h"
#include "tests/support/TestEnvironment.h"

#include <QtTest>

using namespace scoring;

namespace {

// The boxes and buttons of a sheet as texts, with what the entry logic did to them.
class FakeSheetView : public AnswerSheetView {
public:
    // A box that was never written has no entry here and reads as an empty text.
    QMap<int, QString> boxes;
    QMap<int, QColor> colours;
    // Holds only the latest focus, so a test sees where the focus ended and not the steps on the
    // way.
    QString focused;  // "box 12", "F", "Done"
    Button defaultButton = Button::NextPass;
    bool nextPassEnabled = true;
    bool doneEnabled = true;
    GenderChoice choice = GenderChoice::None;

    QString boxText(int item) const override { return boxes.value(item); }
    void setBoxText(int item, const QString& text) override { boxes[item] = text; }
    void setBoxColour(int item, const QColor& colour) override { colours[item] = colour; }
    void enableBox(int) override {}
    void focusBox(int item) override { focused = QStringLiteral("box %1").arg(item); }
    void focusFemale() override { focused = QStringLiteral("F"); }
    void focusButton(Button b) override { focused = b == Button::Done ? QStringLiteral("Done") : QStringLiteral("Next"); }
    void setDefaultButton(Button b) override { defaultButton = b; }
    // The condition picks the flag itself, not its value, so the assignment reaches doneEnabled or
    // nextPassEnabled.
    void setButtonEnabled(Button b, bool on) override { (b == Button::Done ? doneEnabled : nextPassEnabled) = on; }
    GenderChoice gender() const override { return choice; }
    void setGender(GenderChoice c) override { choice = c; }
};

// The order of the members matters: the view must exist before the entry logic that is given it,
// and the environment before the keys are written into its folder. They are destroyed in reverse
// order.
struct Sheet {
    testsupport::TestEnvironment env;
    FakeSheetView view;
    AnswerSheetEntry entry;
    explicit Sheet(SheetKind kind, const QString& gender = QString()) : entry(kind, view)
    {
        testsupport::installSyntheticKeys(env.folder());
        // The reset comes before load, so that answers, pass and item left by an earlier test
        // cannot reach the sheet being opened.
        session::scoring().reset();
        entry.load(gender);
    }
    // The keys are read again while `env` still exists, because members are destroyed only after
    // this body has run.
    ~Sheet() { scoring::reloadInstalledKeys(); }

    void type(int item, const QString& text)
    {
        // The focus is first put on the typed box. If a test then still finds "box 93", the entry
        // logic has left the focus there or sent it back.
        view.focusBox(item);
        entry.boxFocused(item);
        // The text goes straight into the map, as a user's typing would, and not through
        // setBoxText, which is the entry logic's own way in.
        view.boxes[item] = text;
        entry.boxTyped(item);
    }
    // Types the whole sheet in its entry order, each item's answer from `answerOf`.
    void typeAll(const std::function<QString(int)>& answerOf)
    {
        int item = 1;
        while (true) {
            type(item, answerOf(item));
            // The check follows the typing, so the last item is typed as well and nextItem is not
            // asked for what comes after it. On Form G the order comes from nextItem and passes
            // through box 97.
            if (item == entry.lastItem())
                break;
            item = AnswerSheetEntry::nextItem(entry.form(), item);
        }
    }
};

}  // namespace

class TestAnswerSheetEntry : public QObject {
    Q_OBJECT
private slots:
    void acceptedAnswers_data()
    {
        QTest::addColumn<bool>("formG");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("M a") << false << 5 << "a" << true;
        QTest::newRow("M b") << false << 93 << "b" << true;
        // A blank is an answer of its own, not the same as an empty box.
        QTest::newRow("M blank") << false << 5 << " " << true;
        QTest::newRow("M c") << false << 14 << "c" << false;
        QTest::newRow("M x") << false << 5 << "x" << false;
        QTest::newRow("M two letters") << false << 5 << "ab" << false;
        QTest::newRow("G c on 14") << true << 14 << "c" << true;
        QTest::newRow("G c on 15") << true << 15 << "c" << false;
        // The third letter is allowed on 78 although the invented key has no row for it: what may
        // be typed does not depend on the key.
        QTest::newRow("G c on 78") << true << 78 << "c" << true;
        QTest::newRow("G c on the second box of 17") << true << 97 << "c" << true;
        QTest::newRow("G d on 17") << true << 17 << "d" << false;
    }
    void acceptedAnswers()
    {
        QFETCH(bool, formG);
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(AnswerSheetEntry::accepts(formG ? FormKind::G : FormKind::M, item, text), accepted);
    }

    void typingStoresLowerCaseAndMovesOn()
    {
        // A capital A is put back into the box as a, so the box and the stored answer agree.
        Sheet s(SheetKind::FormMWindow);
        s.type(1, QStringLiteral("A"));
        QCOMPARE(session::scoring().gAnswers.pass1[1], QStringLiteral("a"));
        QCOMPARE(s.view.boxes[1], QStringLiteral("a"));
        QCOMPARE(session::scoring().gItem, qint16(2));
        QCOMPARE(s.view.focused, QStringLiteral("box 2"));
        QCOMPARE(s.view.colours[1], QColor(192, 0, 0));
        s.type(2, QStringLiteral(" "));
        QCOMPARE(session::scoring().gAnswers.pass1[2], QStringLiteral(" "));
        QCOMPARE(s.view.colours[2], QColor(0, 0, 192));
        QCOMPARE(s.env.ui().beeps(), 0);

        // A refused letter beeps twice, empties the box and the stored answer, and keeps item 3
        // current, so the user can type again at once.
        s.type(3, QStringLiteral("x"));
        QCOMPARE(s.env.ui().beeps(), 2);
        QCOMPARE(s.view.boxes[3], QString());
        QCOMPARE(session::scoring().gAnswers.pass1[3], QString());
        QCOMPARE(session::scoring().gItem, qint16(3));
        QCOMPARE(session::scoring().gItemStatus, qint16(9));
        QCOMPARE(s.view.focused, QStringLiteral("box 3"));
    }

    void formGRunsThroughTheSecondBoxOf17()
    {
        Sheet s(SheetKind::FormGWindow);
        s.type(16, QStringLiteral("a"));
        s.type(17, QStringLiteral("c"));
        QCOMPARE(session::scoring().gItem, qint16(97));
        // Items 16 and 97 add no beep in this test, so the single beep belongs to box 17.
        QCOMPARE(s.env.ui().beeps(), 1);  // every change of box 17 beeps
        s.type(97, QStringLiteral("C"));
        QCOMPARE(session::scoring().gAnswers.pass1[97], QStringLiteral("c"));
        QCOMPARE(session::scoring().gItem, qint16(18));
        s.type(17, QStringLiteral("x"));
        // The count runs on from 1: the change of box 17 adds one and the refused x two, which
        // makes 4.
        QCOMPARE(s.env.ui().beeps(), 4);
    }

    void lastItemOfEachPass()
    {
        Sheet s(SheetKind::FormMWindow);
        // Item 93 can be typed without the 92 before it, because reaching the last item ends the
        // pass, not the number of answers.
        s.type(93, QStringLiteral("a"));
        QCOMPARE(s.view.focused, QStringLiteral("F"));
        QVERIFY(s.view.defaultButton == AnswerSheetView::Button::NextPass);
        s.entry.nextPass();
        QCOMPARE(session::scoring().gPass, qint16(2));
        QCOMPARE(session::scoring().gItem, qint16(1));
        QVERIFY(!s.view.nextPassEnabled);
        QVERIFY(s.view.defaultButton == AnswerSheetView::Button::Done);
        // In pass 2 a blank on the last item is stored but does not lead to Done; a letter is
        // needed for that.
        s.type(93, QStringLiteral(" "));
        QCOMPARE(s.view.focused, QStringLiteral("box 93"));
        s.type(93, QStringLiteral("b"));
        QCOMPARE(s.view.focused, QStringLiteral("Done"));
    }

    // The last item ends its pass whatever became of the answer: a refused one beeps twice and
    // once more, an emptied one once; in pass 1 the focus goes to "&F" all the same.
    void lastItemRefusedOrEmptied_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("pass");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("stored");
        QTest::newRow("M window, pass 1, refused") << int(SheetKind::FormMWindow) << 1 << "x" << 3 << "F" << "";
        QTest::newRow("M window, pass 1, emptied") << int(SheetKind::FormMWindow) << 1 << "" << 1 << "F" << "";
        QTest::newRow("M window, pass 2, refused") << int(SheetKind::FormMWindow) << 2 << "x" << 3 << "box 93" << "";
        QTest::newRow("M window, pass 2, emptied") << int(SheetKind::FormMWindow) << 2 << "" << 1 << "box 93" << "";
        // The blank is accepted and stored, so only the single beep of the last item is heard, yet
        // the focus stays on the box.
        QTest::newRow("M window, pass 2, blank") << int(SheetKind::FormMWindow) << 2 << " " << 1 << "box 93" << " ";
        QTest::newRow("panel, pass 1, refused") << int(SheetKind::FormMPanel) << 1 << "c" << 3 << "F" << "";
        QTest::newRow("G window, pass 1, refused") << int(SheetKind::FormGWindow) << 1 << "c" << 3 << "F" << "";
        QTest::newRow("G window, pass 2, b") << int(SheetKind::FormGWindow) << 2 << "b" << 1 << "Done" << "b";
    }
    void lastItemRefusedOrEmptied()
    {
        QFETCH(int, kind);
        QFETCH(int, pass);
        QFETCH(QString, typed);
        // Braces are needed here: with round brackets this would declare a function that takes a
        // SheetKind named kind.
        Sheet s{SheetKind(kind)};
        // Pass 1 is left empty on purpose; only the last item of the second pass matters here.
        if (pass == 2)
            s.entry.nextPass();
        const int last = s.entry.lastItem();
        // The fake starts with Next as its default button. Setting Done first makes sure that the
        // check below sees a change made by the entry logic.
        s.view.defaultButton = AnswerSheetView::Button::Done;
        s.type(last, typed);
        QTEST(s.env.ui().beeps(), "beeps");
        QTEST(s.view.focused, "focused");
        // pass() selects the column of the pass under test, so an answer stored in the other pass
        // would not be found here.
        QTEST(session::scoring().gAnswers.pass(pass)[std::size_t(last)], "stored");
        if (pass == 1)
            QVERIFY(s.view.defaultButton == AnswerSheetView::Button::NextPass);
        // There is no item after the last, so the current item stays where it is even when the
        // answer was accepted.
        QCOMPARE(session::scoring().gItem, qint16(last));
    }

    // Pass 2 settles every item whose passes differ, in item order.
    void mismatches_data()
    {
        QTest::addColumn<bool>("formG");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QString>("item40");
        QTest::addColumn<QString>("item41");
        QTest::addColumn<int>("refusals");
        QTest::newRow("M B accepted as b") << false << QStringList{"B", "a"} << "b" << "a" << 0;
        // x and the empty reply are refused for item 40 and b is taken. A then settles item 41, so
        // four replies serve two items and two refusals are shown.
        QTest::newRow("M x and empty asked again") << false << QStringList{"x", "", "b", "A"} << "b" << "a" << 2;
        // Form G takes each reply as it comes: x settles item 40 and the empty one item 41, with
        // no second question.
        QTest::newRow("G takes any reply, an empty one too") << true << QStringList{"x", ""} << "x" << "" << 0;
    }
    void mismatches()
    {
        QFETCH(bool, formG);
        QFETCH(QStringList, replies);
        QFETCH(QString, item40);
        QFETCH(QString, item41);
        QFETCH(int, refusals);
        Sheet s(formG ? SheetKind::FormGWindow : SheetKind::FormMWindow, QStringLiteral("M"));
        // Set by hand for both forms. On Form G scoring would otherwise stop for want of a gender.
        s.view.choice = GenderChoice::Male;  // the Form G window opens with neither chosen
        s.typeAll([](int) { return QStringLiteral("a"); });
        s.entry.nextPass();
        // Item 40 answered differently, item 41 skipped.
        s.typeAll([](int item) { return item == 40 ? QStringLiteral("b") : item == 41 ? QString() : QStringLiteral("a"); });
        // Boxes from the typing are removed, so that first() below is the first question that
        // scoring asks.
        s.env.ui().clearBoxes();
        // Replies are used up in the order they are queued, and the items are settled from the
        // lowest upwards.
        for (const QString& r : replies)
            s.env.ui().type(r);
        s.env.ui().answer(ui::Answer::Yes);  // G: 96 entered after an empty reply, no question anyway
        QVERIFY(s.entry.scoreIt() == AnswerSheetEntry::Outcome::Scored);
        QCOMPARE(session::scoring().gAnswers.pass1[40], item40);
        // The reply is written to both passes and to the box, so the two passes no longer differ
        // on this item.
        QCOMPARE(session::scoring().gAnswers.pass2[40], item40);
        QCOMPARE(s.view.boxes[40], item40);
        QCOMPARE(session::scoring().gAnswers.pass1[41], item41);
        const QStringList texts = s.env.ui().messageTexts();
        QCOMPARE(texts.count(QStringLiteral("Must be A or B")), refusals);
        QCOMPARE(s.env.ui().boxes().first().text, QStringLiteral("Please Type the Correct Answer for Question  40: "));
        QCOMPARE(s.env.ui().boxes().first().title, QStringLiteral("Scoring Mismatch!"));
        // Once an item is settled, no mark of the mismatch may be left on it.
        QVERIFY(session::scoring().gAnswers.mark[40].isEmpty());
    }

    void onePassAskedAndYesScoresWithoutMismatches()
    {
        Sheet s(SheetKind::FormMWindow);
        // Multiples of three get b and the others a, so all 93 items are entered and the question
        // about missing items cannot come up.
        s.typeAll([](int item) { return item % 3 ? QStringLiteral("a") : QStringLiteral("b"); });
        s.env.ui().answer(ui::Answer::No);
        QVERIFY(s.entry.scoreIt() == AnswerSheetEntry::Outcome::Stay);
        QCOMPARE(s.env.ui().lastBox().text, QStringLiteral("You have only done one pass.  Continue?"));
        // Cleared so that the count at the end covers the second try only.
        s.env.ui().clearBoxes();
        s.env.ui().answer(ui::Answer::Yes);
        QVERIFY(s.entry.scoreIt() == AnswerSheetEntry::Outcome::Scored);
        // The one box is the one-pass question. Pass 2 is empty and differs from pass 1
        // everywhere, so a comparison would have shown many more.
        QCOMPARE(s.env.ui().boxes().size(), 1);
    }

    // "Go back" at the missing-items question: the windows go on in the pass that was current, the
    // record window's panel in pass 1.
    void goBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("passAfter");
        QTest::newRow("Form M window") << int(SheetKind::FormMWindow) << 2;
        QTest::newRow("answer panel") << int(SheetKind::FormMPanel) << 1;
    }
    void goBack()
    {
        QFETCH(int, kind);
        Sheet s{SheetKind(kind)};
        // Item 93 is left empty in both passes. The passes therefore agree and nothing has to be
        // settled, but only 92 of 93 items are entered and the question comes.
        s.typeAll([](int item) { return item == 93 ? QString() : QStringLiteral("a"); });
        s.entry.nextPass();
        s.typeAll([](int item) { return item == 93 ? QString() : QStringLiteral("a"); });
        s.env.ui().answer(ui::Answer::No);
        QVERIFY(s.entry.scoreIt() == AnswerSheetEntry::Outcome::Stay);
        QVERIFY(s.env.ui().lastBox().text.startsWith(QStringLiteral("Only  92 items scored.")));
        // Typing ended in pass 2 for both kinds. The Form M window stays there, and the panel is
        // set back to 1.
        QTEST(int(session::scoring().gPass), "passAfter");
        QCOMPARE(session::scoring().gScored, qint16(0));
    }

    void formGWantsAGender()
    {
        Sheet s(SheetKind::FormGWindow, QString());
        QVERIFY(s.view.choice == GenderChoice::None);
        s.typeAll([](int) { return QStringLiteral("b"); });
        s.env.ui().answer(ui::Answer::Yes);
        QVERIFY(s.entry.scoreIt() == AnswerSheetEntry::Outcome::Stay);
        QCOMPARE(s.env.ui().lastBox().text, QStringLiteral("Must have a gender!"));
        QCOMPARE(s.env.ui().lastBox().title, QStringLiteral("Gender Alert!"));
        s.view.choice = GenderChoice::Male;
        // The question about a single pass comes again with each try, so it needs a Yes of its
        // own.
        s.env.ui().answer(ui::Answer::Yes);
        QVERIFY(s.entry.scoreIt() == AnswerSheetEntry::Outcome::Scored);
        QCOMPARE(s.entry.gender(), QStringLiteral("M"));
    }

    // Form M chooses "&M" for a record's "M" and "&F" for anything else; Form G chooses neither.
    void genderOnOpening_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("recordGender");
        QTest::addColumn<int>("choice");
        QTest::newRow("M window, M") << int(SheetKind::FormMWindow) << "M" << int(GenderChoice::Male);
        QTest::newRow("M window, F") << int(SheetKind::FormMWindow) << "F" << int(GenderChoice::Female);
        QTest::newRow("M window, none") << int(SheetKind::FormMWindow) << "" << int(GenderChoice::Female);
        // The record's gender is compared as it stands: a small m is not M and falls to the
        // woman's option.
        QTest::newRow("M window, lower-case m") << int(SheetKind::FormMWindow) << "m" << int(GenderChoice::Female);
        QTest::newRow("panel, M") << int(SheetKind::FormMPanel) << "M" << int(GenderChoice::Male);
        QTest::newRow("panel, none") << int(SheetKind::FormMPanel) << "" << int(GenderChoice::Female);
        QTest::newRow("G window, M") << int(SheetKind::FormGWindow) << "M" << int(GenderChoice::None);
        QTest::newRow("G window, F") << int(SheetKind::FormGWindow) << "F" << int(GenderChoice::None);
    }
    void genderOnOpening()
    {
        QFETCH(int, kind);
        QFETCH(QString, recordGender);
        QFETCH(int, choice);
        Sheet s(SheetKind(kind), recordGender);
        QCOMPARE(int(s.view.choice), choice);
    }

    // The gender handed back: "M" for the man's option, "F" otherwise, also when neither is chosen.
    void handedBackGender_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("gender");
        QTest::newRow("man") << int(GenderChoice::Male) << "M";
        QTest::newRow("woman") << int(GenderChoice::Female) << "F";
        QTest::newRow("neither") << int(GenderChoice::None) << "F";
    }
    void handedBackGender()
    {
        QFETCH(int, choice);
        Sheet s(SheetKind::FormMPanel);
        // The choice is made after loading, because loading a Form M sheet without a gender
        // already chooses the woman's option.
        s.view.choice = GenderChoice(choice);
        s.typeAll([](int) { return QStringLiteral("a"); });
        s.env.ui().answer(ui::Answer::Yes);  // one pass only
        QVERIFY(s.entry.scoreIt() == AnswerSheetEntry::Outcome::Scored);
        QTEST(s.entry.gender(), "gender");
    }

    void withoutKeysNothingIsAskedOrScored()
    {
        Sheet s(SheetKind::FormMWindow);
        // Sheet has just installed valid keys, so the folder is changed to one that does not exist
        // and the keys are read again.
        session::writeSetting(QStringLiteral("AnswerKeyFolder"), s.env.folder() + QStringLiteral("/none"));
        reloadInstalledKeys();
        s.typeAll([](int) { return QStringLiteral("a"); });
        QVERIFY(s.entry.scoreIt() == AnswerSheetEntry::Outcome::Stay);
        // Only one pass was typed, yet the box about the keys is the only one: the keys are
        // checked before the one-pass question.
        QCOMPARE(s.env.ui().boxes().size(), 1);
        QCOMPARE(s.env.ui().lastBox().title, QStringLiteral("Answer Keys"));
        QVERIFY(s.env.ui().lastBox().text.contains(QStringLiteral("FormM.key is missing")));
    }

    void panelMakesTheTypedBoxCurrent()
    {
        Sheet s(SheetKind::FormMPanel);
        // On the panel, focus alone does not change the current item; it stays at 1. Typing makes
        // box 10 current, and the accepted answer then moves on to 11.
        s.entry.boxFocused(10);
        QCOMPARE(session::scoring().gItem, qint16(1));
        s.view.boxes[10] = QStringLiteral("b");
        s.entry.boxTyped(10);
        QCOMPARE(session::scoring().gAnswers.pass1[10], QStringLiteral("b"));
        QCOMPARE(session::scoring().gItem, qint16(11));
    }

    void handBackFillsTheScoringResult()
    {
        testsupport::TestEnvironment env;
        session::scoring().reset();
        // No sheet or key is needed, because the points are given directly. The checks below show
        // the order of the lists: E's 14 points stand second and N's 9 word pairs fourth. An E/I
        // difference of 14 - 7 = 7 fits the score of 14, twice the difference.
        ScoringResult r = ConvertPolePoints(FormKind::M, {7, 14, 3, 20, 12, 12, 2, 20}, {1, 4, 0, 9, 5, 6, 0, 3});
        handBackResult(r, QStringLiteral("F"));
        QCOMPARE(session::scoring().gScored, qint16(1));
        QCOMPARE(session::handover().gEI, QStringLiteral("E"));
        QCOMPARE(session::handover().gEIScore, qint16(14));
        QCOMPARE(session::scoring().gRawE, qint16(14));
        QCOMPARE(session::scoring().gWPN, qint16(9));
        QCOMPARE(session::handover().gGender, QStringLiteral("F"));
    }
};

QTEST_MAIN(TestAnswerSheetEntry)
#include "tst_answersheetentry.moc"
