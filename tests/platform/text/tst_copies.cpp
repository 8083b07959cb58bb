/*
 * Checks how text::copiesFromText reads a typed number of copies: blanks around it are dropped, a
 * decimal fraction is rounded, and the result must lie from 1 to 999.
 */
#include "platform/text/Copies.h"

#include <QtTest>

class TestCopies : public QObject {
    Q_OBJECT
private slots:
    void copiesFromText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("copies");  // 0: no count

        QTest::newRow("one") << "1" << 1;
        QTest::newRow("highest") << "999" << 999;
        QTest::newRow("blanks around") << "  12 \t" << 12;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("above the highest") << "1000" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks only") << "   " << 0;
        QTest::newRow("blank inside") << "1 2" << 0;
        QTest::newRow("sign") << "+3" << 0;
        QTest::newRow("negative") << "-3" << 0;
        // An exact half goes to the even neighbour: 2.5 gives 2, and 1.5 in the next row gives 2
        // as well.
        QTest::newRow("half to even, down") << "2.5" << 2;
        QTest::newRow("half to even, up") << "1.5" << 2;
        QTest::newRow("fraction below a half") << "3.4" << 3;
        QTest::newRow("fraction above a half") << "3.51" << 4;
        QTest::newRow("point with nothing after") << "4." << 4;
        QTest::newRow("fraction only") << ".9" << 1;
        // 0.5 rounds to the even 0, which is below the lowest count, so it is refused.
        QTest::newRow("fraction to zero") << "0.5" << 0;
        QTest::newRow("highest fraction") << "999.4" << 999;
        // The range is judged after rounding: 999.4 becomes 999 and passes, 999.5 becomes 1000 and
        // does not.
        QTest::newRow("fraction past the highest") << "999.5" << 0;
        QTest::newRow("two points") << "1.2.3" << 0;
        QTest::newRow("comma") << "2,5" << 0;
        QTest::newRow("exponent") << "1e2" << 0;
        QTest::newRow("trailing letters") << "3x" << 0;
        // Unicode calls this a digit as well, but only 0 to 9 may count here.
        QTest::newRow("other script's digits") << QString::fromUtf8("\u0663") << 0;
        QTest::newRow("full-width digits") << QString::fromUtf8("\uFF13") << 0;
    }
    void copiesFromText()
    {
        QFETCH(QString, typed);
        QFETCH(int, copies);
        // A result without a value becomes 0, the mark the rows use for "no count".
        QCOMPARE(text::copiesFromText(typed).value_or(0), copies);
    }
};

QTEST_MAIN(TestCopies)
#include "tst_copies.moc"
