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
        QTest::newRow("fraction") << "2.5" << 0;
        QTest::newRow("trailing letters") << "3x" << 0;
        QTest::newRow("other script's digits") << QString::fromUtf8("\u0663") << 0;
        QTest::newRow("full-width digits") << QString::fromUtf8("\uFF13") << 0;
    }
    void copiesFromText()
    {
        QFETCH(QString, typed);
        QFETCH(int, copies);
        QCOMPARE(text::copiesFromText(typed).value_or(0), copies);
    }
};

QTEST_MAIN(TestCopies)
#include "tst_copies.moc"
