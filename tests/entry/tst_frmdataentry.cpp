/*
 * Drives the data entry window for one group's people as a user would, by object name, and checks
 * both the boxes on screen and the rows in the data file. Before each test row, init() builds a
 * fresh environment and data file, points the front-end source at it and picks group 2. A test
 * then opens the window, queues answers to the coming questions, clicks, and reads the result
 * through the window, the recorded message boxes and sql(). Answers have to be queued before the
 * click that raises the question, and group, form and word-pair settings have to be set before the
 * window opens. Tests ending in _data supply the rows for the test of the same name.
 */
#include "entry/EntryWindows.h"
#include "session/PersonHandover.h"
#include "entry/frmDataEntry.h"
#include "session/CurrentGroup.h"
#include "platform/db/DataSource.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "session/ScoringState.h"
#include "session/Settings.h"
#include "tests/support/DataFixture.h"
#include "tests/support/RecordWindowFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using ui::Answer;

using testsupport::pickGroup;

namespace {

// Runs a statement on a data file (fixture set-up and read-back); the first row it gives.
QVariantList sql(const QString& file, const QString& statement, const QVariantList& params = {})
{
    // Used after the window has opened the same file, this plays the part of another program: the
    // window does not learn of the write until it next reads or writes the file itself.
    return testsupport::runPlain(file, statement, params);
}

// Controls are found by object name. findChild() gives null for a name that does not exist, and
// the helpers below dereference the result at once, so renaming a control in the window ends the
// test run with a crash, not a failed comparison.
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); }
void click(QWidget* w, const char* name) { button(w, name)->click(); }
QString label(QWidget* w, const char* name) { return w->findChild<QLabel*>(QLatin1String(name))->text(); }
// isVisibleTo(w) asks whether the control would be seen if the window were shown, so a hidden
// parent frame counts as hidden, while the window itself may be closed or covered.
bool shown(QWidget* w, const QString& name) { return w->findChild<QWidget*>(name)->isVisibleTo(w); }

// Enabled buttons, the Edit/Save caption and the navigator caption in one line.
QString buttonStates(entry::frmDataEntry* w)
{
    // One string lets a table row state the whole result. For example "0 1 1 1 0 1 &Save []" means
    // Add and Exit are disabled, the four others are enabled, the window is in edit mode and the
    // navigator caption is empty, as for a new person.
    QStringList s;
    // This order is the order of the digits in the expected strings, so changing it means
    // rewriting them all.
    for (const char* b : {"SSCommand1", "cmdSaveAdd", "SSCommand4", "SSCommand3", "SSCommand2", "cmdRaw"})
        s << QString::number(button(w, b)->isEnabled());
    // The Edit button doubles as Save, and its caption is what tells the two modes apart: "&Edit"
    // in view mode, "&Save" while a record is being edited or added.
    return s.join(' ') + ' ' + button(w, "cmdEdit")->text() + " [" + w->navigator()->caption() + ']';
}

// A Form M person that passes the entry rules.
void typeFormMPerson(entry::frmDataEntry* w, const QString& first, const QString& last)
{
    // Fills the names, gender and the four letter and score pairs, and leaves dates, race,
    // education, position and notes as the window set them. The scores stay within Form M limits;
    // for E/I that is 21, as failedValidationKeepsEditMode() shows, so 15 passes.
    w->setText("txtFirstName", first);
    w->setText("txtLastName", last);
    w->setText("txtGender", "M");
    w->setText("txtEI", "I");
    w->setText("txtEIScore", "15");
    w->setText("txtSN", "N");
    w->setText("txtSNScore", "20");
    w->setText("txtTF", "T");
    w->setText("txtTFScore", "16");
    w->setText("txtJP", "P");
    w->setText("txtJPScore", "14");
}

// Calls `onFocus` each time `box` takes the focus.
class FocusWatch : public QObject {
public:
    // The watch does not own the box. The box has to outlive it, because the destructor reaches
    // through the pointer to take the filter off.
    FocusWatch(QWidget* box, std::function<void()> onFocus) : m_box(box), m_onFocus(std::move(onFocus))
    {
        // A filter sees an event before the box does, so the callback runs before the box has
        // reacted to gaining the focus.
        box->installEventFilter(this);
    }
    // In rawPanelAsksFormGGender() the watch is declared after the window, so it is destroyed
    // first and the box is still there at this point.
    ~FocusWatch() override { m_box->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Other events pass by unnoticed, so the callback counts arrivals of the focus and nothing
        // else.
        if (event->type() == QEvent::FocusIn)
            m_onFocus();
        // Returning true would swallow the event and the box would not react to the focus, which
        // would change the behaviour being tested.
        return false;
    }

private:
    // Borrowed from the window, which deletes it.
    QWidget* m_box;
    std::function<void()> m_onFocus;
};

}  // namespace

// Qt Test calls the private slots in turn, with init() and cleanup() around each data row, so rows
// share no records or queued answers. The environment, the data file path and the picked group are
// the state that the tests build on. In the data file, group 2 holds Ann Berg and then a person
// named Dahl, and group 3 holds Eve Falk.
class TestFrmDataEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnvironment> env;
    // The path init() sets. It stays the same through one test, so a test can change the file
    // behind the window's back and read back what the window stored.
    QString file;

    // The window comes back shown and loaded with the group picked at this moment, so pickGroup()
    // and gUseWP have to be set first. The caller owns it.
    std::unique_ptr<entry::frmDataEntry> open() { return testsupport::openRecordWindow(); }

    // Group 2 open on a new person typed in (Zed Young), or on Ann Berg opened by Edit.
    std::unique_ptr<entry::frmDataEntry> openEditing(bool adding)
    {
        // The two branches leave different states: the new person already has unsaved typing,
        // while Ann Berg is in edit mode with nothing changed, so a test that needs a change for
        // her has to make one itself.
        auto w = open();
        if (adding) {
            click(w.get(), "SSCommand1");
            // These values pass the entry rules, so a test can spoil one box and know that this
            // box is the cause of a refusal.
            typeFormMPerson(w.get(), "Zed", "Young");
        } else {
            // The window opens on the first person of the group, which is why Edit lands on Ann
            // Berg without a move.
            click(w.get(), "cmdEdit");
        }
        return w;
    }

private slots:
    // Runs before each test row. If the QVERIFY here fails, Qt Test does not run the test itself,
    // so a broken fixture is not mistaken for a fault in the window.
    void init()
    {
        // Replacing the environment also starts a new list of shown boxes and queued answers,
        // which is what lets tests compare box counts from zero.
        env = std::make_unique<testsupport::TestEnvironment>();
        testsupport::resetEntryState();
        session::handover().gCopyPerson = 0;
        file = files::join(files::dataFolder(), "Entry.mdb");
        QVERIFY(testsupport::makeDataFile(file));
        // Group 4 (PCI) is empty; group 5 (Form M) holds one person.
        sql(file, "INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (4, 'Acme', 'Empty', 'C')");
        // A group with exactly one person is needed to test the question that follows when Delete
        // empties a group.
        sql(file, "INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (5, 'Acme', 'Solo', 'M')");
        sql(file, "INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, GENDER, EI, EISCORE, SN, SNSCORE, TF, TFSCORE, "
                  "JP, JPSCORE, Form) VALUES (5, 'Gus', 'Hale', 'M', 'E', 15, 'S', 20, 'T', 16, 'J', 14, 'M')");
        // The window asks for its data by the front-end source name, so this override sends it
        // straight to the test's file. aDataFileMadeElsewhereIsReported() takes it off again to go
        // through a real front-end file.
        db::overrideDataSource(db::kFrontEndSource, file);
        // The default for tests that do not care about the group. Those that do pick another one
        // before opening the window.
        pickGroup(2, "M");
    }
    void cleanup()
    {
        // The override outlives the environment unless it is taken off here, and would leave the
        // next user of the source pointing at this test's file.
        db::overrideDataSource(db::kFrontEndSource, {});
        env.reset();
    }

    // The word-pair boxes appear for forms G and M when gUseWP is exactly 1: the row with 2
    // expects them hidden, just as with 0. The codes "C" and "x" both give the PCI layout, which
    // has neither word pairs nor the raw points button, even with gUseWP at 1.
    void layoutByFormAndWordPairs_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("useWP");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("wordPairs");
        QTest::addColumn<bool>("raw");
        QTest::newRow("G, UseWP 1") << "G" << 1 << "Form G" << true << true;
        QTest::newRow("G, UseWP 0") << "G" << 0 << "Form G" << false << true;
        QTest::newRow("M, UseWP 1") << "M" << 1 << "Form M" << true << true;
        QTest::newRow("M, UseWP 0") << "M" << 0 << "Form M" << false << true;
        QTest::newRow("M, UseWP 2") << "M" << 2 << "Form M" << false << true;
        QTest::newRow("PCI, UseWP 1") << "C" << 1 << "PCI" << false << false;
        // A form code that is neither G nor M falls through to PCI.
        QTest::newRow("PCI, UseWP 0") << "x" << 0 << "PCI" << false << false;
    }
    void layoutByFormAndWordPairs()
    {
        QFETCH(QString, form);
        QFETCH(int, useWP);
        pickGroup(2, form);
        // Set before open(), because the window lays itself out from this value as it opens.
        session::gUseWP = qint16(useWP);
        auto w = open();
        QFETCH(QString, caption);
        QFETCH(bool, wordPairs);
        QCOMPARE(w->formCaption(), caption);
        for (const char* scale : {"EI", "SN", "TF", "JP"})
            QCOMPARE(shown(w.get(), QString("txt%1Discrep").arg(scale)), wordPairs);
        for (const char* pole : {"E", "I", "S", "N", "T", "F", "J", "P"}) {
            // isHidden() reads the box's own flag. The raw points frame is closed at this stage,
            // so shown(), which also counts hidden parents, would report false whatever the
            // word-pair setting did.
            QCOMPARE(!w->findChild<QLineEdit*>(QString("txt%1RawDiscrep").arg(pole))->isHidden(), wordPairs);
            QVERIFY(!w->findChild<QLineEdit*>(QString("txt%1Raw").arg(pole))->isHidden());
        }
        QCOMPARE(shown(w.get(), "Label2_1"), wordPairs);
        // The heading over the scores names the second column only when that column is there.
        const QString header = wordPairs ? "Score  WP" : "Score";
        QCOMPARE(label(w.get(), "Label21"), header);
        QCOMPARE(label(w.get(), "Label22"), header);
        QFETCH(bool, raw);
        QCOMPARE(shown(w.get(), "cmdRaw"), raw);
        // The panel and its Score button start closed for each form; the raw points command opens
        // them.
        QVERIFY(!shown(w.get(), "fraRawPoints"));
        QVERIFY(!shown(w.get(), "cmdScoreRaw"));
        // Hidden controls the scoring windows rely on.
        for (const char* hidden : {"fraScoringM", "cmdScoring", "cmdImportCPP", "SSCommand5", "txtNumber", "txtQ97",
                                   "txtQ126", "Text1_0", "Text1_15", "txtTitle", "txtSuffix"})
            QVERIFY2(!shown(w.get(), hidden), hidden);
        // The remaining checks read what does not depend on the form: the title, and the company
        // and group names of the picked group.
        QCOMPARE(w->windowTitle(), QString("Data Entry and Editing"));
        QCOMPARE(w->text("txtCompanyName"), QString("Acme"));
        QCOMPARE(w->text("txtGroupName"), QString("Group 2"));
    }

    // On opening, the six buttons are enabled in view mode. After a command, view mode has Save
    // and Add and the raw points button disabled. Restore is the one that differs by path:
    // disabled after a Save, as in "1 0 1 0 1 0", but enabled after a Restore or a Delete, as in
    // "1 0 1 1 1 0".
    void buttonStatesAfterEachCommand_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("states");  // Add SaveAdd Delete Restore Exit Raw, Edit caption [navigator]
        QTest::newRow("opening") << "" << "1 1 1 1 1 1 &Edit [Berg]";
        QTest::newRow("Add") << "add" << "0 1 1 1 0 1 &Save []";
        QTest::newRow("Edit") << "edit" << "0 1 1 1 0 1 &Save [Berg]";
        QTest::newRow("Edit, Save") << "edit save" << "1 0 1 0 1 0 &Edit [Berg]";
        // Restoring a new record drops it and goes back to the group's first person, so the
        // caption changes from empty to Berg.
        QTest::newRow("Add, Restore") << "add restore" << "1 0 1 1 1 0 &Edit [Berg]";
        QTest::newRow("Edit, Restore") << "edit restore" << "1 0 1 1 1 0 &Edit [Berg]";
        // With Berg gone, the first person left is Dahl.
        QTest::newRow("Delete") << "delete" << "1 0 1 1 1 0 &Edit [Dahl]";
        // Answering No leaves the buttons exactly as Edit had set them.
        QTest::newRow("Edit, Delete answered No") << "edit keep" << "0 1 1 1 0 1 &Save [Berg]";
        // Nothing is typed between the two clicks, so the entry rules refuse the empty person and
        // the window stays in adding.
        QTest::newRow("Add, Save fails validation") << "add save" << "0 1 1 1 0 1 &Save []";
        // The steps "edit" and "save" click the same button. After the first "save" has returned
        // the window to view mode, the second one therefore starts editing again.
        QTest::newRow("Save, Edit again") << "edit save save" << "0 1 1 1 0 1 &Save [Berg]";
    }
    void buttonStatesAfterEachCommand()
    {
        QFETCH(QString, steps);
        auto w = open();
        for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
            // An empty step string splits into no steps at all, thanks to SkipEmptyParts, and so
            // tests the state on opening.
            if (step == "add")
                click(w.get(), "SSCommand1");
            else if (step == "edit" || step == "save")
                click(w.get(), "cmdEdit");
            else if (step == "restore")
                click(w.get(), "SSCommand3");
            else if (step == "delete" || step == "keep") {
                // Queued before the click, since the question is raised and answered inside it.
                env->ui().answer(step == "delete" ? Answer::Yes : Answer::No);
                click(w.get(), "SSCommand4");
            }
        }
        // QTEST compares with the column of that name in the current row.
        QTEST(buttonStates(w.get()), "states");
    }

    // Follows the read-only flags through view mode, edit mode and a move made while editing.
    void editModeAndViewModeLocks()
    {
        auto w = open();
        auto* first = w->findChild<QLineEdit*>("txtFirstName");
        auto* race = w->findChild<QLineEdit*>("txtRace");
        QVERIFY(first->isReadOnly());
        click(w.get(), "cmdEdit");
        QVERIFY(!first->isReadOnly() && !race->isReadOnly());
        // Edit puts the cursor into the first name, so typing can start at once.
        QCOMPARE(w->focusWidget(), first);
        // A move in edit mode locks only the seven boxes; the names and scores stay open.
        w->navigator()->next();
        // Nothing was typed before the move, so no question interrupts it.
        QCOMPARE(w->text("txtLastName"), QString("Dahl"));
        QCOMPARE(w->navigator()->caption(), QString("Dahl"));
        QVERIFY(race->isReadOnly());
        QVERIFY(w->findChild<QLineEdit*>("txtBirthDate")->isReadOnly());
        QVERIFY(!first->isReadOnly());
        QVERIFY(!w->findChild<QLineEdit*>("txtEIScore")->isReadOnly());
        // The move does not leave edit mode, although part of the boxes are now locked.
        QCOMPARE(button(w.get(), "cmdEdit")->text(), QString("&Save"));
        // The raw points boxes are never locked.
        click(w.get(), "SSCommand3");
        QVERIFY(!w->findChild<QLineEdit*>("txtERaw")->isReadOnly());
    }

    // The window has no Cancel: Escape, typed in a box, neither closes it nor drops what was typed.
    void escapeKeepsTheWindowAndTheTyping()
    {
        // Starts from a new person, where losing the text would mean losing the whole entry.
        auto w = open();
        click(w.get(), "SSCommand1");
        auto* first = w->findChild<QLineEdit*>("txtFirstName");
        first->setFocus();
        // Real key events are used here in place of setText(), because the test is about how keys
        // are handled.
        QTest::keyClicks(first, "Ida");
        // A line edit does not use Escape itself, so the key travels on to the window, where a
        // plain QDialog would close on it.
        QTest::keyClick(first, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QVERIFY(w->isAdding());
        QCOMPARE(w->text("txtFirstName"), QString("Ida"));
    }

    // With nobody to show, the window goes straight into adding, without asking. The question
    // about adding a person belongs to a group that becomes empty while the window is open.
    void emptyGroupOpensReadyToAdd()
    {
        pickGroup(4, "C");
        auto w = open();
        QVERIFY(w->isAdding());
        QCOMPARE(buttonStates(w.get()), QString("0 1 1 1 0 1 &Save []"));
        // The count is of stored people, so the record being typed is not in it.
        QCOMPARE(label(w.get(), "lblCount"), QString("Count = 0"));
        // A new record starts with one space in race and notes, not with an empty text, while the
        // first name starts empty.
        QCOMPARE(w->text("txtRace"), QString(" "));
        QCOMPARE(w->text("txtNotes"), QString(" "));
        QCOMPARE(w->text("txtFirstName"), QString(""));
        // The take date is filled in with today in ISO form, the same form in which it is stored.
        QCOMPARE(w->text("txtTakeDate"), QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(w->focusWidget()->objectName(), QString("txtFirstName"));
        // A PCI group gets the same raw form kind as Form M here, 1.
        QCOMPARE(session::scoring().gRawFormKind, qint16(1));
        QVERIFY(env->ui().boxes().isEmpty());
    }

    // A PCI group has no stored form code of its own: its new people are stored as "M", with raw
    // form kind 1. Only the Form G row gives 0.
    void addFillsTheNewRecord_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("rawFormKind");
        QTest::newRow("Form G") << "G" << "G" << 0;
        QTest::newRow("Form M") << "M" << "M" << 1;
        QTest::newRow("PCI") << "C" << "M" << 1;
    }
    void addFillsTheNewRecord()
    {
        QFETCH(QString, form);
        pickGroup(2, form);
        auto w = open();
        click(w.get(), "SSCommand1");
        // The column is an int, so the session value is converted to let QTEST compare like with
        // like.
        QTEST(int(session::scoring().gRawFormKind), "rawFormKind");
        QTEST(w->text("txtForm"), "stored");
        // The form is already in the record set as well as in the box, before any Save.
        QTEST(w->recordSet().value("Form").toString(), "stored");
        QCOMPARE(w->recordSet().value("GroupID").toInt(), 2);
        QCOMPARE(label(w.get(), "lblCount"), QString("Count = 2"));  // unchanged by Add
        // The take date is left out of this list because Add fills it in.
        for (const char* b : {"txtFirstName", "txtLastName", "txtGender", "txtEI", "txtEIScore", "txtBirthDate"})
            QCOMPARE(w->text(b), QString(""));
        for (const char* b : {"txtRace", "txtEducation", "txtPosition", "txtNotes"})
            QCOMPARE(w->text(b), QString(" "));
    }

    // The name is built from the stored first and last name. A missing last name leaves the
    // joining space, giving "Ann ?", but a missing first name leaves none, giving "Berg?". With
    // neither, or for a record not yet stored, the text is "This Person?".
    void deleteQuestionNamesThePerson_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("name");
        QTest::newRow("both names") << QVariant("Ann") << QVariant("Berg") << false << "Ann Berg?";
        // An empty text and a NULL are separate rows because the file can hold either, and both
        // have to read as missing.
        QTest::newRow("first name only") << QVariant("Ann") << QVariant("") << false << "Ann ?";
        QTest::newRow("first name, last missing") << QVariant("Ann") << QVariant() << false << "Ann ?";
        QTest::newRow("last name only") << QVariant("") << QVariant("Berg") << false << "Berg?";
        QTest::newRow("both empty") << QVariant("") << QVariant("") << false << "This Person?";
        QTest::newRow("both missing") << QVariant() << QVariant() << false << "This Person?";
        // The stored person of this group is Ann Berg, so the row shows that a new record does not
        // borrow the name of the person shown before it.
        QTest::newRow("new record") << QVariant("Ann") << QVariant("Berg") << true << "This Person?";
    }
    void deleteQuestionNamesThePerson()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, last);
        QFETCH(bool, adding);
        // Done before the window opens, so the names count as stored. A default QVariant binds as
        // NULL, while QVariant("") binds as an empty text.
        sql(file, "UPDATE MBTI SET FIRST_NAME = ?, LAST_NAME = ? WHERE GroupID = 5", {first, last});
        pickGroup(5, "M");
        auto w = open();
        if (adding)
            click(w.get(), "SSCommand1");
        else {
            // Edit mode in this branch makes the later check for "&Save" hold for both branches.
            click(w.get(), "cmdEdit");
            w->setText("txtFirstName", "Typed");  // unsaved typing does not count
        }
        // The answer No lets the test look at the question and then prove that asking alone
        // changes nothing.
        env->ui().answer(Answer::No);
        click(w.get(), "SSCommand4");
        QFETCH(QString, name);
        const ui::ShownBox box = env->ui().lastBox();
        QCOMPARE(box.text, "Are you sure you want to delete " + name);
        QCOMPARE(box.title, "Delete " + name);
        QCOMPARE(box.buttons, ui::Buttons::YesNo);
        QCOMPARE(box.icon, ui::Icon::None);
        QCOMPARE(box.defaultButton, 1);
        // No keeps everything as it was.
        QCOMPARE(w->isAdding(), adding);
        QCOMPARE(button(w.get(), "cmdEdit")->text(), QString("&Save"));
        // One row in both cases: the stored person is still there, and the new record was not
        // written.
        QCOMPARE(sql(file, "SELECT COUNT(*) FROM MBTI WHERE GroupID = 5").value(0).toInt(), 1);
        if (!adding)
            QCOMPARE(w->text("txtFirstName"), QString("Typed"));
    }

    // Checks where the window lands after a Delete in the middle of a group: on the first person,
    // not on the neighbour of the one deleted.
    void deleteShowsTheFirstPerson()
    {
        for (int i = 0; i < 7; ++i)
            sql(file, "INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME) VALUES (2, 'P', ?)", {QString("Z%1").arg(i)});
        // The seven people Z0 to Z6 join Berg and Dahl, which makes nine.
        auto w = open();
        // Four moves from the first person pass Dahl, Z0 and Z1 and end on Z2, the fifth.
        for (int i = 0; i < 4; ++i)
            w->navigator()->next();
        const QString fifth = w->text("txtLastName");
        QCOMPARE(fifth, QString("Z2"));
        env->ui().answer(Answer::Yes);
        click(w.get(), "SSCommand4");
        // Nine less one is eight, and Z2 is the one missing from the file.
        QCOMPARE(label(w.get(), "lblCount"), QString("Count = 8"));
        QCOMPARE(w->text("txtLastName"), QString("Berg"));
        QCOMPARE(sql(file, "SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Z2'").value(0).toInt(), 0);
    }

    // There are three ways to end with nobody: "restore" drops the new record of an empty group,
    // "delete" removes the one stored person of group 5, and "drop" uses the Delete button on a
    // new record in an empty group. After each the window asks whether to add someone, and No
    // closes it.
    void emptyingTheGroup_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("addAgain");
        QTest::newRow("Restore of the first new record, Yes") << "restore" << true;
        QTest::newRow("Restore of the first new record, No") << "restore" << false;
        QTest::newRow("Delete of the only person, Yes") << "delete" << true;
        QTest::newRow("Delete of the only person, No") << "delete" << false;
        QTest::newRow("Delete of the first new record, Yes") << "drop" << true;
    }
    void emptyingTheGroup()
    {
        QFETCH(QString, how);
        QFETCH(bool, addAgain);
        // Group 4 opens already adding, so "restore" and "drop" have a new record to get rid of
        // without clicking Add.
        pickGroup(how == "delete" ? 5 : 4, how == "delete" ? "M" : "C");
        auto w = open();
        // Delete asks whether the person is really meant before it asks about the empty group, so
        // these two ways need a Yes first. Restore asks no such question, and an extra answer in
        // the queue would be taken for the wrong one.
        if (how == "delete" || how == "drop")
            env->ui().answer(Answer::Yes);
        env->ui().answer(addAgain ? Answer::Yes : Answer::No);
        if (how == "restore") {
            // Gives Restore something to drop, so the empty first name checked later shows a new
            // record and not the old one carried on.
            w->setText("txtFirstName", "Typed");
            click(w.get(), "SSCommand3");
        } else {
            click(w.get(), "SSCommand4");
        }
        const ui::ShownBox& box = env->ui().lastBox();
        QCOMPARE(box.text, QString("No people in this group. Add new person?"));
        QCOMPARE(box.title, QString("Empty group notification"));
        QCOMPARE(box.buttons, ui::Buttons::YesNo);
        QCOMPARE(box.icon, ui::Icon::None);
        QCOMPARE(box.defaultButton, 1);
        // The second answer decides whether the window stays: Yes starts another new record, No
        // closes it.
        QCOMPARE(w->isVisible(), addAgain);
        if (addAgain) {
            QVERIFY(w->isAdding());
            QCOMPARE(w->text("txtFirstName"), QString(""));
            QCOMPARE(w->text("txtRace"), QString(" "));
            // Starting the new record does not store anything, so the count stays at zero.
            QCOMPARE(label(w.get(), "lblCount"), QString("Count = 0"));
            QCOMPARE(w->navigator()->caption(), QString(""));
            QCOMPARE(buttonStates(w.get()), QString("0 1 1 1 0 1 &Save []"));
        }
        // Holds for both answers, since even after Yes the new person exists only on screen.
        QCOMPARE(sql(file, "SELECT COUNT(*) FROM MBTI WHERE GroupID = ?", {int(session::gGroupID)}).value(0).toInt(), 0);
    }

    void unreadableDataFileIsReported()
    {
        // Replaces the override set in init() with a path where no file was made.
        db::overrideDataSource(db::kFrontEndSource, files::join(files::dataFolder(), "Missing.mdb"));
        auto w = open();
        // The window opens all the same, with one critical report and an empty group.
        QCOMPARE(env->ui().boxes().size(), 1);
        QVERIFY(env->ui().lastBox().text.startsWith("The people of this group could not be read."));
        QCOMPARE(env->ui().lastBox().icon, ui::Icon::Critical);
        QCOMPARE(label(w.get(), "lblCount"), QString("Count = 0"));
        // The commands fail quietly or with their own reports; nothing breaks.
        click(w.get(), "SSCommand1");
        // The person passes the entry rules, so the refusal that follows comes from the file and
        // not from the typing.
        typeFormMPerson(w.get(), "Zed", "Young");
        click(w.get(), "cmdEdit");
        // A failed save keeps edit mode, so what was typed is not lost.
        QCOMPARE(button(w.get(), "cmdEdit")->text(), QString("&Save"));
        QVERIFY(env->ui().lastBox().text.startsWith("This person could not be saved."));
        // Yes is for the question about deleting, No for the one about adding to an empty group.
        // The No is what closes the window, which shows that it can still be left when its file
        // cannot be read.
        env->ui().answer(Answer::Yes);
        env->ui().answer(Answer::No);
        click(w.get(), "SSCommand4");
        QVERIFY(!w->isVisible());
    }

    // A data file made elsewhere: refused as it opens, in words that name what is wrong and where.
    void aDataFileMadeElsewhereIsReported_data()
    {
        // The statements in "change" turn the good file from init() into a bad one. "%1" in the
        // expected text is the place for the file's path, which is not known until the test runs.
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<QString>("error");
        QTest::newRow("computed names") << testsupport::computedLastName()
                                        << "%1 is not a data file of The Korvaning RaduRer. Choose a data file made by "
                                           "this program (for example a copy of Sample.mdb). (the field LAST_NAME of "
                                           "its table MBTI is computed from other fields, which the program never makes)";
        QTest::newRow("notes past the limit") << testsupport::overlongNotes()
                                              << "%1 is damaged (the field NOTES of the table MBTI holds a value of "
                                                 "more than 1 MB, longer than any the program writes). Use a backup "
                                                 "copy of the file.";
    }
    void aDataFileMadeElsewhereIsReported()
    {
        QFETCH(QStringList, change);
        QFETCH(QString, error);
        // The change is made before the window opens, because the refusal happens on opening.
        QVERIFY(testsupport::alterFile(file, change));
        // Through the front end, as the program opens the record window.
        db::overrideDataSource(db::kFrontEndSource, {});
        // With the override gone, the window finds the front-end file by its usual path, and that
        // file leads on to the altered data file.
        QVERIFY(testsupport::makeFrontEnd(db::frontEndPath(), file));
        auto w = open();
        QCOMPARE(env->ui().boxes().size(), 1);
        // The path named is that of the data file, not of the front end through which it was
        // reached, so the person knows which file to replace.
        QCOMPARE(env->ui().lastBox().text, "The people of this group could not be read.\n\n" + error.arg(file));
        QCOMPARE(label(w.get(), "lblCount"), QString("Count = 0"));
    }

    // Restore goes back to the stored values for the ordinary boxes and the raw points boxes
    // alike, and the file is not touched at any stage.
    void restoreBringsBackTheStoredValues()
    {
        auto w = open();
        click(w.get(), "cmdEdit");
        w->setText("txtFirstName", "Anna");
        w->setText("txtERaw", "9");
        click(w.get(), "SSCommand3");
        QCOMPARE(w->text("txtFirstName"), QString("Ann"));
        // Ann has no raw points stored, so her restored value is an empty box and not a zero.
        QCOMPARE(w->text("txtERaw"), QString(""));
        QCOMPARE(w->text("txtBirthDate"), QString("1970-03-04"));
        QCOMPARE(sql(file, "SELECT FIRST_NAME FROM MBTI WHERE LAST_NAME = 'Berg'").value(0).toString(), QString("Ann"));
    }

    // Shows what Save makes of emptied boxes: emptied notes are stored as one space, but an
    // emptied race is stored as an empty text. Field6 and Field7 also end up holding one space,
    // although the test typed nothing for them.
    void saveOfAnEditedRecord()
    {
        auto w = open();
        click(w.get(), "cmdEdit");
        w->setText("txtNotes", "");
        w->setText("txtRace", "");
        w->setText("txtEIScore", "16");
        click(w.get(), "cmdEdit");
        // A save that passes the rules is silent.
        QVERIFY(env->ui().boxes().isEmpty());
        const QVariantList row = sql(file, "SELECT NOTES, RACE, Field6, Field7, EISCORE, BIRTH_DATE FROM MBTI "
                                           "WHERE LAST_NAME = 'Berg'");
        QCOMPARE(row.value(0).toString(), QString(" "));
        QCOMPARE(row.value(1).toString(), QString(""));
        QCOMPARE(row.value(2).toString(), QString(" "));
        QCOMPARE(row.value(3).toString(), QString(" "));
        QCOMPARE(row.value(4).toInt(), 16);
        // The birth date was not edited and comes through the save in the same written form, so
        // saving does not reformat it.
        QCOMPARE(row.value(5).toString(), QString("1970-03-04"));
        // The save keeps the window on the same person and does not jump to another one in the
        // group.
        QCOMPARE(w->text("txtLastName"), QString("Berg"));
        // The last of the set shows the same record after its save.
        w->navigator()->last();
        click(w.get(), "cmdEdit");
        w->setText("txtNotes", "Late");
        click(w.get(), "cmdEdit");
        QCOMPARE(w->text("txtLastName"), QString("Dahl"));
        QCOMPARE(w->text("txtNotes"), QString("Late"));
        QCOMPARE(label(w.get(), "lblCount"), QString("Count = 2"));
    }

    // The rule on E/I clarity allows up to 21 on Form M, so 22 is just over the edge.
    void failedValidationKeepsEditMode()
    {
        auto w = open();
        click(w.get(), "SSCommand1");
        typeFormMPerson(w.get(), "Zed", "Young");
        w->setText("txtEIScore", "22");
        // Save and Add is the harder case: had it not stopped at the failed rule, it would have
        // gone on to a new, empty record.
        click(w.get(), "cmdSaveAdd");
        QCOMPARE(env->ui().lastBox().text, QString("E/I preference clarity out of bounds! (Highest=21)!"));
        QVERIFY(w->isAdding());
        QCOMPARE(w->text("txtFirstName"), QString("Zed"));  // no new Add
        // The rule empties the offending box, here from "22" to nothing, and leaves the others as
        // typed.
        QCOMPARE(w->text("txtEIScore"), QString(""));
        QCOMPARE(label(w.get(), "lblCount"), QString("Count = 2"));
        // The two people of the fixture, so nothing was stored.
        QCOMPARE(sql(file, "SELECT COUNT(*) FROM MBTI WHERE GroupID = 2").value(0).toInt(), 2);
    }

    // A write the data file refuses is reported; the typed person stays, in edit mode.
    void refusedWriteIsReported_data()
    {
        // A new person is written by an INSERT and an edited one by an UPDATE, and both are tried
        // with Save and with Save and Add.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("adding");
        QTest::newRow("Save of a new record") << "cmdEdit" << true;
        QTest::newRow("Save and Add of a new record") << "cmdSaveAdd" << true;
        QTest::newRow("Save of an edited record") << "cmdEdit" << false;
        QTest::newRow("Save and Add of an edited record") << "cmdSaveAdd" << false;
    }
    void refusedWriteIsReported()
    {
        QFETCH(QString, command);
        QFETCH(bool, adding);
        auto w = open();
        // Changed by another program once the window has it open: the program makes no such file.
        sql(file, "CREATE TRIGGER refuse_insert BEFORE INSERT ON MBTI WHEN NEW.LAST_NAME = 'Refused' "
                  "BEGIN SELECT RAISE(ABORT, 'refused by the data file'); END");
        // The condition on the last name makes the refusal depend on what is typed. The same
        // record can then be saved later in the test by changing the name, without dropping the
        // triggers.
        sql(file, "CREATE TRIGGER refuse_update BEFORE UPDATE ON MBTI WHEN NEW.LAST_NAME = 'Refused' "
                  "BEGIN SELECT RAISE(ABORT, 'refused by the data file'); END");
        click(w.get(), adding ? "SSCommand1" : "cmdEdit");
        // For the edited record this types over Ann Berg, so she is the one renamed if the save
        // succeeds.
        typeFormMPerson(w.get(), "Zed", "Refused");
        click(w.get(), qPrintable(command));
        // The refusal is reported once, not again for each step of the save.
        QCOMPARE(env->ui().boxes().size(), 1);
        const ui::ShownBox box = env->ui().lastBox();
        // The text given by the data file itself is passed on to the person, after whatever the
        // program adds.
        QVERIFY2(box.text.contains("refused by the data file"), qPrintable(box.text));
        QCOMPARE(box.icon, ui::Icon::Critical);
        QCOMPARE(w->isAdding(), adding);
        QCOMPARE(button(w.get(), "cmdEdit")->text(), QString("&Save"));
        QCOMPARE(w->text("txtFirstName"), QString("Zed"));
        QCOMPARE(w->text("txtLastName"), QString("Refused"));
        QVERIFY(!w->findChild<QLineEdit*>("txtFirstName")->isReadOnly());
        // RAISE(ABORT) undoes the statement, so no part of the person is left behind.
        QCOMPARE(sql(file, "SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Refused'").value(0).toInt(), 0);
        // Corrected, the same record saves.
        w->setText("txtLastName", "Young");
        // The second attempt uses plain Save whatever the first command was, so the window stays
        // on the saved person.
        click(w.get(), "cmdEdit");
        QCOMPARE(sql(file, "SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Young'").value(0).toInt(), 1);
        // A new person makes three in the group. An edited one still makes two, since Ann Berg
        // became Zed Young.
        QCOMPARE(sql(file, "SELECT COUNT(*) FROM MBTI WHERE GroupID = 2").value(0).toInt(), adding ? 3 : 2);
    }

    // Moving away in edit mode asks: save (through the entry rules), discard, or stay.
    void movingWithUnsavedChanges_data()
    {
        // Ann Berg's stored score is 15. Typing 16 passes the rules and 30 does not, so "Yes" can
        // end in a move with 16 stored, or in staying with 15 still stored.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<int>("storedScore");
        QTest::newRow("Yes saves") << int(Answer::Yes) << "16" << "Dahl" << 16;
        QTest::newRow("Yes, refused by the rules, stays") << int(Answer::Yes) << "30" << "Berg" << 15;
        QTest::newRow("No discards") << int(Answer::No) << "16" << "Dahl" << 15;
        QTest::newRow("Cancel stays") << int(Answer::Cancel) << "16" << "Berg" << 15;
    }
    void movingWithUnsavedChanges()
    {
        QFETCH(int, answer);
        QFETCH(QString, score);
        auto w = open();
        click(w.get(), "cmdEdit");
        w->setText("txtEIScore", score);
        // The question comes up inside next(), so its answer is queued first.
        env->ui().answer(Answer(answer));
        w->navigator()->next();
        // The first box is looked at, not the last, because in the refused row the message of the
        // entry rule follows the question.
        QCOMPARE(env->ui().boxes().first().buttons, ui::Buttons::YesNoCancel);
        QTEST(w->text("txtLastName"), "shownAfter");
        QTEST(sql(file, "SELECT EISCORE FROM MBTI WHERE LAST_NAME = 'Berg'").value(0).toInt(), "storedScore");
        // The refused row also stays on Berg, but there the rule has its say about the score box,
        // so the typed text is compared for Cancel alone.
        if (w->text("txtLastName") == "Berg" && Answer(answer) == Answer::Cancel)
            QCOMPARE(w->text("txtEIScore"), score);
    }

    // Being in edit mode is not enough to be asked: the question depends on something having been
    // changed.
    void movingWithoutChangesAsksNothing()
    {
        auto w = open();
        click(w.get(), "cmdEdit");
        w->navigator()->last();
        w->navigator()->first();
        QVERIFY(env->ui().boxes().isEmpty());
        QCOMPARE(w->text("txtLastName"), QString("Berg"));
    }

    // Leaving the gender box turns "m" into "M" and empties what is neither F nor M. It also
    // rechecks the T/F score for one case: a man on Form G with letter F may score 37 at most. A
    // 38 is cleared with a message, while 37, a woman, letter T or Form M leave the score alone.
    void genderBox_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tf");
        QTest::addColumn<QString>("tfScore");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("scoreAfter");
        QTest::addColumn<bool>("message");
        QTest::newRow("m upper-cased") << "M" << "m" << "T" << "16" << "M" << "16" << false;
        QTest::newRow("x emptied") << "M" << "x" << "T" << "16" << "" << "16" << false;
        // One over the limit and typed in lower case, so the check has to work on the upper-cased
        // gender.
        QTest::newRow("G man F 38") << "G" << "m" << "F" << "38" << "M" << "" << true;
        QTest::newRow("G man F 37") << "G" << "M" << "F" << "37" << "M" << "37" << false;
        QTest::newRow("G woman F 38") << "G" << "F" << "F" << "38" << "F" << "38" << false;
        QTest::newRow("G man T 38") << "G" << "M" << "T" << "38" << "M" << "38" << false;
        QTest::newRow("M man F 38") << "M" << "M" << "F" << "38" << "M" << "38" << false;
    }
    void genderBox()
    {
        QFETCH(QString, form);
        pickGroup(2, form);
        auto w = open();
        click(w.get(), "cmdEdit");
        QFETCH(QString, typed);
        QFETCH(QString, tf);
        // Letter and score go in before the gender, because it is the gender box that triggers the
        // check and it has to find them there.
        w->setText("txtTF", tf);
        QFETCH(QString, tfScore);
        w->setText("txtTFScore", tfScore);
        w->setText("txtGender", typed);
        // The session value follows the box as it is typed, still in lower case here. It is tidied
        // together with the box when the focus leaves.
        QCOMPARE(session::handover().gGender, typed);
        // Sending the event directly runs the box's reaction without depending on the window being
        // active on the desktop.
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(w->findChild<QLineEdit*>("txtGender"), &out);
        QTEST(w->text("txtGender"), "gender");
        QTEST(session::handover().gGender, "gender");
        QTEST(w->text("txtTFScore"), "scoreAfter");
        QFETCH(bool, message);
        QCOMPARE(env->ui().boxes().size(), message ? 1 : 0);
        if (message) {
            QCOMPARE(env->ui().lastBox().text, QString("Score out of bounds.  Must be 1-37"));
            QCOMPARE(env->ui().lastBox().title, QString("TF Score Problem!"));
            QCOMPARE(env->ui().lastBox().icon, ui::Icon::None);
            // The person is taken to the score that was just emptied, not left in the gender box.
            QCOMPARE(w->focusWidget()->objectName(), QString("txtTFScore"));
        }
    }

    // A date box tells the person and keeps what was typed; Save refuses it until it is corrected.
    void anInvalidDateIsToldAndKept_data()
    {
        // The take date row matters because that box already holds a value for new people, yet it
        // is checked just like the birth date.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("adding");
        QTest::newRow("birth date, edited person") << "txtBirthDate" << "BIRTH_DATE" << false;
        QTest::newRow("birth date, new person") << "txtBirthDate" << "BIRTH_DATE" << true;
        QTest::newRow("take date, edited person") << "txtTakeDate" << "TAKE_DATE" << false;
    }
    void anInvalidDateIsToldAndKept()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(bool, adding);
        auto w = openEditing(adding);
        auto* date = w->findChild<QLineEdit*>(box);
        date->setFocus();
        // The month 13 and day 40 cannot be read as a date.
        date->setText("1985-13-40");
        // Setting the text from code does not raise this signal, so the test raises it to act as
        // the person leaving the box.
        emit date->editingFinished();
        QCOMPARE(env->ui().messageTexts(), QStringList{"Not a valid date!"});
        QCOMPARE(env->ui().lastBox().title, ui::applicationTitle());
        QCOMPARE(date->text(), QString("1985-13-40"));

        click(w.get(), "cmdEdit");
        // The second message comes from Save, which checks the date again and does not rely on the
        // first warning.
        QCOMPARE(env->ui().messageTexts(), QStringList({"Not a valid date!", "Not a valid date!"}));
        // Save leads back to the box to be corrected.
        QCOMPARE(w->focusWidget(), date);
        QCOMPARE(button(w.get(), "cmdEdit")->text(), QString("&Save"));
        QCOMPARE(date->text(), QString("1985-13-40"));
        // The last name under which the corrected record is looked up: Zed Young when adding, Ann
        // Berg when editing.
        const QString who = adding ? "Young" : "Berg";
        // The refused new person was not stored, and the edited one made no extra row.
        QCOMPARE(sql(file, "SELECT COUNT(*) FROM MBTI WHERE GroupID = 2").value(0).toInt(), 2);

        date->setText("1985-12-24");
        click(w.get(), "cmdEdit");
        QCOMPARE(button(w.get(), "cmdEdit")->text(), QString("&Edit"));
        // A column name cannot be bound as a parameter, so it is put into the text, while the last
        // name is bound.
        QCOMPARE(sql(file, QString("SELECT %1 FROM MBTI WHERE LAST_NAME = ?").arg(column), {who}).value(0).toString(),
                 QString("1985-12-24"));
    }

    // The close box while a person is being typed or edited asks: save (through the entry rules),
    // throw the changes away, or go back to them.
    void closeBoxWithUnsavedChanges_data()
    {
        // The stored score is Ann Berg's in each row. When a new person is saved with 16 she keeps
        // her 15, and the rise from 2 people to 3 is what shows the save.
        QTest::addColumn<bool>("adding");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("score");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("people");
        QTest::addColumn<int>("storedScore");
        QTest::newRow("edited, Yes saves") << false << int(Answer::Yes) << "16" << true << 2 << 16;
        // A Yes that the rules refuse has to cancel the closing, or the typing would be lost.
        QTest::newRow("edited, Yes refused by the rules stays") << false << int(Answer::Yes) << "30" << false << 2 << 15;
        QTest::newRow("edited, No throws away") << false << int(Answer::No) << "16" << true << 2 << 15;
        QTest::newRow("edited, Cancel goes back") << false << int(Answer::Cancel) << "16" << false << 2 << 15;
        QTest::newRow("new, Yes saves") << true << int(Answer::Yes) << "16" << true << 3 << 15;
        QTest::newRow("new, No throws away") << true << int(Answer::No) << "16" << true << 2 << 15;
        QTest::newRow("new, Cancel goes back") << true << int(Answer::Cancel) << "16" << false << 2 << 15;
    }
    void closeBoxWithUnsavedChanges()
    {
        QFETCH(bool, adding);
        QFETCH(int, answer);
        QFETCH(QString, score);
        auto w = openEditing(adding);
        w->setText("txtEIScore", score);
        env->ui().answer(Answer(answer));
        QFETCH(bool, closed);
        // close() returns false when the window declines to close.
        QCOMPARE(w->close(), closed);
        QCOMPARE(w->isHidden(), closed);
        // Two boxes are expected in one case, a Yes that did not close the window: the question,
        // then the rule's message about 30. The other rows show the question alone.
        QCOMPARE(env->ui().boxes().size(), Answer(answer) == Answer::Yes && !closed ? 2 : 1);
        QCOMPARE(env->ui().boxes().first().buttons, ui::Buttons::YesNoCancel);
        QTEST(sql(file, "SELECT COUNT(*) FROM MBTI WHERE GroupID = 2").value(0).toInt(), "people");
        QTEST(sql(file, "SELECT EISCORE FROM MBTI WHERE LAST_NAME = 'Berg'").value(0).toInt(), "storedScore");
        if (Answer(answer) == Answer::Cancel) {
            QCOMPARE(w->text("txtEIScore"), score);
            QCOMPARE(button(w.get(), "cmdEdit")->text(), QString("&Save"));
        }
    }

    void closeBoxWithoutChangesAsksNothing_data()
    {
        // Covers view mode, edit mode and adding. What Add itself puts in, the take date and the
        // single spaces, does not count as a change.
        QTest::addColumn<QString>("command");
        QTest::newRow("view mode") << "";
        QTest::newRow("edited, nothing typed") << "cmdEdit";
        QTest::newRow("new, nothing typed") << "SSCommand1";
    }
    void closeBoxWithoutChangesAsksNothing()
    {
        QFETCH(QString, command);
        auto w = open();
        if (!command.isEmpty())
            click(w.get(), qPrintable(command));
        // No answer is queued, because no question should come.
        QVERIFY(w->close());
        QVERIFY(env->ui().boxes().isEmpty());
        // Closing on an untouched new record does not store an empty person.
        QCOMPARE(sql(file, "SELECT COUNT(*) FROM MBTI WHERE GroupID = 2").value(0).toInt(), 2);
    }

    // Add puts one space into race, education, position and notes; clicking into such a box selects
    // the space, so typing replaces it. A box left alone keeps its space.
    void typingReplacesTheSingleSpace_data()
    {
        // The four boxes that Add fills with a space, each with the column it is stored in.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::newRow("race") << "txtRace" << "RACE";
        QTest::newRow("education") << "txtEducation" << "EDUCATION";
        QTest::newRow("position") << "txtPosition" << "POSITION";
        QTest::newRow("notes") << "txtNotes" << "NOTES";
    }
    void typingReplacesTheSingleSpace()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        auto w = open();
        w->activateWindow();
        // A mouse click moves the focus reliably only in an active window, so the test waits for
        // that.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        click(w.get(), "SSCommand1");
        // This helper leaves the four boxes with the single space alone, so the space is still
        // there to be replaced.
        typeFormMPerson(w.get(), "Zed", "Young");
        auto* typed = w->findChild<QLineEdit*>(box);
        // The click lands near the right edge, well past the space, where it would normally place
        // the cursor behind it and select nothing.
        QTest::mouseClick(typed, Qt::LeftButton, {}, QPoint(typed->width() - 4, typed->height() / 2));
        QCOMPARE(w->focusWidget(), typed);
        // Waits for the selection instead of reading it once, since it may be made only after the
        // click has been dealt with.
        QTRY_COMPARE(typed->selectedText(), QString(" "));
        QTest::keyClicks(typed, "Nurse");
        QCOMPARE(typed->text(), QString("Nurse"));
        click(w.get(), "cmdEdit");
        // The columns come in the order of the list below, so an index means the same in both.
        const QVariantList row = sql(file, "SELECT RACE, EDUCATION, POSITION, NOTES FROM MBTI WHERE LAST_NAME = 'Young'");
        QCOMPARE(row.size(), 4);
        const QStringList columns{"RACE", "EDUCATION", "POSITION", "NOTES"};
        // The box typed into holds "Nurse" with no space in front, and the other three still hold
        // their one space.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(row[i].toString(), columns[i] == column ? QString("Nurse") : QString(" "));
    }

    // Text of the person's own is not selected: a click places the cursor as usual.
    void typingAfterRealTextAppends()
    {
        auto w = open();
        // As with the single space, the click needs an active window to give the box the focus.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        click(w.get(), "cmdEdit");
        auto* notes = w->findChild<QLineEdit*>("txtNotes");
        notes->setText("Met in May");
        // The text is shorter than the box, so a click at the far right puts the cursor behind the
        // last letter.
        QTest::mouseClick(notes, Qt::LeftButton, {}, QPoint(notes->width() - 4, notes->height() / 2));
        // Lets a selection that was put off until after the click take place, so that finding none
        // really means none was made.
        QCoreApplication::processEvents();
        QCOMPARE(notes->selectedText(), QString());
        // Had the text been selected, these keys would have replaced it and left " again" by
        // itself.
        QTest::keyClicks(notes, " again");
        QCOMPARE(notes->text(), QString("Met in May again"));
    }

    // The scoring windows hand their result over through session values. With gScored set,
    // activating the window copies them into the boxes and resets the flag, so the same result is
    // not taken twice.
    void activationTakesAScoringResult()
    {
        auto w = open();
        click(w.get(), "cmdEdit");
        session::scoring().gScored = 1;
        session::handover().gGender = "F";
        // A discrepancy of 0 and one of 3 are both set, because they are shown differently.
        session::handover().gEI = "E"; session::handover().gEIScore = 19; session::handover().gEIDiscrep = 0;
        session::handover().gSN = "N"; session::handover().gSNScore = 13; session::handover().gSNDiscrep = 3;
        session::scoring().gRawE = 19; session::scoring().gWPP = 4;
        // Called directly, so the test does not depend on the desktop activating the window.
        w->activate();
        QCOMPARE(session::scoring().gScored, qint16(0));
        QCOMPARE(w->text("txtEI"), QString("E"));
        QCOMPARE(w->text("txtEIScore"), QString("19"));
        // Zero is shown as an empty box; the 3 for S/N is shown as it is.
        QCOMPARE(w->text("txtEIDiscrep"), QString(""));
        QCOMPARE(w->text("txtSNDiscrep"), QString("3"));
        QCOMPARE(w->text("txtERaw"), QString("19"));
        // The raw E points go to two places, the raw points box and the hidden Text1_0.
        QCOMPARE(w->text("Text1_0"), QString("19"));
        QCOMPARE(w->text("txtPRawDiscrep"), QString("4"));
        QCOMPARE(w->text("txtNumber"), QString("1"));
        // The result is on screen only. The file keeps 15 until Save.
        QCOMPARE(sql(file, "SELECT EISCORE FROM MBTI WHERE LAST_NAME = 'Berg'").value(0).toInt(), 15);
    }

    // One pass through the raw points panel: opened, refused twice, scored, then opened again and
    // left by Restore. While it is open, Save and Add is hidden and Edit/Save is disabled, so the
    // record cannot be saved with the panel half filled in.
    void rawPointsPanelInTheWindow()
    {
        pickGroup(3, "G");
        session::gUseWP = 1;
        auto w = open();
        QCOMPARE(w->text("txtLastName"), QString("Falk"));
        click(w.get(), "cmdEdit");
        click(w.get(), "cmdRaw");
        QVERIFY(shown(w.get(), "fraRawPoints"));
        QVERIFY(shown(w.get(), "cmdScoreRaw"));
        QVERIFY(!shown(w.get(), "cmdSaveAdd"));
        QVERIFY(!button(w.get(), "cmdEdit")->isEnabled());
        QCOMPARE(w->focusWidget()->objectName(), QString("txtERaw"));
        // Form G has raw form kind 0.
        QCOMPARE(session::scoring().gRawFormKind, qint16(0));

        // A failed check leaves the record's boxes as they were.
        const QStringList points{"0", "0", "6", "12", "4", "9", "8", "7"};
        // The letters line up with the list of points: E 0, I 0, S 6, N 12, T 4, F 9, J 8, P 7.
        const char* poles = "EISNTFJP";
        for (int i = 0; i < 8; ++i) {
            w->setText(QString("txt%1Raw").arg(poles[i]), points[i]);
            w->setText(QString("txt%1RawDiscrep").arg(poles[i]), "1");
        }
        click(w.get(), "cmdScoreRaw");
        QCOMPARE(env->ui().lastBox().text, QString("Both E and I can't be zero!"));
        QVERIFY(shown(w.get(), "fraRawPoints"));
        QCOMPARE(w->text("txtEI"), QString("I"));
        QCOMPARE(w->text("txtEIScore"), QString("21"));
        // S and N had good points, 6 and 12, yet their boxes are unchanged too: nothing is written
        // until the checks have passed for all four scales.
        QCOMPARE(w->text("txtSN"), QString("N"));
        QCOMPARE(w->text("txtSNScore"), QString("35"));

        // A range check empties its box and gives it the focus.
        w->setText("txtERaw", "10");
        w->setText("txtIRaw", "29");
        click(w.get(), "cmdScoreRaw");
        QCOMPARE(env->ui().lastBox().text, QString("I score out of range!"));
        // Only the bad value is removed; the panel stays open with the rest as typed.
        QCOMPARE(w->text("txtIRaw"), QString(""));
        QCOMPARE(w->focusWidget()->objectName(), QString("txtIRaw"));
        QVERIFY(shown(w.get(), "fraRawPoints"));
        QCOMPARE(w->text("txtEI"), QString("I"));

        // Scored: the boxes are written, the panel closes, nothing is saved yet.
        w->setText("txtERaw", "10");
        w->setText("txtIRaw", "5");
        // E 10 against I 5 gives letter E with score 9, in place of the stored I 21.
        click(w.get(), "cmdScoreRaw");
        QVERIFY(!shown(w.get(), "fraRawPoints"));
        QVERIFY(!shown(w.get(), "cmdScoreRaw"));
        // Both saving buttons are back in use as soon as the panel closes.
        QVERIFY(shown(w.get(), "cmdSaveAdd") && button(w.get(), "cmdSaveAdd")->isEnabled());
        QVERIFY(button(w.get(), "cmdEdit")->isEnabled());
        QCOMPARE(w->text("txtEI"), QString("E"));
        QCOMPARE(w->text("txtEIScore"), QString("9"));
        QCOMPARE(w->text("txtSN"), QString("N"));
        // The file still says I, so scoring fills in the boxes and leaves the storing to Save.
        QCOMPARE(sql(file, "SELECT EI, ERaw FROM MBTI WHERE LAST_NAME = 'Falk'").value(0).toString(), QString("I"));

        // Restore with the panel open closes it and brings "Sa&ve and Add" back, disabled.
        click(w.get(), "cmdRaw");
        QVERIFY(shown(w.get(), "fraRawPoints"));
        // The record still has unsaved scores from the step before, and Restore throws them away
        // along with the panel.
        click(w.get(), "SSCommand3");
        QVERIFY(!shown(w.get(), "fraRawPoints"));
        QVERIFY(!shown(w.get(), "cmdScoreRaw"));
        QVERIFY(shown(w.get(), "cmdSaveAdd"));
        QVERIFY(!button(w.get(), "cmdSaveAdd")->isEnabled());
        QVERIFY(button(w.get(), "cmdEdit")->isEnabled());
        // The stored letter is back, and the raw points typed earlier are gone.
        QCOMPARE(w->text("txtEI"), QString("I"));
        QCOMPARE(w->text("txtERaw"), QString(""));
    }

    // Form G scores F by gender: opening its raw points panel asks for a missing gender until "M"
    // or "F" is given, with the gender box focused before the first message.
    void rawPanelAsksFormGGender_data()
    {
        // A gender counts as present only as an upper-case "M" or "F". The prompt accepts "f" and
        // turns it into "F", but does not trim, so " m" is refused.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QStringList>("typed");  // answers to the input box; "(cancel)" cancels
        QTest::addColumn<QString>("genderAfter");
        QTest::addColumn<int>("rawFormKind");

        QTest::newRow("Form G, no gender, f accepted") << "G" << "" << QStringList{"f"} << "F" << 0;
        // A wrong letter, a cancelled box and a leading space are each answered with another
        // question. Cancel does not leave the loop.
        QTest::newRow("Form G, asked until M") << "G" << "" << QStringList{"x", "(cancel)", " m", "m"} << "M" << 0;
        // The lower-case letter was put in without leaving the box, so it has not been upper-cased
        // and is treated as missing.
        QTest::newRow("Form G, lower-case box asks") << "G" << "f" << QStringList{"F"} << "F" << 0;
        QTest::newRow("Form G with gender") << "G" << "M" << QStringList{} << "M" << 0;
        QTest::newRow("Form M never asks") << "M" << "" << QStringList{} << "" << 1;
        // The raw form kind ends as 0 for PCI when the panel is opened this way, though Add in a
        // PCI group sets it to 1.
        QTest::newRow("PCI never asks") << "C" << "" << QStringList{} << "" << 0;
    }
    void rawPanelAsksFormGGender()
    {
        QFETCH(QString, form);
        QFETCH(QString, gender);
        QFETCH(QStringList, typed);
        QFETCH(QString, genderAfter);

        pickGroup(2, form);
        auto w = open();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        click(w.get(), "cmdEdit");
        w->setText("txtGender", gender);
        // A value that no row expects, so the later comparison proves that the command set it.
        session::scoring().gRawFormKind = 7;
        // The answers are queued in the order of the tries, with a cancel as one of the tries.
        for (const QString& t : typed)
            t == "(cancel)" ? env->ui().cancelInput() : env->ui().type(t);
        // How many boxes had been shown each time the gender box took the focus.
        QList<int> shownAtGenderFocus;
        // The list grows by one for each time the focus arrives, so it shows both how often and
        // how early that happened.
        FocusWatch watch(w->findChild<QLineEdit*>("txtGender"), [&] { shownAtGenderFocus << int(env->ui().boxes().size()); });

        w->cmdRawClick();  // PCI hides the button; the command itself still asks nothing

        QTEST(int(session::scoring().gRawFormKind), "rawFormKind");
        QCOMPARE(w->text("txtGender"), genderAfter);
        QVERIFY(shown(w.get(), "fraRawPoints"));
        // Whatever was asked on the way, the panel ends up open with the cursor in its first box.
        QCOMPARE(w->focusWidget()->objectName(), QString("txtERaw"));
        const QList<ui::ShownBox>& boxes = env->ui().boxes();
        if (typed.isEmpty()) {
            QVERIFY(boxes.isEmpty());
            QVERIFY(shownAtGenderFocus.isEmpty());
            // Without questions there is no list of boxes to go through.
            return;
        }
        // One arrival, with no box shown yet: the gender box has the focus before the first
        // message covers the window.
        QCOMPARE(shownAtGenderFocus, QList<int>{0});
        // The message, then one question per answer with "Must be F or M!" between tries.
        QCOMPARE(boxes.size(), 1 + typed.size() + (typed.size() - 1));
        QCOMPARE(boxes[0].text, QString("Form G raw scoring requires gender to be filled out!"));
        QCOMPARE(boxes[0].title, QString("Data Entry Problem"));
        QCOMPARE(boxes[0].icon, ui::Icon::None);
        QCOMPARE(boxes[0].buttons, ui::Buttons::Ok);
        for (int i = 1; i < boxes.size(); ++i) {
            // After the opening message at index 0, questions stand at odd places and the "Must be
            // F or M!" messages at even ones.
            const bool question = i % 2 == 1;
            QCOMPARE(boxes[i].kind, question ? ui::ShownBox::InputBox : ui::ShownBox::MessageBox);
            QCOMPARE(boxes[i].text, question ? QString("What gender is this person?") : QString("Must be F or M!"));
            QCOMPARE(boxes[i].title, ui::applicationTitle());
            // Each new question starts empty and does not offer the refused answer again.
            if (question)
                QCOMPARE(boxes[i].defaultText, QString());
            else
                QCOMPARE(boxes[i].icon, ui::Icon::None);
        }
    }

    // Hidden word-pair boxes (UseWP 0) are scored as shown ones: the inconsistency figures stored
    // agree with the word-pair points the record keeps.
    void rawPanelSavedWithTheRecord_data()
    {
        // Both rows expect the same stored figures, so hiding the boxes must not change the
        // scoring.
        QTest::addColumn<int>("useWP");
        QTest::newRow("word pairs shown") << 1;
        QTest::newRow("word pairs hidden") << 0;
    }
    void rawPanelSavedWithTheRecord()
    {
        QFETCH(int, useWP);
        pickGroup(2, "M");
        session::gUseWP = qint16(useWP);
        auto w = open();
        click(w.get(), "SSCommand1");
        typeFormMPerson(w.get(), "Ida", "Moss");
        click(w.get(), "cmdRaw");
        // The panel is open now, so the visibility of the box depends on the word-pair setting
        // alone.
        QCOMPARE(shown(w.get(), "txtERawDiscrep"), useWP == 1);
        const QStringList points{"12", "9", "10", "16", "8", "14", "7", "13"};
        const QStringList pairs{"2", "3", "5", "4", "6", "2", "1", "3"};
        const char* poles = "EISNTFJP";
        for (int i = 0; i < 8; ++i) {
            w->setText(QString("txt%1Raw").arg(poles[i]), points[i]);
            // Fills the boxes even when they are hidden, as they would be filled from a stored
            // record.
            w->setText(QString("txt%1RawDiscrep").arg(poles[i]), pairs[i]);
        }
        click(w.get(), "cmdScoreRaw");
        QVERIFY(!shown(w.get(), "fraRawPoints"));
        // The scored letters replace those typed by the helper, and this Save stores them together
        // with the raw points.
        click(w.get(), "cmdEdit");
        QVERIFY2(env->ui().boxes().isEmpty(), qPrintable(env->ui().messageTexts().join('|')));
        const QVariantList row = sql(file, "SELECT EI, EISCORE, ERaw, IRawDiscrep, PRaw, Form, GroupID, EIDISCREP, "
                                           "TFDISCREP FROM MBTI WHERE LAST_NAME = 'Moss'");
        QCOMPARE(row.value(0).toString(), QString("E"));
        // E 12 against I 9 gives letter E with score 12.
        QCOMPARE(row.value(1).toInt(), 12);
        QCOMPARE(row.value(2).toInt(), 12);
        QCOMPARE(row.value(3).toInt(), 3);
        QCOMPARE(row.value(4).toInt(), 13);
        QCOMPARE(row.value(5).toString(), QString("M"));
        QCOMPARE(row.value(6).toInt(), 2);
        // E by points, word pairs leaning to I (3 against 2); F by points, word pairs to T (6 against 2).
        QCOMPARE(row.value(7).toInt(), 3);
        QCOMPARE(row.value(8).toInt(), 6);
    }

    // Two copies of the program on one data file: the other copy writes Ann Berg between this
    // window's Edit and Save. The person is told what is stored now and chooses; Yes saves what was
    // typed and keeps the other copy's changes of other boxes.
    void saveAfterAnotherCopyWrote_data()
    {
        // The first column is a statement run behind the window's back; an empty one means nobody
        // else wrote.
        QTest::addColumn<QString>("other");    // what the other copy stored meanwhile
        QTest::addColumn<int>("answer");       // to the question (-1: none is asked)
        QTest::addColumn<QString>("file");     // Ann's Position/Education/E/I score afterwards ("": gone)
        QTest::addColumn<QString>("shown");    // last name/Position/Education/E/I score boxes afterwards
        QTest::addColumn<QString>("caption");  // of Edit/Save afterwards
        QTest::addColumn<QString>("told");

        // Changes one box that is also edited here and one that is not, so a single row shows both
        // kinds of line in the message.
        const QString both = "UPDATE MBTI SET POSITION = 'Clerk', EDUCATION = 'College' WHERE LAST_NAME = 'Berg'";
        const QString deleted = "DELETE FROM MBTI WHERE LAST_NAME = 'Berg'";
        const QString changed = "The record of Ann Berg was changed elsewhere since it was opened, perhaps in another "
                                "copy of the program, so nothing was saved. What is stored now:\n\n%1\n\nSave your "
                                "changes over what is stored now?\nYes saves what you typed and keeps the rest as it "
                                "is stored now; No drops your changes and shows what is stored. Cancel keeps them on "
                                "the screen, unsaved.";
        // A box not touched here is described by its value when opened, while a box typed in here
        // is described by "yours".
        const QString education = "Education: stored now \"College\", when opened (empty)";
        const QString sameBox = changed.arg("Position: stored now \"Clerk\", yours \"Manager\"\n" + education);
        const QString gone = "The record of Ann Berg was deleted elsewhere since it was opened, perhaps in another "
                             "copy of the program, so your changes were not saved.\n\nAdd what you typed as a new "
                             "record?\nYes adds it as a new record; No throws your changes away.";
        // Nobody interfered, so Save is silent and puts its single space into the empty education.
        QTest::newRow("nobody else wrote") << "" << -1 << "Manager/ /15" << "Berg/Manager/ /15" << "&Edit" << "";
        // Education was empty: the single space Save puts there gives way to the other's value.
        QTest::newRow("other boxes changed, Yes keeps both")
            << "UPDATE MBTI SET EDUCATION = 'College', EISCORE = 16 WHERE LAST_NAME = 'Berg'" << int(Answer::Yes)
            << "Manager/College/16" << "Berg/Manager/College/16" << "&Edit"
            << changed.arg(education + "\nE/I Score: stored now \"16\", when opened \"15\"");
        // Position is in dispute and goes to what was typed, "Manager"; education was not touched
        // here, so "College" stays.
        QTest::newRow("same box, Yes saves over") << both << int(Answer::Yes) << "Manager/College/15"
                                                  << "Berg/Manager/College/15" << "&Edit" << sameBox;
        QTest::newRow("same box, No shows the stored") << both << int(Answer::No) << "Clerk/College/15"
                                                       << "Berg/Clerk/College/15" << "&Edit" << sameBox;
        // The file keeps the other copy's values. On screen the typed "Manager" remains, but
        // education already shows the stored "College".
        QTest::newRow("same box, Cancel stays") << both << int(Answer::Cancel) << "Clerk/College/15"
                                                << "Berg/Manager/College/15" << "&Save" << sameBox;
        // The record comes back with what was on screen, so nothing of the other copy's is mixed
        // in.
        QTest::newRow("deleted, Yes adds it again") << deleted << int(Answer::Yes) << "Manager/ /15"
                                                    << "Berg/Manager/ /15" << "&Edit" << gone;
        // Ann is gone from the file, and the window moves to the next person, Dahl, in view mode.
        QTest::newRow("deleted, No shows the group") << deleted << int(Answer::No) << "" << "Dahl///17" << "&Edit"
                                                     << gone;
    }
    void saveAfterAnotherCopyWrote()
    {
        QFETCH(QString, other);
        QFETCH(int, answer);
        // This name hides the member with the path, and the next one hides the helper shown(). The
        // path is therefore reached through this->file below.
        QFETCH(QString, file);
        QFETCH(QString, shown);
        QFETCH(QString, caption);
        QFETCH(QString, told);
        auto w = open();
        click(w.get(), "cmdEdit");
        w->setText("txtPosition", "Manager");
        if (!other.isEmpty())
            sql(this->file, other);
        // Queuing an answer when no question comes would leave it waiting for some later box.
        if (answer >= 0)
            env->ui().answer(Answer(answer));
        click(w.get(), "cmdEdit");
        const auto stored = [&] {
            // Joining a NULL to a text gives NULL in SQL, so missing values are turned into "-"
            // first. If Ann has no row, the result is an empty text, matching the "gone" row.
            return sql(this->file, "SELECT ifnull(POSITION, '-') || '/' || ifnull(EDUCATION, '-') || '/' || EISCORE "
                                   "FROM MBTI WHERE FIRST_NAME = 'Ann'").value(0).toString();
        };
        QCOMPARE(stored(), file);
        QCOMPARE(w->text("txtLastName") + '/' + w->text("txtPosition") + '/' + w->text("txtEducation") + '/'
                     + w->text("txtEIScore"),
                 shown);
        QCOMPARE(button(w.get(), "cmdEdit")->text(), caption);
        // An empty expected record means that Ann was deleted, which leaves one person.
        QCOMPARE(label(w.get(), "lblCount"), QString("Count = %1").arg(file.isEmpty() ? 1 : 2));
        if (told.isEmpty()) {
            QVERIFY2(env->ui().boxes().isEmpty(), qPrintable(env->ui().messageTexts().join('|')));
            return;
        }
        QCOMPARE(env->ui().boxes().size(), 1);
        const ui::ShownBox box = env->ui().lastBox();
        QCOMPARE(box.text, told);
        // A deleted record offers two choices and a changed one three, since Cancel can go back to
        // editing only while the record is still there.
        QCOMPARE(box.buttons, other.startsWith("DELETE") ? ui::Buttons::YesNo : ui::Buttons::YesNoCancel);
        QCOMPARE(box.title, other.startsWith("DELETE") ? QString("Deleted Elsewhere") : QString("Changed Elsewhere"));
        if (Answer(answer) == Answer::Cancel) {
            // Still editing with what was typed: a second Save writes it over what is stored now.
            QVERIFY(!w->findChild<QLineEdit*>("txtPosition")->isReadOnly());
            click(w.get(), "cmdEdit");
            QCOMPARE(stored(), QString("Manager/College/15"));
            // The box count has not grown: having been told of the other copy's values once, the
            // person is not asked about them again.
            QCOMPARE(env->ui().boxes().size(), 1);
            QCOMPARE(button(w.get(), "cmdEdit")->text(), QString("&Edit"));
        }
    }

    // Two record windows on one file: copy 1 saves Ann's Position, copy 2, which read her before,
    // her Education. Copy 2 is shown copy 1's Position first; Yes keeps both, and copy 2 shows it.
    void twoWindowsKeepBothChanges()
    {
        // Both windows read Ann before either of them writes, so each holds the same starting
        // values.
        auto first = open();
        auto second = open();
        click(first.get(), "cmdEdit");
        click(second.get(), "cmdEdit");
        first->setText("txtPosition", "Manager");
        // The first save meets no change by others and goes through silently.
        click(first.get(), "cmdEdit");
        second->setText("txtEducation", "College");
        // Belongs to the second window's question. The first window has finished by now and cannot
        // use it up.
        env->ui().answer(Answer::Yes);
        click(second.get(), "cmdEdit");
        QCOMPARE(env->ui().boxes().size(), 1);
        // Position was not touched in the second window, so it is reported with its value when
        // opened.
        QVERIFY2(env->ui().lastBox().text.contains("Position: stored now \"Manager\", when opened (empty)"),
                 qPrintable(env->ui().lastBox().text));
        QCOMPARE(sql(file, "SELECT POSITION || '/' || EDUCATION FROM MBTI WHERE LAST_NAME = 'Berg'").value(0).toString(),
                 QString("Manager/College"));
        // The second window also takes over the first one's value on screen, not just in the file.
        QCOMPARE(second->text("txtPosition"), QString("Manager"));
        QCOMPARE(button(second.get(), "cmdEdit")->text(), QString("&Edit"));
    }

    // What the other copy stored and what was typed here may together break a rule that neither
    // broke alone. Eve Falk (Form G, a woman) is I 21 and T 9; this window types a letter, the other
    // copy stores a score that fits the letter as stored. Yes to saving over it first checks the
    // record that would result by the rules, as Save checks anything typed in: nothing is stored
    // that the rules refuse, and once the box is corrected Save stores it.
    void saveOverAnotherCopyIsCheckedByTheRules_data()
    {
        // Each row pairs a letter typed here with a score stored there, and each of the two would
        // be allowed with the other half as it was.
        QTest::addColumn<QString>("box");       // typed here
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("other");     // stored by the other copy meanwhile
        QTest::addColumn<QString>("look");      // the two fields in the file
        QTest::addColumn<QString>("scoreBox");  // the box the broken rule empties
        QTest::addColumn<QString>("rule");      // its message
        QTest::addColumn<QString>("corrected"); // typed into that box next
        QTest::addColumn<QString>("saved");     // the two fields once saved
        // The stored letter is I, which allows up to 57, so 55 is fine there. With the typed E the
        // limit is 51, and E 55 has to be refused.
        QTest::newRow("E/I letter here, score there") << "txtEI" << "E" << "UPDATE MBTI SET EISCORE = 55 WHERE PartID = 3"
                                                      << "EI || ' ' || EISCORE" << "txtEIScore"
                                                      << "E/I preference strength out of bounds! (Highest E=51, I=57)!"
                                                      << "45" << "E 45";
        // In the same way 61 fits a T, up to 65, but not an F, up to 43. The correction to 41 is
        // within the limit.
        QTest::newRow("T/F letter here, score there") << "txtTF" << "F" << "UPDATE MBTI SET TFSCORE = 61 WHERE PartID = 3"
                                                      << "TF || ' ' || TFSCORE" << "txtTFScore"
                                                      << "T/F preference strength out of bounds! (Highest T=65, F=43)"
                                                      << "41" << "F 41";
    }
    void saveOverAnotherCopyIsCheckedByTheRules()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, other);
        QFETCH(QString, look);
        QFETCH(QString, scoreBox);
        QFETCH(QString, rule);
        QFETCH(QString, corrected);
        QFETCH(QString, saved);
        pickGroup(3, "G");
        auto w = open();
        QCOMPARE(w->text("txtLastName"), QString("Falk"));
        // "look" is an SQL expression that joins letter and score, such as "I 21", so both are
        // compared in one go.
        const QString before = sql(file, QStringLiteral("SELECT %1 FROM MBTI WHERE PartID = 3").arg(look)).value(0).toString();
        click(w.get(), "cmdEdit");
        w->setText(box, typed);
        sql(file, other);
        const QString stored = sql(file, QStringLiteral("SELECT %1 FROM MBTI WHERE PartID = 3").arg(look)).value(0).toString();
        // Guards the test itself: if the other copy's statement had changed nothing, no conflict
        // would arise.
        QVERIFY(stored != before);
        env->ui().answer(Answer::Yes);  // save over what is stored now
        click(w.get(), "cmdEdit");
        // The question about the other copy comes first and the broken rule second.
        QCOMPARE(env->ui().boxes().size(), 2);
        QCOMPARE(env->ui().boxes().first().title, QString("Changed Elsewhere"));
        QCOMPARE(env->ui().lastBox().text, rule);
        // The Yes did not get as far as the file, which still holds exactly what the other copy
        // stored.
        QCOMPARE(sql(file, QStringLiteral("SELECT %1 FROM MBTI WHERE PartID = 3").arg(look)).value(0).toString(), stored);
        // Still editing, with the letter typed and the other copy's score, whose box the rule emptied.
        QCOMPARE(button(w.get(), "cmdEdit")->text(), QString("&Save"));
        QCOMPARE(w->text(box), typed);
        // The other copy's score was brought into the box and then emptied by the rule, so the
        // person only has to type a fitting one.
        QCOMPARE(w->text(scoreBox), QString());
        w->setText(scoreBox, corrected);
        click(w.get(), "cmdEdit");
        // The second Save raises neither the question nor the rule again.
        QCOMPARE(env->ui().boxes().size(), 2);
        QCOMPARE(sql(file, QStringLiteral("SELECT %1 FROM MBTI WHERE PartID = 3").arg(look)).value(0).toString(), saved);
        QCOMPARE(button(w.get(), "cmdEdit")->text(), QString("&Edit"));
    }

    // Another program holds the data file (writing, or only reading, so that nothing can be
    // committed): Save and Delete say the file is busy, and the window stays where it was, with
    // what was typed, until the file is free.
    void busyFileKeepsThePersonOnScreen_data()
    {
        QTest::addColumn<QString>("hold");
        // Takes SQLite's write lock at once, so another connection cannot start to write.
        QTest::newRow("writing") << "BEGIN IMMEDIATE";
        // Here the plain BEGIN locks nothing yet; the SELECT takes a read lock and the open
        // transaction keeps it, which stops another connection from committing.
        QTest::newRow("reading") << "BEGIN; SELECT COUNT(*) FROM MBTI";
    }
    void busyFileKeepsThePersonOnScreen()
    {
        QFETCH(QString, hold);
        auto w = open();
        // A person just added stands last: a failed Delete must not leave the window on another.
        click(w.get(), "SSCommand1");
        typeFormMPerson(w.get(), "Zed", "Young");
        click(w.get(), "cmdEdit");
        QCOMPARE(w->text("txtLastName"), QString("Young"));
        // Makes the window's attempts give up quickly, so the test does not sit through the normal
        // waiting time for each one.
        testsupport::shortenBusyWaits();
        {
            // The block limits the life of the other program: its end lets go of the file. The
            // statements are split so that they run one after another on the same connection.
            testsupport::OtherProgram other(file, hold.split("; "));
            // Without this check, a lock that was not taken would show up as a puzzling failure
            // further down.
            QVERIFY2(other.holds(), qPrintable(other.error()));
            // Editing can start while the file is held; it is the writing that fails.
            click(w.get(), "cmdEdit");
            w->setText("txtPosition", "Manager");
            click(w.get(), "cmdEdit");
            QCOMPARE(env->ui().boxes().size(), 1);
            QVERIFY2(env->ui().lastBox().text.contains("the database is busy"), qPrintable(env->ui().lastBox().text));
            QCOMPARE(w->text("txtPosition"), QString("Manager"));
            env->ui().answer(Answer::Yes);  // "Are you sure you want to delete Zed Young?"
            click(w.get(), "SSCommand4");
            // The report on Save, the question about deleting and the report on Delete.
            QCOMPARE(env->ui().boxes().size(), 3);
            QVERIFY2(env->ui().lastBox().text.contains("the database is busy"), qPrintable(env->ui().lastBox().text));
            // Still on the last person of the group, not on the first, where a Delete that worked
            // would have led.
            QCOMPARE(w->text("txtLastName"), QString("Young"));
        }
        // One row, so the failed Delete removed nothing and the failed Save added no second one.
        QCOMPARE(sql(file, "SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Young'").value(0).toInt(), 1);
        // The file is free: the next Delete names the person on screen, and deletes them.
        env->ui().answer(Answer::Yes);
        click(w.get(), "SSCommand4");
        // The question is the last box shown, so no report followed it this time.
        QCOMPARE(env->ui().lastBox().text, QString("Are you sure you want to delete Zed Young?"));
        QCOMPARE(sql(file, "SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Young'").value(0).toInt(), 0);
    }

    // Delete of a person another copy changed asks again, naming what changed; one it already
    // deleted is told and leaves the group.
    void deleteAfterAnotherCopyWrote_data()
    {
        // Ann is deleted from view mode, without Edit, so the comparison is with what the window
        // read when it opened.
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("answer");  // to the second question (-1: none)
        QTest::addColumn<bool>("stays");  // Ann in the file afterwards
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("told");
        const QString clerk = "UPDATE MBTI SET POSITION = 'Clerk' WHERE LAST_NAME = 'Berg'";
        const QString changed = "The record of Ann Berg was changed elsewhere since it was opened, perhaps in another "
                                "copy of the program, so it was not deleted. What is stored now:\n\nPosition: now "
                                "\"Clerk\", when opened (empty)\n\nDelete it all the same?\nYes deletes it; No keeps it "
                                "and shows what is stored.";
        // Keeping her also brings the window up to date: it now shows the other copy's "Clerk".
        QTest::newRow("changed, kept") << clerk << int(Answer::No) << true << "Berg/Clerk" << changed;
        QTest::newRow("changed, deleted") << clerk << int(Answer::Yes) << false << "Dahl/" << changed;
        // There is nothing left to choose, so the person is told once and no second answer is
        // needed.
        QTest::newRow("already deleted") << "DELETE FROM MBTI WHERE LAST_NAME = 'Berg'" << -1 << false << "Dahl/"
                                         << "The record of Ann Berg had already been deleted elsewhere, perhaps in "
                                            "another copy of the program. It is taken off the list.";
    }
    void deleteAfterAnotherCopyWrote()
    {
        QFETCH(QString, other);
        QFETCH(int, answer);
        QFETCH(bool, stays);
        QFETCH(QString, shown);
        QFETCH(QString, told);
        auto w = open();
        sql(file, other);
        env->ui().answer(Answer::Yes);  // "Are you sure you want to delete Ann Berg?"
        // The second answer is queued behind the first, in the order of the questions.
        if (answer >= 0)
            env->ui().answer(Answer(answer));
        click(w.get(), "SSCommand4");
        // Two in each row: the usual question, then the one about the change or the notice that
        // the person is already gone.
        QCOMPARE(env->ui().boxes().size(), 2);
        QCOMPARE(env->ui().lastBox().text, told);
        QCOMPARE(sql(file, "SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Berg'").value(0).toInt(), stays ? 1 : 0);
        QCOMPARE(w->text("txtLastName") + '/' + w->text("txtPosition"), shown);
        QCOMPARE(label(w.get(), "lblCount"), QString("Count = %1").arg(stays ? 2 : 1));
        QCOMPARE(button(w.get(), "cmdEdit")->text(), QString("&Edit"));
        QVERIFY(w->isVisible());
    }

    // The road of data entry: the chooser's OK opens the window; Add, type, Save; the row is stored.
    void endToEnd()
    {
        // A value that no record set can give, so the later comparison fails if the window was not
        // shown and the steps below did not run.
        int countBefore = -1;
        QString countAfter;
        QString shownAfter;
        // The steps are registered first and run while the window is shown, because showModal()
        // does not return until it has closed. They write to the variables above, so that results
        // can be checked afterwards.
        env->ui().onWindow("frmDataEntry", [&](QWidget* widget) {
            auto* w = static_cast<entry::frmDataEntry*>(widget);
            countBefore = w->recordSet().count();
            // QCOMPARE leaves the surrounding function when it fails, which here is only this
            // lambda. That is why the main results are also compared outside it.
            QCOMPARE(label(w, "lblCount"), QString("Count = 2"));
            click(w, "SSCommand1");
            // The names are typed key by key, with a hyphen and an apostrophe, to show that both
            // characters get through the boxes and into the file.
            QTest::keyClicks(w->findChild<QLineEdit*>("txtFirstName"), "Jo-Ann");
            QTest::keyClicks(w->findChild<QLineEdit*>("txtLastName"), "O'Neil");
            QTest::keyClicks(w->findChild<QLineEdit*>("txtGender"), "xF");
            // Passes the typed names back in, because the helper would otherwise overwrite them.
            typeFormMPerson(w, w->text("txtFirstName"), w->text("txtLastName"));
            // The helper has just set the gender to "M", so the intended "F" is put back.
            w->setText("txtGender", "F");
            w->setText("txtNotes", "Second day");
            click(w, "cmdEdit");
            countAfter = label(w, "lblCount");
            shownAfter = w->text("txtFirstName") + ' ' + w->text("txtLastName");
            QCOMPARE(w->navigator()->caption(), QString("O'Neil"));
            // Exit closes the window and so lets showModal() return. The button is enabled again
            // because the Save went through.
            click(w, "SSCommand2");
        });
        env->ui().showModal(entry::makeDataEntryWindow());
        QCOMPARE(env->ui().windowsShown(), QStringList{"frmDataEntry"});
        QCOMPARE(countBefore, 2);
        QCOMPARE(countAfter, QString("Count = 3"));
        QCOMPARE(shownAfter, QString("Jo-Ann O'Neil"));
        QVERIFY2(env->ui().boxes().isEmpty(), qPrintable(env->ui().messageTexts().join('|')));
        // The apostrophe in the name is doubled, as SQL asks inside a quoted text.
        const QVariantList row = sql(file, "SELECT GroupID, GENDER, EI, EISCORE, TF, TFSCORE, Form, TAKE_DATE, RACE, "
                                           "NOTES, BIRTH_DATE, PartID FROM MBTI WHERE FIRST_NAME = 'Jo-Ann' AND "
                                           "LAST_NAME = 'O''Neil'");
        // Checked first, because reading past the end of the list would give empty values and less
        // helpful failures below.
        QCOMPARE(row.size(), 12);
        QCOMPARE(row.value(0).toInt(), 2);
        QCOMPARE(row.value(1).toString(), QString("F"));
        QCOMPARE(row.value(2).toString(), QString("I"));
        QCOMPARE(row.value(3).toInt(), 15);
        QCOMPARE(row.value(4).toString(), QString("T"));
        QCOMPARE(row.value(5).toInt(), 16);
        QCOMPARE(row.value(6).toString(), QString("M"));
        QCOMPARE(row.value(7).toString(), QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(row.value(8).toString(), QString(" "));
        QCOMPARE(row.value(9).toString(), QString("Second day"));
        // The birth date was left alone and is stored as NULL, not as an empty text.
        QVERIFY(row.value(10).isNull());
        // The new person has been given a number of their own by the time the row is stored.
        QVERIFY(row.value(11).toInt() > 0);
    }
};

// Supplies main() with the QApplication that widgets need. The class is declared in a source file,
// so the generated code for Q_OBJECT has to be included below it.
QTEST_MAIN(TestFrmDataEntry)
#include "tst_frmdataentry.moc"
