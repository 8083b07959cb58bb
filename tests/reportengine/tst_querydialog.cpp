// The query dialog itself: the fields under the names the person knows, the question naming the
// report by its title, and the keys every dialog of the program answers to.

#include "reportengine/QueryDialog.h"
#include "tests/support/PlatformEnvironment.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace reportengine;

// Builds the real query dialog and drives it through its child widgets, which are found by object
// name, then compares what the person reads with what the dialog holds underneath. An entry of a
// field list carries the caption as its text and the field name as its item data, so a caption and
// its field are two sides of one entry. The data methods feed rows to the test of the same name.
// The platform environment is created before the dialog and so outlives it.
class TestQueryDialog : public QObject {
    Q_OBJECT
private slots:
    void fieldsByTheirNames_data();
    void fieldsByTheirNames();
    void columnsThatMeanNothingAreLeftOut();
    void questionNamesTheReportByItsTitle();
    void keys_data();
    void keys();
};

void TestQueryDialog::fieldsByTheirNames_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("field");
    QTest::newRow("first name") << "people" << "First Name" << "FIRST_NAME";
    QTest::newRow("a score") << "people" << "E/I Score" << "EISCORE";
    QTest::newRow("a scale's letter") << "people" << "J/P Scale" << "JP";
    QTest::newRow("date taken") << "people" << "Date Taken" << "TAKE_DATE";
    QTest::newRow("the type") << "people" << "Type" << "TypeCode";
    QTest::newRow("the group's form") << "people" << "Form" << "GroupForm";
    QTest::newRow("a group's size") << "groups" << "Group Size" << "People";
}

void TestQueryDialog::fieldsByTheirNames()
{
    QFETCH(QString, view);
    QFETCH(QString, caption);
    QFETCH(QString, field);
    testsupport::PlatformEnvironment env;
    QueryDialog dialog(view, QStringLiteral("Report"));
    // The rows of the dialog are numbered from 1, so the lists run from cboField1 up to the number
    // kRows, and a caption has to be offered in each of them.
    for (int r = 1; r <= QueryDialog::kRows; ++r) {
        auto* box = dialog.findChild<QComboBox*>(QStringLiteral("cboField%1").arg(r));
        QVERIFY(box);
        const int i = box->findText(caption);
        // findText gives -1 for a caption that is missing, and 0 is the first entry of the list.
        // Both fail here, so a field has to stand somewhere after the first entry.
        QVERIFY2(i > 0, qPrintable(caption));
        QCOMPARE(box->itemData(i).toString(), field);
    }
}

void TestQueryDialog::columnsThatMeanNothingAreLeftOut()
{
    testsupport::PlatformEnvironment env;
    QueryDialog dialog(QStringLiteral("people"), QStringLiteral("Report"));
    auto* box = dialog.findChild<QComboBox*>(QStringLiteral("cboField1"));
    // The unwanted columns are looked for in the item data, where a friendly caption could not
    // hide them. The underscore is looked for in the captions, where it would mean that a raw name
    // such as LAST_NAME shows through.
    QStringList shown, underneath;
    for (int i = 0; i < box->count(); ++i) {
        shown << box->itemText(i);
        underneath << box->itemData(i).toString();
    }
    for (const char* column : {"PartID", "GroupID", "Field6", "PrintIndividual", "PrintGroup", "CompanyGroup"})
        QVERIFY2(!underneath.contains(QLatin1String(column)), column);
    for (const QString& text : shown)
        QVERIFY2(!text.contains(QLatin1Char('_')), qPrintable(text));
}

void TestQueryDialog::questionNamesTheReportByItsTitle()
{
    testsupport::PlatformEnvironment env;
    QueryDialog dialog(QStringLiteral("people"), QStringLiteral("Dominant Alike Groups"));
    QStringList labels;
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        labels << l->text();
    QVERIFY2(labels.contains(QStringLiteral("Which records should \"Dominant Alike Groups\" print?")),
             qPrintable(labels.join(QLatin1Char('|'))));
}

// Enter presses OK, Escape cancels, wherever the focus is.
void TestQueryDialog::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("accepted");
    // Qt has two key codes here: Key_Return is the main key and Key_Enter the one on the number
    // pad. The rows try one of each, on two kinds of widget.
    QTest::newRow("Enter in the value") << int(Qt::Key_Return) << "txtValue1" << true;
    QTest::newRow("Enter on a field list") << int(Qt::Key_Enter) << "cboField2" << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "txtValue1" << false;
}

void TestQueryDialog::keys()
{
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(bool, accepted);
    testsupport::PlatformEnvironment env;
    QueryDialog dialog(QStringLiteral("people"), QStringLiteral("Report"));
    auto* field = dialog.findChild<QComboBox*>(QStringLiteral("cboField1"));
    field->setCurrentIndex(field->findText(QStringLiteral("Last Name")));
    dialog.findChild<QLineEdit*>(QStringLiteral("txtValue1"))->setText(QStringLiteral("Ames"));
    dialog.show();
    // Focus and key presses need a window that is on the screen, so the test waits for it before
    // it sets the focus.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* target = dialog.findChild<QWidget*>(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    // Both answers close the dialog, so being hidden does not tell OK from Cancel; accepted()
    // does.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.accepted(), accepted);
    if (accepted) {
        // The selection is a list of alternatives, each a list of conditions. One filled row gives
        // one alternative, and the size is checked first because first() needs a list that is not
        // empty.
        QCOMPARE(dialog.selection().anyOf.size(), 1);
        QCOMPARE(dialog.selection().anyOf.first().first().field, QStringLiteral("LAST_NAME"));
        QCOMPARE(dialog.selection().anyOf.first().first().value.toString(), QStringLiteral("Ames"));
    }
}

QTEST_MAIN(TestQueryDialog)
#include "tst_querydialog.moc"
