#include "platform/widgets/DataGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "platform/files/Folders.h"
#include "tests/support/DataFixture.h"
#include "tests/support/PlatformEnvironment.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QtTest>

using widgets::DataGrid;
using db::GridColumn;
using db::RecordSet;

namespace {

using testsupport::peek;

// A window holding an editable grid over the people (qryAllData) of a fresh fixture, and a box
// to take the focus away from it.
struct PeopleGrid {
    QString file;
    QSqlDatabase database;
    RecordSet set;
    QWidget window;
    DataGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;

    bool open(testsupport::PlatformEnvironment& env)
    {
        file = files::join(env.dataFolder(), QStringLiteral("Grid.mdb"));
        if (!testsupport::makeDataFile(file))
            return false;
        QString error;
        database = db::openDataFile(file, &error);
        if (!set.open(database, testsupport::fixtureQuery("qryAllData")))
            return false;
        auto* layout = new QVBoxLayout(&window);
        grid = new DataGrid(&window);
        grid->setEditable(true);
        grid->setColumns({{"Group ID", "GroupID", GridColumn::Kind::Number},
                          {"Last Name", "LAST_NAME"},
                          {"EI Score", "EISCORE", GridColumn::Kind::Number},
                          {"Birth Date", "BIRTH_DATE", GridColumn::Kind::Date},
                          {"Notes", "NOTES"},
                          {"Company/Org. and Group", "CompanyGroup", GridColumn::Kind::Text, false, true},
                          {"Print", "PrintIndividual", GridColumn::Kind::Flag}});
        grid->setRecordSet(&set);
        tester = std::make_unique<QAbstractItemModelTester>(
            grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        other = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        return true;
    }
    ~PeopleGrid()
    {
        tester.reset();
        if (grid)
            grid->setRecordSet(nullptr);
        set.close();
        db::closeConnection(database);
    }
    QModelIndex cell(int row, const QString& field) const { return grid->model()->index(row, grid->columnOf(field)); }
    QString shown(int row, const QString& field) const { return cell(row, field).data().toString(); }
};

}  // namespace

class TestDataGrid : public QObject {
    Q_OBJECT
private slots:
    void currentRowIsTheRecordSets();
    void leavingARowWritesIt();
    void refusedWriteIsReportedAndShowsStored();
    void typedTextTakesTheColumnsKind_data();
    void typedTextTakesTheColumnsKind();
    void openEditorIsTakenOnCommitAndHide();
    void focusLeavingTheGridWritesWhenAsked();
    void destroyedWithTheFocus();
    void newRowAtTheEnd();
    void readOnlyGridTakesNoTyping();
    void typingEditsTheCurrentRowOnly();
    void aSetGoneFirstLeavesTheGridEmpty();
    void aDeletedRowGoesFromTheGrid_data();
    void aDeletedRowGoesFromTheGrid();
    void recordSelectorPicksTheRow_data();
    void recordSelectorPicksTheRow();
};

void TestDataGrid::currentRowIsTheRecordSets()
{
    testsupport::PlatformEnvironment env;
    PeopleGrid g;
    QVERIFY(g.open(env));
    // Ordered by last name: Berg, Dahl, Falk.
    QCOMPARE(g.grid->model()->rowCount(), 3);
    QCOMPARE(g.shown(0, "LAST_NAME"), QString("Berg"));
    QCOMPARE(g.grid->currentRow(), 0);

    QSignalSpy moved(g.grid, &DataGrid::currentRowChanged);
    g.grid->setCurrentRow(2);
    QCOMPARE(g.set.position(), 2);
    QCOMPARE(g.set.value("last_name").toString(), QString("Falk"));
    QCOMPARE(moved.last().at(0).toInt(), 2);

    g.set.moveTo(1);
    g.grid->followRecordSet();
    QCOMPARE(g.grid->currentRow(), 1);
    g.set.moveTo(g.set.count());  // past the last row: no current row
    g.grid->followRecordSet();
    QCOMPARE(g.grid->currentRow(), -1);
    QCOMPARE(g.grid->model()->headerData(1, Qt::Vertical).toString().trimmed(), QString());
}

void TestDataGrid::leavingARowWritesIt()
{
    testsupport::PlatformEnvironment env;
    PeopleGrid g;
    QVERIFY(g.open(env));
    QVERIFY(g.grid->model()->setData(g.cell(0, "NOTES"), "mended"));
    QVERIFY(g.grid->model()->setData(g.cell(0, "LAST_NAME"), "Borg"));
    QVERIFY(peek(g.file, "SELECT NOTES FROM MBTI WHERE FIRST_NAME = 'Ann'").isNull());  // not yet
    QCOMPARE(g.grid->model()->headerData(0, Qt::Vertical).toString(), QString("\u270E"));

    QSignalSpy written(g.grid, &DataGrid::rowWritten);
    g.grid->setCurrentRow(1);
    QCOMPARE(written.size(), 1);
    QCOMPARE(peek(g.file, "SELECT NOTES FROM MBTI WHERE FIRST_NAME = 'Ann'").toString(), QString("mended"));
    QCOMPARE(peek(g.file, "SELECT LAST_NAME FROM MBTI WHERE FIRST_NAME = 'Ann'").toString(), QString("Borg"));
    QCOMPARE(g.set.value("FIRST_NAME").toString(), QString("Carl"));
    QVERIFY(env.ui().boxes().isEmpty());
}

void TestDataGrid::refusedWriteIsReportedAndShowsStored()
{
    testsupport::PlatformEnvironment env;
    PeopleGrid g;
    QVERIFY(g.open(env));
    // No group 99: the file refuses the person's new group key, and the other edit of the row with it.
    QVERIFY(g.grid->model()->setData(g.cell(0, "GroupID"), "99"));
    QVERIFY(g.grid->model()->setData(g.cell(0, "NOTES"), "lost?"));
    QCOMPARE(g.shown(0, "GroupID"), QString("99"));
    QVERIFY(!g.grid->commit());

    QCOMPARE(env.ui().boxes().size(), 1);
    QCOMPARE(env.ui().lastBox().title, QString("Record Not Saved"));
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::Critical);
    QVERIFY(env.ui().lastBox().text.contains("group does not exist"));
    QCOMPARE(g.shown(0, "GroupID"), QString("2"));
    QCOMPARE(g.shown(0, "NOTES"), QString());
    QCOMPARE(peek(g.file, "SELECT GroupID FROM MBTI WHERE FIRST_NAME = 'Ann'").toInt(), 2);
    QVERIFY(peek(g.file, "SELECT NOTES FROM MBTI WHERE FIRST_NAME = 'Ann'").isNull());
    QCOMPARE(g.set.editMode(), RecordSet::EditMode::None);
}

void TestDataGrid::typedTextTakesTheColumnsKind_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("number") << "EISCORE" << " 23 " << true << QVariant(23);
    QTest::newRow("number emptied") << "EISCORE" << "" << true << QVariant();
    QTest::newRow("not a number") << "EISCORE" << "2x" << false << QVariant(15);
    QTest::newRow("date month/day/year") << "BIRTH_DATE" << "3/14/1968" << true << QVariant("1968-03-14");
    QTest::newRow("date as stored") << "BIRTH_DATE" << "1968-03-14" << true << QVariant("1968-03-14");
    QTest::newRow("two-digit year") << "BIRTH_DATE" << "3/14/68" << true << QVariant("1968-03-14");
    QTest::newRow("not a date") << "BIRTH_DATE" << "14/14/1968" << false << QVariant("1970-03-04");
    QTest::newRow("date emptied") << "BIRTH_DATE" << "" << true << QVariant();
    QTest::newRow("text emptied") << "LAST_NAME" << "" << true << QVariant("");
    QTest::newRow("text with quote") << "LAST_NAME" << "O'Berg" << true << QVariant("O'Berg");
}

void TestDataGrid::typedTextTakesTheColumnsKind()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QVariant, stored);
    testsupport::PlatformEnvironment env;
    PeopleGrid g;
    QVERIFY(g.open(env));
    QCOMPARE(g.grid->model()->setData(g.cell(0, field), typed), accepted);
    if (!accepted) {
        QCOMPARE(env.ui().lastBox().title, QString("Entry Not Accepted"));
        QVERIFY(env.ui().lastBox().text.contains(typed));
    }
    QVERIFY(g.grid->commit());
    const QVariant inFile = peek(g.file, QString("SELECT %1 FROM MBTI WHERE FIRST_NAME = 'Ann'").arg(field));
    QCOMPARE(inFile.isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(inFile.toString(), stored.toString());
}

void TestDataGrid::openEditorIsTakenOnCommitAndHide()
{
    testsupport::PlatformEnvironment env;
    PeopleGrid g;
    QVERIFY(g.open(env));
    g.window.show();
    // An open cell editor: what it holds is written by commit().
    g.grid->view()->setCurrentIndex(g.cell(1, "NOTES"));
    g.grid->view()->edit(g.cell(1, "NOTES"));
    auto* editor = g.grid->view()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText("typed, not yet left");
    QVERIFY(g.grid->commit());
    QCOMPARE(peek(g.file, "SELECT NOTES FROM MBTI WHERE FIRST_NAME = 'Carl'").toString(), QString("typed, not yet left"));

    // Hiding the grid (its window closing) writes the row too, an open editor's text with it.
    g.grid->view()->edit(g.cell(1, "NOTES"));
    QLineEdit* open = nullptr;
    for (QLineEdit* e : g.grid->view()->viewport()->findChildren<QLineEdit*>())
        if (!e->isHidden())
            open = e;
    QVERIFY(open);
    open->setText("at close");
    g.window.hide();
    QCOMPARE(peek(g.file, "SELECT NOTES FROM MBTI WHERE FIRST_NAME = 'Carl'").toString(), QString("at close"));
}

void TestDataGrid::focusLeavingTheGridWritesWhenAsked()
{
    testsupport::PlatformEnvironment env;
    PeopleGrid g;
    QVERIFY(g.open(env));
    g.window.show();
    g.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g.window));
    g.grid->view()->setFocus();
    QVERIFY(g.grid->model()->setData(g.cell(0, "NOTES"), "kept while focus stays"));
    g.other->setFocus();  // not asked: the row stays pending
    QVERIFY(peek(g.file, "SELECT NOTES FROM MBTI WHERE FIRST_NAME = 'Ann'").isNull());
    QCOMPARE(g.set.editMode(), RecordSet::EditMode::Edit);

    g.grid->setWriteOnFocusOut(true);
    g.grid->view()->setFocus();
    g.other->setFocus();
    QCOMPARE(peek(g.file, "SELECT NOTES FROM MBTI WHERE FIRST_NAME = 'Ann'").toString(),
             QString("kept while focus stays"));
}

// Deleting a grid that holds the focus moves the focus while its parts are taken down; the grid
// hears nothing of it, and the window's other controls go on working.
void TestDataGrid::destroyedWithTheFocus()
{
    testsupport::PlatformEnvironment env;
    PeopleGrid g;
    QVERIFY(g.open(env));
    g.grid->setWriteOnFocusOut(true);
    g.window.show();
    g.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g.window));
    g.grid->view()->setFocus();
    QVERIFY(g.grid->view()->hasFocus());
    delete g.grid;
    g.grid = nullptr;
    g.other->setFocus();
    QVERIFY(g.other->hasFocus());
    QTest::keyClicks(g.other, "still here");
    QCOMPARE(g.other->text(), QStringLiteral("still here"));
}

void TestDataGrid::newRowAtTheEnd()
{
    testsupport::PlatformEnvironment env;
    PeopleGrid g;
    QVERIFY(g.open(env));
    QVERIFY(g.grid->addNewRow());
    QCOMPARE(g.grid->model()->rowCount(), 4);
    QCOMPARE(g.grid->currentRow(), 3);
    QCOMPARE(g.grid->model()->headerData(3, Qt::Vertical).toString(), QString("*"));
    QVERIFY(g.grid->setValue("GroupID", 3));
    QVERIFY(g.grid->model()->setData(g.cell(3, "LAST_NAME"), "Gray"));
    g.grid->setCurrentRow(3);
    QCOMPARE(peek(g.file, "SELECT COUNT(*) FROM MBTI").toInt(), 3);  // not written while the person is on it
    g.grid->setCurrentRow(0);  // leaving the new row writes it
    QCOMPARE(peek(g.file, "SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Gray' AND GroupID = 3").toInt(), 1);
    QCOMPARE(g.grid->model()->rowCount(), 4);
    QCOMPARE(g.shown(3, "CompanyGroup"), QString("Acme - Board"));  // read back from the file

    // A new row the file refuses goes away, and the person is told.
    QVERIFY(g.grid->addNewRow());
    QVERIFY(g.grid->setValue("GroupID", 42));
    QVERIFY(!g.grid->commit());
    QCOMPARE(env.ui().lastBox().title, QString("Record Not Saved"));
    QCOMPARE(g.grid->model()->rowCount(), 4);
    QCOMPARE(peek(g.file, "SELECT COUNT(*) FROM MBTI").toInt(), 4);
}

void TestDataGrid::readOnlyGridTakesNoTyping()
{
    testsupport::PlatformEnvironment env;
    PeopleGrid g;
    QVERIFY(g.open(env));
    g.grid->setEditable(false);
    QVERIFY(!(g.cell(0, "NOTES").flags() & Qt::ItemIsEditable));
    QVERIFY(!g.grid->model()->setData(g.cell(0, "NOTES"), "x"));
    g.grid->setEditable(true);
    // A computed column stays read-only in an editable grid.
    QVERIFY(!(g.cell(0, "CompanyGroup").flags() & Qt::ItemIsEditable));
    QVERIFY(g.cell(0, "PrintIndividual").flags() & Qt::ItemIsUserCheckable);
    QVERIFY(g.grid->model()->setData(g.cell(0, "PrintIndividual"), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(g.grid->commit());
    QCOMPARE(peek(g.file, "SELECT PrintIndividual FROM MBTI WHERE FIRST_NAME = 'Ann'").toInt(), 1);
}

// Typing goes into the row the person is on: right after a click on the current cell (while a
// click-to-edit would still wait for a double click) and on a cell that cannot be edited, a
// typed letter never jumps to another row that begins with it.
void TestDataGrid::typingEditsTheCurrentRowOnly()
{
    testsupport::PlatformEnvironment env;
    PeopleGrid g;
    QVERIFY(g.open(env));
    g.window.show();
    g.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g.window));
    QTableView* view = g.grid->view();
    view->setFocus();
    QCOMPARE(g.shown(1, "LAST_NAME"), QString("Dahl"));

    view->setCurrentIndex(g.cell(0, "CompanyGroup"));
    QTest::keyClick(view, 'A');  // every row's group begins with "Acme"
    QCOMPARE(view->currentIndex().row(), 0);

    view->setCurrentIndex(g.cell(0, "LAST_NAME"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(g.cell(0, "LAST_NAME")).center());
    for (char c : QByteArray("Dorn"))
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(view->currentIndex().row(), 0);
    QVERIFY(g.grid->commit());
    QCOMPARE(peek(g.file, "SELECT LAST_NAME FROM MBTI WHERE FIRST_NAME = 'Ann'").toString(), QString("Dorn"));
    QCOMPARE(peek(g.file, "SELECT LAST_NAME FROM MBTI WHERE FIRST_NAME = 'Carl'").toString(), QString("Dahl"));
}

// The rows are the set's: a set that goes away before the grid lets it go leaves the grid with
// its columns and no rows, not with rows that are gone.
void TestDataGrid::aSetGoneFirstLeavesTheGridEmpty()
{
    testsupport::PlatformEnvironment env;
    PeopleGrid g;
    QVERIFY(g.open(env));
    {
        RecordSet people;
        QVERIFY(people.open(g.database, testsupport::fixtureQuery("qryAllData")));
        g.grid->setRecordSet(&people);
        QCOMPARE(g.grid->model()->rowCount(), 3);
    }
    QCOMPARE(g.grid->recordSet(), nullptr);
    QCOMPARE(g.grid->model()->rowCount(), 0);
    QCOMPARE(g.grid->model()->columnCount(), int(g.grid->columns().size()));
    QVERIFY(g.grid->commit());
}

void TestDataGrid::aDeletedRowGoesFromTheGrid_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("current");  // the row the grid shows current when it follows the set
    // The row that followed takes the deleted row's place; past the last row nothing is current.
    QTest::newRow("middle") << 1 << QStringList{"Berg", "Falk"} << 1;
    QTest::newRow("first") << 0 << QStringList{"Dahl", "Falk"} << 0;
    QTest::newRow("last") << 2 << QStringList{"Berg", "Dahl"} << -1;
}

// The set deletes its current row while the grid shows it: the grid loses that row and no other,
// and does not move the set while the row goes.
void TestDataGrid::aDeletedRowGoesFromTheGrid()
{
    QFETCH(int, row);
    QFETCH(QStringList, left);
    QFETCH(int, current);
    testsupport::PlatformEnvironment env;
    PeopleGrid g;
    QVERIFY(g.open(env));
    g.window.show();
    g.grid->setCurrentRow(row);
    QCOMPARE(g.set.position(), row);
    // The view moves its current row off the row that goes: no move of the person's, so the grid
    // does not tell of one.
    QSignalSpy moved(g.grid, &DataGrid::currentRowChanged);
    QVERIFY2(g.set.deleteCurrent(), qPrintable(g.set.lastError()));
    QCOMPARE(moved.count(), 0);
    QStringList shown, inSet;
    for (int r = 0; r < g.grid->model()->rowCount(); ++r) {
        shown << g.shown(r, "LAST_NAME");
        inSet << g.set.valueAt(r, "LAST_NAME").toString();
    }
    QCOMPARE(shown, left);
    QCOMPARE(inSet, left);
    QCOMPARE(peek(g.file, "SELECT group_concat(LAST_NAME, ',') FROM (SELECT LAST_NAME FROM MBTI ORDER BY LAST_NAME)")
                 .toString(), left.join(','));
    g.grid->followRecordSet();
    QCOMPARE(g.grid->currentRow(), current);
    QVERIFY(env.ui().boxes().isEmpty());
}

void TestDataGrid::recordSelectorPicksTheRow_data()
{
    QTest::addColumn<bool>("editable");
    QTest::newRow("editable") << true;
    QTest::newRow("read-only") << false;
}

// A click on a row's record selector (the grey box at its left) makes the row current and selected
// whole, in an editable grid as in a read-only one; the row left is written first.
void TestDataGrid::recordSelectorPicksTheRow()
{
    QFETCH(bool, editable);
    testsupport::PlatformEnvironment env;
    PeopleGrid g;
    QVERIFY(g.open(env));
    g.grid->setEditable(editable);
    g.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g.window));
    if (editable)
        QVERIFY(g.grid->model()->setData(g.cell(0, "NOTES"), "mended"));
    QHeaderView* selectors = g.grid->view()->verticalHeader();
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {},
                      QPoint(selectors->width() / 2, selectors->sectionViewportPosition(2) + selectors->sectionSize(2) / 2));
    QCOMPARE(g.grid->currentRow(), 2);
    QCOMPARE(g.set.value("LAST_NAME").toString(), QString("Falk"));
    QVERIFY(g.grid->view()->selectionModel()->isRowSelected(2, {}));
    if (editable)
        QCOMPARE(peek(g.file, "SELECT NOTES FROM MBTI WHERE FIRST_NAME = 'Ann'").toString(), QString("mended"));
    QVERIFY(env.ui().boxes().isEmpty());
}

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
