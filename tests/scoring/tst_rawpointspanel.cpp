/*
 * Runs the panel's Score command on a simulated set of text boxes and checks both ways it can end.
 * A panel filled with valid points is changed by a row's short text, turned into a person record
 * and passed to the scoring function. A failed check must give one message, name the box at fault
 * and write nothing. A panel that passes must write its twelve result boxes, even when Form G
 * first reports missing word pairs. Several rows break two rules at once, and the message they
 * expect fixes the order of the checks: zero pairs, then point ranges, then word pairs.
 */
#include "scoring/RawPointsPanel.h"

#include <QtTest>

using Boxes = QMap<QString, QString>;

namespace {

// Box names are built from these letters, and filledPanel() reads its two number lists by the same
// index, so the order of all three must match.
const QStringList kPoles{"E", "I", "S", "N", "T", "F", "J", "P"};

// A record with points that pass both forms' checks, and earlier results in the result boxes.
Boxes filledPanel(const QString& gender)
{
    // Old results fill the result boxes, but the tests look only at what the outcome lists as
    // written, so these texts are never expected back.
    Boxes boxes{{"txtFirstName", "Ann"}, {"txtLastName", "Lee"}, {"txtGender", gender},
                {"txtEI", "I"}, {"txtEIScore", "3"}, {"txtEIDiscrep", "0"},
                {"txtSN", "S"}, {"txtSNScore", "5"}, {"txtSNDiscrep", ""},
                {"txtTF", "T"}, {"txtTFScore", "7"}, {"txtTFDiscrep", "0"},
                {"txtJP", "P"}, {"txtJPScore", "9"}, {"txtJPDiscrep", ""}};
    const QStringList points{"10", "5", "6", "12", "4", "9", "8", "7"};
    // The Form M sums of these are 3 of 6, 7 of 17, 3 of 18 and 5 of 6. J and P have the least
    // room: raising either by 2 already breaks their sum.
    const QStringList pairs{"2", "1", "3", "4", "1", "2", "3", "2"};
    for (int i = 0; i < 8; ++i) {
        boxes["txt" + kPoles[i] + "Raw"] = points[i];
        boxes["txt" + kPoles[i] + "RawDiscrep"] = pairs[i];
    }
    return boxes;
}

// "E=10 I=5": points; "Ewp=2": word pairs; "Ewp=" empties.
void applyPoints(Boxes& boxes, const QString& changes)
{
    // Boxes that the text does not name keep what filledPanel() gave them.
    for (const QString& pair : changes.split(' ', Qt::SkipEmptyParts)) {
        // The value is everything after the first "=", so "I=-3" stores "-3" and "Ewp=" stores an
        // empty text.
        const qsizetype eq = pair.indexOf('=');
        QString pole = pair.left(eq);
        const bool wp = pole.endsWith("wp");
        // "Ewp" loses two letters and leads to txtERawDiscrep; chop(0) leaves a plain "E" alone,
        // which leads to txtERaw.
        pole.chop(wp ? 2 : 0);
        boxes["txt" + pole + (wp ? "RawDiscrep" : "Raw")] = pair.mid(eq + 1);
    }
}

session::PersonRecord recordOf(const Boxes& boxes)
{
    // Each key has to be a box name that fieldOfBox() knows, because its result is dereferenced
    // directly. A misspelled pole in a row would add such an unknown key.
    session::PersonRecord record;
    for (auto it = boxes.begin(); it != boxes.end(); ++it)
        record[*session::fieldOfBox(it.key())] = it.value();
    return record;
}

// The panel's Score command on the boxes, for a group of form letter `form` ("G", "M"), with
// gRawFormKind as opening the panel sets it.
scoring::RawPointsOutcome score(const Boxes& boxes, const QString& form, bool wordPairsShown)
{
    // The last argument has to agree with the form kind beside it: 1 for "M", 0 for any other
    // letter.
    return scoring::scoreRawPoints(recordOf(boxes), session::formKindOfLetter(form), wordPairsShown,
                                   form == "M" ? 1 : 0);
}

QStringList texts(const QList<ui::Message>& messages)
{
    QStringList t;
    for (const ui::Message& m : messages)
        t << m.text;
    return t;
}

}  // namespace

class TestRawPointsPanel : public QObject {
    Q_OBJECT
private slots:
    // Each test takes its rows from the slot with the same name plus _data, so a pair must be
    // renamed together.
    void failedChecks_data();
    void failedChecks();
    void scoring_data();
    void scoring();
};

void TestRawPointsPanel::failedChecks_data()
{
    // failedChecks() fetches these by name and type, so a column renamed here must be renamed
    // there as well.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<bool>("wordPairsShown");
    QTest::addColumn<QString>("points");   // changes to the panel: "E=27 Iwp=-1"
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");    // "error": "Data Entry Error", critical; else "Data Entry Problem"
    QTest::addColumn<QString>("focus");    // "" none
    QTest::addColumn<bool>("emptied");

    const QString G = "G", M = "M";
    // Taking one parameter per column, in column order, lets the compiler reject a row that lacks
    // a value, which plain streaming would not.
    auto row = [&](const char* name, const QString& form, const QString& gender, bool shown,
                   const QString& points, const QString& message, const QString& title, const QString& focus,
                   bool emptied) {
        QTest::newRow(name) << form << gender << shown << points << message << title << focus << emptied;
    };

    // Missing data: points always count, word pairs only on Form M.
    row("missing E points", G, "F", true, "E=", "Missing Data!", "error", "txtERaw", false);
    row("missing P word pairs, Form M", M, "F", true, "Pwp=", "Missing Data!", "error", "txtPRawDiscrep", false);
    // Form M looks for missing data pole by pole, the points and then the word pairs of each, so
    // E's empty pairs are met before I's empty points.
    row("E word pairs before I points, Form M", M, "F", true, "I= Ewp=", "Missing Data!", "error",
        "txtERawDiscrep", false);
    // The same two empty boxes as in the row above, but Form G skips E's word pairs here and stops
    // at I's points.
    row("Form G passes over word pairs", G, "F", true, "I= Ewp=", "Missing Data!", "error", "txtIRaw", false);

    // Zero pairs, both forms.
    row("E and I zero", M, "F", true, "E=0 I=0", "Both E and I can't be zero!", "problem", "txtERaw", false);
    row("S and N zero", G, "F", true, "S=0 N=0", "Both S and N can't be zero!", "problem", "txtSRaw", false);
    row("T and F zero", G, "M", true, "T=0 F=0", "Both T and F can't be zero!", "problem", "txtTRaw", false);
    row("J and P zero", M, "F", true, "J=0 P=0", "Both J and P can't be zero!", "problem", "txtJRaw", false);
    // The check adds the two poles, so 3 and -3 count as zero. The focus goes to the first pole
    // only if that one is 0, otherwise to the second. The message also shows that this check runs
    // before -3 is tested against the range.
    row("zero sum, first pole not 0", G, "F", true, "E=3 I=-3", "Both E and I can't be zero!", "problem",
        "txtIRaw", false);
    // E 40 is out of range, yet the last scale's zero pair is reported: all four zero checks come
    // before the first range check.
    row("zero pairs before ranges", G, "F", true, "E=40 J=0 P=0", "Both J and P can't be zero!", "problem",
        "txtJRaw", false);

    // Form G ranges, pole points in order E ... P.
    row("G E 27", G, "F", true, "E=27", "E score out of range!", "error", "txtERaw", true);
    row("G E -1", G, "F", true, "E=-1", "E score out of range!", "error", "txtERaw", true);
    row("G I 29", G, "F", true, "I=29", "I score out of range!", "error", "txtIRaw", true);
    row("G S 35", G, "F", true, "S=35", "S score out of range!", "error", "txtSRaw", true);
    row("G N 27", G, "F", true, "N=27", "N score out of range!", "error", "txtNRaw", true);
    row("G T 34", G, "F", true, "T=34", "T score out of range!", "error", "txtTRaw", true);
    row("G F 20 for a man", G, "M", true, "F=20", "F score out of range!", "error", "txtFRaw", true);
    // The higher F limit needs exactly "F" as gender. A lowercase "f" gets the lower limit, where
    // 19 passes and 20 fails.
    row("G F 20 without gender F", G, "f", true, "F=20", "F score out of range!", "error", "txtFRaw", true);
    // For gender "F" the limit is 21, which a scoring row below passes, so 22 is the first value
    // to fail.
    row("G F 22 for a woman", G, "F", true, "F=22", "F score out of range!", "error", "txtFRaw", true);
    row("G J 29", G, "F", true, "J=29", "J score out of range!", "error", "txtJRaw", true);
    row("G P 31", G, "F", true, "P=31", "P score out of range!", "error", "txtPRaw", true);
    // P is the last of the points and E the first of the word pairs, so this fixes that all point
    // ranges are tested before any word pair.
    row("G points before word pairs", G, "F", true, "P=31 Ewp=-1", "P score out of range!", "error", "txtPRaw", true);
    // Form G word pairs: E and I below 0 first, then E and I above, then S ... P.
    row("G E word pairs -1", G, "F", true, "Ewp=-1", "E Word Pair score out of range!", "error",
        "txtERawDiscrep", true);
    // E's 27 is above its range and I's -1 below. Testing each pole completely before the next
    // would report E instead.
    row("G I below 0 before E above", G, "F", true, "Ewp=27 Iwp=-1", "I Word Pair score out of range!", "error",
        "txtIRawDiscrep", true);
    row("G E word pairs 27", G, "F", true, "Ewp=27", "E Word Pair score out of range!", "error",
        "txtERawDiscrep", true);
    row("G I word pairs 29", G, "F", true, "Iwp=29", "I Word Pair score out of range!", "error",
        "txtIRawDiscrep", true);
    row("G S word pairs 35", G, "F", true, "Swp=35", "S Word Pair score out of range!", "error",
        "txtSRawDiscrep", true);
    row("G N word pairs 37", G, "F", true, "Nwp=37", "N Word Pair score out of range!", "error",
        "txtNRawDiscrep", true);
    row("G T word pairs 34", G, "F", true, "Twp=34", "T Word Pair score out of range!", "error",
        "txtTRawDiscrep", true);
    row("G F word pairs 22", G, "F", true, "Fwp=22", "F Word Pair score out of range!", "error",
        "txtFRawDiscrep", true);
    row("G J word pairs -2", G, "F", true, "Jwp=-2", "J Word Pair score out of range!", "error",
        "txtJRawDiscrep", true);
    row("G P word pairs 31", G, "F", true, "Pwp=31", "P Word Pair score out of range!", "error",
        "txtPRawDiscrep", true);

    // Form M ranges and pair sums, points first, then word pairs.
    row("M E 22", M, "F", true, "E=22", "E score out of range!", "error", "txtERaw", true);
    row("M I -1", M, "F", true, "I=-1", "I score out of range!", "error", "txtIRaw", true);
    // Each number is within 0 to 21, but 12 + 10 = 22 exceeds the scale's 21. A sum check puts the
    // focus on the first pole and empties nothing, as it can't tell which number is wrong.
    row("M E 12 I 10", M, "F", true, "E=12 I=10", "E and/or I score too high!", "error", "txtERaw", false);
    row("M S 27", M, "F", true, "S=27", "S score out of range!", "error", "txtSRaw", true);
    row("M S 14 N 13", M, "F", true, "S=14 N=13", "S and/or N score too high!", "error", "txtSRaw", false);
    row("M F 25", M, "F", true, "F=25", "F score out of range!", "error", "txtFRaw", true);
    row("M T 13 F 12", M, "M", true, "T=13 F=12", "T and/or F score too high!", "error", "txtTRaw", false);
    // With the panel's J 8 the sum is 31, over 22 as well. The range message wins, so a scale's
    // ranges are tested before its sum.
    row("M P 23", M, "F", true, "P=23", "P score out of range!", "error", "txtPRaw", true);
    row("M J 12 P 11", M, "F", true, "J=12 P=11", "J and/or P score too high!", "error", "txtJRaw", false);
    // Two faults again: J + P is 23 of 22, and E's 7 word pairs are over 6. The points' sum checks
    // also come before the word pairs.
    row("M points before word pairs", M, "F", true, "J=12 P=11 Ewp=7", "J and/or P score too high!", "error",
        "txtJRaw", false);
    row("M E word pairs 7", M, "F", true, "Ewp=7", "E Word Pair score out of range!", "error", "txtERawDiscrep", true);
    row("M E 4 I 3 word pairs", M, "F", true, "Ewp=4 Iwp=3", "E and/or I Word Pair score too high!", "error",
        "txtERawDiscrep", false);
    row("M N word pairs 18", M, "F", true, "Nwp=18", "N Word Pair score out of range!", "error",
        "txtNRawDiscrep", true);
    // 9 + 9 = 18 is one over the limit of 17, though either number passes alone.
    row("M S 9 N 9 word pairs", M, "F", true, "Swp=9 Nwp=9", "S and/or N Word Pair score too high!", "error",
        "txtSRawDiscrep", false);
    row("M T word pairs 19", M, "F", true, "Twp=19", "T Word Pair score out of range!", "error",
        "txtTRawDiscrep", true);
    // 10 + 9 = 19 is one over; 9 + 9 = 18 passes in the last scoring row.
    row("M T 10 F 9 word pairs", M, "F", true, "Twp=10 Fwp=9", "T and/or F Word Pair score too high!", "error",
        "txtTRawDiscrep", false);
    row("M P word pairs 7", M, "F", true, "Pwp=7", "P Word Pair score out of range!", "error",
        "txtPRawDiscrep", true);
    row("M J 4 P 3 word pairs", M, "F", true, "Jwp=4 Pwp=3", "J and/or P Word Pair score too high!", "error",
        "txtJRawDiscrep", false);

    // Hidden word pairs are checked as shown ones are, after the points.
    row("hidden pairs, points first", M, "F", false, "Ewp= Iwp=9 E=0 I=0", "Both E and I can't be zero!",
        "problem", "txtERaw", false);
    // Hiding the word pairs doesn't switch off their range check, so the focus can name a box that
    // is not shown.
    row("hidden G word pairs out of range", G, "F", false, "Ewp=99", "E Word Pair score out of range!", "error",
        "txtERawDiscrep", true);
    row("hidden M word pairs too high", M, "F", false, "Ewp=4 Iwp=3", "E and/or I Word Pair score too high!", "error",
        "txtERawDiscrep", false);
}

void TestRawPointsPanel::failedChecks()
{
    QFETCH(QString, form);
    QFETCH(QString, gender);
    QFETCH(bool, wordPairsShown);
    QFETCH(QString, points);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    QFETCH(bool, emptied);

    // The panel is filled first and changed second, so the fault comes from the row's changes
    // alone.
    Boxes boxes = filledPanel(gender);
    applyPoints(boxes, points);

    const scoring::RawPointsOutcome outcome = score(boxes, form, wordPairsShown);

    // Exactly one message is expected, even from rows with two faults: the first failed check ends
    // the run.
    QCOMPARE(texts(outcome.messages), QStringList{message});
    // last() needs a list that is not empty. The comparison above returns from the test if it
    // fails, so one message is certain here.
    const ui::Message& box = outcome.messages.last();
    QCOMPARE(box.buttons, ui::Buttons::Ok);
    if (title == "error") {
        QCOMPARE(box.title, QStringLiteral("Data Entry Error"));
        QCOMPARE(box.icon, ui::Icon::Critical);
    } else {
        QCOMPARE(box.title, QStringLiteral("Data Entry Problem"));
        QCOMPARE(box.icon, ui::Icon::None);
    }
    // This must come before the dereferences below, since a failed QVERIFY leaves the function.
    QVERIFY(outcome.problem);
    QCOMPARE(session::boxName(outcome.problem->box), focus);
    // Only a range check empties its box; the letters, scores and inconsistencies are not written.
    QCOMPARE(outcome.problem->emptied, emptied);
    QVERIFY(outcome.written.isEmpty());
}

void TestRawPointsPanel::scoring_data()
{
    // Unlike in failedChecks_data(), the rows stream straight into these columns, so each value
    // must have its column's type; hence the explicit QStringList{} for no messages.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<bool>("wordPairsShown");
    QTest::addColumn<QString>("points");  // every box: "E=15 I=10 ... Ewp=3 ..."
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("written");  // letters; scores; inconsistencies

    const QString G = "G", M = "M";
    // The trailing space here and in mPoints separates the last number from the word pairs that
    // rows append.
    const QString gPoints = "E=15 I=10 S=5 N=20 T=5 F=12 J=9 P=9 ";
    const QString mPoints = "E=14 I=7 S=10 N=12 T=12 F=12 J=11 P=5 ";
    const QString noPairs = "Ewp= Iwp= Swp= Nwp= Twp= Fwp= Jwp= Pwp=";

    QTest::newRow("Form G") << G << "F" << true << gPoints + "Ewp=3 Iwp=5 Swp=10 Nwp=2 Twp=0 Fwp=4 Jwp=2 Pwp=2"
                            << QStringList{} << "ENFP;9 31 15 1;5 15 0 0";
    // T and F tie at 12, so the letter is F with 12. Pairs I 4 and S 8 oppose E and N and are
    // reported as they are. The J/P pairs tie at 0, which leans to P against J but adds 0 points.
    QTest::newRow("Form M, score is the winning points")
        << M << "M" << true << mPoints + "Ewp=2 Iwp=4 Swp=8 Nwp=2 Twp=3 Fwp=3 Jwp=0 Pwp=0" << QStringList{}
        << "ENFJ;14 12 12 11;4 8 0 0";
    QTest::newRow("Form G, E 9 I 9") << G << "M" << true << "E=9 I=9 S=5 N=5 T=5 F=5 J=5 P=5 "
                                                                "Ewp=0 Iwp=0 Swp=0 Nwp=0 Twp=0 Fwp=0 Jwp=0 Pwp=0"
                                     << QStringList{} << "INFP;1 1 1 1;0 0 0 0";
    QTest::newRow("Form M, E 10 I 10") << M << "F" << true
                                       << "E=10 I=10 S=5 N=5 T=5 F=5 J=5 P=5 Ewp=0 Iwp=0 Swp=0 Nwp=0 Twp=0 Fwp=0 Jwp=0 Pwp=0"
                                       << QStringList{} << "INFP;10 5 5 5;0 0 0 0";
    // Typed zero word pairs are word pairs: Form G gives 1 against a first-pole letter.
    QTest::newRow("Form G, typed 0 and 0 word pairs")
        << G << "F" << true << "E=15 I=10 S=9 N=2 T=9 F=2 J=9 P=2 Ewp=0 Iwp=0 Swp=0 Nwp=0 Twp=0 Fwp=0 Jwp=0 Pwp=0"
        << QStringList{} << "ESTJ;9 13 13 13;1 1 1 1";
    // No word pairs entered: the message, then scoring with no inconsistency for those scales.
    QTest::newRow("Form G, no word pairs entered")
        << G << "F" << true << "E=15 I=10 S=9 N=2 T=9 F=2 J=9 P=2 " + noPairs << QStringList{"Missing Data!"}
        << "ESTJ;9 13 13 13;0 0 0 0";
    // One filled box is enough for a scale to be converted, with the empty one as 0. E/I: 0 to 2
    // opposes E, so 5. J/P: 0 and empty tie, which opposes J and gives 1, whereas two empty boxes
    // would give 0. S/N ties at 1 and also gives 1.
    QTest::newRow("Form G, one word-pair box of a scale empty")
        << G << "F" << true << "E=15 I=10 S=9 N=2 T=9 F=2 J=9 P=2 Ewp= Iwp=2 Swp=1 Nwp=1 Twp=3 Fwp=0 Jwp=0 Pwp="
        << QStringList{"Missing Data!"} << "ESTJ;9 13 13 13;5 1 0 1";
    // Word pairs hidden: what the boxes hold is scored, so the figures agree with the word-pair
    // points the record keeps; an empty hidden box asks for nothing and counts as 0.
    QTest::newRow("Form M, word pairs hidden and empty")
        << M << "F" << false << mPoints + noPairs << QStringList{} << "ENFJ;14 12 12 11;0 0 0 0";
    // The same points and pairs as the shown Form M row above, and the same figures: hiding
    // changes no result.
    QTest::newRow("Form M, word pairs hidden holding stored points")
        << M << "M" << false << mPoints + "Ewp=2 Iwp=4 Swp=8 Nwp=2 Twp=3 Fwp=3 Jwp=0 Pwp=0" << QStringList{}
        << "ENFJ;14 12 12 11;4 8 0 0";
    // The empty T counts as 0 against F's 4, which agrees with letter F. Were the pairs shown,
    // this empty box would raise the missing-data message.
    QTest::newRow("Form G, word pairs hidden holding stored points, one empty")
        << G << "F" << false << gPoints + "Ewp=3 Iwp=5 Swp=10 Nwp=2 Twp= Fwp=4 Jwp=2 Pwp=2" << QStringList{}
        << "ENFP;9 31 15 1;5 15 0 0";
    // Highest points the panel lets through.
    QTest::newRow("Form G, N 26 against S 0")
        << G << "M" << true << "E=26 I=0 S=0 N=26 T=0 F=19 J=0 P=30 Ewp=0 Iwp=0 Swp=0 Nwp=0 Twp=0 Fwp=0 Jwp=0 Pwp=0"
        << QStringList{} << "ENFP;51 53 39 61;1 0 0 0";
    QTest::newRow("Form G, F 21 for a woman")
        << G << "F" << true << "E=0 I=28 S=34 N=0 T=0 F=21 J=28 P=0 Ewp=1 Iwp=1 Swp=1 Nwp=1 Twp=1 Fwp=1 Jwp=1 Pwp=1"
        << QStringList{} << "ISFJ;57 67 43 55;0 1 0 1";
    QTest::newRow("Form M, highest pairs")
        << M << "F" << true << "E=21 I=0 S=0 N=26 T=12 F=12 J=11 P=11 Ewp=3 Iwp=3 Swp=0 Nwp=17 Twp=9 Fwp=9 Jwp=6 Pwp=0"
        << QStringList{} << "ENFP;21 26 12 11;3 0 0 6";
}

void TestRawPointsPanel::scoring()
{
    QFETCH(QString, form);
    QFETCH(QString, gender);
    QFETCH(bool, wordPairsShown);
    QFETCH(QString, points);
    QFETCH(QStringList, messages);
    QFETCH(QString, written);

    Boxes boxes = filledPanel(gender);
    applyPoints(boxes, points);

    const scoring::RawPointsOutcome outcome = score(boxes, form, wordPairsShown);
    // The texts are compared before the loop below, which would pass without checking anything if
    // the list were empty.
    QCOMPARE(texts(outcome.messages), messages);
    for (const ui::Message& m : outcome.messages) {
        QCOMPARE(m.title, QStringLiteral("Data Entry Error"));
        QCOMPARE(m.icon, ui::Icon::Critical);
    }
    // A message alone is no failure: Form G with empty word pairs reports them and is scored all
    // the same, so the problem must stay unset.
    QVERIFY(!outcome.problem);

    // "ENFP;9 31 15 1;5 15 0 0" splits into the letters, four scores and four inconsistencies,
    // each in the order of the scales list below.
    const QStringList parts = written.split(';');
    const QStringList scores = parts[1].split(' ');
    const QStringList figures = parts[2].split(' ');
    Boxes expected;
    const QStringList scales{"EI", "SN", "TF", "JP"};
    for (int s = 0; s < 4; ++s) {
        // Letters have no separators, so scale s takes the single character at s: scale 1 of
        // "ENFP" is "N".
        expected["txt" + scales[s]] = parts[0].mid(s, 1);
        expected["txt" + scales[s] + "Score"] = scores[s];
        expected["txt" + scales[s] + "Discrep"] = figures[s];
    }
    // Only the twelve result boxes are written; the points boxes keep what was typed.
    Boxes writtenBoxes;
    // Fields are turned back into box names so that both maps have the same keys.
    for (const auto& [field, text] : outcome.written)
        writtenBoxes[session::boxName(field)] = text;
    // Comparing whole maps catches a missing result box as well as an extra one, such as a points
    // box written by mistake.
    QCOMPARE(writtenBoxes, expected);
}

// The include of the moc output has to follow the class, which is declared in this .cpp file.
QTEST_MAIN(TestRawPointsPanel)
#include "tst_rawpointspanel.moc"
