/*
 * Checks the conversion of pole points into letters, scores and inconsistencies against a table of
 * worked rows. A row gives the form, then points and word pairs as texts of eight numbers, and the
 * expected results as texts too. QtTest fills the table first and then calls the check once per
 * row, which parses both inputs, converts them and compares the joined results. The rows pin two
 * rule sets: Form G converts the difference between the two poles of a scale, while Form M reports
 * the leading pole's own points.
 */
#include "scoring/ConvertPolePoints.h"

#include <QtTest>

using namespace scoring;

namespace {

// "E I S N T F J P" as typed (the record's order) into pole order I, E, S, N, T, F, J, P.
PolePoints points(const QString& recordOrder)
{
    // A row must hold eight numbers, since the loop below reads positions 0 to 7. Text that is not
    // a number would come out of toInt() as 0.
    const QStringList v = recordOrder.split(' ', Qt::SkipEmptyParts);
    Q_ASSERT(v.size() == 8);
    // Position i of the text is stored at index order[i], so the first number lands at PoleE
    // whatever that index is.
    static constexpr Pole order[] = {PoleE, PoleI, PoleS, PoleN, PoleT, PoleF, PoleJ, PoleP};
    PolePoints p{};
    for (int i = 0; i < 8; ++i)
        p[order[i]] = qint16(v[i].toInt());
    return p;
}

QString joined(const std::array<qint16, 4>& values)
{
    QStringList out;
    for (qint16 v : values)
        out << QString::number(v);
    return out.join(' ');
}

}  // namespace

class TestConvertPolePoints : public QObject {
    Q_OBJECT
private slots:
    // QtTest links this to convert() by the _data suffix and finds both as private slots, so the
    // two must be renamed together.
    void convert_data();
    void convert();
};

void TestConvertPolePoints::convert_data()
{
    // Rows stream their values in this column order, and convert() fetches them by these names.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("points");     // E I S N T F J P
    QTest::addColumn<QString>("wordPairs");  // E I S N T F J P
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("scores");
    QTest::addColumn<QString>("inconsistencies");

    const QString noPairs = "0 0 0 0 0 0 0 0";
    // Worked examples; the other scales tie.
    QTest::newRow("G E 15 I 10") << "G" << "15 10 5 5 5 5 5 5" << noPairs << "ENFP" << "9 1 1 1" << "1 0 0 0";
    // A tie goes to the second pole (I, N, F or P), and Form G then gives 2 * 0 + 1 = 1.
    QTest::newRow("G E 10 I 10") << "G" << "10 10 5 5 5 5 5 5" << noPairs << "INFP" << "1 1 1 1" << "0 0 0 0";
    QTest::newRow("G E 8 I 12") << "G" << "8 12 5 5 5 5 5 5" << noPairs << "INFP" << "9 1 1 1" << "0 0 0 0";
    QTest::newRow("G letter E, pairs E 3 I 5") << "G" << "15 10 5 5 5 5 5 5" << "3 5 0 0 0 0 0 0" << "ENFP"
                                               << "9 1 1 1" << "5 0 0 0";
    QTest::newRow("G letter I, pairs E 4 I 1") << "G" << "8 12 5 5 5 5 5 5" << "4 1 0 0 0 0 0 0" << "INFP"
                                               << "9 1 1 1" << "5 0 0 0";
    QTest::newRow("G letter E, pairs E 6 I 2") << "G" << "15 10 5 5 5 5 5 5" << "6 2 0 0 0 0 0 0" << "ENFP"
                                               << "9 1 1 1" << "0 0 0 0";
    QTest::newRow("M E 14 I 7") << "M" << "14 7 5 5 5 5 5 5" << noPairs << "ENFP" << "14 5 5 5" << "0 0 0 0";
    QTest::newRow("M E 10 I 10") << "M" << "10 10 5 5 5 5 5 5" << noPairs << "INFP" << "10 5 5 5" << "0 0 0 0";
    // On Form M the inconsistency is the word-pair points of the pole that opposes the letter,
    // here I's 4.
    QTest::newRow("M letter E, pairs E 2 I 4") << "M" << "14 7 5 5 5 5 5 5" << "2 4 0 0 0 0 0 0" << "ENFP"
                                               << "14 5 5 5" << "4 0 0 0";
    // The same points, another rule set.
    QTest::newRow("M E 15 I 10") << "M" << "15 10 5 5 5 5 5 5" << noPairs << "ENFP" << "15 5 5 5" << "0 0 0 0";

    // Every scale, both forms, all four inconsistency branches.
    QTest::newRow("G mixed") << "G" << "15 10 5 20 5 12 9 9" << "3 5 10 2 0 4 2 2" << "ENFP" << "9 31 15 1"
                             << "5 15 0 0";
    QTest::newRow("M mixed") << "M" << "14 7 10 12 12 12 11 5" << "2 4 8 2 3 3 0 0" << "ENFJ" << "14 12 12 11"
                             << "4 8 0 0";
    // Tied word pairs lean to the second pole as well, so 3 and 3 oppose letter E and give I's 3.
    // Against a second-pole letter such a tie agrees and gives 0.
    QTest::newRow("M pair tie against a first-pole letter") << "M" << "14 7 5 5 5 5 5 5" << "3 3 0 0 0 0 0 0"
                                                            << "ENFP" << "14 5 5 5" << "3 0 0 0";
    QTest::newRow("G pair tie against a second-pole letter") << "G" << "7 14 5 5 5 5 5 5" << "3 3 0 0 0 0 0 0"
                                                             << "INFP" << "15 1 1 1" << "0 0 0 0";

    // Ties and empty scales.
    QTest::newRow("G all tied") << "G" << "5 5 5 5 5 5 5 5" << noPairs << "INFP" << "1 1 1 1" << "0 0 0 0";
    QTest::newRow("M all tied") << "M" << "5 5 7 7 9 9 3 3" << noPairs << "INFP" << "5 7 9 3" << "0 0 0 0";
    QTest::newRow("G 0 and 0") << "G" << noPairs << noPairs << "INFP" << "1 1 1 1" << "0 0 0 0";
    QTest::newRow("M 0 and 0") << "M" << noPairs << noPairs << "INFP" << "0 0 0 0" << "0 0 0 0";
    // Pairs of 0 and 0 are a tie too: they oppose each first-pole letter, which gives 2 * 0 + 1 =
    // 1 on Form G but 0 points on Form M.
    QTest::newRow("G pairs 0 and 0 against first poles") << "G" << "9 0 9 0 9 0 9 0" << noPairs << "ESTJ"
                                                         << "17 17 17 17" << "1 1 1 1";
    QTest::newRow("M pairs 0 and 0 against first poles") << "M" << "9 0 9 0 9 0 9 0" << noPairs << "ESTJ"
                                                         << "9 9 9 9" << "0 0 0 0";

    // Highest scores that the ranges allow.
    QTest::newRow("G highest first poles") << "G" << "26 0 34 0 33 0 28 0" << noPairs << "ESTJ"
                                           << "51 67 65 55" << "1 1 1 1";
    QTest::newRow("G highest second poles") << "G" << "0 28 0 26 0 21 0 30" << noPairs << "INFP"
                                            << "57 53 43 61" << "0 0 0 0";
    QTest::newRow("G highest F for a man's range") << "G" << "5 5 5 5 0 19 5 5" << noPairs << "INFP"
                                                   << "1 1 39 1" << "0 0 0 0";
    QTest::newRow("M highest first poles") << "M" << "21 0 26 0 24 0 22 0" << noPairs << "ESTJ"
                                           << "21 26 24 22" << "0 0 0 0";
    QTest::newRow("M highest second poles") << "M" << "0 21 0 26 0 24 0 22" << noPairs << "INFP"
                                            << "21 26 24 22" << "0 0 0 0";
    // All the pairs lean to first poles against second-pole letters, so 26 to 0 gives 2 * 26 - 1 =
    // 51.
    QTest::newRow("G highest word-pair inconsistency") << "G" << "0 28 0 26 0 21 0 30" << "26 0 34 0 33 0 28 0"
                                                       << "INFP" << "57 53 43 61" << "51 67 65 55";

    // Gender is no input: T 5, F 12 gives F 15 for anyone.
    QTest::newRow("G T 5 F 12") << "G" << "5 5 5 5 5 12 5 5" << noPairs << "INFP" << "1 1 15 1" << "0 0 0 0";
    // Word pairs above the pole's own points are converted all the same.
    QTest::newRow("G pairs above points") << "G" << "3 5 5 5 5 5 5 5" << "20 0 0 0 0 0 0 0" << "INFP"
                                          << "5 1 1 1" << "39 0 0 0";
}

void TestConvertPolePoints::convert()
{
    QFETCH(QString, form);
    QFETCH(QString, points);
    QFETCH(QString, wordPairs);
    QFETCH(QString, letters);
    QFETCH(QString, scores);
    QFETCH(QString, inconsistencies);

    // The fetched variable "points" hides the helper of the same name, so the call needs the
    // leading "::".
    const PolePoints p = ::points(points);
    const PolePoints w = ::points(wordPairs);
    // Any form text other than "G" selects Form M.
    const ScoringResult r = ConvertPolePoints(form == "G" ? FormKind::G : FormKind::M, p, w);
    QCOMPARE(r.letters[0] + r.letters[1] + r.letters[2] + r.letters[3], letters);
    QCOMPARE(joined(r.scores), scores);
    QCOMPARE(joined(r.inconsistencies), inconsistencies);
    // The result must also hand back both inputs unchanged.
    QVERIFY(r.polePoints == p);
    QVERIFY(r.wordPairPoints == w);
}

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestConvertPolePoints)
#include "tst_convertpolepoints.moc"
