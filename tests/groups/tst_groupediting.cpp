#include "groups/GroupEditing.h"

#include <QtTest>

class TestGroupEditing : public QObject {
    Q_OBJECT
private slots:
    void newKey_data();
    void newKey();
    void storedFormLetter_data();
    void storedFormLetter();
    void missingName_data();
    void missingName();
};

void TestGroupEditing::newKey_data()
{
    QTest::addColumn<QList<qint64>>("keys");
    QTest::addColumn<int>("next");  // 0: none
    QTest::newRow("no groups") << QList<qint64>{} << 2;
    QTest::newRow("1, 2, 7") << QList<qint64>{1, 2, 7} << 8;
    QTest::newRow("3, 4") << QList<qint64>{3, 4} << 5;
    QTest::newRow("out of order") << QList<qint64>{9, 3} << 10;
    QTest::newRow("last key that fits") << QList<qint64>{32766} << 32767;
    QTest::newRow("highest in use") << QList<qint64>{5, 32767} << 0;
}

void TestGroupEditing::newKey()
{
    QFETCH(QList<qint64>, keys);
    QFETCH(int, next);
    const std::optional<qint16> key = groups::nextGroupKey(keys);
    QCOMPARE(key.has_value(), next != 0);
    if (key)
        QCOMPARE(int(*key), next);
}

void TestGroupEditing::storedFormLetter_data()
{
    QTest::addColumn<QVariant>("form");
    QTest::addColumn<QString>("defaultForm");
    QTest::addColumn<QString>("stored");
    QTest::newRow("lower case") << QVariant("g") << "M" << "G";
    QTest::newRow("upper case kept") << QVariant("C") << "M" << "C";
    QTest::newRow("empty takes the default") << QVariant("") << "g" << "G";
    QTest::newRow("no value takes the default") << QVariant() << "m" << "M";
}

void TestGroupEditing::storedFormLetter()
{
    QFETCH(QVariant, form);
    QFETCH(QString, defaultForm);
    QFETCH(QString, stored);
    QCOMPARE(groups::formLetterToStore(form, defaultForm), stored);
}

void TestGroupEditing::missingName_data()
{
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<QVariant>("group");
    QTest::addColumn<QString>("field");  // empty: may be stored
    QTest::newRow("both names") << QVariant("Half Typed Co") << QVariant("G1") << "";
    QTest::newRow("no group name") << QVariant("Half Typed Co") << QVariant("") << "Group";
    QTest::newRow("group name of blanks") << QVariant("Half Typed Co") << QVariant("   ") << "Group";
    QTest::newRow("no company, the first to type") << QVariant("") << QVariant("") << "Company";
    QTest::newRow("company of no value") << QVariant() << QVariant("G1") << "Company";
}

void TestGroupEditing::missingName()
{
    QFETCH(QVariant, company);
    QFETCH(QVariant, group);
    QFETCH(QString, field);
    const std::optional<groups::MissingName> missing = groups::missingNameOfNewGroup(company, group);
    QCOMPARE(missing ? missing->field : QString(), field);
    if (missing)
        QVERIFY(missing->message.contains(QStringLiteral("the %1 column").arg(field)));
}

QTEST_MAIN(TestGroupEditing)
#include "tst_groupediting.moc"
