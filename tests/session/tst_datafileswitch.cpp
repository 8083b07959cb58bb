/*
 * Tests the switch to another data file, made by session::LinkDataFile and reached through the
 * file dialog by session::ChooseDataFile. A completed switch relinks the per-user front end, puts
 * the file first in the recent list and says so in a box; a refusal has to leave link and list as
 * they were. The tests of the switch therefore make a SwitchWorld, queue the answers its boxes
 * will need, call the switch and compare. The program's own files are refused, and the default
 * Sample.mdb is copied under a new name before it is linked.
 */
#include "platform/db/DataSource.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"
#include "session/DataFileSwitch.h"
#include "session/Settings.h"
#include "tests/support/DataFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A first start: the per-user front end linked to the per-user Sample.mdb, the data folder as
// session::gDataPath, and a recent list to watch.
struct SwitchWorld {
    // As a member it is ready before the constructor body runs, which takes the data folder from
    // it.
    testsupport::TestEnvironment env;
    SwitchWorld()
    {
        QString error;
        // qFatal stops the whole program. A QVERIFY here would return from the constructor only
        // and let the test go on with a half-made world.
        if (!db::prepareUserFiles(&error))
            qFatal("prepareUserFiles: %s", qPrintable(error));
        session::gDataPath = files::withTrailingSeparator(env.dataFolder());
    }
    QString data(const QString& name) const { return files::join(env.dataFolder(), name); }
    // Asks the front end file itself where it leads, so the tests see what was written to it and
    // not what the session remembers.
    QString linked() const
    {
        QString path, error;
        db::linkedDataFile(db::frontEndPath(), &path, &error);
        return path;
    }
    // Reads MRU0 to MRU3, the newest first, with an empty string for an unused place.
    static QStringList recent()
    {
        QStringList list;
        for (int i = 0; i < 4; ++i)
            list << session::readSetting(QStringLiteral("MRU%1").arg(i));
        return list;
    }
    // A list shorter than four empties the remaining places, because value gives an empty string
    // past the end.
    static void setRecent(const QStringList& list)
    {
        for (int i = 0; i < 4; ++i)
            session::writeSetting(QStringLiteral("MRU%1").arg(i), list.value(i));
    }
};

// The start of the message that reports a completed switch. Tests look for it to confirm success,
// and also to make sure that a refusal does not claim it.
const QString kNow = QStringLiteral("You are now using ");

// What an ordinary file holds; empty for anything else (nothing is read from a pipe).
QByteArray contents(const QString& path)
{
    QFile f(path);
    // isFile has to be asked first, because opening a pipe for reading waits for a writer and
    // would hang the test.
    return QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then calls
// once per row. Each call makes its own SwitchWorld or TestEnvironment, so a row starts without
// the files and settings of the row before.
class TestDataFileSwitch : public QObject {
    Q_OBJECT
private slots:
    void programFilesRefused_data();
    void programFilesRefused();
    void namingLoop_data();
    void namingLoop();
    void namingCancelled_data();
    void namingCancelled();
    void sampleElsewhereLinkedDirectly();
    void recentListShift_data();
    void recentListShift();
    void unusableFileKeepsCurrentLink_data();
    void unusableFileKeepsCurrentLink();
    void failedRelinkChangesNeither();
    void refusedRecentListWriteIsTold();
    void brokenFrontEndIsToldAndLeftAlone();
    void chooseDataFileUsesTheDialog();
    void fileExists_data();
    void fileExists();
};

void TestDataFileSwitch::programFilesRefused_data()
{
    // The part before the colon says how the path is built and the rest is the name. With data it
    // is joined to the data folder, with program to the program folder, with relative it stays
    // bare, and link needs no name.
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<QString>("why");  // the reason given after the path
    const QString link = "It is the program's own link file, which leads the program to the data file in use; it "
                         "holds no groups or people of its own. Choose one of your data files.";
    const QString program = "It is in the program folder, whose files are the program's own and are never changed.";
    // The front end has to be recognised however its path is written. Other case, dot folders, a
    // relative name and a symbolic link all lead to the same file and get the same reason.
    QTest::newRow("front end") << "data:MBTI32.mdb" << link;
    QTest::newRow("front end, other case") << "data:mbti32.MDB" << link;
    QTest::newRow("front end, dot folder") << "data:./MBTI32.mdb" << link;
    QTest::newRow("front end, up and back") << "data:../data/MBTI32.mdb" << link;
    QTest::newRow("front end, relative") << "relative:MBTI32.mdb" << link;
    QTest::newRow("front end, through a link") << "link:" << link;
    QTest::newRow("couples database") << "data:VELMORA.mdb"
                                      << "It is the program's own file for the couples and workplace reports; it "
                                         "holds no groups. Choose one of your data files.";
    QTest::newRow("demographics") << "data:Demographics.mdb"
                                  << "It is one of the program's own files; it holds no groups. Choose one of your "
                                     "data files.";
    // Here the place alone decides. Sample.mdb is refused in the program folder, even below it in
    // demo, while the same name in the data folder leads to the question for a new name.
    QTest::newRow("shipped front end") << "program:MBTI32.mdb" << program;
    QTest::newRow("shipped couples database") << "program:Velmora.MDB" << program;
    QTest::newRow("shipped template") << "program:SAMPLE.MDB" << program;
    QTest::newRow("shipped demonstration file") << "program:demo/Sample.mdb" << program;
}

// The program's own files are refused, saying what each is, and nothing changes.
void TestDataFileSwitch::programFilesRefused()
{
    QFETCH(QString, spelling);
    QFETCH(QString, why);
    SwitchWorld world;
    const QString before = world.linked();
    // These entries are only text to compare later; neither file is made.
    const QStringList recent{world.data("A.mdb"), world.data("B.mdb"), "", ""};
    SwitchWorld::setRecent(recent);
    const QString kind = spelling.section(':', 0, 0);
    const QString name = spelling.section(':', 1);
    QString path;
    const QString oldCurrent = QDir::currentPath();
    if (kind == "data") {
        path = world.data(name);
    } else if (kind == "program") {
        path = files::join(files::programFolder(), name);
    } else if (kind == "relative") {
        // A bare name is resolved against the current folder, so that is moved to the data folder
        // for the call.
        QDir::setCurrent(world.env.dataFolder());
        path = name;
    } else {
        // The link stands outside the data folder under another name, so neither name nor place
        // gives the front end away.
        path = files::join(world.env.folder(), "innocent.mdb");
        QVERIFY(QFile::link(db::frontEndPath(), path));
    }
    session::LinkDataFile(path);
    // Restored before the checks, because a failing QCOMPARE returns at once and the next row
    // would start in the wrong folder.
    QDir::setCurrent(oldCurrent);
    auto& ui = world.env.ui();
    QCOMPARE(ui.boxes().size(), 1);
    // The message repeats the path as it was given and not as resolved: the relative row expects
    // just MBTI32.mdb.
    QCOMPARE(ui.lastBox().text, QStringLiteral("You can't choose ") + path + ".\n\n" + why);
    QCOMPARE(ui.lastBox().title, QStringLiteral("File Choice Error"));
    QCOMPARE(ui.lastBox().icon, ui::Icon::None);
    QCOMPARE(ui.lastBox().buttons, ui::Buttons::Ok);
    QCOMPARE(world.linked(), before);
    QCOMPARE(SwitchWorld::recent(), recent);
}

void TestDataFileSwitch::namingLoop_data()
{
    // The answers are typed in turn, and each but the last is refused with the message at the same
    // position. A row therefore has one more answer than messages.
    QTest::addColumn<QStringList>("answers");  // "<cancel>" cancels the input box
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("made");
    const QString bad = "Bad file name. Try again";
    // A name made of the extension alone is refused, and so are forbidden characters, which the
    // message names. c:\x holds two of them and is told about the colon. Taken is refused because
    // with .mdb added it is the existing Taken.mdb.
    QTest::newRow("refusals, then a plain name")
        << QStringList{".mdb", ".MDB", "a/b", "c:x", "c:\\x", "a\\b", "[x]", "x;y", "x=y", "x,y",
                       "Taken", ".", "..", "tab\there", "Grp"}
        << QStringList{bad, bad, "Bad file name. Can't use a /. Try again",
                       "Bad file name. Can't use a :. Try again", "Bad file name. Can't use a :. Try again",
                       "Bad file name. Can't use a \\. Try again", "Bad file name. Can't use a [. Try again",
                       "Bad file name. Can't use a ;. Try again", "Bad file name. Can't use a =. Try again",
                       "Bad file name. Can't use a ,. Try again",
                       "This file already exists. Please choose another file name.", bad, bad, bad}
        << "Grp.mdb";
    // The extension is recognised in capitals too, so no second .mdb is added.
    QTest::newRow("extension in capitals kept") << QStringList{"X.MDB"} << QStringList{} << "X.MDB";
    // A star and a question mark are allowed in a name, yet the test for an existing file reads
    // them as wildcards. This name matches nothing and passes, while Ta* in the next row meets
    // Taken.mdb and is refused.
    QTest::newRow("blanks kept, other characters not tested")
        << QStringList{" my group*?"} << QStringList{} << " my group*?.mdb";
    // A name is taken by the same test as everywhere a new file is named.
    QTest::newRow("existing name in another case, a pattern matching it")
        << QStringList{"taken.MDB", "T?ken", "Ta*", "Fresh"}
        << QStringList{"This file already exists. Please choose another file name.",
                       "This file already exists. Please choose another file name.",
                       "This file already exists. Please choose another file name."}
        << "Fresh.mdb";
}

void TestDataFileSwitch::namingLoop()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, messages);
    QFETCH(QString, made);
    SwitchWorld world;
    // The file that Taken, taken.MDB, T?ken and Ta* run into. Its bytes are kept to show later
    // that no refused name wrote over it.
    QVERIFY(testsupport::makeDataFile(world.data("Taken.mdb")));
    const QByteArray takenBefore = [&] {
        QFile f(world.data("Taken.mdb"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    auto& ui = world.env.ui();
    // The answers are queued before the switch starts, because the input boxes all come up inside
    // the one LinkDataFile call.
    for (const QString& a : answers) {
        if (a == "<cancel>")
            ui.cancelInput();
        else
            ui.type(a);
    }
    // Sample.mdb in the data folder is the default file, so choosing it brings up the question for
    // a name instead of linking it directly.
    session::LinkDataFile(world.data("Sample.mdb"));

    QStringList shown;
    int inputs = 0;
    // Input boxes and messages come in one list in the order shown. The input boxes are counted,
    // and must repeat the same question and suggestion even after a refusal; the messages are
    // gathered so that their order can be compared too.
    for (const ui::ShownBox& box : ui.boxes()) {
        if (box.kind == ui::ShownBox::InputBox) {
            ++inputs;
            QCOMPARE(box.text, QStringLiteral("You are using the default file. What would you like to call your new file?"));
            QCOMPARE(box.title, QStringLiteral("Name New File"));
            QCOMPARE(box.defaultText, QStringLiteral("MyGroup"));
            continue;
        }
        shown << box.text;
        // The closing message has a title of its own, checked after the loop, so only the refusals
        // are held to this one.
        if (!box.text.startsWith(kNow)) {
            QCOMPARE(box.title, QStringLiteral("The Korvaning RaduRer"));
            QCOMPARE(box.icon, ui::Icon::None);
            QCOMPARE(box.buttons, ui::Buttons::Ok);
        }
    }
    // As many input boxes as answers means that the first acceptable name ended the loop. In the
    // first row these are 15 boxes, 14 of them followed by a refusal.
    QCOMPARE(inputs, answers.size());
    const QString copy = files::join(world.env.dataFolder(), made);
    QCOMPARE(shown, messages + QStringList{kNow + copy});
    QCOMPARE(ui.lastBox().title, QStringLiteral("Database Selection"));
    QVERIFY(QFileInfo(copy).isFile());
    // The mask keeps only the read bits of group and others, and the result must be empty: neither
    // may read the new copy.
    QCOMPARE(QFileInfo(copy).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    QCOMPARE(world.linked(), copy);
    QCOMPARE(SwitchWorld::recent().first(), copy);
    // The default file and the existing file are untouched.
    QFile taken(world.data("Taken.mdb"));
    QVERIFY(taken.open(QIODevice::ReadOnly));
    QCOMPARE(taken.readAll(), takenBefore);
}

void TestDataFileSwitch::namingCancelled_data()
{
    QTest::addColumn<QStringList>("answers");  // "<cancel>" cancels the input box
    QTest::newRow("cancel at once") << QStringList{"<cancel>"};
    QTest::newRow("empty answer") << QStringList{""};
    // This row does show a message, the one about the slash. That is why the test forbids only a
    // box that reports a completed switch, and not messages altogether.
    QTest::newRow("cancel after a refused name") << QStringList{"a/b", "<cancel>"};
}

// Cancel (or an empty answer) ends the switch: no copy, no new link, the recent list as it was.
void TestDataFileSwitch::namingCancelled()
{
    QFETCH(QStringList, answers);
    SwitchWorld world;
    const QString before = world.linked();
    const QStringList recent{world.data("A.mdb"), "", "", ""};
    SwitchWorld::setRecent(recent);
    // A copy made and then left behind would show up as an extra name in this list.
    const QStringList filesBefore = QDir(world.env.dataFolder()).entryList(QDir::Files);
    auto& ui = world.env.ui();
    for (const QString& a : answers) {
        if (a == "<cancel>")
            ui.cancelInput();
        else
            ui.type(a);
    }
    session::LinkDataFile(world.data("Sample.mdb"));
    int inputs = 0;
    for (const ui::ShownBox& box : ui.boxes()) {
        if (box.kind == ui::ShownBox::InputBox)
            ++inputs;
        else
            QVERIFY2(!box.text.startsWith(kNow), qPrintable(box.text));
    }
    // In the third row both answers are used up, so the refusal led to a new question and only
    // Cancel ended it.
    QCOMPARE(inputs, answers.size());
    QCOMPARE(world.linked(), before);
    QCOMPARE(SwitchWorld::recent(), recent);
    QCOMPARE(QDir(world.env.dataFolder()).entryList(QDir::Files), filesBefore);
}

// The default file is known by its place as well as its name. A Sample.mdb in another folder is
// linked at once, with no question for a new name.
void TestDataFileSwitch::sampleElsewhereLinkedDirectly()
{
    SwitchWorld world;
    QDir(world.env.folder()).mkpath("elsewhere");
    const QString other = files::join(world.env.folder(), "elsewhere/Sample.mdb");
    QVERIFY(files::copyFile(world.data("Sample.mdb"), other, true));
    session::LinkDataFile(other);
    QCOMPARE(world.env.ui().boxes().size(), 1);
    QCOMPARE(world.env.ui().lastBox().text, kNow + other);
    QCOMPARE(world.linked(), other);
    // And the opened front end now shows that file's rows.
    QString error;
    // Opening the front end attaches the linked file under the name data, and SQLite's own list of
    // databases then tells which file that is.
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    QVERIFY2(database.isOpen(), qPrintable(error));
    QSqlQuery q(database);
    QVERIFY(q.exec("SELECT file FROM pragma_database_list WHERE name = 'data'") && q.next());
    // Files are compared and not strings, because SQLite may report the path in another spelling.
    QVERIFY(files::sameFile(q.value(0).toString(), other));
    // The query is finished before the connection is closed, since an active SELECT would still be
    // using the database.
    q.finish();
    db::closeConnection(database);
}

void TestDataFileSwitch::recentListShift_data()
{
    // The chosen file goes to the front, the others move down one place and the fourth drops out.
    // An earlier entry for the same file is not removed, so a, b, P, d becomes P, a, b, P. An
    // empty place moves down like any other.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");  // "P" stands for the chosen file
    QTest::newRow("empty list") << QStringList{"", "", "", ""} << QStringList{"P", "", "", ""};
    QTest::newRow("one entry") << QStringList{"a", "", "", ""} << QStringList{"P", "a", "", ""};
    QTest::newRow("full list") << QStringList{"a", "b", "c", "d"} << QStringList{"P", "a", "b", "c"};
    QTest::newRow("already third") << QStringList{"a", "b", "P", "d"} << QStringList{"P", "a", "b", "P"};
    QTest::newRow("gap below the highest") << QStringList{"a", "", "c", ""} << QStringList{"P", "a", "", "c"};
}

void TestDataFileSwitch::recentListShift()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    SwitchWorld world;
    const QString chosen = world.data("Chosen.mdb");
    QVERIFY(testsupport::makeDataFile(chosen));
    // The rows are filled in before the data folder of this run exists, so P becomes the real path
    // only here. The anchors limit the replacement to an entry that is P alone.
    before.replaceInStrings(QRegularExpression("^P$"), chosen);
    after.replaceInStrings(QRegularExpression("^P$"), chosen);
    SwitchWorld::setRecent(before);
    session::LinkDataFile(chosen);
    QCOMPARE(world.env.ui().lastBox().text, kNow + chosen);
    QCOMPARE(SwitchWorld::recent(), after);
}

void TestDataFileSwitch::unusableFileKeepsCurrentLink_data()
{
    // The kind picks how the file is spoiled in the test below, and the reason is a piece of the
    // expected message, not the whole of it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text file") << "text" << "is not a data file of The Korvaning RaduRer";
    QTest::newRow("someone else's database") << "sqlite" << "is not a data file of The Korvaning RaduRer";
    // A foreign database and one of ours with a table missing are told apart: the first is no data
    // file at all, the second is told which table it lacks.
    QTest::newRow("ours without MBTI") << "notable" << "has no table MBTI";
    QTest::newRow("recent file deleted") << "gone" << "was not found";
    QTest::newRow("a folder") << "folder" << "is a folder";
    QTest::newRow("a pipe") << "pipe" << "is a pipe";
    QTest::newRow("locked by another program") << "locked" << "is in use by another program";
    QTest::newRow("cut off") << "truncated" << "is damaged";
    QTest::newRow("empty") << "empty" << "is empty";
    QTest::newRow("computed names") << "computed"
                                    << "(the field LAST_NAME of its table MBTI is computed from other fields, which the "
                                       "program never makes)";
    QTest::newRow("notes past the limit") << "overlong"
                                          << "is damaged (the field NOTES of the table MBTI holds a value of more than "
                                             "1 MB, longer than any the program writes)";
    QTest::newRow("groups without their company") << "no company"
                                                  << "cannot be used as a data file: its table Groups has no field "
                                                     "Company.";
    QTest::newRow("people without their position") << "no position"
                                                   << "cannot be used as a data file: its table MBTI has no field "
                                                      "POSITION.";
}

void TestDataFileSwitch::unusableFileKeepsCurrentLink()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    SwitchWorld world;
    const QString before = world.linked();
    const QStringList recent{"a", "b", "c", ""};
    SwitchWorld::setRecent(recent);
    const QString path = world.data("Odd.mdb");
    // The kind gone matches no branch, so nothing stands at the path. The kind locked is prepared
    // further down, because its lock has to last through the switch.
    if (kind == "text") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Standard Jet DB? no, just text\n");
    } else if (kind == "sqlite" || kind == "notable") {
        // The kind notable starts as a proper data file and then loses MBTI. The kind sqlite
        // starts with no file, so opening the connection creates one, and it gets nothing but a
        // Groups table.
        if (kind == "notable")
            QVERIFY(testsupport::makeDataFile(path));
        {
            // The connection object lives in a block of its own because it has to be gone before
            // removeDatabase, or Qt warns that the connection is still in use.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery(other).exec(kind == "sqlite" ? "CREATE TABLE Groups (GroupID INTEGER)" : "DROP TABLE MBTI");
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "pipe") {
        // mkfifo returns 0 on success. Nothing writes to this pipe, so a switch that simply opened
        // it for reading would not come back.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "truncated") {
        QVERIFY(testsupport::makeDataFile(path));
        QFile f(path);
        // Half of more than 8192 bytes is still more than 4096, so what is left is a file cut
        // short and not an almost empty one.
        QVERIFY(f.size() > 8192);
        QVERIFY(f.resize(f.size() / 2));
    } else if (kind == "empty") {
        QFile f(path);
        // Opening for writing is enough to create the file, with no bytes in it.
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (kind == "computed" || kind == "overlong") {
        QVERIFY(testsupport::makeDataFile(path));
        QVERIFY(testsupport::alterFile(path, kind == "computed" ? testsupport::computedLastName()
                                                                : testsupport::overlongNotes()));
    } else if (kind == "no company" || kind == "no position") {
        QVERIFY(testsupport::makeDataFile(path));
        QVERIFY(testsupport::alterFile(path, kind == "no company" ? testsupport::withoutField("Groups", "Company")
                                                                 : testsupport::withoutField("MBTI", "POSITION")));
    }
    // Another program writing to the file holds it locked while the switch looks at it.
    QSqlDatabase holder;
    // The connection is declared outside this branch so that its transaction stays open during
    // LinkDataFile. BEGIN EXCLUSIVE keeps other connections off the file until the rollback.
    if (kind == "locked") {
        QVERIFY(testsupport::makeDataFile(path));
        holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
        holder.setDatabaseName(path);
        QVERIFY(holder.open());
        QVERIFY(QSqlQuery(holder).exec("BEGIN EXCLUSIVE"));
    }
    // For a folder, a pipe or a missing path this is empty, and so is the later reading; the
    // comparison tells something for ordinary files only.
    const QByteArray bytesBefore = contents(path);
    session::LinkDataFile(path);
    // The lock is released before the checks, since a failing one returns early. Assigning an
    // empty QSqlDatabase gives up this reference to the connection, which removeDatabase needs.
    if (holder.isValid()) {
        QSqlQuery(holder).exec("ROLLBACK");
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase("holder");
    }
    auto& ui = world.env.ui();
    // The refusal is told in one box, and no question or second message follows it.
    QCOMPARE(ui.boxes().size(), 1);
    QVERIFY2(ui.lastBox().text.contains(reason), qPrintable(ui.lastBox().text));
    QVERIFY(!ui.lastBox().text.startsWith(kNow));
    QCOMPARE(world.linked(), before);
    QCOMPARE(SwitchWorld::recent(), recent);
    // The file refused is left as it was.
    QCOMPARE(contents(path), bytesBefore);
    QString error;
    // That the front end still opens shows that the old link works, and not only that its text is
    // unchanged.
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    QVERIFY2(database.isOpen(), qPrintable(error));
    db::closeConnection(database);
}

// Relinking writes more than one row of Links. When a later one fails, the earlier one must not
// stay, or the front end would lead to two data files at once.
void TestDataFileSwitch::failedRelinkChangesNeither()
{
    SwitchWorld world;
    const QString before = world.linked();
    const QString chosen = world.data("Chosen.mdb");
    QVERIFY(testsupport::makeDataFile(chosen));
    {
        // The second link cannot be written.
        QSqlDatabase fe = QSqlDatabase::addDatabase("QSQLITE", "fe");
        fe.setDatabaseName(db::frontEndPath());
        QVERIFY(fe.open());
        // The trigger stops the update of the MBTI row alone. Its text has to reach the user's
        // message, which proves that this failure is the one reported.
        QVERIFY(QSqlQuery(fe).exec("CREATE TRIGGER stuck BEFORE UPDATE ON Links WHEN OLD.LinkedTable = 'MBTI' "
                                   "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
        fe.close();
    }
    QSqlDatabase::removeDatabase("fe");
    session::LinkDataFile(chosen);
    auto& ui = world.env.ui();
    QCOMPARE(ui.boxes().size(), 1);
    QVERIFY2(ui.lastBox().text.contains("disk trouble"), qPrintable(ui.lastBox().text));
    QCOMPARE(world.linked(), before);
    // This test never set the recent list, so four empty entries are its unchanged state.
    QCOMPARE(SwitchWorld::recent(), QStringList(4, QString()));
}

// The switch itself holds; the person learns that the recent list could not be kept.
void TestDataFileSwitch::refusedRecentListWriteIsTold()
{
    SwitchWorld world;
    const QString chosen = world.data("Chosen.mdb");
    QVERIFY(testsupport::makeDataFile(chosen));
    // A settings file that cannot be made: a plain file stands where its folder should be.
    const QString blocker = files::join(world.env.folder(), "blocker");
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString store = files::join(blocker, "settings.ini");
    // Only the LinkDataFile call runs with the unusable store. The working one is put back before
    // the checks, so a failing check cannot leave the bad path in force.
    settings::useStoreFile(store);
    session::LinkDataFile(chosen);
    settings::useStoreFile(world.env.settingsFile());
    auto& ui = world.env.ui();
    QCOMPARE(world.linked(), chosen);
    QCOMPARE(ui.boxes().size(), 2);
    // The order matters: success is told first, because the link is already written when the
    // recent list fails.
    QCOMPARE(ui.boxes().first().text, kNow + chosen);
    QVERIFY2(ui.lastBox().text.contains("recent data files") && ui.lastBox().text.contains(store),
             qPrintable(ui.lastBox().text));
    QCOMPARE(ui.lastBox().icon, ui::Icon::Exclamation);
}

// The chosen file is a good one, so the failure can come only from the front end.
void TestDataFileSwitch::brokenFrontEndIsToldAndLeftAlone()
{
    SwitchWorld world;
    const QString chosen = world.data("Chosen.mdb");
    QVERIFY(testsupport::makeDataFile(chosen));
    const QByteArray broken("this is no front end\n");
    {
        QFile fe(db::frontEndPath());
        // Truncate discards the old content, and the end of the block closes the file, so the text
        // is on disk before the switch reads it.
        QVERIFY(fe.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fe.write(broken);
    }
    const QStringList recent{world.data("A.mdb"), "", "", ""};
    SwitchWorld::setRecent(recent);
    session::LinkDataFile(chosen);
    auto& ui = world.env.ui();
    QCOMPARE(ui.boxes().size(), 1);
    // The message has to name the front end and not the chosen file, because the front end is what
    // cannot be used.
    QVERIFY2(ui.lastBox().text.contains(db::frontEndPath()), qPrintable(ui.lastBox().text));
    QVERIFY(!ui.lastBox().text.startsWith(kNow));
    QCOMPARE(ui.lastBox().title, QStringLiteral("Database Selection"));
    QCOMPARE(SwitchWorld::recent(), recent);
    QFile fe(db::frontEndPath());
    QVERIFY(fe.open(QIODevice::ReadOnly));
    // The same bytes as before mean that the switch neither repaired nor replaced the front end.
    QCOMPARE(fe.readAll(), broken);
}

void TestDataFileSwitch::chooseDataFileUsesTheDialog()
{
    SwitchWorld world;
    const QString chosen = world.data("Picked.mdb");
    QVERIFY(testsupport::makeDataFile(chosen));
    auto& ui = world.env.ui();
    ui.chooseFile(std::nullopt);  // cancelled: nothing happens
    session::ChooseDataFile();
    QCOMPARE(ui.boxes().size(), 0);
    // The second choice is queued after the first call has used up the cancelled one. From here
    // the path is treated as in a direct call of LinkDataFile, with the same message and link.
    ui.chooseFile(chosen);
    session::ChooseDataFile();
    QCOMPARE(ui.fileRequests().size(), 2);
    const ui::OpenFileRequest request = ui.fileRequests().last();
    QCOMPARE(request.initialFolder, session::gDataPath);
    QCOMPARE(request.filters.size(), 2);
    QCOMPARE(request.filters[0], qMakePair(QStringLiteral("*.mdb files"), QStringLiteral("*.mdb")));
    QCOMPARE(request.filters[1], qMakePair(QStringLiteral("All Files"), QStringLiteral("*.*")));
    QVERIFY(request.mustExist);
    QCOMPARE(ui.lastBox().text, kNow + chosen);
    QCOMPARE(world.linked(), chosen);
}

void TestDataFileSwitch::fileExists_data()
{
    // Only visible ordinary files count. A folder by itself does not, but with a closing separator
    // it stands for its contents, so sub/ is found through inner.txt while empty/ is not.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("expected");
    QTest::newRow("file") << "one.mdb" << true;
    QTest::newRow("missing file") << "two.mdb" << false;
    QTest::newRow("folder") << "sub" << false;
    QTest::newRow("folder with separator holding a file") << "sub/" << true;
    QTest::newRow("empty folder with separator") << "empty/" << false;
    QTest::newRow("wildcard star") << "*.mdb" << true;
    QTest::newRow("wildcard question") << "on?.mdb" << true;
    QTest::newRow("wildcard no match") << "*.xyz" << false;
    QTest::newRow("wildcard matches only a folder") << "su*" << false;
    // A hidden file is not found even when its exact name is given, so the wildcard in the next
    // row is not the reason for its failure.
    QTest::newRow("hidden file") << ".secret.mdb" << false;
    QTest::newRow("wildcard matches only a hidden file") << ".sec*" << false;
    QTest::newRow("read-only file") << "locked.mdb" << true;
}

void TestDataFileSwitch::fileExists()
{
    QFETCH(QString, pattern);
    QFETCH(bool, expected);
    testsupport::TestEnvironment env;
    const QDir dir(env.dataFolder());
    // The folders have to come first, because opening sub/inner.txt for writing does not create
    // sub.
    dir.mkpath("sub");
    dir.mkpath("empty");
    for (const char* name : {"one.mdb", ".secret.mdb", "sub/inner.txt", "locked.mdb"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The file is made while it can still be written, and then only its owner's read permission is
    // left.
    QFile::setPermissions(dir.filePath("locked.mdb"), QFile::ReadOwner);
    // The pattern is handed over unexpanded, so matching the wildcards is left to FileExists.
    QCOMPARE(session::FileExists(files::join(env.dataFolder(), pattern)), expected);
}

// This main makes only a core application without a display. That is enough here, because the
// scripted user interface answers the boxes and dialogs and no window is opened.
QTEST_GUILESS_MAIN(TestDataFileSwitch)
#include "tst_datafileswitch.moc"
