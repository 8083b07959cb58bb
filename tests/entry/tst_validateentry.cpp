/*
 * Takes a table of entry-form cases and checks the save validation against it in two ways: through
 * ValidateEntry with a fake form and scripted message boxes, and through firstBrokenRule on a bare
 * record. A case is a valid record with a few boxes overwritten, so a message can be traced to the
 * boxes that were changed. The gender in the session handover is shared state that some rules read
 * instead of the gender box, so it is reset around the tests and set before validation. The
 * remaining tests cover when focus moves relative to the message, scores computed from raw points
 * that the save then refuses, and how box text is read as a number.
 */
#include "session/PersonHandover.h"
#include "entry/ValidateEntry.h"
#include "scoring/RawPointsPanel.h"
#include "tests/support/FakeEntryForm.h"
#include "tests/support/TestEnvironment.h"

#include <QtTest>

using testsupport::FakeEntryForm;

namespace {

// These captions do double duty: validRecord compares them to pick the scores, and
// formKindOfCaption turns them into the form kind. The text must suit both.
const QString G = QStringLiteral("Form G");
const QString M = QStringLiteral("Form M");
const QString P = QStringLiteral("PCI");

// A record that passes every rule of its form kind; each test row changes a few boxes.
QString validRecord(const QString& caption)
{
    // The four inconsistency boxes start empty, so a row meets those rules only when its changes
    // fill one in. The string ends with a semicolon because the scores are appended directly to
    // it.
    const QString people = "txtFirstName=Ann;txtLastName=Lee;txtGender=F;txtEIDiscrep=;txtSNDiscrep=;"
                           "txtTFDiscrep=;txtJPDiscrep=;txtEI=E;txtSN=N;txtTF=F;txtJP=P;";
    // All four Form G scores are odd and within the limits for the letters above, for example 9
    // for E (at most 51) and 21 for P (at most 61).
    if (caption == G)
        return people + "txtEIScore=9;txtSNScore=15;txtTFScore=11;txtJPScore=21";
    // The Form M scores lie inside the clarity ranges, which are 11 to 21, 13 to 26, 12 to 24 and
    // 11 to 22 in this order, so an unchanged record raises no question.
    if (caption == M)
        return people + "txtEIScore=14;txtSNScore=15;txtTFScore=16;txtJPScore=15";
    // Reached for any caption other than the two above. The scores fit the PCI range of 1 to 30,
    // and J/P sits right on its upper end.
    return people + "txtEIScore=10;txtSNScore=20;txtTFScore=5;txtJPScore=30";  // PCI may be even
}

// A marker, not a gender value. Both table tests replace it with the gender box's text once the
// row's changes are in, so a changed gender reaches the handover too.
const char* const kSameAsBox = "(box)";

}  // namespace

// QtTest pairs a slot with the slot of the same name ending in _data. It also treats init and
// cleanup specially, so renaming one of these slots changes what is run.
class TestValidateEntry : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before and cleanup after each data row, so a gender set by one row cannot
    // decide the outcome of the next.
    void init() { session::handover().reset(); }
    void cleanup() { session::handover().reset(); }
    void rules_data();
    void rules();
    // Feeding the same rows to both tests keeps the form path and the record path in agreement. A
    // new row is checked both ways.
    void rulesOnRecords_data() { rules_data(); }
    void rulesOnRecords();
    void errorFocusesBeforeItsMessageNoticeAfter();
    void rawPointsBeyondTheSaveBounds_data();
    void rawPointsBeyondTheSaveBounds();
    void boxNumberReading_data();
    void boxNumberReading();
};

// Labels such as A6 at the start of a row name tie it to a rule. The rules form an ordered chain:
// an error, a notice or a question answered No ends it, while Yes lets it continue. Rows with two
// faults therefore pin down which rule comes first.
void TestValidateEntry::rules_data()
{
    // The order and types of these columns must match the values streamed in the helpers below and
    // the QFETCH calls in both tests.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("changes");   // boxes changed from the valid record
    QTest::addColumn<QString>("handover");  // session::handover().gGender; "(box)" copies the gender box
    QTest::addColumn<QString>("answers");   // answers to questions, in order ("Yes,No")
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("kind");      // of the last message: error, notice, question
    QTest::addColumn<QString>("focus");     // the box focused at the end ("" none)
    QTest::addColumn<QString>("after");     // that box's text afterwards
    QTest::addColumn<bool>("result");

    // Expects silence: no message, no focused box and a true result. Only rows about the handover
    // gender need the last argument.
    auto pass = [](const char* name, const QString& caption, const QString& changes,
                   const QString& handover = kSameAsBox) {
        QTest::newRow(name) << caption << changes << handover << QString() << QStringList() << QString()
                            << QString() << QString() << true;
    };
    // Expects exactly one message that ends the run. Since answers is the last parameter, a row
    // that answers No must also spell out kSameAsBox before it.
    auto fail = [](const char* name, const QString& caption, const QString& changes, const QString& message,
                   const QString& kind, const QString& focus, const QString& after,
                   const QString& handover = kSameAsBox, const QString& answers = QString()) {
        // Rows give the bare rule text. The suffix is added for questions only, matching what the
        // message box shows.
        QStringList messages{kind == "question" ? message + " Continue anyway?" : message};
        QTest::newRow(name) << caption << changes << handover << answers << messages << kind << focus << after
                            << false;
    };
    // A question answered Yes, after which the chain goes on to the end.
    auto yes = [](const char* name, const QString& caption, const QString& changes, const QString& message) {
        QTest::newRow(name) << caption << changes << QString(kSameAsBox) << QStringLiteral("Yes")
                            << QStringList{message + " Continue anyway?"} << QStringLiteral("question") << QString()
                            << QString() << true;
    };

    // These three baselines matter to the rest of the table: if a valid record failed by itself,
    // rows built on it would prove nothing about their own changes.
    pass("valid Form G", G, "");
    pass("valid Form M", M, "");
    pass("valid PCI, even scores", P, "");

    // Names and gender.
    fail("1 no first name", M, "txtFirstName=", "No first name entered!", "error", "txtFirstName", "");
    // A name is missing only when its box is empty; a space counts as text. The preference letters
    // are stricter, and a single space there is reported as missing.
    pass("1 a name of one space passes", G, "txtFirstName= ;txtLastName= ");
    fail("2 no last name", G, "txtLastName=", "No last name entered!", "error", "txtLastName", "");
    // Gender is compared by case, so m is refused. The box keeps the typed text, unlike a refused
    // score, which is emptied.
    fail("3 gender m", G, "txtGender=m", "Gender (F/M) is required!", "error", "txtGender", "m");
    fail("3 gender empty", M, "txtGender=", "Gender (F/M) is required!", "error", "txtGender", "");
    fail("3 gender X", P, "txtGender=X", "Gender (F/M) is required!", "error", "txtGender", "X");
    fail("1 before 3", G, "txtFirstName=;txtGender=", "No first name entered!", "error", "txtFirstName", "");

    // E/I.
    fail("A1 letter empty", G, "txtEI=", "No E/I preference entered!", "error", "txtEI", "");
    fail("A1 letter one space", M, "txtEI= ", "No E/I preference entered!", "error", "txtEI", " ");
    // The upper limits belong to particular letters. 71 is odd and exceeds both 51 and 57, yet it
    // passes because X is neither E nor I.
    pass("A1 a letter X passes on Form G", G, "txtEI=X;txtEIScore=71");
    fail("A2 score empty", P, "txtEIScore=", "No E/I preference strength entered!", "error", "txtEIScore", "");
    // A space is not an empty box, so the missing-score rule lets it through. It then reads as 0,
    // which is even, and the oddness rule stops it.
    fail("A2 a blank score is not missing", G, "txtEIScore= ", "E/I preference strength must be odd!", "error",
         "txtEIScore", "");
    // 60 breaks two rules, being even and above 51. The expected message fixes the order for E/I;
    // T/F and J/P check in the opposite order.
    fail("A3 even before bounds", G, "txtEIScore=60", "E/I preference strength must be odd!", "error",
         "txtEIScore", "");
    fail("A3 zero is even", G, "txtEIScore=0", "E/I preference strength must be odd!", "error", "txtEIScore", "");
    fail("A3 no number reads 0", G, "txtEIScore=abc", "E/I preference strength must be odd!", "error",
         "txtEIScore", "");
    fail("A4 E above 51", G, "txtEIScore=53", "E/I preference strength out of bounds! (Highest E=51, I=57)!",
         "error", "txtEIScore", "");
    // The score limits ignore the letter's case: e is held to the limit for E, and 53 exceeds 51.
    // The inconsistency limits do not do this.
    fail("A4 letter e upper-cased", G, "txtEI=e;txtEIScore=53",
         "E/I preference strength out of bounds! (Highest E=51, I=57)!", "error", "txtEIScore", "");
    // Blanks are dropped before reading, so "5 3" becomes 53 and exceeds 51. Read as 5, it would
    // have passed.
    fail("A4 blanks inside a number", G, "txtEIScore=5 3",
         "E/I preference strength out of bounds! (Highest E=51, I=57)!", "error", "txtEIScore", "");
    // -1 is odd, so it gets past the oddness rule and is caught by the bounds, which reject
    // negatives as well as high values.
    fail("A4 negative", G, "txtEIScore=-1", "E/I preference strength out of bounds! (Highest E=51, I=57)!",
         "error", "txtEIScore", "");
    fail("A4 I above 57", G, "txtEI=I;txtEIScore=59",
         "E/I preference strength out of bounds! (Highest E=51, I=57)!", "error", "txtEIScore", "");
    pass("A4 highest E and I pass", G, "txtEIScore=51");
    pass("A4 highest I passes", G, "txtEI=I;txtEIScore=57");
    pass("A4 text after the number is ignored", G, "txtEIScore= 9abc");
    // Too high a clarity is a notice that ends the run, whereas one that is too low is a question
    // the user may override.
    fail("A5 above 21", M, "txtEIScore=22", "E/I preference clarity out of bounds! (Highest=21)!", "notice",
         "txtEIScore", "");
    pass("A5 21 passes", M, "txtEIScore=21");
    // Answering No here writes 0 into the box. For the other scores, No leaves the box empty.
    fail("A6 No sets 0", M, "txtEIScore=10", "E/I preference clarity out of bounds! (Lowest=11)", "question",
         "txtEIScore", "0", kSameAsBox, "No");
    yes("A6 Yes saves a clarity of 10", M, "txtEIScore=10", "E/I preference clarity out of bounds! (Lowest=11)");
    // 0 is below 11, so the value left behind by a No is questioned again on the next save and can
    // then be accepted with Yes.
    yes("A6 Yes saves a clarity of 0", M, "txtEIScore=0", "E/I preference clarity out of bounds! (Lowest=11)");
    pass("A6 not on PCI", P, "txtEIScore=11");
    fail("A7 E above 13", G, "txtEIDiscrep=15", "E/I word pair inconsistency out of bounds!", "error",
         "txtEIDiscrep", "");
    // 15 is above the limit of 13 for E, but this rule compares the letter exactly, so a
    // lower-case e escapes it.
    pass("A7 letter e compares exactly", G, "txtEI=e;txtEIDiscrep=15");
    pass("A7 highest E passes", G, "txtEIDiscrep=13");
    // The limit depends on the letter: 13 is the highest value accepted for E and is already too
    // high for I, whose limit is 11.
    fail("A7 I above 11", G, "txtEI=I;txtEIScore=9;txtEIDiscrep=13", "E/I word pair inconsistency out of bounds!",
         "error", "txtEIDiscrep", "");
    fail("A7 -1 fails bounds, not oddness", G, "txtEIDiscrep=-1", "E/I word pair inconsistency out of bounds!",
         "error", "txtEIDiscrep", "");
    // This row and the next accept both spellings of zero. "00" is different text but still reads
    // as 0, and no inconsistency rule stops it.
    pass("A7 0 skips the inconsistency rows", G, "txtEIDiscrep=0");
    pass("A7 00 runs them with 0", G, "txtEIDiscrep=00");
    fail("A8 Form M above 6", M, "txtEIDiscrep=7", "E/I word pair inconsistency out of bounds!", "error",
         "txtEIDiscrep", "");
    // On Form M and PCI, a high E/I inconsistency is an error with no way round. The same fault in
    // the other three pairs is a question.
    fail("A8 PCI above 6", P, "txtEIDiscrep=7", "E/I word pair inconsistency out of bounds!", "error",
         "txtEIDiscrep", "");
    fail("A8 negative", M, "txtEIDiscrep=-1", "E/I word pair inconsistency out of bounds!", "error",
         "txtEIDiscrep", "");
    pass("A8 6 passes", M, "txtEIDiscrep=6");
    fail("A9 even", G, "txtEIDiscrep=4", "E/I word pair inconsistency must be odd!", "error", "txtEIDiscrep", "");

    // S/N.
    fail("B1 letter empty", G, "txtSN=", "No S/N preference entered!", "error", "txtSN", "");
    fail("B2 score empty", M, "txtSNScore=", "No S/N preference strength entered!", "error", "txtSNScore", "");
    fail("B3 even", G, "txtSNScore=14", "S/N preference strength must be odd!", "error", "txtSNScore", "");
    // 70 is even and also above both S/N limits; oddness is reported first, as for E/I.
    fail("B3 even before bounds", G, "txtSNScore=70", "S/N preference strength must be odd!", "error",
         "txtSNScore", "");
    fail("B4 N above 51", G, "txtSNScore=53", "S/N preference strength out of bounds! (Highest S=67, N=51)!",
         "error", "txtSNScore", "");
    pass("B4 highest S passes", G, "txtSN=s;txtSNScore=67");
    fail("B4 S above 67", G, "txtSN=S;txtSNScore=69",
         "S/N preference strength out of bounds! (Highest S=67, N=51)!", "error", "txtSNScore", "");
    fail("B5 above 26", M, "txtSNScore=27", "S/N preference clarity out of bounds! (Highest=26)!", "notice",
         "txtSNScore", "");
    // Unlike the matching E/I question, this message ends in an exclamation mark and No empties
    // the box. Messages are compared as exact text, so such differences count.
    fail("B6 No empties", M, "txtSNScore=12", "S/N preference clarity out of bounds! (Lowest=13)!", "question",
         "txtSNScore", "", kSameAsBox, "No");
    yes("B6 Yes goes on", M, "txtSNScore=12", "S/N preference clarity out of bounds! (Lowest=13)!");
    fail("B7 N above 39", G, "txtSNDiscrep=41", "S/N word pair inconsistency out of bounds!", "error",
         "txtSNDiscrep", "");
    // 27 would be fine for N, which allows up to 39, but S stops at 25.
    fail("B7 S above 25", G, "txtSN=S;txtSNDiscrep=27", "S/N word pair inconsistency out of bounds!", "error",
         "txtSNDiscrep", "");
    pass("B7 highest N passes", G, "txtSNDiscrep=39");
    fail("B8 Form M No empties", M, "txtSNDiscrep=18", "S/N word pair inconsistency out of bounds!", "question",
         "txtSNDiscrep", "", kSameAsBox, "No");
    yes("B8 Form M Yes goes on", M, "txtSNDiscrep=18", "S/N word pair inconsistency out of bounds!");
    yes("B8 PCI asks too", P, "txtSNDiscrep=18", "S/N word pair inconsistency out of bounds!");
    fail("B9 even", G, "txtSNDiscrep=2", "S/N word pair inconsistency must be odd!", "error", "txtSNDiscrep", "");

    // T/F: bounds before oddness; the score follows the gender box, the inconsistency gGender.
    fail("C1 letter empty", M, "txtTF= ", "No T/F preference entered!", "error", "txtTF", " ");
    fail("C2 score empty", G, "txtTFScore=", "No T/F preference strength entered!", "error", "txtTFScore", "");
    // For a man, F stops at 37, so 39 is refused. The same score passes for a woman, whose limit
    // is 43.
    fail("C3 man F 39", G, "txtGender=M;txtTFScore=39",
         "T/F preference strength out of bounds! (Highest T=65, F=37)", "error", "txtTFScore", "");
    pass("C3 man F 37 passes", G, "txtGender=M;txtTFScore=37");
    fail("C3 man T 67", G, "txtGender=M;txtTF=t;txtTFScore=67",
         "T/F preference strength out of bounds! (Highest T=65, F=37)", "error", "txtTFScore", "");
    pass("C4 woman F 39 passes", G, "txtTFScore=39");
    fail("C4 woman F 45", G, "txtTFScore=45", "T/F preference strength out of bounds! (Highest T=65, F=43)",
         "error", "txtTFScore", "");
    // 70 is even and above 65. The bounds message is expected, which is the reverse of the E/I and
    // S/N order.
    fail("C4 bounds before oddness", G, "txtTF=T;txtTFScore=70",
         "T/F preference strength out of bounds! (Highest T=65, F=43)", "error", "txtTFScore", "");
    fail("C4 negative", G, "txtTFScore=-3", "T/F preference strength out of bounds! (Highest T=65, F=43)",
         "error", "txtTFScore", "");
    // For a man, one question covers both ends of the 12 to 24 range, so 11 and 25 can each be
    // accepted with Yes. For a woman the ends differ: 25 is a notice that stops the save and 11 is
    // a question.
    fail("C5 man 25 No", M, "txtGender=M;txtTFScore=25",
         "T/F preference clarity out of bounds! (Lowest=12; Highest=24)", "question", "txtTFScore", "", kSameAsBox,
         "No");
    yes("C5 man 25 Yes", M, "txtGender=M;txtTFScore=25",
        "T/F preference clarity out of bounds! (Lowest=12; Highest=24)");
    yes("C5 man 11 Yes", M, "txtGender=M;txtTFScore=11",
        "T/F preference clarity out of bounds! (Lowest=12; Highest=24)");
    fail("C6 woman 25", M, "txtTFScore=25", "T/F preference clarity out of bounds! (Highest=24)", "notice",
         "txtTFScore", "");
    fail("C7 woman 11 No", M, "txtTFScore=11", "T/F preference clarity out of bounds! (Lowest=12)", "question",
         "txtTFScore", "", kSameAsBox, "No");
    yes("C7 woman 11 Yes", M, "txtTFScore=11", "T/F preference clarity out of bounds! (Lowest=12)");
    fail("C8 even", G, "txtTFScore=12", "T/F preference strength must be odd!", "error", "txtTFScore", "");
    // T with 27 passes for a man and fails for a woman in the next row. Both rows copy the box to
    // the handover, so they do not show which of the two is read.
    pass("C9 man T 27 passes", G, "txtGender=M;txtTF=T;txtTFScore=11;txtTFDiscrep=27");
    fail("C9 woman T 27", G, "txtTF=T;txtTFDiscrep=27", "T/F word pair inconsistency out of bounds!", "error",
         "txtTFDiscrep", "");
    // Box and handover disagree on purpose. The box says M, which would allow 27, but the handover
    // says F and the value is refused. The row after this swaps them and passes.
    fail("C9 takes session::handover().gGender, not the box", G, "txtGender=M;txtTF=T;txtTFDiscrep=27",
         "T/F word pair inconsistency out of bounds!", "error", "txtTFDiscrep", "", "F");
    pass("C9 session::handover().gGender M with a woman's box", G, "txtTF=T;txtTFDiscrep=27", "M");
    fail("C9 F above 49", G, "txtTFDiscrep=51", "T/F word pair inconsistency out of bounds!", "error",
         "txtTFDiscrep", "");
    pass("C9 letter f compares exactly", G, "txtTF=f;txtTFDiscrep=51");
    // 4 is within bounds but even. The handover gender also selects the wording: M gets a final
    // exclamation mark, and the next row shows the text without it.
    fail("C10 man even", G, "txtGender=M;txtTFDiscrep=4", "T/F word pair inconsistency must be odd!", "error",
         "txtTFDiscrep", "");
    fail("C10 otherwise, no exclamation mark", G, "txtTFDiscrep=4", "T/F word pair inconsistency must be odd",
         "error", "txtTFDiscrep", "");
    fail("C11 Form M No", M, "txtTFDiscrep=19", "T/F word pair inconsistency out of bounds!", "question",
         "txtTFDiscrep", "", kSameAsBox, "No");
    yes("C11 PCI Yes", P, "txtTFDiscrep=19", "T/F word pair inconsistency out of bounds!");

    // J/P: bounds before oddness.
    fail("D1 letter empty", P, "txtJP=", "No J/P preference entered!", "error", "txtJP", "");
    fail("D2 score empty", G, "txtJPScore=", "No J/P preference strength entered!", "error", "txtJPScore", "");
    fail("D3 J above 55", G, "txtJP=J;txtJPScore=57", "J/P preference strength out of bounds! (Highest J=55, P=61)",
         "error", "txtJPScore", "");
    // 62 is even and one above the limit of 61 for P, so this row shows that bounds are checked
    // first for J/P as well.
    fail("D3 bounds before oddness", G, "txtJPScore=62",
         "J/P preference strength out of bounds! (Highest J=55, P=61)", "error", "txtJPScore", "");
    pass("D3 highest P passes", G, "txtJPScore=61");
    fail("D4 above 22", M, "txtJPScore=23", "J/P preference clarity out of bounds! (Highest=22)", "notice",
         "txtJPScore", "");
    fail("D5 No", M, "txtJPScore=10", "J/P preference clarity out of bounds! (Lowest=11)", "question",
         "txtJPScore", "", kSameAsBox, "No");
    fail("D6 even", G, "txtJPScore=20", "J/P preference strength must be odd!", "error", "txtJPScore", "");
    fail("D7 J above 23", G, "txtJP=J;txtJPDiscrep=25", "J/P word pair inconsistency out of bounds!", "error",
         "txtJPDiscrep", "");
    fail("D7 P above 21", G, "txtJPDiscrep=23", "J/P word pair inconsistency out of bounds!", "error",
         "txtJPDiscrep", "");
    fail("D8 Form M No", M, "txtJPDiscrep=7", "J/P word pair inconsistency out of bounds!", "question",
         "txtJPDiscrep", "", kSameAsBox, "No");
    yes("D8 Form M Yes", M, "txtJPDiscrep=7", "J/P word pair inconsistency out of bounds!");
    fail("D9 even", G, "txtJPDiscrep=6", "J/P word pair inconsistency must be odd!", "error", "txtJPDiscrep", "");

    // PCI ranges, after every letter and score was found present.
    fail("E1 zero", P, "txtEIScore=0", "E/I preference clarity out of bounds! (Must be 1-30)!", "notice",
         "txtEIScore", "");
    fail("E1 31", P, "txtEIScore=31", "E/I preference clarity out of bounds! (Must be 1-30)!", "notice",
         "txtEIScore", "");
    // The E/I score is already out of range, but the missing J/P letter is reported, because the
    // range rules come after the presence checks of all four pairs.
    fail("E1 after a missing letter", P, "txtEIScore=0;txtJP=", "No J/P preference entered!", "error", "txtJP", "");
    fail("E2 31", P, "txtSNScore=31", "S/N preference clarity out of bounds! (Must be 1-30)!", "notice",
         "txtSNScore", "");
    fail("E3 zero", P, "txtTFScore=0", "T/F preference clarity out of bounds! (Must be 1-30)!", "notice",
         "txtTFScore", "");
    fail("E4 31", P, "txtJPScore=31", "J/P preference clarity out of bounds! (Must be 1-30)!", "notice",
         "txtJPScore", "");
    pass("E not on Form M", M, "txtEIScore=11;txtSNScore=26");

    // A Yes lets a later row stop the run.
    QTest::newRow("A6 Yes then D4 notice")
        << M << "txtEIScore=10;txtJPScore=23" << QString(kSameAsBox) << "Yes"
        << QStringList{"E/I preference clarity out of bounds! (Lowest=11) Continue anyway?",
                       "J/P preference clarity out of bounds! (Highest=22)"}
        << "notice" << "txtJPScore" << "" << false;
    // The first question is accepted, so S/N keeps its 18 and is not focused. The second is
    // declined, so only the J/P inconsistency is emptied and focused.
    QTest::newRow("two questions, Yes then No")
        << M << "txtSNDiscrep=18;txtJPDiscrep=7" << QString(kSameAsBox) << "Yes,No"
        << QStringList{"S/N word pair inconsistency out of bounds! Continue anyway?",
                       "J/P word pair inconsistency out of bounds! Continue anyway?"}
        << "question" << "txtJPDiscrep" << "" << false;

    // A Form M person copied into a Form G group meets the Form G rows.
    fail("Form M values on Form G", G,
         "txtEIScore=14;txtSNScore=15;txtTFScore=16;txtJPScore=15", "E/I preference strength must be odd!",
         "error", "txtEIScore", "");
}

// Runs a row through the form path and checks everything a user would notice: the result, the
// message texts, the look of the boxes, the focus and the text left in the form.
void TestValidateEntry::rules()
{
    QFETCH(QString, caption);
    QFETCH(QString, changes);
    QFETCH(QString, handover);
    QFETCH(QString, answers);
    QFETCH(QStringList, messages);
    QFETCH(QString, kind);
    QFETCH(QString, focus);
    QFETCH(QString, after);
    QFETCH(bool, result);

    testsupport::TestEnvironment env;
    // Answers must be queued before validation starts, since the questions come up during the
    // call. Rows with an empty answers column queue nothing.
    for (const QString& a : answers.split(',', Qt::SkipEmptyParts))
        env.ui().answer(a == "Yes" ? ui::Answer::Yes : ui::Answer::No);

    // The valid record goes in first so that the row's changes overwrite it. The handover gender
    // is taken only after both, or a changed gender box would be missed.
    FakeEntryForm form;
    form.kind = testsupport::formKindOfCaption(caption);
    form.apply(validRecord(caption));
    form.apply(changes);
    session::handover().gGender = handover == kSameAsBox ? form.text("txtGender") : handover;
    // A snapshot taken before the call, from which the expected final contents are worked out
    // below.
    const QMap<QString, QString> before = form.boxes;

    QCOMPARE(entry::ValidateEntry(form, session::handover().gGender), result);
    QCOMPARE(env.ui().messageTexts(), messages);

    // The kind column describes only the last message. An earlier box can only be a question
    // answered Yes, because anything else ends the run, so the suffix is enough to recognise it.
    for (const ui::ShownBox& box : env.ui().boxes()) {
        const QString boxKind = box.text.endsWith(" Continue anyway?") ? QStringLiteral("question") : kind;
        if (boxKind == "question") {
            QCOMPARE(box.title, QStringLiteral("Data Entry Problem. Proceed Anyway?"));
            QCOMPARE(box.icon, ui::Icon::None);
            QCOMPARE(box.buttons, ui::Buttons::YesNo);
            QCOMPARE(box.defaultButton, 1);  // Yes
        } else if (boxKind == "notice") {
            QCOMPARE(box.title, QStringLiteral("Data Entry Problem."));
            QCOMPARE(box.icon, ui::Icon::None);
            QCOMPARE(box.buttons, ui::Buttons::Ok);
        } else {
            QCOMPARE(box.title, QStringLiteral("Data Entry Problem"));
            QCOMPARE(box.icon, ui::Icon::Critical);
            QCOMPARE(box.buttons, ui::Buttons::Ok);
        }
    }

    QCOMPARE(form.focused(), focus);
    // At most one focus call is allowed, so a question answered Yes must not move the focus even
    // when a later rule does.
    QCOMPARE(form.focusLog.size(), focus.isEmpty() ? 0 : 1);
    // Only the focused box may change; everything else stays as typed.
    QMap<QString, QString> expected = before;
    if (!focus.isEmpty())
        expected[focus] = after;
    QCOMPARE(form.boxes, expected);
}

// The same table on person records alone: no window, no form, no message box. The check names the
// broken rule; what the window would show and do follows from the rule.
void TestValidateEntry::rulesOnRecords()
{
    QFETCH(QString, caption);
    QFETCH(QString, changes);
    QFETCH(QString, handover);
    QFETCH(QString, answers);
    QFETCH(QStringList, messages);
    QFETCH(QString, kind);
    QFETCH(QString, focus);
    QFETCH(QString, after);
    QFETCH(bool, result);

    // The base pairs and the row's changes are joined into one list and stored in order, so a
    // changed box replaces the valid value. Empty parts are skipped, which covers rows without
    // changes.
    session::PersonRecord record;
    for (const QString& pair : (validRecord(caption) + ';' + changes).split(';', Qt::SkipEmptyParts)) {
        // Everything after the equals sign is kept untrimmed, because several rows depend on a box
        // holding a single space.
        const qsizetype eq = pair.indexOf('=');
        const auto field = session::fieldOfBox(pair.left(eq));
        // A misspelt box name in the table fails the test here instead of leaving the valid value
        // in place unnoticed.
        QVERIFY2(field, qPrintable(pair));
        record[*field] = pair.mid(eq + 1);
    }
    const session::FormKind formKind = testsupport::formKindOfCaption(caption);
    const QString gender = handover == kSameAsBox ? record[session::Field::Gender] : handover;
    QStringList answersLeft = answers.split(',', Qt::SkipEmptyParts);

    QStringList shown;
    QString lastKind;
    QString stoppedAt;
    QString textAfter;
    // After a Yes the search resumes at the index following the accepted rule. Starting over would
    // find the same rule again, as the record has not changed, and the loop would not end.
    for (auto broken = entry::firstBrokenRule(record, formKind, gender); broken;
         broken = entry::firstBrokenRule(record, formKind, gender, *broken + 1)) {
        const entry::EntryRule& rule = entry::entryRules()[*broken];
        const bool question = rule.kind == entry::Kind::Question;
        shown << (question ? rule.message + " Continue anyway?" : rule.message);
        lastKind = question ? "question" : rule.kind == entry::Kind::Notice ? "notice" : "error";
        // Only a Yes continues. A No, or a question with no answer left in the list, falls through
        // and stops the run like an error or a notice.
        if (question && !answersLeft.isEmpty() && answersLeft.takeFirst() == "Yes")
            continue;
        stoppedAt = session::boxName(rule.box);
        textAfter = entry::textAfterAction(rule, record[rule.box]);
        break;
    }
    QCOMPARE(shown, messages);
    QCOMPARE(lastKind, kind);
    QCOMPARE(stoppedAt, focus);
    // The record path returns no overall verdict, so success is taken to mean that no rule stopped
    // the loop.
    QCOMPARE(stoppedAt.isEmpty(), result);
    if (!focus.isEmpty())
        QCOMPARE(textAfter, after);
}

// Shows the order of focus and message by noting, at the moment of focus, how many message boxes
// have been displayed so far.
void TestValidateEntry::errorFocusesBeforeItsMessageNoticeAfter()
{
    testsupport::TestEnvironment env;
    FakeEntryForm form;
    form.kind = session::FormKind::M;
    form.apply(validRecord(M));
    session::handover().gGender = QStringLiteral("F");
    QList<int> boxesShownAtFocus;
    form.onFocus = [&](const QString&) { boxesShownAtFocus << int(env.ui().boxes().size()); };

    form.apply("txtEIDiscrep=7");  // error
    QVERIFY(!entry::ValidateEntry(form, session::handover().gGender));
    form.apply("txtEIDiscrep=;txtEIScore=22");  // notice
    QVERIFY(!entry::ValidateEntry(form, session::handover().gGender));
    form.apply("txtEIScore=10");  // question, answered No
    // The answer is queued just before the call that asks; the error and the notice above have
    // only an OK button.
    env.ui().answer(ui::Answer::No);
    QVERIFY(!entry::ValidateEntry(form, session::handover().gGender));

    // The error moves the focus while no box has been shown. Its own box is the first, the
    // notice's is the second and the question's the third, so counts of 2 and 3 mean those two
    // focus after their message.
    QCOMPARE(boxesShownAtFocus, (QList<int>{0, 2, 3}));
}

// The raw points panel's Form G bounds reach past the save's bounds: what it scores from such
// points is written into the boxes, and the save refuses it.
void TestValidateEntry::rawPointsBeyondTheSaveBounds_data()
{
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QStringList>("points");  // E I S N T F J P
    QTest::addColumn<QString>("message");

    // A lead of 26 for N scores 53, which is odd but above the limit of 51, so the refusal comes
    // from the bounds rather than from oddness.
    QTest::newRow("N 26, S 0 scores 53") << "F" << QStringList{"5", "4", "0", "26", "5", "4", "5", "4"}
                                         << "S/N preference strength out of bounds! (Highest S=67, N=51)!";
    // The row needs a man: 39 exceeds his F limit of 37 but would be within a woman's 43.
    QTest::newRow("F 19, T 0 scores 39 for a man") << "M" << QStringList{"5", "4", "5", "4", "0", "19", "5", "4"}
                                                   << "T/F preference strength out of bounds! (Highest T=65, F=37)";
}

void TestValidateEntry::rawPointsBeyondTheSaveBounds()
{
    QFETCH(QString, gender);
    QFETCH(QStringList, points);
    QFETCH(QString, message);

    testsupport::TestEnvironment env;
    FakeEntryForm form;
    form.kind = session::FormKind::G;
    form.apply(validRecord(G));
    form.boxes["txtGender"] = gender;
    const QStringList pairs{"2", "1", "3", "4", "1", "2", "3", "2"};
    // The index ties the lists together: points and pairs must both follow the order in which
    // rawField and rawDiscrepField number their fields.
    for (int i = 0; i < 8; ++i) {
        form.setText(session::rawField(i), points[i]);
        form.setText(session::rawDiscrepField(i), pairs[i]);
    }
    const scoring::RawPointsOutcome outcome = scoring::scoreRawPoints(form.record(), form.kind, true, 0);
    // Scoring must accept the points without complaint. Otherwise the refusal below would not show
    // that the two sets of bounds differ.
    QVERIFY(outcome.messages.isEmpty());
    QVERIFY(!outcome.problem);
    // Scoring hands back its results as pairs of field and text, and the test copies them into the
    // form, replacing the valid scores before the save check runs.
    for (const auto& [field, text] : outcome.written)
        form.setText(field, text);

    session::handover().gGender = gender;
    QVERIFY(!entry::ValidateEntry(form, session::handover().gGender));
    QCOMPARE(env.ui().messageTexts(), QStringList{message});
}

// The rows describe the reading rule: blanks are removed wherever they are, the longest leading
// number is taken, and text without one gives 0. Thus " 1 2 " gives 12 and "4-2" stops at the
// second sign with 4.
void TestValidateEntry::boxNumberReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("one blank") << " " << 0.0;
    QTest::newRow("blanks anywhere") << " 1 2 " << 12.0;
    QTest::newRow("stops at a letter") << "9abc" << 9.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("minus then blank") << "- 3" << -3.0;
    QTest::newRow("fraction") << "2.5" << 2.5;
    QTest::newRow("second sign stops") << "4-2" << 4.0;
    QTest::newRow("leading zeros") << "00" << 0.0;
}

void TestValidateEntry::boxNumberReading()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(entry::boxNumber(text), value);
}

// The test class uses Q_OBJECT inside a .cpp file, so the moc include after this line has to stay,
// and below the class, for the slots to be found and the program to link.
QTEST_MAIN(TestValidateEntry)
#include "tst_validateentry.moc"
