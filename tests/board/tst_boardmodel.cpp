// The board's geometry and rules in twips, without a window.

#include "board/BoardModel.h"

#include <QtTest>

using namespace board;

// Lets caption_data put whole Person values in its test table, which holds cells by their meta
// type.
Q_DECLARE_METATYPE(board::Person)

namespace {

// Letters and scores go in by position, one per pair: E/I, S/N, T/F, J/P. So "ENTP" with {21, 33,
// 15, 9} is E 21, N 33, T 15, P 9.
Person person(const QString& type, std::array<QVariant, 4> scores, const QString& name = QStringLiteral("NAME"))
{
    Person p;
    // A type shorter than four letters leaves the remaining letters as null variants, not empty
    // strings; "" gives a person with no letters at all.
    for (int i = 0; i < 4; ++i)
        p.letters[i] = i < type.size() ? QVariant(type.mid(i, 1)) : QVariant();
    p.scores = scores;
    p.lastName = name;
    return p;
}

// Switches on just the letters named, by the model's own index order: "EI" sets entries 0 and 4,
// and "" leaves all eight off. The match is case-sensitive.
Toggles only(const QString& letters)
{
    Toggles t{};
    for (int i = 0; i < kLetters; ++i)
        t[i] = letters.contains(letterAt(i));
    return t;
}

// A middle dot stands for a blank, as the captions are easier to read that way.
QString dots(QString s)
{
    // `s` is the function's own copy, so the replacement does not touch the caller's string.
    return s.replace(QLatin1Char(' '), QChar(0xB7));
}

}  // namespace

// Each _data slot fills a table and the slot of the same name runs once per row, fetching columns
// by name. Several slots are named after the board function they test; inside the class the member
// hides that function, so those calls need the board:: prefix.
class TestBoardModel : public QObject {
    Q_OBJECT
private slots:
    // Boxes 0 to 3 run down the left column (E, S, T, J) and 4 to 7 down the right (I, N, F, P);
    // -1 means no box. A box spans 3840 by 2000 twips, and the next starts 2100 further down or
    // 4600 further right.
    void hitTest_data()
    {
        QTest::addColumn<QPoint>("corner");
        QTest::addColumn<int>("box");
        // Every edge of a box is inside; one twip past it is outside.
        QTest::newRow("E top-left") << QPoint(600, 1000) << 0;
        QTest::newRow("E bottom-right") << QPoint(4440, 3000) << 0;
        QTest::newRow("E left-1") << QPoint(599, 2000) << -1;
        QTest::newRow("E top-1") << QPoint(2000, 999) << -1;
        QTest::newRow("past E right") << QPoint(4441, 2000) << -1;
        QTest::newRow("past E bottom") << QPoint(2000, 3001) << -1;
        // E ends at 3000 and S begins at 3100, so 3001 to 3099 belongs to neither.
        QTest::newRow("band E-S") << QPoint(2000, 3050) << -1;
        QTest::newRow("band end") << QPoint(2000, 3099) << -1;
        QTest::newRow("S top") << QPoint(2000, 3100) << 1;
        QTest::newRow("T bottom") << QPoint(600, 7200) << 2;
        QTest::newRow("band T-J") << QPoint(600, 7250) << -1;
        QTest::newRow("J bottom-right") << QPoint(4440, 9300) << 3;
        QTest::newRow("below J") << QPoint(4440, 9301) << -1;
        QTest::newRow("column band") << QPoint(4800, 2000) << -1;
        QTest::newRow("column band end") << QPoint(5199, 2000) << -1;
        QTest::newRow("I left") << QPoint(5200, 2000) << 4;
        QTest::newRow("N corner") << QPoint(9040, 5100) << 5;
        QTest::newRow("F top-left") << QPoint(5200, 5200) << 6;
        QTest::newRow("P bottom") << QPoint(7000, 9300) << 7;
        QTest::newRow("right of P") << QPoint(9041, 9300) << -1;
        // Label 1 starts here, so an untouched label must not count for a box.
        QTest::newRow("first label column") << QPoint(9200, 260) << -1;
        QTest::newRow("above the boxes") << QPoint(2000, 0) << -1;
        QTest::newRow("negative") << QPoint(-100, -100) << -1;
    }
    void hitTest()
    {
        QFETCH(QPoint, corner);
        QFETCH(int, box);
        QCOMPARE(board::hitTest(corner), box);
    }

    // Labels fill columns of 40, 260 twips apart downwards and 3100 across. Number 41 therefore
    // returns to the top at 260, with x = 9200 + 3100 = 12300.
    void labelStart_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("1") << 1 << QPoint(9200, 260);
        QTest::newRow("30") << 30 << QPoint(9200, 7800);
        QTest::newRow("40") << 40 << QPoint(9200, 10400);
        QTest::newRow("41") << 41 << QPoint(12300, 260);
        QTest::newRow("80") << 80 << QPoint(12300, 10400);
        QTest::newRow("81") << 81 << QPoint(15400, 260);
        QTest::newRow("200") << 200 << QPoint(21600, 10400);
        // 999 / 40 gives column 24 with remainder 39, so y = 260 + 39 * 260 = 10400.
        QTest::newRow("1000") << 1000 << QPoint(9200 + 24 * 3100, 10400);
    }
    void labelStart()
    {
        QFETCH(int, number);
        QFETCH(QPoint, place);
        QCOMPARE(board::labelStart(number), place);
        // Every starting place is outside the boxes and on the board.
        QCOMPARE(board::hitTest(place), -1);
        // The board is sized for as many people as the label's number, which makes the label under
        // test the last one on it.
        const QSize size = boardSize(number);
        QVERIFY(place.x() + kLabelWidth <= size.width());
        QVERIFY(place.y() + kLabelHeight <= size.height());
        // While every label fits the design size the board is that size: no scroll bars.
        if (place.y() + kLabelHeight <= kBoardHeight && place.x() + kLabelWidth <= kBoardWidth)
            QCOMPARE(size, QSize(kBoardWidth, kBoardHeight));
    }

    // Four slots for E, S, T, J stand before the name and four for I, N, F, P after it, joined by
    // blanks. An empty slot keeps its blanks, so "E·21··T·15·" has gaps for S and J. The dash
    // appears on a side only if that side shows a letter. A zero or null score is left out, and a
    // minus sign takes the place of the blank before the number.
    void caption_data()
    {
        QTest::addColumn<Person>("who");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("expected");
        const Person first = person("ENTP", {21, 33, 15, 9});
        const Person second = person("ISFJ", {5, 0, 27, 41});
        QTest::newRow("first, all") << first << "ESTJINFP" << "E·21··T·15··-·NAME·-··N·33··P·9";
        QTest::newRow("second, all") << second << "ESTJINFP" << "·S··J·41·-·NAME·-·I·5··F·27·";
        QTest::newRow("first, E and I") << first << "EI" << "E·21····-·NAME···";
        QTest::newRow("second, E and I") << second << "EI" << "···NAME·-·I·5···";
        QTest::newRow("first, none") << first << "" << "···NAME···";
        QTest::newRow("second, none") << second << "" << "···NAME···";
        QTest::newRow("Baker ENTP") << person("ENTP", {9, 15, 3, 21}, "Baker") << "ESTJINFP"
                                    << "E·9··T·3··-·Baker·-··N·15··P·21";
        QTest::newRow("all empty") << person("", {}, "Gray") << "ESTJINFP" << "···Gray···";
        QTest::newRow("INFP") << person("INFP", {1, 2, 3, 4}, "Hall") << "ESTJINFP"
                              << "···Hall·-·I·1·N·2·F·3·P·4";
        QTest::newRow("negative score") << person("ESTJ", {-3, 0, {}, 100}, "Ives") << "ESTJINFP"
                                        << "E-3·S·T·J·100·-·Ives···";
        QTest::newRow("score as text") << person("ESTJ", {QStringLiteral("7"), {}, {}, {}}, "Ives")
                                       << "ESTJINFP" << "E·7·S·T·J·-·Ives···";
        // A lower case letter matches no slot, so its score of 5 disappears with it.
        QTest::newRow("lower case e") << person("eSTJ", {5, 5, 5, 5}, "Jones") << "ESTJINFP"
                                      << "·S·5·T·5·J·5·-·Jones···";
        QTest::newRow("no name") << Person(person("ESTJ", {}, QString())) << "ESTJINFP"
                                 << "E·S·T·J·-····";
    }
    void caption()
    {
        QFETCH(Person, who);
        QFETCH(QString, on);
        QFETCH(QString, expected);
        QCOMPARE(dots(board::caption(who, only(on))), expected);
    }

    // Here the name is a null variant, whereas the "no name" row above wraps a null QString; both
    // must read as an empty name.
    void captionWithoutName()
    {
        Person p = person("INFP", {});
        p.lastName = QVariant();
        QCOMPARE(dots(board::caption(p, kAllOn)), QStringLiteral("····-·I·N·F·P"));
    }

    // The result is the last three characters of a blank followed by the number: " 5" stays whole,
    // " 123" loses its blank and " 1234" becomes "234".
    void countDisplay_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << 0 << " 0";
        QTest::newRow("5") << 5 << " 5";
        QTest::newRow("99") << 99 << " 99";
        QTest::newRow("123") << 123 << "123";
        QTest::newRow("1234") << 1234 << "234";
    }
    void countDisplay()
    {
        QFETCH(int, count);
        QFETCH(QString, shown);
        QCOMPARE(board::countDisplay(count), shown);
    }

    // Scopes 2 and 4 select whatever the ticks say, 6 follows the group tick, 7 the person's, and
    // the others select nobody. A tick of -1 is on; 0 and null are off.
    void selection_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QVariant>("groupTick");
        QTest::addColumn<QVariant>("personTick");
        QTest::addColumn<bool>("selected");
        const QVariant null;
        for (int scope : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
            for (const QVariant& tick : {QVariant(-1), QVariant(0), null}) {
                const bool ticked = !tick.isNull() && tick.toInt() != 0;
                const QString name = QStringLiteral("scope %1, tick %2").arg(scope).arg(tick.isNull() ? "null" : tick.toString());
                // The group tick alone, then the person's tick alone.
                QTest::newRow(qPrintable(name + " on group")) << scope << tick << QVariant(0)
                    << (scope == 2 || scope == 4 || (scope == 6 && ticked));
                // With the group tick held at 0, a scope that read the wrong field would fail on
                // the -1 rows.
                QTest::newRow(qPrintable(name + " on person")) << scope << QVariant(0) << tick
                    << (scope == 2 || scope == 4 || (scope == 7 && ticked));
            }
        }
    }
    void selection()
    {
        QFETCH(int, scope);
        QFETCH(QVariant, groupTick);
        QFETCH(QVariant, personTick);
        QFETCH(bool, selected);
        Person p;
        p.printGroup = groupTick;
        p.printIndividual = personTick;
        QCOMPARE(isSelected(session::PrintScope(scope), p), selected);
    }

    // Exactly "M" is blue. Lower case, a trailing blank, empty and null all give red.
    void genderColour_data()
    {
        QTest::addColumn<QVariant>("gender");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("M") << QVariant("M") << QColor(0, 0, 255);
        QTest::newRow("m") << QVariant("m") << QColor(255, 0, 0);
        QTest::newRow("F") << QVariant("F") << QColor(255, 0, 0);
        QTest::newRow("empty") << QVariant("") << QColor(255, 0, 0);
        QTest::newRow("null") << QVariant() << QColor(255, 0, 0);
        QTest::newRow("M with blank") << QVariant("M ") << QColor(255, 0, 0);
    }
    void genderColour()
    {
        QFETCH(QVariant, gender);
        QFETCH(QColor, colour);
        QCOMPARE(board::genderColour(gender), colour);
    }

    void countsFollowCorners()
    {
        const std::vector<QPoint> corners{{600, 1000}, {4440, 3000}, {2000, 3050}, {5200, 1000},
                                          {7000, 9300}, {9200, 260}};
        // Indexed by box: two corners in E, one in I (4), one in P (7). The band and the label
        // column add nothing, so six corners give a total of four.
        const std::array<int, kLetters> expected{2, 0, 0, 0, 1, 0, 0, 1};
        QCOMPARE(boxCounts(corners), expected);
        // One entry per corner in the same order, empty where the corner is in no box.
        const std::vector<QString> letters{"E", "E", "", "I", "P", ""};
        QCOMPARE(boxLetters(corners), letters);
    }

    void letterCounts()
    {
        const std::vector<Person> people{person("ENTP", {}), person("ISFJ", {}), person("eSTJ", {}),
                                         person("", {})};
        const std::array<int, kLetters> expected{1, 2, 2, 2, 1, 1, 1, 1};
        QCOMPARE(board::letterCounts(people), expected);
    }
};

// Supplies main and runs the slots. The .moc include below is needed because the Q_OBJECT class is
// defined in a .cpp, not a header.
QTEST_MAIN(TestBoardModel)
#include "tst_boardmodel.moc"
