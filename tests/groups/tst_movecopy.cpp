// The people mover end to end: moving a person, copying people through the group chooser and the
// record window, and where copy mode ends.

#include "app/navigation/Navigation.h"
#include "session/PersonHandover.h"
#include "entry/frmDataEntry.h"
#include "session/CurrentGroup.h"
#include "groups/MoveCopyWindows.h"
#include "platform/widgets/NameFinder.h"
#include "groups/frmGroupChange.h"
#include "platform/widgets/DataGrid.h"
#include "platform/db/RecordSet.h"
#include "platform/widgets/ImageButton.h"
#include "session/Settings.h"
#include "shell/frmReports.h"
#include "tests/groups/GroupsFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "tests/support/WindowParts.h"

namespace {

using testsupport::button;
using testsupport::grid;

QString cellText(widgets::DataGrid* g, int row, const QString& field)
{
    return g->model()->index(row, g->columnOf(field)).data().toString();
}

// The row of the grid whose `field` shows `text`; -1 when none does.
int rowOf(widgets::DataGrid* g, const QString& field, const QString& text)
{
    for (int r = 0; r < g->model()->rowCount(); ++r)
        if (cellText(g, r, field) == text)
            return r;
    return -1;
}

int tabOf(QWidget* w) { return w->findChild<QTabWidget*>("SSTab1")->currentIndex(); }

using testsupport::MainStandIn;

void resetAll()
{
    session::resetCurrentGroup();
    session::handover().reset();
}

// Gus Hill (group 3, Form G) fits the bounds of Form G and Form M alike; group 4 has nobody.
const QStringList kMore = {
    "INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, GENDER, BIRTH_DATE, TAKE_DATE, RACE, POSITION, EDUCATION, NOTES, "
    "EI, EISCORE, SN, SNSCORE, TF, TFSCORE, TFDISCREP, JP, JPSCORE, Form, Field6, Field7, ERaw, Q01, PrintIndividual) "
    "VALUES (3, 'Gus', 'Hill', 'M', '1961-07-08', '2020-01-02', 'r', 'Boss', 'edu', 'note', 'I', 15, 'S', 21, 'T', 17, "
    "'4.6', 'J', 19, 'G', 'Dr', 'Jr', 9, 'a', 1)",
    "INSERT INTO Groups (GroupID, Company, \"Group\", Form, PrintGroup) VALUES (4, 'Zeta', 'Empty', 'G', 0)",
};

// One cycle of copying: pick `last` in the people mover's copy list, pick `group` in the chooser,
// and let `inRecordWindow` check and leave the record window.
void queueCopy(testsupport::TestEnvironment& env, const QString& last, const QString& group,
               std::function<void(entry::frmDataEntry*)> inRecordWindow)
{
    env.ui().onWindow("frmGroupChange", [=](QWidget* w) {
        QCOMPARE(session::handover().gCopyPerson, qint16(0));
        widgets::DataGrid* g = grid(w, "TDBGridAllData");
        const int row = rowOf(g, "LAST_NAME", last);
        QVERIFY(row >= 0);
        g->setCurrentRow(row);
        button(w, "Command1")->click();
    });
    env.ui().onWindow("frmChooseGroup", [=](QWidget* w) {
        QCOMPARE(session::handover().gCopyPerson, qint16(-1));
        widgets::DataGrid* g = grid(w, "TDBGridCompanyGroup");
        const int row = rowOf(g, "CompanyGroup", group);
        QVERIFY(row >= 0);
        g->setCurrentRow(row);
        button(w, "SSCommand2")->click();
    });
    env.ui().onWindow("frmDataEntry", [=](QWidget* w) { inRecordWindow(static_cast<entry::frmDataEntry*>(w)); });
}

}  // namespace

class TestMoveCopy : public QObject {
    Q_OBJECT
private slots:
    // The windows of this chain open each other through the navigation.
    void initTestCase() { app::registerWindows(); }
    void init() { resetAll(); }
    void cleanup() { resetAll(); }

    void columnsShowTheirCaptionsAndFillTheLists();
    void leadingNumberOfText_data();
    void leadingNumberOfText();
    void moveAPersonAndSeeTheNewGroup();
    void changeGroupWithNothingToMoveWritesNothing();
    void copyWithNothingSelectedDoesNothing();
    void copyIntoGroupsOneAfterAnother();
    void copyOfAPersonWithoutDateNotesOrInconsistencies();
    void refusedCopyStaysOnScreen();
    void copyModeOutlivesTheRecordWindow_data();
    void copyModeOutlivesTheRecordWindow();
    void dataEntryCommandsEndCopyMode_data();
    void dataEntryCommandsEndCopyMode();
    void nextDataEntryCopiesNobody_data();
    void nextDataEntryCopiesNobody();
};

void TestMoveCopy::leadingNumberOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("whole") << "7" << 7;
    QTest::newRow("fraction rounds") << "3.6" << 4;
    QTest::newRow("leading blanks and tail") << "  5 pairs" << 5;
    QTest::newRow("negative") << "-2" << -2;
    QTest::newRow("no number") << "x5" << 0;
    QTest::newRow("too large") << "99999" << 32767;
}

void TestMoveCopy::leadingNumberOfText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(groups::leadingNumber(text)), value);
}

// Every column header can be read whole, and the lists of the Move tab leave no blank strip at
// their right.
void TestMoveCopy::columnsShowTheirCaptionsAndFillTheLists()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    groups::frmGroupChange w(db::Connection::open(db::kFrontEndSource));
    w.show();
    for (int tab : {0, 1}) {
        w.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(tab);
        QApplication::processEvents();
        for (const char* name : tab == 0 ? std::vector<const char*>{"TDBGridMBTI", "TDBGridGroups"}
                                         : std::vector<const char*>{"TDBGridAllData"}) {
            widgets::DataGrid* g = grid(&w, name);
            QTableView* view = g->view();
            QHeaderView* header = view->horizontalHeader();
            int right = 0;
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                if (view->isColumnHidden(c))
                    continue;
                const QString caption = g->model()->headerData(c, Qt::Horizontal).toString();
                QVERIFY2(header->sectionSize(c) >= header->fontMetrics().horizontalAdvance(caption),
                         qPrintable(QString("%1: %2").arg(name, caption)));
                right = std::max(right, header->sectionViewportPosition(c) + header->sectionSize(c));
            }
            if (tab == 0)
                QVERIFY2(right >= view->viewport()->width() - 1, name);
        }
    }
}

void TestMoveCopy::moveAPersonAndSeeTheNewGroup()
{
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    int depth = 0;
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        QCOMPARE(tabOf(w), 0);
        widgets::DataGrid* people = grid(w, "TDBGridMBTI");
        widgets::DataGrid* groups = grid(w, "TDBGridGroups");
        QCOMPARE(cellText(groups, 0, "CompanyGroup"), QString("Acme - Board"));
        const int row = rowOf(people, "LAST_NAME", "Falk");
        QCOMPARE(cellText(people, row, "CompanyGroup"), QString("Acme - Board"));
        people->setCurrentRow(row);
        groups->setCurrentRow(rowOf(groups, "CompanyGroup", "Acme - Sales"));
        QCOMPARE(w->findChild<QLineEdit*>("txtNewGroupID")->text(), QString("2"));
        depth = int(env.ui().windowStack().size());
        button(w, "SSCommand3")->click();
    });
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        // Read anew, on the Move tab, in the same place of the window stack.
        QCOMPARE(int(env.ui().windowStack().size()), depth);
        QCOMPARE(tabOf(w), 0);
        widgets::DataGrid* people = grid(w, "TDBGridMBTI");
        QCOMPARE(cellText(people, rowOf(people, "LAST_NAME", "Falk"), "CompanyGroup"), QString("Acme - Sales"));
        button(w, "Command3")->click();
    });
    env.ui().showModal(groups::makeGroupChangeWindow());
    QCOMPARE(env.ui().windowsShown(), QStringList({"frmReports", "frmGroupChange", "frmGroupChange"}));
    QCOMPARE(fixture.peek("SELECT GroupID FROM MBTI WHERE LAST_NAME = 'Falk'").toInt(), 2);
    QVERIFY(env.ui().boxes().isEmpty());
}

void TestMoveCopy::changeGroupWithNothingToMoveWritesNothing()
{
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    // No people at all: nothing to move, and the window stays.
    groupstest::Fixture fixture(env.dataFolder(), {"DELETE FROM MBTI"});
    QVERIFY(fixture.ok());
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        button(w, "SSCommand3")->click();
        QVERIFY(w->isVisible());
    });
    env.ui().showModal(groups::makeGroupChangeWindow());
    QCOMPARE(env.ui().windowsShown().count("frmGroupChange"), 1);
    QVERIFY(env.ui().boxes().isEmpty());
}

void TestMoveCopy::copyWithNothingSelectedDoesNothing()
{
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        QVERIFY(grid(w, "TDBGridAllData")->view()->selectionModel()->selectedRows().isEmpty());
        button(w, "Command1")->click();
        QVERIFY(w->isVisible());
        QCOMPARE(session::handover().gCopyPerson, qint16(0));
        button(w, "Command2")->click();
    });
    env.ui().showModal(groups::makeGroupChangeWindow());
    QCOMPARE(env.ui().windowsShown(), QStringList({"frmReports", "frmGroupChange"}));
}

void TestMoveCopy::copyIntoGroupsOneAfterAnother()
{
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder(), kMore);
    QVERIFY(fixture.ok());
    session::gUseWP = 1;
    QList<int> depths;
    auto saved = [&](const QString& count) {
        return [&, count](entry::frmDataEntry* w) {
            depths << int(env.ui().windowStack().size());
            QPushButton* exit = button(w, "SSCommand2");
            QCOMPARE(exit->text(), QString("&OK"));
            QVERIFY(exit->isEnabled());
            QVERIFY(!w->isAdding());
            QCOMPARE(w->findChild<QLabel*>("lblCount")->text(), count);
            QCOMPARE(w->text("txtLastName"), QString("Hill"));
            QCOMPARE(w->navigator()->caption(), QString("Hill"));
            exit->click();
        };
    };
    // Into a group that has people, then into an empty group: one frame of the stack throughout.
    queueCopy(env, "Hill", "Acme - Sales", saved("Count = 3"));
    queueCopy(env, "Hill", "Zeta - Empty", saved("Count = 1"));
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        depths << int(env.ui().windowStack().size());
        QCOMPARE(tabOf(w), 1);
        QCOMPARE(session::handover().gCopyPerson, qint16(0));
        button(w, "Command2")->click();
    });
    env.ui().showModal(groups::makeGroupChangeWindow());
    QCOMPARE(depths, QList<int>({2, 2, 2}));
    QCOMPARE(env.ui().windowsShown(),
             QStringList({"frmReports", "frmGroupChange", "frmChooseGroup", "frmDataEntry", "frmGroupChange",
                          "frmChooseGroup", "frmDataEntry", "frmGroupChange"}));
    QVERIFY2(env.ui().boxes().isEmpty(), qPrintable(env.ui().messageTexts().join('\n')));
    QCOMPARE(session::handover().gCopyPerson, qint16(0));

    // Both copies are new rows, with the picked group's Form; the source is untouched.
    for (const auto& [group, form] : {std::pair{2, "M"}, std::pair{4, "G"}}) {
        const QString where = QString(" FROM MBTI WHERE LAST_NAME = 'Hill' AND GroupID = %1").arg(group);
        QCOMPARE(fixture.peek("SELECT count(*)" + where).toInt(), 1);
        QCOMPARE(fixture.peek("SELECT FIRST_NAME || '|' || GENDER || '|' || NOTES || '|' || Form || '|' || EI || EISCORE "
                              "|| SN || SNSCORE || TF || TFSCORE || JP || JPSCORE || '|' || TFDISCREP || EIDISCREP || '|' "
                              "|| TAKE_DATE || '|' || BIRTH_DATE || '|' || POSITION || RACE || EDUCATION" + where)
                     .toString(),
                 QString("Gus|M|Copied note|%1|I15S21T17J19|50|2020-01-02|1961-07-08|Bossredu").arg(form));
        // Title and suffix stay empty; raw points, answers and the print tick are not carried.
        QCOMPARE(fixture.peek("SELECT COALESCE(Field6, '') || COALESCE(Field7, '') || COALESCE(ERaw, '') || "
                              "COALESCE(Q01, '') || PrintIndividual" + where).toString(),
                 QString("0"));
    }
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE LAST_NAME = 'Hill'").toInt(), 3);
    QCOMPARE(fixture.peek("SELECT NOTES || Field6 FROM MBTI WHERE LAST_NAME = 'Hill' AND GroupID = 3").toString(),
             QString("noteDr"));
}

void TestMoveCopy::copyOfAPersonWithoutDateNotesOrInconsistencies()
{
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    queueCopy(env, "Dahl", "Acme - Sales", [&](entry::frmDataEntry* w) {
        QCOMPARE(w->findChild<QLabel*>("lblCount")->text(), QString("Count = 3"));
        w->close();
    });
    env.ui().showModal(groups::makeGroupChangeWindow());
    QVERIFY2(env.ui().boxes().isEmpty(), qPrintable(env.ui().messageTexts().join('\n')));
    // No take date of today, notes of the word alone with its blank, 0 for each inconsistency.
    QCOMPARE(fixture.peek("SELECT COALESCE(TAKE_DATE, '-') || '|' || NOTES || '|' || EIDISCREP || SNDISCREP || "
                          "TFDISCREP || JPDISCREP FROM MBTI WHERE LAST_NAME = 'Dahl' AND NOTES IS NOT NULL")
                 .toString(),
             QString("-|Copied |0000"));
}

void TestMoveCopy::refusedCopyStaysOnScreen()
{
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    // Ann Berg's S/N score 20 is even: Form G refuses it.
    queueCopy(env, "Berg", "Acme - Board", [&](entry::frmDataEntry* w) {
        QCOMPARE(env.ui().messageTexts(), QStringList({"S/N preference strength must be odd!"}));
        QVERIFY(w->isAdding());
        QCOMPARE(w->text("txtFirstName"), QString("Ann"));
        QCOMPARE(w->text("txtNotes"), QString("Copied "));
        QCOMPARE(w->text("txtSNScore"), QString());  // emptied by the rule
        QCOMPARE(w->findChild<QLabel*>("lblCount")->text(), QString("Count = 1"));
        QPushButton* exit = button(w, "SSCommand2");
        QCOMPARE(exit->text(), QString("&OK"));
        QVERIFY(!exit->isEnabled());
        button(w, "SSCommand3")->click();  // Restore drops the copy
        QVERIFY(exit->isEnabled());
        QCOMPARE(session::handover().gCopyPerson, qint16(-1));
        exit->click();
    });
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        QCOMPARE(tabOf(w), 1);
        button(w, "Command2")->click();
    });
    env.ui().showModal(groups::makeGroupChangeWindow());
    QCOMPARE(env.ui().windowsShown().last(), QString("frmGroupChange"));
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE GroupID = 3").toInt(), 1);
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI").toInt(), 3);
}

void TestMoveCopy::copyModeOutlivesTheRecordWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close box") << "close";
    QTest::newRow("escape") << "reject";
    QTest::newRow("delete, then no to the empty-group question") << "delete";
    QTest::newRow("copy-mode exit") << "exit";
}

void TestMoveCopy::copyModeOutlivesTheRecordWindow()
{
    QFETCH(QString, how);
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder(), kMore);
    QVERIFY(fixture.ok());
    queueCopy(env, "Hill", "Zeta - Empty", [&](entry::frmDataEntry* w) {
        QCOMPARE(w->findChild<QLabel*>("lblCount")->text(), QString("Count = 1"));
        if (how == "close") {
            w->close();
        } else if (how == "reject") {
            static_cast<QDialog*>(w)->reject();
        } else if (how == "delete") {
            env.ui().answer(ui::Answer::Yes);
            env.ui().answer(ui::Answer::No);
            button(w, "SSCommand4")->click();
        } else {
            button(w, "SSCommand2")->click();
        }
    });
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) { button(w, "Command2")->click(); });
    env.ui().showModal(groups::makeGroupChangeWindow());
    // The record window never changes copy mode: only the people mover that its Exit opens ends it.
    QCOMPARE(session::handover().gCopyPerson, qint16(how == "exit" ? 0 : -1));
    QCOMPARE(env.ui().windowsShown().count("frmGroupChange"), how == "exit" ? 2 : 1);
}

void TestMoveCopy::dataEntryCommandsEndCopyMode_data()
{
    QTest::addColumn<bool>("menu");
    QTest::newRow("button") << false;
    QTest::newRow("menu item") << true;
}

void TestMoveCopy::dataEntryCommandsEndCopyMode()
{
    QFETCH(bool, menu);
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    shell::frmReports w;
    env.ui().showMain(&w);
    session::handover().gCopyPerson = -1;
    session::handover().gLastName = "Berg";
    QString title;
    env.ui().onWindow("frmChooseGroup", [&](QWidget* chooser) { title = chooser->windowTitle(); });
    if (menu)
        w.findChild<QAction*>("mnuDataEntry")->trigger();
    else
        QTest::mouseClick(w.findChild<widgets::ImageButton*>("btnDataEntry"), Qt::LeftButton);
    QCOMPARE(title, QString("Pick a Group"));
    QCOMPARE(session::handover().gCopyPerson, qint16(0));
}

void TestMoveCopy::nextDataEntryCopiesNobody_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("delete, then no to the empty-group question") << "delete";
    QTest::newRow("record window's close box") << "close";
    QTest::newRow("group chooser's close box") << "chooser";
}

// A copy road left without the record window's Exit ends at the main window with copy mode still
// set. Its next Data Entry is an ordinary one all the same: the chooser asks for a group, and the
// record window copies nobody into it.
void TestMoveCopy::nextDataEntryCopiesNobody()
{
    QFETCH(QString, how);
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder(), kMore);
    QVERIFY(fixture.ok());
    shell::frmReports main;
    env.ui().showMain(&main);
    if (how == "chooser") {
        env.ui().onWindow("frmGroupChange", [](QWidget* w) {
            widgets::DataGrid* g = grid(w, "TDBGridAllData");
            g->setCurrentRow(rowOf(g, "LAST_NAME", "Hill"));
            button(w, "Command1")->click();
        });
        env.ui().onWindow("frmChooseGroup", [](QWidget* w) { w->close(); });
    } else {
        queueCopy(env, "Hill", "Zeta - Empty", [&](entry::frmDataEntry* w) {
            if (how == "delete") {
                env.ui().answer(ui::Answer::Yes);
                env.ui().answer(ui::Answer::No);
                button(w, "SSCommand4")->click();
            } else {
                w->close();
            }
        });
    }
    env.ui().showModal(groups::makeGroupChangeWindow());
    QCOMPARE(env.ui().windowsShown().last(), QString(how == "chooser" ? "frmChooseGroup" : "frmDataEntry"));
    QCOMPARE(session::handover().gCopyPerson, qint16(-1));
    const int hills = fixture.peek("SELECT count(*) FROM MBTI WHERE LAST_NAME = 'Hill'").toInt();

    QString chooserTitle;
    QString exitCaption;
    env.ui().onWindow("frmChooseGroup", [&](QWidget* w) {
        chooserTitle = w->windowTitle();
        widgets::DataGrid* g = grid(w, "TDBGridCompanyGroup");
        g->setCurrentRow(rowOf(g, "CompanyGroup", "Acme - Board"));
        button(w, "SSCommand2")->click();
    });
    env.ui().onWindow("frmDataEntry", [&](QWidget* w) {
        exitCaption = button(w, "SSCommand2")->text();
        w->close();
    });
    main.findChild<QAction*>("mnuDataEntry")->trigger();
    QCOMPARE(env.ui().windowsShown().last(), QString("frmDataEntry"));
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE LAST_NAME = 'Hill'").toInt(), hills);
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE GroupID = 3").toInt(), 2);
    QCOMPARE(exitCaption, QString("E&xit"));
    QCOMPARE(chooserTitle, QString("Pick a Group"));
}

QTEST_MAIN(TestMoveCopy)
#include "tst_movecopy.moc"
