// The group copier dialog's states, and copying or moving a group into another data file.

#include "session/CurrentGroup.h"
#include "groups/GroupCopy.h"
#include "groups/frmCopyGroup.h"
#include "platform/db/FileFormat.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "session/Settings.h"
#include "tests/groups/GroupsFixture.h"
#include "platform/files/OutputFile.h"
#include "platform/ui/Progress.h"
#include "tests/support/PlatformEnvironment.h"
#include "tests/support/ReportFixtures.h"
#include "tests/support/StopAfter.h"
#include "tests/support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTreeView>
#include <QtTest>

#include <cerrno>

namespace {

// The last step of a group copy's progress: the copy is saved, its new file not named yet.
constexpr qint64 kLastStep = 4;
// Longer than what a cut-off copy leaves is kept for: files not changed for so long are abandoned.
constexpr int kTwoHours = 2 * 60 * 60;

// Hidden and system entries are listed too, so a part file whose name starts with a dot, or a
// journal left beside it, shows up in comparisons. Sorting by name lets two listings be compared
// directly as lists.
QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// These texts are compared word for word with what the dialog shows, so a change of wording there
// has to be made here as well.
const QString kNewDirections =
    "Choose the drive and folder below and then type just the name of the new file into the box above.";
const QString kOldDirections = "Click on Browse to select a file.";
const QString kRefused = "Invalid character in filename. You may not use /*?<>|";
const QString kNoName = "You have not typed a file name yet. Try again.";

// What the person sees: box enabled, its text, Browse, OK, lists enabled, directions.
QString state(groups::frmCopyGroup& w)
{
    // The widgets are looked up by object name, and findChild returns null for a name that no
    // longer exists, so renaming a widget in the dialog means changing the names here and in the
    // tests.
    auto* box = w.findChild<QLineEdit*>("sitxEdit1");
    auto on = [](QWidget* x) { return x->isEnabled() ? QString("on") : QString("off"); };
    // The seven parts and their order have to match those put together by expected(), since the
    // two are compared as one joined string.
    return QStringList({on(box), box->text(), on(w.findChild<QPushButton*>("cmdBrowse")),
                        on(w.findChild<QPushButton*>("cmdOK")), on(w.findChild<QTreeView*>("Dir1")),
                        on(w.findChild<QComboBox*>("Drive1")), w.findChild<QLabel*>("lblDirections")->text()})
        .join(" | ");
}

// One value, `lists`, stands for both the folder list and the drive box, so a comparison also
// requires the two to be enabled and disabled together. For example, ("off", "", "on", "off",
// "off", kOldDirections) gives "off |  | on | off | off | off | Click on Browse to select a file."
QString expected(const char* box, const QString& text, const char* browse, const char* ok, const char* lists,
                 const QString& directions)
{
    return QStringList({box, text, browse, ok, lists, lists, directions}).join(" | ");
}

// Source person rows carry every kind of field: those a copy takes and those it leaves behind.
const QStringList kSource = {
    "UPDATE Groups SET PrintGroup = 1, Counter = 5, PrintMe = 1 WHERE GroupID = 2",
    "UPDATE MBTI SET PartID = 50, Q01 = 'a', Q96 = 'z', Field6 = 'Dr', Field9 = 'f9', CPPScoring = 'c', "
    "ERaw = 11, PRawDiscrep = 3, PrintIndividual = 1, Field1 = 'f1', Field5 = 'f5', Q17b = 'b', Q97 = 'q', "
    "Q126 = 'r', PrintMe = 1, NOTES = NULL WHERE LAST_NAME = 'Berg'",
};

// A data file to copy into, made like any data file of the person's, with these statements run.
// `q01` declares its field Q01 otherwise, as a file made by another program may.
QString existingFile(const QString& folder, const QString& name, const QStringList& statements,
                     const QString& q01 = QString())
{
    // Trouble in making the file is only logged here and the path is returned in any case, so a
    // test that then fails oddly should be read together with the warnings above it.
    const QString path = files::join(folder, name);
    QString error;
    if (q01.isEmpty()) {
        if (!db::createDataFile(path, &error))
            qWarning("existingFile: %s", qPrintable(error));
    } else {
        // The replacement matches the exact text of the schema line, its two leading spaces and
        // its comma included. If the schema spells that line differently nothing is replaced, and
        // the file is made with the ordinary Q01.
        const QStringList schema = testsupport::schemaStatements().replaceInStrings("  Q01 TEXT,", "  " + q01 + ",");
        if (!testsupport::alterFile(path, schema))
            qWarning("existingFile: the schema could not be written");
    }
    if (!groupstest::exec(path, statements))
        qWarning("existingFile: the statements failed");
    return path;
}

// Gives the query's result as one string: cells joined by commas, rows by semicolons, and NULL as
// "-", which keeps it apart from an empty text. Two rows (1, NULL) and (2, 'x') become "1,-;2,x".
// A query that fails gives an empty string, just as one without rows does.
QString dump(const QString& file, const QString& sql)
{
    QString error;
    QSqlDatabase database = db::openDataFile(file, &error);
    QStringList rows;
    {
        // The query lives in its own block so that it is destroyed before the connection is
        // closed; Qt warns about a connection removed while a query still uses it.
        QSqlQuery q(database);
        q.exec(sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QString("-") : q.value(i).toString());
            rows << cells.join(",");
        }
    }
    db::closeConnection(database);
    return rows.join(";");
}

// A snapshot of both tables for before-and-after comparisons. Ordering by key makes it independent
// of the order in which SQLite stores the rows. Other tables, such as one that a test adds, are
// not part of it.
QString everything(const QString& file)
{
    return dump(file, "SELECT * FROM Groups ORDER BY GroupID") + " // " + dump(file, "SELECT * FROM MBTI ORDER BY PartID");
}

// Copy or move, a new file typed or an existing one browsed for, and OK.
void pressOk(groups::frmCopyGroup& w, ui::ScriptedUi& ui, const QString& target, bool newFile, bool move)
{
    // Copy is the dialog's choice when it opens, so only a move needs a click.
    if (move)
        w.findChild<QRadioButton*>("optMove")->click();
    if (newFile) {
        // A new file is likewise the choice at the start, with the box enabled, so the name can be
        // set at once.
        w.findChild<QLineEdit*>("sitxEdit1")->setText(target);
    } else {
        // The order matters: Browse is disabled until the existing-file option is chosen, and the
        // scripted answer has to be waiting before the click, which asks for the file straight
        // away.
        w.findChild<QRadioButton*>("optOldFile")->click();
        ui.chooseFile(target);
        w.findChild<QPushButton*>("cmdBrowse")->click();
    }
    // Calls the handler itself instead of clicking cmdOK, so this step does not depend on whether
    // the button is enabled. What enables the button is checked in stateAfterEachEvent.
    w.okClick();
}

// The world of each test: a fresh session in which the group chooser left group 2 current.
struct Environment : testsupport::TestEnvironment {
    // Runs after the base class has set up its part. The dialog is never told which group to copy,
    // so it takes the one from this global; tests that call groups::copyGroup pass the key
    // themselves.
    Environment() { session::gGroupID = 2; }
};

}  // namespace

// Each test sets up its own folders and data files, then works either through the dialog, which
// also checks messages and widget states, or through groups::copyGroup directly, which checks
// keys, counts and errors. Most of them then read the source and the target back with SQL instead
// of trusting what was reported. The slots ending in _data fill the table of rows for the test of
// the same name, which Qt Test runs once for each row.
class TestCopyGroup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, failed ones included, so the
    // current group set by Environment does not carry over into the next run.
    void cleanup() { session::resetCurrentGroup(); }

    void stateAfterEachEvent();
    void folderListShowsItsFolder();
    void browseFailureIsReported();
    void newFileNames_data();
    void newFileNames();
    void relativeNamesGoToTheDataFolder_data();
    void relativeNamesGoToTheDataFolder();
    void okRightAfterLoadAsksForAName();
    void emptyBoxClosesWithoutCopying();
    void keys_data();
    void keys();
    void carriedAndNotCarriedFields();
    void takenPartIDGetsANewNumber();
    void moveLeavesNothingInTheSource();
    void moveKeepsEveryPerson_data();
    void moveKeepsEveryPerson();
    void copyThroughTheFrontEnd();
    void copyIntoTheCurrentFileItself();
    void failureLeavesBothFilesUnchanged_data();
    void failureLeavesBothFilesUnchanged();
    void programFilesRefused_data();
    void programFilesRefused();
    void existingNameNotOverwritten_data();
    void existingNameNotOverwritten();
    void aCutOffCopyLeavesNothingUnderTheName_data();
    void aCutOffCopyLeavesNothingUnderTheName();
    void aNameTakenAtTheEndIsAskedForAgain_data();
    void aNameTakenAtTheEndIsAskedForAgain();
    void aMovedGroupChangedMeanwhileStaysInBoth();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
};

// Walks one dialog through its events in a fixed order; each expected state builds on the one
// before, so a step put in between changes those that follow.
void TestCopyGroup::stateAfterEachEvent()
{
    Environment env;
    session::gDataPath = files::withTrailingSeparator(env.dataFolder());
    const QString chosen = existingFile(env.dataFolder(), "Other.mdb", {});
    groups::frmCopyGroup w;
    w.show();
    w.activateWindow();
    // The focus checks further down need an active window, since hasFocus() is false for a widget
    // in an inactive one.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString folder = files::withTrailingSeparator(w.folderPath());
    // The dialog starts with two different folders: the list stands on the process's current
    // folder, while the box holds the data folder. That is why the box shows gDataPath at first
    // but `folder` once the new-file option is chosen again.
    QCOMPARE(w.folderPath(), QDir::cleanPath(QDir::currentPath()));

    QCOMPARE(state(w), expected("on", session::gDataPath, "off", "on", "on", kNewDirections));
    w.findChild<QRadioButton*>("optOldFile")->click();
    QCOMPARE(state(w), expected("off", "", "on", "off", "off", kOldDirections));
    // An empty optional plays a person who cancels the file dialog. The box stays empty, yet OK
    // becomes enabled: for an existing file, Browse turns it on and not the text.
    // emptyBoxClosesWithoutCopying relies on this.
    env.ui().chooseFile(std::nullopt);
    w.findChild<QPushButton*>("cmdBrowse")->click();
    QCOMPARE(state(w), expected("off", "", "on", "on", "off", kOldDirections));
    env.ui().chooseFile(chosen);
    w.findChild<QPushButton*>("cmdBrowse")->click();
    QCOMPARE(state(w), expected("off", chosen, "on", "on", "off", kOldDirections));
    // The request of the second Browse click. The file dialog opens in the data folder and accepts
    // existing files only, so an existing target cannot be a name that was merely typed.
    const ui::OpenFileRequest request = env.ui().fileRequests().last();
    QCOMPARE(request.initialFolder, session::gDataPath);
    QVERIFY(request.mustExist);
    QCOMPARE(request.filters.first(), qMakePair(QString("*.mdb files"), QString("*.mdb")));

    // Going back to a new file drops the chosen path and offers the list's folder, with the cursor
    // behind the final separator so that a name can be typed right away.
    w.findChild<QRadioButton*>("optNewFile")->click();
    QCOMPARE(state(w), expected("on", folder, "off", "on", "on", kNewDirections));
    auto* box = w.findChild<QLineEdit*>("sitxEdit1");
    QVERIFY(box->hasFocus());
    QCOMPARE(box->cursorPosition(), int(box->text().size()));
    // For a new file OK follows the text: off when the box is empty, on again with the first
    // characters typed.
    box->clear();
    QCOMPARE(state(w), expected("on", "", "off", "off", "on", kNewDirections));
    QTest::keyClicks(box, "ab");
    QCOMPARE(state(w), expected("on", "ab", "off", "on", "on", kNewDirections));

    // Opening a folder replaces the whole text, a typed name included.
    w.folderChange(env.dataFolder());
    QCOMPARE(state(w), expected("on", session::gDataPath, "off", "on", "on", kNewDirections));
    QVERIFY(box->hasFocus());
    // A root folder already ends in its separator: the box keeps its text.
    w.folderChange("/");
    QCOMPARE(w.folderPath(), QString("/"));
    QCOMPARE(box->text(), session::gDataPath);
    // Choosing a volume puts its folder into the box.
    w.driveChange("/");
    QCOMPARE(state(w), expected("on", "/", "off", "on", "on", kNewDirections));
    QVERIFY(w.findChild<QComboBox*>("Drive1")->count() >= 1);
    // Choosing to move changes neither the box nor what is enabled; it matters only when OK is
    // pressed.
    w.findChild<QRadioButton*>("optMove")->click();
    QCOMPARE(state(w), expected("on", "/", "off", "on", "on", kNewDirections));
}

// The folder list opens on the process's current folder with that folder in view, also when it
// lies far down the tree, and keeps it in view while the folders are listed.
void TestCopyGroup::folderListShowsItsFolder()
{
    // 25 nested folders, level0 to level24, put the current folder far enough down that it cannot
    // be in view while the list is scrolled to the top.
    Environment env;
    QString deep = env.dataFolder();
    for (int i = 0; i < 25; ++i)
        deep = files::join(deep, QString("level%1").arg(i));
    QVERIFY(QDir().mkpath(deep));
    // The current folder belongs to the whole process, so it is remembered here and put back after
    // the dialog has been destroyed at the end of the block.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(deep));
    {
        groups::frmCopyGroup w;
        // The program lists the folders while the dialog is being made, before it shows.
        QTest::qWait(500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* list = w.findChild<QTreeView*>("Dir1");
        const QModelIndex current = list->currentIndex();
        // The current row has to be the deepest folder itself and not one of its parents.
        QCOMPARE(list->model()->data(current).toString(), QString("level24"));
        // In view from top to bottom (so deep a folder may still reach past the right edge).
        auto inView = [list] {
            // visualRect() uses the viewport's coordinates, so a row scrolled out at the top has a
            // negative top, and one below the view has a bottom beyond the viewport's height.
            const QRect row = list->visualRect(list->currentIndex());
            return row.top() >= 0 && row.bottom() <= list->viewport()->height();
        };
        // Listing the folders goes on while events are processed, so the condition is polled for
        // up to five seconds instead of being checked once.
        QTRY_VERIFY_WITH_TIMEOUT(inView(), 5000);

        // The folders are listed and sorted in the background, which moves the rows: each time
        // the list comes back to its folder, until the person acts on the list.
        list->scrollToTop();
        QVERIFY(!inView());
        // Sorting moves the rows just as the background listing does. A programmatic scroll does
        // not count as an act of the person, so the list has to return to its folder here.
        list->model()->sort(0, Qt::DescendingOrder);
        QTRY_VERIFY_WITH_TIMEOUT(inView(), 5000);
        list->scrollToTop();
        QTest::keyClick(list, Qt::Key_Shift);  // the person acts on the list, picking nothing
        list->model()->sort(0, Qt::AscendingOrder);
        // Gives a scroll back the time to happen before checking that none did; checked at once,
        // the test would pass even if the list were about to jump.
        QTest::qWait(100);
        QVERIFY(!inView());
    }
    QDir::setCurrent(before);
}

// A file dialog that fails leaves the same state as a cancelled one, an empty box and OK enabled,
// but is told in one critical message.
void TestCopyGroup::browseFailureIsReported()
{
    Environment env;
    session::gDataPath = files::withTrailingSeparator(env.dataFolder());
    groups::frmCopyGroup w;
    w.findChild<QRadioButton*>("optOldFile")->click();
    // A path longer than the dialog's buffer makes the dialog itself fail.
    env.ui().chooseFile(QString(20001, QLatin1Char('a')));
    w.findChild<QPushButton*>("cmdBrowse")->click();
    QCOMPARE(env.ui().boxes().size(), 1);
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::Critical);
    QCOMPARE(w.findChild<QLineEdit*>("sitxEdit1")->text(), QString());
    QVERIFY(w.findChild<QPushButton*>("cmdOK")->isEnabled());
}

// `made` is the file expected in the folder, empty when the name is refused; %1 in `message`
// stands for that file's full path.
void TestCopyGroup::newFileNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("made");
    QTest::addColumn<QString>("message");
    QTest::newRow("no extension") << "x" << "x.mdb" << "The group was copied to %1 with 2 people.";
    // An existing .mdb extension is recognised in either case and kept as typed. Another extension
    // counts as part of the name, so x.txt becomes x.txt.mdb and not x.mdb.
    QTest::newRow("upper-case extension") << "x.MDB" << "x.MDB" << "The group was copied to %1 with 2 people.";
    QTest::newRow("other extension") << "x.txt" << "x.txt.mdb" << "The group was copied to %1 with 2 people.";
    QTest::newRow("question mark") << "a?b" << "" << kRefused;
    QTest::newRow("asterisk") << "*" << "" << kRefused;
    QTest::newRow("bar") << "x|y.mdb" << "" << kRefused;
}

void TestCopyGroup::newFileNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, made);
    QFETCH(QString, message);
    Environment env;
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    // A folder of its own, apart from the fixture's data file, so that its listing holds nothing
    // but what the dialog made.
    const QString folder = QDir(env.folder()).filePath("out");
    QVERIFY(QDir().mkpath(folder));
    session::gDataPath = files::withTrailingSeparator(folder);
    groups::frmCopyGroup w;
    w.show();
    w.findChild<QLineEdit*>("sitxEdit1")->setText(session::gDataPath + typed);
    w.okClick();
    // The dialog closes for a refused character as well as for a finished copy. A missing name, a
    // program file or a name already taken keeps it open, as other tests here check.
    QVERIFY(!w.isVisible());
    const QString path = files::join(folder, made);
    // The refusal has no %1 in it, and QString::arg() warns when there is nothing to replace,
    // hence the check.
    QCOMPARE(env.ui().messageTexts(), QStringList({message.contains("%1") ? message.arg(path) : message}));
    QCOMPARE(env.ui().lastBox().title, ui::applicationTitle());
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::None);
    // A refused name must not leave a file behind, not even one under an altered name.
    QCOMPARE(QDir(folder).entryList(QDir::Files), made.isEmpty() ? QStringList() : QStringList({made}));
    if (!made.isEmpty()) {
        QCOMPARE(dump(path, "SELECT GroupID, Company, \"Group\" FROM Groups"), QString("1,Acme,Sales"));
        // The new file holds personal data, so neither the owner's group nor others may read it.
        // The mask leaves only those two bits, and none of them may be set.
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }
    // A copy leaves the people in the source. This also holds for the refused names, where nothing
    // was to happen.
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE GroupID = 2").toInt(), 2);
}

void TestCopyGroup::relativeNamesGoToTheDataFolder_data()
{
    // The name as typed, without a data folder in front, and the path expected below that folder.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("made");
    QTest::newRow("bare name") << "Bare" << "Bare.mdb";
    QTest::newRow("folder of the data folder") << "sub/Inner.mdb" << "sub/Inner.mdb";
}

// A name without a folder is made in the data folder, wherever the program was started, and the
// message names the file in full.
void TestCopyGroup::relativeNamesGoToTheDataFolder()
{
    QFETCH(QString, typed);
    QFETCH(QString, made);
    Environment env;
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    const QString data = QDir(env.folder()).filePath("mydata");
    const QString elsewhere = QDir(env.folder()).filePath("elsewhere");
    // The subfolder is made beforehand, so the second row tests where a relative path leads and
    // not whether missing folders are created.
    QVERIFY(QDir().mkpath(files::join(data, "sub")) && QDir().mkpath(elsewhere));
    session::gDataPath = files::withTrailingSeparator(data);
    const QString before = QDir::currentPath();
    // The process's folder is set to one that differs from the data folder; otherwise a name
    // resolved against the wrong one would still end up in the right place.
    QVERIFY(QDir::setCurrent(elsewhere));
    {
        groups::frmCopyGroup w;
        w.show();
        w.findChild<QLineEdit*>("sitxEdit1")->setText(typed);
        w.okClick();
    }
    // Read before the old folder is restored, to check that the dialog did not change the
    // process's folder. sameFile() compares the folders themselves, since one folder can be
    // reached by more than one path.
    const QString current = QDir::currentPath();
    QDir::setCurrent(before);
    QVERIFY(files::sameFile(current, elsewhere));
    const QString path = QDir(data).filePath(made);
    QCOMPARE(env.ui().messageTexts(), QStringList({QString("The group was copied to %1 with 2 people.").arg(path)}));
    QVERIFY(QFileInfo(path).isFile());
    // Nothing was made where the process stood, not even for a moment's use and then forgotten.
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// When the dialog opens the box holds just the data folder with its final separator. OK is
// enabled, but a path ending in a separator names no file, so the dialog asks for a name and stays
// open with the cursor where the name belongs.
void TestCopyGroup::okRightAfterLoadAsksForAName()
{
    Environment env;
    groupstest::Fixture fixture(env.dataFolder());
    session::gDataPath = files::withTrailingSeparator(env.dataFolder());
    const QStringList before = QDir(env.dataFolder()).entryList(QDir::Files);
    groups::frmCopyGroup w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.findChild<QPushButton*>("cmdOK")->click();
    QCOMPARE(env.ui().messageTexts(), QStringList({kNoName}));
    QCOMPARE(env.ui().lastBox().title, ui::applicationTitle());
    QVERIFY(w.isVisible());
    auto* box = w.findChild<QLineEdit*>("sitxEdit1");
    QCOMPARE(box->text(), session::gDataPath);
    QVERIFY(box->hasFocus());
    QCOMPARE(box->cursorPosition(), int(session::gDataPath.size()));
    QCOMPARE(QDir(env.dataFolder()).entryList(QDir::Files), before);
}

// An empty box is treated differently from a folder without a name: after a cancelled Browse, OK
// closes the dialog without a message and without a copy.
void TestCopyGroup::emptyBoxClosesWithoutCopying()
{
    Environment env;
    groupstest::Fixture fixture(env.dataFolder());
    groups::frmCopyGroup w;
    w.show();
    w.findChild<QRadioButton*>("optOldFile")->click();
    env.ui().chooseFile(std::nullopt);
    w.findChild<QPushButton*>("cmdBrowse")->click();
    w.findChild<QPushButton*>("cmdOK")->click();
    QVERIFY(!w.isVisible());
    QVERIFY(env.ui().boxes().isEmpty());
}

// The new key is one more than the largest in the target, and 1 when there is none. With keys 3
// and 7 it is 8: the gaps are not filled.
void TestCopyGroup::keys_data()
{
    QTest::addColumn<bool>("newFile");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<int>("key");
    QTest::newRow("new file") << true << QStringList() << 1;
    QTest::newRow("existing file, largest key 7")
        << false << QStringList({"INSERT INTO Groups (GroupID, Company) VALUES (3, 'a')",
                                 "INSERT INTO Groups (GroupID, Company) VALUES (7, 'b')"})
        << 8;
    QTest::newRow("existing file without groups") << false << QStringList() << 1;
}

void TestCopyGroup::keys()
{
    QFETCH(bool, newFile);
    QFETCH(QStringList, statements);
    QFETCH(int, key);
    Environment env;
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    // For a new file just the path is made up and copyGroup creates the file; an existing target
    // has to be there with its rows before the call.
    const QString target = newFile ? files::join(env.folder(), "New.mdb") : existingFile(env.folder(), "Old.mdb", statements);
    const groups::GroupCopyResult r = groups::copyGroup(2, target, newFile, false);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(int(r.newKey), key);
    QCOMPARE(r.people, 2);
    // The group is looked up under the expected key, and so are its people, which shows that their
    // group keys were changed along with the group's own.
    QCOMPARE(dump(target, QString("SELECT Company, \"Group\", Form FROM Groups WHERE GroupID = %1").arg(key)),
             QString("Acme,Sales,M"));
    QCOMPARE(dump(target, QString("SELECT LAST_NAME FROM MBTI WHERE GroupID = %1 ORDER BY LAST_NAME").arg(key)),
             QString("Berg;Dahl"));
}

void TestCopyGroup::carriedAndNotCarriedFields()
{
    Environment env;
    groupstest::Fixture fixture(env.dataFolder(), kSource);
    QVERIFY(fixture.ok());
    const QString target = files::join(env.folder(), "New.mdb");
    QVERIFY(groups::copyGroup(2, target, true, false).ok);
    // kSource sets PrintGroup, Counter and PrintMe in the group's row. Only PrintGroup arrives;
    // Counter and PrintMe come out NULL.
    QCOMPARE(dump(target, "SELECT GroupID, Company, \"Group\", PrintGroup, Form, Counter, PrintMe FROM Groups"),
             QString("1,Acme,Sales,1,M,-,-"));
    // The first 17 columns arrive with their values. Of the seven dashes at the end, the first is
    // NOTES, which is NULL in the source already; the other six fields were set there by kSource
    // and are left behind.
    QCOMPARE(dump(target, "SELECT GroupID, PartID, FIRST_NAME, LAST_NAME, GENDER, BIRTH_DATE, EI, EISCORE, Q01, Q96, "
                          "Field6, Field9, CPPScoring, ERaw, PRawDiscrep, PrintIndividual, Form, NOTES, "
                          "Field1, Field5, Q17b, Q97, Q126, PrintMe FROM MBTI WHERE LAST_NAME = 'Berg'"),
             QString("1,50,Ann,Berg,F,1970-03-04,E,15,a,z,Dr,f9,c,11,3,1,M,-,-,-,-,-,-,-"));
    // Every carried field is the source's: the whole row but its group key and the fields left behind.
    const QString carried = "SELECT * FROM MBTI WHERE LAST_NAME = 'Dahl'";
    // Compares Dahl's whole row. Cutting off the first cell removes the group key, which differs
    // between the files. The rows can be equal because kSource sets the fields left behind for
    // Berg and not for Dahl.
    QString source = dump(fixture.file(), carried), copied = dump(target, carried);
    QCOMPARE(copied.section(',', 1), source.section(',', 1));
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE GroupID = 2").toInt(), 2);
}

void TestCopyGroup::takenPartIDGetsANewNumber()
{
    Environment env;
    groupstest::Fixture fixture(env.dataFolder(), kSource);
    QVERIFY(fixture.ok());
    // Read from the fixture instead of written down here, because Dahl's number is given by the
    // fixture data. The expected order below does assume that it is less than 50.
    const int dahl = fixture.peek("SELECT PartID FROM MBTI WHERE LAST_NAME = 'Dahl'").toInt();
    const QString target = existingFile(env.folder(), "Old.mdb",
                                        {"INSERT INTO Groups (GroupID, Company) VALUES (1, 'x')",
                                         "INSERT INTO MBTI (GroupID, PartID, LAST_NAME) VALUES (1, 50, 'Kept')",
                                         "INSERT INTO MBTI (GroupID, PartID, LAST_NAME) VALUES (1, 60, 'Other')"});
    const groups::GroupCopyResult r = groups::copyGroup(2, target, false, false);
    QVERIFY2(r.ok, qPrintable(r.error));
    // Both people count as copied, although one of them got another number.
    QCOMPARE(r.people, 2);
    // Berg's 50 is taken: she gets a number above all; Dahl keeps his.
    QCOMPARE(dump(target, "SELECT PartID, LAST_NAME FROM MBTI ORDER BY PartID"),
             QString("%1,Dahl;50,Kept;60,Other;61,Berg").arg(dahl));
}

// First a move through the dialog into a new file, then a second one through copyGroup into the
// file that the first one made.
void TestCopyGroup::moveLeavesNothingInTheSource()
{
    Environment env;
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    session::gDataPath = files::withTrailingSeparator(env.folder());
    groups::frmCopyGroup w;
    w.show();
    w.findChild<QRadioButton*>("optMove")->click();
    w.findChild<QLineEdit*>("sitxEdit1")->setText(session::gDataPath + "Moved");
    w.okClick();
    const QString target = files::join(env.folder(), "Moved.mdb");
    QCOMPARE(env.ui().messageTexts(), QStringList({QString("The group was moved to %1 with 2 people.").arg(target)}));
    // The people and the group row are deleted both, while Eve Falk of group 3 stays: of three
    // people one is left.
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE GroupID = 2").toInt(), 0);
    QCOMPARE(fixture.peek("SELECT count(*) FROM Groups WHERE GroupID = 2").toInt(), 0);
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI").toInt(), 1);
    QCOMPARE(dump(target, "SELECT count(*) FROM MBTI WHERE GroupID = 1"), QString("2"));

    // A group without people moves as its group row alone.
    QVERIFY(groupstest::exec(fixture.file(), {"INSERT INTO Groups (GroupID, Company) VALUES (9, 'Nobody')"}));
    // The target exists by now, so newFile is false. Its largest key is 1, which makes the new key
    // 2. Zero people is a success here and not a sign that the copy went wrong.
    const groups::GroupCopyResult r = groups::copyGroup(9, target, false, true);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.people, 0);
    QCOMPARE(dump(target, "SELECT GroupID, Company FROM Groups ORDER BY GroupID"), QString("1,Acme;2,Nobody"));
    QCOMPARE(fixture.peek("SELECT count(*) FROM Groups WHERE GroupID = 9").toInt(), 0);
}

void TestCopyGroup::moveKeepsEveryPerson_data()
{
    QTest::addColumn<QStringList>("target");
    QTest::addColumn<QString>("q01");
    QTest::addColumn<bool>("ok");
    // %1 is Dahl's PartID in the source. The target's next group key is 2.
    const QStringList orphan = {"PRAGMA foreign_keys = OFF", "DROP TRIGGER MBTI_group_exists_insert",
                                "INSERT INTO Groups (GroupID, Company) VALUES (1, 'x')",
                                "INSERT INTO MBTI (GroupID, PartID, LAST_NAME) VALUES (2, %1, 'Orphan')"};
    // The target has a person row for group 2 although it has no such group; the trigger is
    // dropped and foreign keys are switched off so that the row can be inserted. The moved group
    // then gets key 2 and shares it with the orphan, so a plain count of the rows under that key
    // would give 3 for two people.
    QTest::newRow("orphan row under the new key holds a person's number") << orphan << QString() << true;
    // Dahl has no Q01, Berg has one.
    QTest::newRow("target drops a person without an error")
        << QStringList({"INSERT INTO Groups (GroupID, Company) VALUES (1, 'x')"})
        << "Q01 TEXT NOT NULL ON CONFLICT IGNORE" << false;
}

// Every person of a moved group ends up in the target, or the move is refused and nothing changes.
void TestCopyGroup::moveKeepsEveryPerson()
{
    QFETCH(QStringList, target);
    QFETCH(QString, q01);
    QFETCH(bool, ok);
    Environment env;
    groupstest::Fixture fixture(env.dataFolder(), kSource);
    QVERIFY(fixture.ok());
    const QString dahl = fixture.peek("SELECT PartID FROM MBTI WHERE LAST_NAME = 'Dahl'").toString();
    // Puts Dahl's number where a statement has %1, so the orphan holds exactly the number he would
    // bring along.
    for (QString& statement : target)
        statement = statement.arg(dahl);
    // With ON CONFLICT IGNORE, SQLite skips a row that breaks NOT NULL and reports no error.
    // Dahl's row, having no Q01, would vanish without notice, and a move that then deleted the
    // source would lose him.
    const QString file = existingFile(env.folder(), "Old.mdb", target, q01);
    const QString sourceBefore = everything(fixture.file());
    const QString targetBefore = everything(file);

    const groups::GroupCopyResult r = groups::copyGroup(2, file, false, true);
    QCOMPARE(r.ok, ok);
    if (ok) {
        QCOMPARE(r.people, 2);
        // The orphan now shares the group's key, so it is left out by name.
        QCOMPARE(dump(file, "SELECT LAST_NAME FROM MBTI WHERE GroupID = 2 AND LAST_NAME <> 'Orphan' ORDER BY LAST_NAME"),
                 QString("Berg;Dahl"));
        // Three distinct numbers: Berg's 50, the orphan's, and a new one for Dahl because the
        // orphan holds his.
        QCOMPARE(dump(file, "SELECT count(DISTINCT PartID) FROM MBTI"), QString("3"));
        QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE GroupID = 2").toInt(), 0);
    } else {
        // The one missing person shows only in the count, so the message gives that. Both files
        // must be as before, with Berg's row taken back from the target too.
        QVERIFY2(r.error.contains("1 of the 2 people"), qPrintable(r.error));
        QCOMPARE(everything(fixture.file()), sourceBefore);
        QCOMPARE(everything(file), targetBefore);
    }
}

// Here the source is a front end that reaches its tables in another data file. The last argument
// makes this a move, so the deletion has to go through to that file: of its two groups one is
// left, read from the file directly.
void TestCopyGroup::copyThroughTheFrontEnd()
{
    Environment env;
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QVERIFY(!dataFile.isEmpty());
    const QString target = files::join(env.folder(), "New.mdb");
    const groups::GroupCopyResult r = groups::copyGroup(3, target, true, true);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(dump(target, "SELECT LAST_NAME FROM MBTI"), QString("Falk"));
    QCOMPARE(groupstest::peek(dataFile, "SELECT count(*) FROM Groups").toInt(), 1);
}

// Source and target are the same file, so both numbers are taken and the copies need new ones. The
// largest group key is 3, so the copy gets 4, and the three people become five.
void TestCopyGroup::copyIntoTheCurrentFileItself()
{
    Environment env;
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    const groups::GroupCopyResult r = groups::copyGroup(2, fixture.file(), false, false);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(int(r.newKey), 4);
    QCOMPARE(fixture.peek("SELECT group_concat(LAST_NAME) FROM (SELECT LAST_NAME FROM MBTI WHERE GroupID = 4 "
                          "ORDER BY LAST_NAME)").toString(),
             QString("Berg,Dahl"));
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI").toInt(), 5);
}

// `where` tells which file has the rule that makes the step fail, and `failure` is SQLite's own
// text, which has to reach the person.
void TestCopyGroup::failureLeavesBothFilesUnchanged_data()
{
    QTest::addColumn<bool>("newFile");
    QTest::addColumn<bool>("move");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("failure");
    // A rule of a file refuses one step part-way: a person in the target (no one has a Q01), or the
    // deletion of the source rows after everything was written (another table keeps Dahl).
    const QString q01 = "NOT NULL constraint failed: MBTI.Q01";
    // SQLite's wording for a deletion that would leave a row in another table pointing at nothing.
    const QString kept = "FOREIGN KEY constraint failed";
    QTest::newRow("existing file, a person refused") << false << false << "target" << q01;
    QTest::newRow("existing file, move, a person refused") << false << true << "target" << q01;
    QTest::newRow("existing file, move, deletion refused") << false << true << "source" << kept;
    QTest::newRow("new file, move, deletion refused") << true << true << "source" << kept;
}

void TestCopyGroup::failureLeavesBothFilesUnchanged()
{
    QFETCH(bool, newFile);
    QFETCH(bool, move);
    QFETCH(QString, where);
    QFETCH(QString, failure);
    Environment env;
    // A row of Kept refers to Dahl, so his row cannot be deleted while foreign keys are enforced.
    // This makes a move fail at its last part, when the target has already been written, and so
    // tests that the target is undone as well.
    QStringList sourceStatements;
    if (where == "source")
        sourceStatements << "CREATE TABLE Kept (PartID INTEGER REFERENCES MBTI (PartID))"
                         << "INSERT INTO Kept SELECT PartID FROM MBTI WHERE LAST_NAME = 'Dahl'";
    groupstest::Fixture fixture(env.dataFolder(), sourceStatements);
    QVERIFY(fixture.ok());
    // A new file must not exist beforehand; an existing one gets a group of its own, so that a
    // rollback that went too far would show.
    QString target = files::join(env.folder(), "Target.mdb");
    if (!newFile)
        target = existingFile(env.folder(), "Target.mdb", {"INSERT INTO Groups (GroupID, Company) VALUES (5, 'there')"},
                              where == "target" ? "Q01 TEXT NOT NULL" : QString());
    // Taken after the set-up and before the dialog, so whatever differs later was done by the
    // copy.
    const QString sourceBefore = everything(fixture.file());
    const QString targetBefore = newFile ? QString() : everything(target);

    session::gDataPath = files::withTrailingSeparator(env.folder());
    groups::frmCopyGroup w;
    w.show();
    pressOk(w, env.ui(), target, newFile, move);
    QCOMPARE(env.ui().boxes().size(), 1);
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::Critical);
    const QString verb = move ? "moved" : "copied";
    // The message starts with what failed and for which file; the cause from SQLite follows, which
    // is why it is looked for separately.
    QVERIFY2(env.ui().lastBox().text.startsWith(QString("The group could not be %1 to %2.").arg(verb, target)),
             qPrintable(env.ui().lastBox().text));
    QVERIFY2(env.ui().lastBox().text.contains(failure), qPrintable(env.ui().lastBox().text));
    // After a failed copy the dialog closes, as it does after a successful one.
    QVERIFY(!w.isVisible());
    QCOMPARE(everything(fixture.file()), sourceBefore);
    if (newFile)
        QVERIFY(!QFileInfo::exists(target));
    else
        QCOMPARE(everything(target), targetBefore);
}

// `which` is a key that the test turns into a path, since the paths are known only at run time.
// Capitals in "TEMPLATE" choose a different spelling of the same file.
void TestCopyGroup::programFilesRefused_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("newFile");
    QTest::newRow("template, existing") << "template" << false;
    QTest::newRow("template, new, other case") << "TEMPLATE" << true;
    QTest::newRow("front end") << "frontend" << false;
    QTest::newRow("couples database, not there yet") << "couples" << true;
}

void TestCopyGroup::programFilesRefused()
{
    QFETCH(QString, which);
    QFETCH(bool, newFile);
    Environment env;
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    QString error;
    // Comes before frontEndPath() is used as a target below.
    QVERIFY(db::prepareUserFiles(&error));
    QString target;
    // The existing files are given with their full names. The new ones are given without an
    // extension, and "sample" also in lower case, so the refusal has to compare the completed name
    // and ignore case.
    if (which == "template")
        target = files::findShipped("SAMPLE.MDB");
    else if (which == "TEMPLATE")
        target = files::join(files::programFolder(), "sample");
    else if (which == "frontend")
        target = db::frontEndPath();
    else
        target = files::join(files::programFolder(), "Velmora");
    QVERIFY(!target.isEmpty());
    const QString templateBefore = everything(files::findShipped("SAMPLE.MDB"));
    // The shipped couples database, as built (or its absence), is left as it was.
    const auto fileBytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const QString couples = files::join(files::programFolder(), "Velmora.mdb");
    const QByteArray couplesBefore = fileBytes(couples);
    groups::frmCopyGroup w;
    w.show();
    if (newFile) {
        w.findChild<QLineEdit*>("sitxEdit1")->setText(target);
    } else {
        w.findChild<QRadioButton*>("optOldFile")->click();
        env.ui().chooseFile(target);
        w.findChild<QPushButton*>("cmdBrowse")->click();
    }
    w.okClick();
    // One message and no question. The dialog stays open so that another file can be chosen.
    QCOMPARE(env.ui().boxes().size(), 1);
    QVERIFY2(env.ui().lastBox().text.contains("is one of the program's own files"), qPrintable(env.ui().lastBox().text));
    QVERIFY(w.isVisible());
    QCOMPARE(everything(files::findShipped("SAMPLE.MDB")), templateBefore);
    QCOMPARE(fileBytes(couples), couplesBefore);
    // The current data file is untouched too: its two groups are still there.
    QCOMPARE(fixture.peek("SELECT count(*) FROM Groups").toInt(), 2);
    // The engine refuses them too, whoever calls it.
    QVERIFY(!groups::copyGroup(2, groups::withDataExtension(target), newFile, false).ok);
}

// On a file system that tells capitals apart, GROUPS.MDB is not the same file as Groups.mdb, yet
// it is refused as taken all the same.
void TestCopyGroup::existingNameNotOverwritten_data()
{
    QTest::addColumn<QString>("typed");  // "" for the current data file itself
    QTest::newRow("the current data file itself") << "";
    // Taken by the same test as everywhere a new file is named.
    QTest::newRow("its name in other capitals") << "GROUPS.MDB";
}

void TestCopyGroup::existingNameNotOverwritten()
{
    QFETCH(QString, typed);
    Environment env;
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    const QString target = typed.isEmpty() ? fixture.file() : files::join(env.dataFolder(), typed);
    const QString before = everything(fixture.file());
    // Includes hidden entries, so a part file begun before the refusal would be found.
    const QStringList listed = listing(env.dataFolder());
    groups::frmCopyGroup w;
    w.show();
    w.findChild<QLineEdit*>("sitxEdit1")->setText(target);
    w.okClick();
    QCOMPARE(env.ui().messageTexts(),
             QStringList({QString("The file %1 already exists. Type the name of a new file, or choose \"An existing "
                                  "file\".").arg(target)}));
    // The dialog stays open with its choices, as the message asks for a new name or the other
    // option.
    QVERIFY(w.isVisible());
    QCOMPARE(everything(fixture.file()), before);
    QCOMPARE(listing(env.dataFolder()), listed);
}

// The steps are 1 for the template copied, 2 for the group row, 3 for the people and 4 for the
// saved copy. Steps 2 and 3 lie inside the transaction, so a kill there leaves a journal beside
// the file; at 1 and 4 no transaction is open and the file is alone.
void TestCopyGroup::aCutOffCopyLeavesNothingUnderTheName_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<qint64>("stopAt");  // the step of the progress at which the program is killed
    QTest::addColumn<bool>("journal");   // whether SQLite's journal is left too: killed in the copy's transaction
    QTest::newRow("copy, the template copied") << false << qint64(1) << false;
    QTest::newRow("copy, the group row written") << false << qint64(2) << true;
    QTest::newRow("copy, the people written") << false << qint64(3) << true;
    QTest::newRow("copy, saved, before the name is given") << false << kLastStep << false;
    QTest::newRow("move, the people written") << true << qint64(3) << true;
    QTest::newRow("move, saved, before the name is given") << true << kLastStep << false;
}

// The program killed part-way through a copy into a new file (as by kill -9 or a power cut) leaves
// nothing under the chosen name and nothing that is offered as a data file, and the group whole
// in the current data file; what it left is removed as abandoned once nothing has changed it for
// an hour, and the copy can then be made under that name.
void TestCopyGroup::aCutOffCopyLeavesNothingUnderTheName()
{
    QFETCH(bool, move);
    QFETCH(qint64, stopAt);
    QFETCH(bool, journal);
    Environment env;
    groupstest::Fixture fixture(env.dataFolder(), kSource);
    QVERIFY(fixture.ok());
    const QString folder = QDir(env.folder()).filePath("out");
    QVERIFY(QDir().mkpath(folder));
    const QString target = files::join(folder, "New.mdb");
    const QString sourceBefore = everything(fixture.file());

    // The copy is run where it can be killed without ending the test, and the result tells whether
    // it was. Without that check a copy that ran to its end would be taken for one that was cut
    // off.
    QVERIFY2(testsupport::killedAtStep(stopAt, [&] { groups::copyGroup(2, target, true, move); }),
             "the copy was not cut off");

    QVERIFY(!QFileInfo::exists(target));
    const QStringList left = listing(folder);
    // The unfinished file, and with `journal` also its journal, named like the file with -journal
    // added.
    QCOMPARE(left.size(), journal ? 2 : 1);
    QCOMPARE(left.filter("-journal").size(), journal ? 1 : 0);
    // The name starts with a dot and does not end in .mdb, so neither a person nor a filter for
    // data files takes the unfinished file for a finished one.
    for (const QString& f : left)
        QVERIFY2(f.startsWith(".New.mdb.part-") && !f.endsWith(".mdb", Qt::CaseInsensitive), qPrintable(f));
    QCOMPARE(QDir(folder).entryList({"*.mdb"}, QDir::Files), QStringList());
    // This has to hold for a move as well, even at the last step: the source rows may not go
    // before the new file has its name.
    QCOMPARE(everything(fixture.file()), sourceBefore);

    // The journal is set back as well as the file, so that both count as unchanged for longer than
    // the hour after which they are abandoned.
    for (const QString& f : left)
        QVERIFY(testsupport::setBackInTime(files::join(folder, f), kTwoHours));
    // The result is 1 even where a journal is there too: the journal goes along with its file and
    // is not counted, as the empty listing shows.
    QCOMPARE(files::removeAbandoned(folder, ".mdb"), 1);
    QCOMPARE(listing(folder), QStringList());
    // Nothing of the first attempt stands in the way: the same call, move included, now succeeds
    // with the whole group.
    const groups::GroupCopyResult r = groups::copyGroup(2, target, true, move);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(dump(target, "SELECT LAST_NAME FROM MBTI ORDER BY LAST_NAME"), QString("Berg;Dahl"));
}

// Each row gives the answers in the order of the questions. The last one decides the outcome: a
// usable name finishes the copy, and "" gives it up. The two error numbers make the folder refuse
// one way or both ways of giving a file its name without replacing another.
void TestCopyGroup::aNameTakenAtTheEndIsAskedForAgain_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<QStringList>("answers");  // to the question for another name; "" cancels it
    QTest::addColumn<int>("linkError");        // what the folder refuses: hard links...
    QTest::addColumn<int>("noReplaceError");   // ...and renaming without replacing (0: neither)
    QTest::newRow("copy, another name") << false << QStringList{"Other"} << 0 << 0;
    QTest::newRow("move, another name") << true << QStringList{"Other"} << 0 << 0;
    QTest::newRow("copy, a refused name, a taken name, then another")
        << false << QStringList{"a?b", "Groups", "Other.mdb"} << 0 << 0;
    QTest::newRow("copy, no other name") << false << QStringList{""} << 0 << 0;
    QTest::newRow("move, no other name") << true << QStringList{""} << 0 << 0;
    // As on FAT and many network shares.
    QTest::newRow("copy, a folder without hard links") << false << QStringList{"Other"} << EPERM << 0;
    QTest::newRow("move, a folder without hard links or renaming without replacing")
        << true << QStringList{"Other"} << EPERM << EINVAL;
}

// A file put under the new file's name while the group was copied stays as it was: the person is
// asked for another name, and the finished copy takes it without being made again (or is dropped,
// changing nothing, when no name is given).
void TestCopyGroup::aNameTakenAtTheEndIsAskedForAgain()
{
    QFETCH(bool, move);
    QFETCH(QStringList, answers);
    QFETCH(int, linkError);
    QFETCH(int, noReplaceError);
    Environment env;
    groupstest::Fixture fixture(env.dataFolder(), kSource);
    QVERIFY(fixture.ok());
    const QString folder = QDir(env.folder()).filePath("out");
    QVERIFY(QDir().mkpath(folder));
    // With no statements, exec() just tells whether the file can be opened. This Groups.mdb is the
    // file that the answer "Groups" runs into.
    QVERIFY(groupstest::exec(existingFile(folder, "Groups.mdb", {}), {}));
    const QString target = files::join(folder, "New.mdb");
    const QString sourceBefore = everything(fixture.file());
    int windows = 0;
    bool made = false;
    // The factory and its hook hold references to locals of this test, so the factory is taken out
    // again before they go out of scope.
    ui::setProgressFactory([&](const ui::ProgressRequest&) {
        ++windows;
        return std::make_unique<testsupport::ProgressHook>([&](qint64 done) {
            // The name is still free when OK is pressed, so the check at the start passes; the
            // file appears only at the last step, when the copy is done. `made` keeps it from
            // being written again if that step is reported more than once.
            if (done == kLastStep && !made) {
                QFile other(target);
                made = other.open(QIODevice::WriteOnly) && other.write("made elsewhere") > 0;
            }
            // Returning true lets the copy go on.
            return true;
        });
    });
    // The answers are lined up before the dialog runs, because okClick() asks its questions and
    // uses them up before it returns.
    for (const QString& a : answers) {
        if (a.isEmpty())
            env.ui().cancelInput();
        else
            env.ui().type(a);
    }
    // Zero means that nothing is refused, so these calls change nothing for most of the rows.
    files::testing::refuseHardLinks(linkError);
    files::testing::refuseRenameWithoutReplacing(noReplaceError);
    session::gDataPath = files::withTrailingSeparator(folder);
    {
        groups::frmCopyGroup w;
        w.show();
        pressOk(w, env.ui(), target, true, move);
    }
    // These settings and the progress factory outlive the dialog, so they are put back before the
    // checks; a check that fails leaves the function at once and would pass them on to the next
    // test.
    files::testing::refuseHardLinks(0);
    files::testing::refuseRenameWithoutReplacing(0);
    ui::setProgressFactory({});
    QVERIFY(made);
    QCOMPARE(windows, 1);  // one copy, whatever its name

    const QString verb = move ? "moved" : "copied";
    const QString other = files::join(folder, "Other.mdb");
    // The last answer settles it: refused or taken names before it only lead to another question.
    const bool named = !answers.last().isEmpty();
    QStringList texts;
    const QString question = QString("A file named New.mdb was put in the folder %1 while the group was being copied, "
                                     "and it is left as it is. What would you like to call the new file?").arg(folder);
    // Each answer is preceded by the question, and a refused one is followed by its reason. For
    // "a?b", "Groups", "Other.mdb" this gives question, bad character, question, already exists,
    // question, and then the final message: six texts.
    for (const QString& a : answers) {
        texts << question;
        if (a == "a?b")
            texts << "Invalid character in filename. You may not use /*?<>|";
        if (a == "Groups")
            texts << QString("The file %1 already exists. Type the name of a new file.").arg(files::join(folder, "Groups.mdb"));
    }
    texts << (named ? QString("The group was %1 to %2 with 2 people.").arg(verb, other)
                    : QString("The group was not %1. Neither file was changed.").arg(verb));
    QCOMPARE(env.ui().messageTexts(), texts);
    QCOMPARE(env.ui().boxes().first().title, QString("Copy/Move Group to Another File"));
    // The file that took the name keeps its contents byte for byte.
    QFile appeared(target);
    QVERIFY(appeared.open(QIODevice::ReadOnly));
    QCOMPARE(appeared.readAll(), QByteArray("made elsewhere"));
    QStringList expected{"Groups.mdb", "New.mdb"};
    if (named)
        expected << "Other.mdb";
    // With hidden files listed, this also shows that the finished copy's temporary file is gone,
    // whether it got a name or was dropped.
    QCOMPARE(listing(folder), expected);
    if (named)
        QCOMPARE(dump(other, "SELECT GroupID, LAST_NAME FROM MBTI ORDER BY LAST_NAME"), QString("1,Berg;1,Dahl"));
    // Only a move that got its name deletes the source rows, both the people and the group. A
    // copy, or a move given up at the question, leaves the source as it was.
    if (named && move)
        QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE GroupID = 2").toInt() + fixture.peek("SELECT count(*) FROM Groups WHERE GroupID = 2").toInt(), 0);
    else
        QCOMPARE(everything(fixture.file()), sourceBefore);
}

// A moved group is deleted from the current data file only as it was copied: a person changed
// there while the new file waited for its name keeps the group in both files, and the person is
// told.
void TestCopyGroup::aMovedGroupChangedMeanwhileStaysInBoth()
{
    Environment env;
    groupstest::Fixture fixture(env.dataFolder(), kSource);
    QVERIFY(fixture.ok());
    const QString target = files::join(env.folder(), "Moved.mdb");
    // The change is made at the last step, after the people were read and written, so the copy
    // holds Dahl's old row while the source has a newer one. Deleting the group now would lose the
    // change.
    ui::setProgressFactory([&](const ui::ProgressRequest&) {
        return std::make_unique<testsupport::ProgressHook>([&](qint64 done) {
            if (done == kLastStep)
                groupstest::exec(fixture.file(), {"UPDATE MBTI SET NOTES = 'changed meanwhile' WHERE LAST_NAME = 'Dahl'"});
            return true;
        });
    });
    session::gDataPath = files::withTrailingSeparator(env.folder());
    {
        groups::frmCopyGroup w;
        w.show();
        pressOk(w, env.ui(), target, true, true);
    }
    ui::setProgressFactory({});
    QCOMPARE(env.ui().messageTexts(),
             QStringList{QString("The group was copied to %1 with 2 people, but it could not be deleted from the current "
                                 "data file, so it is in both files now.\n\nPeople of the group were added or changed "
                                 "in the current data file while it was copied.").arg(target)});
    // An exclamation and not a critical icon: the copy itself succeeded and stays, only the
    // deletion was not done.
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::Exclamation);
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE GroupID = 2").toInt(), 2);
    // The source keeps the newer text, and the check after it shows that the copy still has both
    // people.
    QCOMPARE(fixture.peek("SELECT NOTES FROM MBTI WHERE LAST_NAME = 'Dahl'").toString(), QString("changed meanwhile"));
    QCOMPARE(dump(target, "SELECT LAST_NAME FROM MBTI ORDER BY LAST_NAME"), QString("Berg;Dahl"));
}

// The last step means different things for the two kinds of target: a new file is saved but has no
// name yet, while an existing one still has its changes unsaved. Cancel has to work at both.
void TestCopyGroup::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("newFile");
    QTest::addColumn<bool>("move");
    QTest::addColumn<qint64>("stopAt");  // the step of the progress whose Cancel is pressed
    QTest::newRow("new file, the template copied") << true << false << qint64(1);
    QTest::newRow("new file, move, the people written") << true << true << qint64(3);
    QTest::newRow("new file, saved, before the name is given") << true << false << kLastStep;
    QTest::newRow("existing file, move, before it is saved") << false << true << kLastStep;
}

// Cancel of the progress, until the group is in the target for good, leaves both files as they
// were and nothing beside them.
void TestCopyGroup::cancelChangesNothing()
{
    QFETCH(bool, newFile);
    QFETCH(bool, move);
    QFETCH(qint64, stopAt);
    Environment env;
    groupstest::Fixture fixture(env.dataFolder(), kSource);
    QVERIFY(fixture.ok());
    const QString folder = QDir(env.folder()).filePath("out");
    QVERIFY(QDir().mkpath(folder));
    QString target = files::join(folder, "Target.mdb");
    // Made before the listing is taken, so an existing target is among the files expected
    // afterwards.
    if (!newFile)
        target = existingFile(folder, "Target.mdb", {"INSERT INTO Groups (GroupID, Company) VALUES (5, 'there')"});
    const QString sourceBefore = everything(fixture.file());
    const QString targetBefore = newFile ? QString() : everything(target);
    const QStringList listed = listing(folder);
    // StopAfter plays the person pressing Cancel at the given step. The step is captured by value,
    // so the factory does not depend on this function's locals.
    ui::setProgressFactory([stopAt](const ui::ProgressRequest&) { return std::make_unique<testsupport::StopAfter>(stopAt); });
    session::gDataPath = files::withTrailingSeparator(folder);
    {
        groups::frmCopyGroup w;
        w.show();
        pressOk(w, env.ui(), target, newFile, move);
    }
    ui::setProgressFactory({});
    QCOMPARE(env.ui().messageTexts(),
             QStringList{QString("The group was not %1. Neither file was changed.").arg(move ? "moved" : "copied")});
    QCOMPARE(everything(fixture.file()), sourceBefore);
    // The folder holds the same names as before: no new file, no part file and no journal.
    QCOMPARE(listing(folder), listed);
    if (!newFile)
        QCOMPARE(everything(target), targetBefore);
}

// Makes a main() with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestCopyGroup)
#include "tst_copygroup.moc"
