/*
 * Checks the answer keys from text to score: parsing, the shape check, loading from the key
 * folder, counting points and turning them into letters and scores. The tests start from the
 * invented keys and either use them whole or spoil a single line. Scoring tests build a sheet from
 * a short text, pass it to CountPolePoints and give the points and word pairs to
 * ConvertPolePoints. Loading goes through settings and a folder, so those tests set up a
 * TestEnvironment first and reload the keys after changing the folder setting.
 */
#include "scoring/AnswerKeys.h"
#include "tests/scoring/SyntheticKeys.h"
#include "tests/support/TestEnvironment.h"

#include <QtTest>

using namespace scoring;

namespace {

// Only parses. The shape is left unchecked, so that a key with a wrong row can still be handed to
// checkKeyShape.
AnswerKey parsed(FormKind form, const QString& text)
{
    AnswerKey key;
    QString error;
    // A text that does not parse ends the whole run, since no result built on it would mean
    // anything.
    if (!parseKeyText(form, text, keyFileName(form), &key, &error))
        qFatal("synthetic key does not parse: %s", qPrintable(error));
    return key;
}

// "17=c 97=c", "all=a", "1-93= ": answers of pass 1.
AnswerColumn sheet(const QString& spec)
{
    // Parts are separated by semicolons and applied from left to right, so a later part overrides
    // an earlier one. Items that no part names stay unanswered, and an empty text gives an empty
    // sheet.
    AnswerColumn answers;
    for (const QString& part : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString where = part.left(eq);
        // The value is not trimmed: "1-93= " stores a blank in each item, which is different from
        // no answer.
        const QString value = part.mid(eq + 1);
        int from = 0, to = 0;
        if (where.contains(QLatin1Char('-'))) {
            from = where.section(QLatin1Char('-'), 0, 0).toInt();
            to = where.section(QLatin1Char('-'), 1, 1).toInt();
        } else {
            from = to = where.toInt();
        }
        // Both ends belong to the range; for a single item they are equal and the loop runs once.
        for (int i = from; i <= to; ++i)
            answers[std::size_t(i)] = value;
    }
    return answers;
}

QString resultText(const ScoringResult& r)
{
    // Each scale gives letter, score, slash and inconsistency, in the order E/I, S/N, T/F, J/P:
    // "S3/1" is letter S, score 3, inconsistency 1.
    QStringList parts;
    for (int s = 0; s < 4; ++s)
        parts << QStringLiteral("%1%2/%3").arg(r.letters[std::size_t(s)]).arg(r.scores[std::size_t(s)])
                     .arg(r.inconsistencies[std::size_t(s)]);
    return parts.join(QLatin1Char(' '));
}

// One line of the key text changed: `find` replaced by `replace` on the first line holding it.
QString mutate(const QString& text, const QString& find, const QString& replace)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.startsWith(find)) {
            // The whole line is replaced, not just the part that matched. So `find` may be only
            // the start of a line, and an empty `replace` removes the row.
            line = replace;
            return lines.join(QLatin1Char('\n'));
        }
    // Without a match the key would stay valid and the test would fail for a misleading reason, so
    // the run stops here and names the text.
    qFatal("no key line starts with %s", qPrintable(find));
    return text;
}

}  // namespace

class TestAnswerKeys : public QObject {
    Q_OBJECT
private slots:
    void syntheticKeysPassTheShapeCheck()
    {
        // This is the ground for the mutation tests below: an error there can be put down to the
        // one changed line only because the unchanged keys pass.
        for (FormKind form : {FormKind::M, FormKind::G}) {
            const QString text = form == FormKind::M ? testsupport::syntheticFormMKey() : testsupport::syntheticFormGKey();
            QString error;
            QVERIFY2(checkKeyShape(form, parsed(form, text), &error), qPrintable(error));
        }
    }

    void singleMutationsFailNamingTheCount_data()
    {
        QTest::addColumn<bool>("formG");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("named");
        // Each row changes one line; "+" appends a row instead.
        QTest::newRow("G one extra E row") << true << "+" << "G both 94 a E 1 no" << "FormG.key: pole E has rows: 20; a Form G key has 19";
        // Pole E has one word-pair row and six others of weight 2, which fall on items 1 to 6.
        // Item 10 still has weight 1, so raising it makes 8 instead of 7.
        QTest::newRow("G a weight changed") << true << "G both 10 b E 1 no" << "G both 10 b E 2 no"
                                            << "pole E has rows of weight 2: 8; a Form G key has 7";
        // S has 13 word-pair rows, items 34 to 46: nine items keyed for both poles and four for S
        // only. Clearing one flag leaves 12.
        QTest::newRow("G a word-pair flag dropped") << true << "G both 34 b S 2 yes" << "G both 34 b S 2 no"
                                                    << "pole S has word-pair rows: 12; a Form G key has 13";
        // The men's T rows are 15 word-pair rows, five from items 73 to 79 and the row with no
        // item, 21 together. The text ends at the pole, so it matches whatever the weight.
        QTest::newRow("G a missing men's row") << true << "G men 76 a T" << ""
                                               << "pole T (men) has rows: 20; a Form G key has 21";
        QTest::newRow("G a second row with no item") << true << "+" << "G men - - T 1 yes"
                                                     << "rows with no item: 2; a Form G key has 1";
        QTest::newRow("G c keyed on item 95") << true << "G both 95 b P 1 no" << "G both 95 c P 1 no"
                                              << "the letter c is keyed only on items 14, 17, 81 and 93";
        // Form M has 93 items with two rows each, 186 in all; one emptied line leaves 185.
        QTest::newRow("M a missing row") << false << "M both 1 b I 1 no" << ""
                                         << "FormM.key: the key has rows: 185; a Form M key has 186";
        QTest::newRow("M a weight changed") << false << "M both 1 a E 1 no" << "M both 1 a E 2 no"
                                            << "every row of a Form M key has weight 1";
        QTest::newRow("M a word-pair flag dropped") << false << "M both 27 a E 1 yes" << "M both 27 a E 1 no"
                                                    << "item 27 is a word-pair item";
        // The number of rows stays right here. Only the pairing breaks, because a now goes to S
        // while b still goes to I.
        QTest::newRow("M an item moved to another scale") << false << "M both 1 a E 1 no" << "M both 1 a S 1 no"
                                                          << "item 1 does not give a and b to the two poles of one scale";
    }
    void singleMutationsFailNamingTheCount()
    {
        QFETCH(bool, formG);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, named);
        const FormKind form = formG ? FormKind::G : FormKind::M;
        QString text = formG ? testsupport::syntheticFormGKey() : testsupport::syntheticFormMKey();
        // The key text ends in a line break, so an added row starts on a line of its own.
        text = find == QLatin1String("+") ? text + replace + QLatin1Char('\n') : mutate(text, find, replace);
        QString error;
        QVERIFY(!checkKeyShape(form, parsed(form, text), &error));
        // The error need only contain the expected part, so other wording around it does not
        // matter.
        QVERIFY2(error.contains(named), qPrintable(error));
    }

    void badKeyTextNamesFileAndLine()
    {
        AnswerKey key;
        QString error;
        QVERIFY(!parseKeyText(FormKind::M, QStringLiteral("# x\nM both 1 a E 1\n"), QStringLiteral("FormM.key"), &key, &error));
        QCOMPARE(error.left(18), QStringLiteral("FormM.key: line 2:"));
        QVERIFY(!parseKeyText(FormKind::G, QStringLiteral("G both 17/97 b/c S 1 no\n"), QStringLiteral("FormG.key"), &key, &error));
        QVERIFY(error.contains(QStringLiteral("either box of item 17 names one letter")));
    }

    // Without valid files every scoring command says what is wrong and scores nothing.
    void missingOrWrongKeysAreNamed()
    {
        testsupport::TestEnvironment env;
        const QString folder = env.folder() + QStringLiteral("/keys");
        QDir().mkpath(folder);
        session::writeSetting(QStringLiteral("AnswerKeyFolder"), folder);
        // The setting alone is not enough; the keys have to be read again before the empty folder
        // shows.
        reloadInstalledKeys();
        QVERIFY(!keyForScoring(FormKind::M));
        QVERIFY(env.ui().lastBox().text.contains(QStringLiteral("FormM.key is missing from the key folder ") + folder));
        QCOMPARE(env.ui().lastBox().title, QStringLiteral("Answer Keys"));

        // No reload stands between writing this file and asking for Form G. The test therefore
        // also expects that the G file is read no earlier than that request, not together with
        // Form M above.
        testsupport::writeText(folder + QStringLiteral("/FormG.key"),
                               mutate(testsupport::syntheticFormGKey(), QStringLiteral("G both 10 b E 1 no"),
                                      QStringLiteral("G both 10 b E 2 no")));
        QVERIFY(!keyForScoring(FormKind::G));
        QVERIFY(env.ui().lastBox().text.contains(QStringLiteral("pole E has rows of weight 2: 8")));

        testsupport::installSyntheticKeys(folder);
        // The boxes shown so far are removed, so that the empty list below speaks only for the two
        // requests that follow.
        env.ui().clearBoxes();
        QVERIFY(keyForScoring(FormKind::M));
        QVERIFY(keyForScoring(FormKind::G));
        QVERIFY(env.ui().boxes().isEmpty());
        reloadInstalledKeys();
    }

    void keyFolderDefaultsToTheDataFolder()
    {
        testsupport::TestEnvironment env;
        // No folder is set in this test, so the default has to come back.
        QCOMPARE(keyFolder(), files::join(files::dataFolder(), QStringLiteral("AnswerKeys")));
    }

    void workedCases_data()
    {
        QTest::addColumn<bool>("formG");
        QTest::addColumn<bool>("man");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("result");
        // With no points on either side every scale is a tie, and a tie goes to I, N, F and P.
        QTest::newRow("M empty sheet") << false << false << "" << "I0/0 N0/0 F0/0 P0/0";
        QTest::newRow("M every item a blank") << false << false << "1-93= " << "I0/0 N0/0 F0/0 P0/0";
        QTest::newRow("M upper-case answers score nothing") << false << false << "1-93=A" << "I0/0 N0/0 F0/0 P0/0";
        QTest::newRow("G empty sheet, woman") << true << false << "" << "I1/0 N1/0 F1/0 P1/0";
        // The row with no item gives a man one T point without any answer, which is enough to turn
        // the tied F into T.
        QTest::newRow("G empty sheet, man: the row with no item") << true << true << "" << "I1/0 N1/0 T1/0 P1/0";
        // Item 17 keys S for a (weight 2) and N for c (weight 2) in either box.
        QTest::newRow("G 17 c in both boxes counts once") << true << false << "17=c;97=c" << "I1/0 N5/0 F1/0 P1/0";
        // S and N get 2 points each, so the scale is tied again and shows N1, the same as an empty
        // sheet.
        QTest::newRow("G 17 a and 97 c both count") << true << false << "17=a;97=c" << "I1/0 N1/0 F1/0 P1/0";
        // Form G scores in these rows fit twice the difference, less 1 for E, S, T, J and plus 1
        // for I, N, F, P: two S points give 4 - 1 = 3, and two N points above give 4 + 1 = 5.
        QTest::newRow("G 17 a in the second box") << true << false << "97=a" << "I1/0 S3/1 F1/0 P1/0";
        QTest::newRow("G c on 78 has no row") << true << false << "78=c" << "I1/0 N1/0 F1/0 P1/0";
        // Item 14 keys "b or c" for E with weight 1, so c gives one point and a score of 2 - 1 =
        // 1.
        QTest::newRow("G b or c on item 14") << true << false << "14=c" << "E1/1 N1/0 F1/0 P1/0";
    }
    void workedCases()
    {
        QFETCH(bool, formG);
        QFETCH(bool, man);
        QFETCH(QString, answers);
        QFETCH(QString, result);
        const FormKind form = formG ? FormKind::G : FormKind::M;
        const AnswerKey key = parsed(form, formG ? testsupport::syntheticFormGKey() : testsupport::syntheticFormMKey());
        const PoleCounts counts = CountPolePoints(key, sheet(answers), man);
        QCOMPARE(resultText(ConvertPolePoints(form, counts.points, counts.wordPairs)), result);
    }

    void item17CountsItsWeightOnceAndBothRowsWhenBothMatch()
    {
        const AnswerKey key = parsed(FormKind::G, testsupport::syntheticFormGKey());
        // Boxes 17 and 97 belong to one key row of weight 2. With c in both, N must get 2 and not
        // 4.
        PoleCounts both = CountPolePoints(key, sheet(QStringLiteral("17=c;97=c")), false);
        QCOMPARE(both.points[PoleN], qint16(2));
        PoleCounts mixed = CountPolePoints(key, sheet(QStringLiteral("17=a;97=c")), false);
        QCOMPARE(mixed.points[PoleS], qint16(2));
        QCOMPARE(mixed.points[PoleN], qint16(2));
    }

    // Only the T/F points, letter, score and inconsistency follow the sex.
    void genderChangesOnlyTF()
    {
        const AnswerKey key = parsed(FormKind::G, testsupport::syntheticFormGKey());
        // The first range sets item 17 to a, and the later part changes it to c. Among the answers
        // that depend on the sex, b on item 70 scores F for a woman only.
        const AnswerColumn answers = sheet(QStringLiteral("1-40=a;41-96=b;17=c;97=c"));
        const PoleCounts w = CountPolePoints(key, answers, false);
        const PoleCounts m = CountPolePoints(key, answers, true);
        const ScoringResult rw = ConvertPolePoints(FormKind::G, w.points, w.wordPairs);
        const ScoringResult rm = ConvertPolePoints(FormKind::G, m.points, m.wordPairs);
        for (Pole p : {PoleE, PoleI, PoleS, PoleN, PoleJ, PoleP})
            QCOMPARE(w.points[p], m.points[p]);
        // One of the two poles has to differ, or the test would also pass if the sex were ignored.
        QVERIFY(w.points[PoleT] != m.points[PoleT] || w.points[PoleF] != m.points[PoleF]);
        for (int s : {ScaleEI, ScaleSN, ScaleJP}) {
            QCOMPARE(rw.letters[std::size_t(s)], rm.letters[std::size_t(s)]);
            QCOMPARE(rw.scores[std::size_t(s)], rm.scores[std::size_t(s)]);
        }
    }

    void enteredItemsAndTheMissingItemsQuestion_data()
    {
        QTest::addColumn<bool>("formG");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("asks");
        QTest::newRow("M 92 entered asks") << false << "1-92=a" << 92 << true;
        QTest::newRow("M 93 entered asks nothing") << false << "1-93=b" << 93 << false;
        QTest::newRow("M blanks count as entered") << false << "1-93= " << 93 << false;
        // Form M counts items 1 to 93 only, so the 33 answers after them do not lift the count
        // above 92.
        QTest::newRow("M items past 93 do not count") << false << "1-92=a;94-126=a" << 92 << true;
        QTest::newRow("G 74 entered asks") << true << "1-74=a" << 74 << true;
        QTest::newRow("G 75 entered asks nothing") << true << "1-75=a" << 75 << false;
        // For the count, box 97 is an entry of its own: 74 and 1 reach the 75 at which Form G
        // stops asking.
        QTest::newRow("G the second box of 17 counts toward 75") << true << "1-74=a;97=c" << 75 << false;
    }
    void enteredItemsAndTheMissingItemsQuestion()
    {
        QFETCH(bool, formG);
        QFETCH(QString, answers);
        QFETCH(int, count);
        QFETCH(bool, asks);
        testsupport::TestEnvironment env;
        const FormKind form = formG ? FormKind::G : FormKind::M;
        const qint16 entered = CountEnteredItems(form, sheet(answers));
        QCOMPARE(int(entered), count);
        // The reply is set before the call that may ask. As it is No, a false result means the
        // question was put, and true means it was not needed.
        env.ui().answer(ui::Answer::No);
        const bool score = ConfirmFewItems(form, entered);
        QCOMPARE(score, !asks);
        QCOMPARE(env.ui().boxes().size(), asks ? 1 : 0);
        if (asks) {
            QCOMPARE(env.ui().lastBox().text, QStringLiteral("Only  %1 items scored.  Click 'Yes' to score anyway.  "
                                                             "Click 'No' to go back to scoring").arg(count));
            QCOMPARE(env.ui().lastBox().title, QStringLiteral("Missing Items Alert!"));
            QCOMPARE(env.ui().lastBox().buttons, ui::Buttons::YesNo);
        }
    }
};

QTEST_MAIN(TestAnswerKeys)
#include "tst_answerkeys.moc"
