// The import command's dialogue, driven by scripted answers.

#include "import/Import.h"
#include "platform/db/DataSource.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "platform/ui/Progress.h"
#include "session/Settings.h"
#include "tests/support/OldFiles.h"
#include "tests/support/DataFixture.h"
#include "tests/support/StopAfter.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace {

// word() compares these three texts with the whole box text, so they have to match the program's
// wording exactly. After a change of wording there, the box would be named "problem" or "other"
// here and the dialogue rows would fail.
const QString kNotFound = "I could not find your old data file Mbti32.mdb in that folder. Please try again.";
const QString kExists = "This file already exists. Please choose another file name.";
const QString kBadCharacter = "Invalid character in filename. You may not use \\/:*?<>|";

// Each box as a short word, so that a whole dialogue reads as one line.
QString word(const ui::ShownBox& box)
{
    // Input boxes are told apart by their title. A title that is not known gives "input?", a word
    // that no expected list contains, so the comparison fails and shows it.
    if (box.kind == ui::ShownBox::InputBox)
        return box.title == "Where is your old data?" ? "folder" : box.title == "Choose File Name:" ? "name" : "input?";
    // This box is recognised by its title because its text contains the support address, which a
    // setting can change.
    if (box.title == "Version Check")
        return "check";
    if (box.text == kNotFound)
        return "notFound";
    if (box.text == kExists)
        return "exists";
    if (box.text == kBadCharacter)
        return "badCharacter";
    if (box.text.startsWith("Invalid filename."))
        return "badName";
    // The start of the text is enough: the rest names the new file and the folders and differs
    // from import to import.
    if (box.text.startsWith("Your Version 2 data is now available for your use."))
        return "done";
    // This test has to stay below the known texts. Further up, it would turn any of those boxes
    // that carries this icon into "problem".
    if (box.icon == ui::Icon::Exclamation)
        return "problem";
    return "other";
}

// The words come in the order in which the boxes were shown, counted from the start of the test or
// from the last ui.clearBoxes(). A second import in the same test therefore needs that call first,
// or the words of both dialogues run together.
QStringList words(const ui::ScriptedUi& ui)
{
    QStringList list;
    for (const ui::ShownBox& box : ui.boxes())
        list << word(box);
    return list;
}

// No name filter is set, so every file of the folder is listed, hidden ones too. A temporary file
// left behind by an import thus fails a comparison just as a wrong data file does. The order is
// case-sensitive by name, the same as that of QStringList::sort(), on which the tests rely when
// they build an expected list.
QStringList mdbFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

// Runs the whole import against a scripted user interface. A test queues its answers first, since
// importer::importVersion2Data() goes through the complete dialogue before it returns, and then
// checks the boxes shown, the files in the data folder and the state of the old file. The tests
// share the environment and the two folders that init() makes afresh, with an old file of two
// groups and three people.
class TestImportDialogue : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase() once, but init() and cleanup() around each test function and
    // each data row. A file made by one row of dialogue() therefore cannot make a name "exist" in
    // the next.
    void initTestCase();
    void init();
    void cleanup();
    void dialogue_data();
    void dialogue();
    void finalMessageNamesTheFoldersUsed();
    void detailsNameFieldsAsTheTrainerKnowsThem();
    void unreadableOldFilesStopWithTheReason_data();
    void unreadableOldFilesStopWithTheReason();
    void cancelDuringTheCopy();
    void aNameTakenDuringTheCopyIsAskedForAgain();
    void supportAddressIsASetting();
    void currentDataFileAndRecentListStayAsTheyWere();

private:
    // Answers in order: "OK"/"Cancel" for message boxes, "type:TEXT" and "cancel" for input boxes.
    // In typed text, OLD stands for the old folder and EMPTY for a folder without the old file.
    void script(const QStringList& steps);
    QString expand(QString text) const;

    // Lives as long as the test object, unlike m_env, so HOME stays valid for all tests. What a
    // test puts in here has to be removed in cleanup().
    QTemporaryDir m_home;
    // Held by pointer so that init() can build a new environment and cleanup() can end it between
    // two tests.
    std::unique_ptr<testsupport::TestEnvironment> m_env;
    QString m_oldFolder;
    QString m_emptyFolder;
};

// This must happen before the first import: importer::defaultOldFolder() and folders typed without
// a full path lead into the home folder, which would otherwise be that of the user who runs the
// tests.
void TestImportDialogue::initTestCase()
{
    // The old-folder box offers a folder in the home folder: make it one of the test's own.
    qputenv("HOME", m_home.path().toUtf8());
}

// Group 7 gets two people and group 8 one. Other tests depend on these numbers: "2 groups and 3
// people" in the final message and a count of 3 in the new file.
void TestImportDialogue::init()
{
    m_env = std::make_unique<testsupport::TestEnvironment>();
    m_oldFolder = m_env->folder() + "/QZRM20";
    m_emptyFolder = m_env->folder() + "/nothing";
    QDir().mkpath(m_oldFolder);
    // The folder exists but holds no old file, so the "notFound" rows are about the missing file
    // and not about a missing folder.
    QDir().mkpath(m_emptyFolder);
    const QString old = m_oldFolder + "/Mbti32.mdb";
    QVERIFY(oldfiles::make(old));
    QVERIFY(oldfiles::addGroup(old, 7, "Acme", "Sales"));
    QVERIFY(oldfiles::addGroup(old, 8, "Acme", "Board"));
    QVERIFY(oldfiles::addPerson(old, 1234, 7, "Berg"));
    QVERIFY(oldfiles::addPerson(old, 1235, 7, "Dahl"));
    QVERIFY(oldfiles::addPerson(old, 1236, 8, "Falk"));
    // Files already in the data folder, as after the first start.
    QVERIFY(files::copyFile(files::findShipped("MBTI32.mdb"), files::join(m_env->dataFolder(), "MBTI32.mdb"), true));
    // Stored as "Sample.mdb" although the shipped name is in capitals. The rows that type
    // "sample", "s?mple" and "S*e*" expect "exists", so they also show that the name test ignores
    // case.
    QVERIFY(files::copyFile(files::findShipped("SAMPLE.MDB"), files::join(m_env->dataFolder(), "Sample.mdb"), true));
}

// Runs after a failed test too, which is why the progress factory is taken back here and not at
// the end of the tests that set one.
void TestImportDialogue::cleanup()
{
    // A factory may hold references to local variables of the test that set it, such as made and
    // windows. They are gone by now, so the factory must not be called again.
    ui::setProgressFactory({});
    // Without this, init() would build the next environment while the old one still exists,
    // because the assignment there destroys the old one last.
    m_env.reset();
    // Made by finalMessageNamesTheFoldersUsed() in the lasting home folder. If it is not there,
    // the call does nothing.
    QDir(m_home.path() + "/QZRM20").removeRecursively();
}

QString TestImportDialogue::expand(QString text) const
{
    // The replacement is case-sensitive, so "OLD/" becomes the old folder with a separator at its
    // end, while names such as "Old.mdb" stay as typed.
    text.replace("OLD", m_oldFolder);
    text.replace("EMPTY", m_emptyFolder);
    return text;
}

// Only queues the answers; they are used up when the import opens its boxes. An unknown step marks
// the test as failed, but QFAIL returns from this function alone, so the caller still goes on to
// the import.
void TestImportDialogue::script(const QStringList& steps)
{
    for (const QString& step : steps) {
        // Upper and lower case matter: "Cancel" answers a message box, "cancel" an input box.
        // "type:" with nothing after it enters an empty text.
        if (step == "OK")
            m_env->ui().answer(ui::Answer::Ok);
        else if (step == "Cancel")
            m_env->ui().answer(ui::Answer::Cancel);
        else if (step == "cancel")
            m_env->ui().cancelInput();
        else if (step.startsWith("type:"))
            m_env->ui().type(expand(step.mid(5)));
        else
            QFAIL(qPrintable("unknown step " + step));
    }
}

void TestImportDialogue::dialogue_data()
{
    // steps goes to script(), and shown is compared with the result of words(), so a row has to
    // name each box of the dialogue, the last message included.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("made");  // the new file, "" for none

    // The boxes up to the question for the name. Rows that get that far add what follows.
    const QStringList toName{"check", "folder", "name"};
    QTest::newRow("cancel at the version check") << QStringList{"Cancel"} << QStringList{"check"} << "";
    QTest::newRow("cancel in the folder box") << QStringList{"OK", "cancel"} << QStringList{"check", "folder"} << "";
    // An empty folder ends the import without a message, just as Cancel does; an empty name does
    // the same further down.
    QTest::newRow("empty folder") << QStringList{"OK", "type:"} << QStringList{"check", "folder"} << "";
    QTest::newRow("cancel in the name box")
        << QStringList{"OK", "type:OLD", "cancel"} << toName << "";
    // The last "OK" answers the final message. Together with the next row this shows that a
    // separator at the end of the folder makes no difference.
    QTest::newRow("folder without separator")
        << QStringList{"OK", "type:OLD", "type:Old", "OK"} << toName + QStringList{"done"} << "Old.mdb";
    QTest::newRow("folder with separator")
        << QStringList{"OK", "type:OLD/", "type:Old", "OK"} << toName + QStringList{"done"} << "Old.mdb";
    // After "notFound" the dialogue starts again at the version check and not at the folder box.
    // The second "OK" closes the message and the third answers the new check.
    QTest::newRow("old file missing: back to the version check")
        << QStringList{"OK", "type:EMPTY", "OK", "OK", "type:OLD", "type:Back", "OK"}
        << QStringList{"check", "folder", "notFound", "check", "folder", "name", "done"} << "Back.mdb";
    QTest::newRow("old file missing, then cancel")
        << QStringList{"OK", "type:EMPTY", "OK", "Cancel"} << QStringList{"check", "folder", "notFound", "check"}
        << "";
    // A taken name leads back to the name box as often as needed. "MBTI32" is typed without its
    // ending and still meets MBTI32.mdb.
    QTest::newRow("existing name asked again")
        << QStringList{"OK", "type:OLD", "type:MBTI32", "OK", "type:sample", "OK", "type:Fresh", "OK"}
        << toName + QStringList{"exists", "name", "exists", "name", "done"} << "Fresh.mdb";
    // An ending typed as ".mdb" is not added twice. The next row shows that this holds for lower
    // case: "Old.MDB" becomes "Old.MDB.mdb".
    QTest::newRow("Old.mdb") << QStringList{"OK", "type:OLD", "type:Old.mdb", "OK"} << toName + QStringList{"done"}
                             << "Old.mdb";
    QTest::newRow("Old.MDB") << QStringList{"OK", "type:OLD", "type:Old.MDB", "OK"} << toName + QStringList{"done"}
                             << "Old.MDB.mdb";
    // The blanks around the name are kept and become part of the file name, with one of them
    // before the added ending.
    QTest::newRow("name not trimmed") << QStringList{"OK", "type:OLD", "type: Old ", "OK"}
                                      << toName + QStringList{"done"} << " Old .mdb";
    QTest::newRow("empty name") << QStringList{"OK", "type:OLD", "type:"} << toName << "";
    // No file matches "a?b", so the name passes the test for existing files and fails at the
    // character. Unlike "exists", this message ends the import and the name is not asked again.
    QTest::newRow("a?b") << QStringList{"OK", "type:OLD", "type:a?b", "OK"} << toName + QStringList{"badCharacter"}
                         << "";
    // The name test comes first and reads "*" and "?" as the old program's file test did.
    QTest::newRow("* matches a file of the folder")
        << QStringList{"OK", "type:OLD", "type:*", "OK", "type:Fresh", "OK"}
        << toName + QStringList{"exists", "name", "done"} << "Fresh.mdb";
    // Both "s?mple" and "S*e*" match Sample.mdb and are reported as existing. "a*b" matches
    // nothing, so its "*" now counts as an invalid character and the dialogue ends.
    QTest::newRow("? matches a file of the folder")
        << QStringList{"OK", "type:OLD", "type:s?mple", "OK", "type:S*e*", "OK", "type:a*b", "OK"}
        << toName + QStringList{"exists", "name", "exists", "name", "badCharacter"} << "";
    QTest::newRow("path outside the folder") << QStringList{"OK", "type:OLD", "type:../Up", "OK"}
                                             << toName + QStringList{"badCharacter"} << "";
    // The two dots contain none of the characters listed in the other message, so they get the
    // "Invalid filename." text, as does the tab in the next row.
    QTest::newRow("..") << QStringList{"OK", "type:OLD", "type:..", "OK"} << toName + QStringList{"badName"} << "";
    QTest::newRow("control character") << QStringList{"OK", "type:OLD", "type:a\tb", "OK"}
                                       << toName + QStringList{"badName"} << "";
}

void TestImportDialogue::dialogue()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, made);
    // Taken before the import, so that the listing afterwards can differ by the new file and
    // nothing else.
    const QStringList before = mdbFiles(m_env->dataFolder());
    script(steps);

    importer::importVersion2Data();

    QCOMPARE(words(m_env->ui()), shown);
    QCOMPARE(m_env->ui().unansweredMessages(), 0);
    QStringList expected = before;
    if (!made.isEmpty())
        expected << made;
    // The listing is sorted by name, so the new file does not have to be last: "Back.mdb" comes
    // before "MBTI32.mdb".
    expected.sort();
    QCOMPARE(mdbFiles(m_env->dataFolder()), expected);
    if (!made.isEmpty()) {
        const QString path = files::join(m_env->dataFolder(), made);
        QCOMPARE(testsupport::peek(path, "SELECT COUNT(*) FROM MBTI").toInt(), 3);
        // The old data file found in the folder typed, with or without its separator, is the one
        // offered for deletion.
        const QString done = m_env->ui().lastBox().text;
        // The path is expected with a single separator, so a folder typed as "OLD/" must not lead
        // to "//" in the message.
        QVERIFY2(done.contains("you can delete your old data file " + m_oldFolder + "/Mbti32.mdb."), qPrintable(done));
    }
    // The hourglass while it works, the default pointer after, whichever way it ended.
    QCOMPARE(m_env->ui().pointerHistory().first(), ui::Pointer::Hourglass);
    QCOMPARE(m_env->ui().pointer(), ui::Pointer::Default);
    // Nothing is written beside the old file.
    QCOMPARE(QDir(m_oldFolder).entryList(QDir::Files), QStringList{"Mbti32.mdb"});
}

// Runs four imports in one environment: with the offered folder, from the data folder itself, and
// twice from a folder typed without its full path. Each needs a new file name, because the files
// made before it stay in the data folder.
void TestImportDialogue::finalMessageNamesTheFoldersUsed()
{
    // Accepting both defaults reads the old data from the offered folder.
    QDir().mkpath(m_home.path() + "/QZRM20");
    QVERIFY(QFile::copy(m_oldFolder + "/Mbti32.mdb", m_home.path() + "/QZRM20/Mbti32.mdb"));
    auto& ui = m_env->ui();
    ui.answer(ui::Answer::Ok);
    ui.type(importer::defaultOldFolder());
    ui.type("Existing Data");
    importer::importVersion2Data();

    // Checked before the boxes are read by index: on a difference the test returns here, so the
    // indexes 0 to 3 below are known to exist.
    QCOMPARE(words(ui), (QStringList{"check", "folder", "name", "done"}));
    QCOMPARE(ui.boxes()[0].buttons, ui::Buttons::OkCancel);
    QCOMPARE(ui.boxes()[0].icon, ui::Icon::None);
    QCOMPARE(ui.boxes()[1].text, QString("In what folder is your old RaduRer data stored?"));
    QCOMPARE(ui.boxes()[1].defaultText, m_home.path() + "/QZRM20");
    QCOMPARE(ui.boxes()[2].text, QString("What would you like to call your old data file?"));
    QCOMPARE(ui.boxes()[2].defaultText, QString("Existing Data"));
    // All uses of this reference come before ui.clearBoxes(); after that call it could refer to a
    // box that is gone.
    const ui::ShownBox& done = ui.boxes()[3];
    QCOMPARE(done.title, ui::applicationTitle());
    QCOMPARE(done.icon, ui::Icon::None);
    QVERIFY(QFileInfo::exists(files::join(m_env->dataFolder(), "Existing Data.mdb")));
    QVERIFY2(done.text.startsWith("Your Version 2 data is now available for your use. It is called Existing Data.mdb "
                                  "(in the folder " + m_env->dataFolder() + "). To use this file, click on Data "
                                  "Entry, choose Change Database File, and select Existing Data.mdb. When you are "
                                  "sure that your data is properly imported, you can delete your old data file "
                                  + m_home.path() + "/QZRM20/Mbti32.mdb."),
             qPrintable(done.text));
    // The three fields are those that oldfiles::make() adds beyond the copied ones: Counter in
    // Groups, and Field1 and Q97 in MBTI. A change there changes this number and the details
    // below.
    QVERIFY2(done.text.endsWith("Mbti32.mdb.\n\nCopied: 2 groups and 3 people.\n"
                                "Fields of your old data that were not copied: 3.\n"
                                "Show Details names these fields."),
             qPrintable(done.text));
    // The old fields that are not ours to copy are named in the details.
    QCOMPARE(done.details, QString("Fields of your old data that were not copied:\nOf the groups: Counter\n"
                                   "Of the people: Field1, Q97"));

    // Data read through the program's own link file (an old folder typed as the data folder) is
    // imported, and that file is never offered for deletion.
    QFile::remove(db::frontEndPath());
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
    // Without this, words() would still return the four boxes of the first import in front of the
    // new ones.
    ui.clearBoxes();
    ui.answer(ui::Answer::Ok);
    ui.type(m_env->dataFolder());
    ui.type("Second");
    importer::importVersion2Data();
    QCOMPARE(words(ui), (QStringList{"check", "folder", "name", "done"}));
    QVERIFY2(!ui.lastBox().text.contains("you can delete"), qPrintable(ui.lastBox().text));

    // A folder typed without its full path is one of the home folder.
    for (const QString typed : {"QZRM20", "~/QZRM20/"}) {
        ui.clearBoxes();
        ui.answer(ui::Answer::Ok);
        ui.type(typed);
        // The length keeps the two names apart: "QZRM20" gives "Relative 6" and "~/QZRM20/" gives
        // "Relative 9". With the same name, the second import would stop at "exists".
        ui.type("Relative " + QString::number(typed.size()));
        importer::importVersion2Data();
        QCOMPARE(words(ui), (QStringList{"check", "folder", "name", "done"}));
        // Both ways of typing the folder have to end in the same full path, with "~" replaced and
        // no doubled separator.
        QVERIFY2(ui.lastBox().text.contains("you can delete your old data file " + m_home.path() + "/QZRM20/Mbti32.mdb."),
                 qPrintable(ui.lastBox().text));
    }
}

// What the trainer reads about fields names them as the record window does, and groups that
// become PCI groups for want of a Form letter are counted, with where to set it.
void TestImportDialogue::detailsNameFieldsAsTheTrainerKnowsThem()
{
    const QString old = m_oldFolder + "/Mbti32.mdb";
    // Affects both groups of init(), hence "2 groups" in the message.
    QVERIFY(oldfiles::exec(old, "UPDATE Groups SET Form = NULL"));
    // The MBTI columns of the old file have no declared type, so SQLite stores the word and the
    // bytes as they are. One person is changed, which gives the (1) after each field.
    QVERIFY(oldfiles::exec(old, "UPDATE MBTI SET TFSCORE = 'many', RACE = x'00ff' WHERE PartID = 1234"));
    script({"OK", "type:OLD", "type:Named", "OK"});
    importer::importVersion2Data();
    QCOMPARE(words(m_env->ui()), (QStringList{"check", "folder", "name", "done"}));
    const ui::ShownBox& done = m_env->ui().lastBox();
    QVERIFY2(done.text.contains("\n2 groups had no Form letter and are now PCI groups. You can set the Form of a group "
                                "in Add/Delete/Modify Groups.\n"),
             qPrintable(done.text));
    // RACE and TFSCORE appear under their labels, and RACE comes first although the statement
    // above sets it last. Fields that are not copied have no label and keep their raw names.
    QCOMPARE(done.details, QString("Values that the new file could not take and left empty (values in each field):\n"
                                   "Of the people: Race/Ethnicity (1), T/F Score (1)\n\n"
                                   "Fields of your old data that were not copied:\nOf the groups: Counter\n"
                                   "Of the people: Field1, Q97"));
}

void TestImportDialogue::unreadableOldFilesStopWithTheReason_data()
{
    // The content also selects how the test builds the file: empty for an SQLite file without our
    // mark, "-" for a marked file without MBTI, a statement starting with CREATE or UPDATE to be
    // run on a complete old file, and anything else as the raw bytes of the file.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no database") << QByteArray("just some text") << "neither a version 2 database nor a data file";
    // The length of 20 has to be given (4 bytes, 15 letters and a final zero), because a
    // QByteArray made from the text alone would end at the first zero byte and lose the header.
    QTest::newRow("damaged old engine file")
        << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4096, '\0')
        << "could not be read; the file may be damaged";
    QTest::newRow("another SQLite database") << QByteArray() << "neither a version 2 database";
    QTest::newRow("no people table") << QByteArray("-") << "has no table MBTI";
    QTest::newRow("groups without their key")
        << QByteArray("CREATE TABLE Groups (Name TEXT)")
        << "MBTI32.MDB is not a data file of Version 2 of The Korvaning RaduRer: its table Groups has no field GroupID.";
    // The one group is refused for its form, and the one person is then refused because that group
    // is not there. Nothing is left to copy, so the import stops and gives the reasons for both.
    QTest::newRow("nothing could be copied")
        << QByteArray("UPDATE Groups SET Form = 99")
        << "MBTI32.MDB is not a data file of Version 2 of The Korvaning RaduRer: not one of its groups and people "
           "could be copied.\nGroups not copied: 1 (a form kind that is not a single letter: 1).\n"
           "People not copied: 1 (a group that was not copied: 1).";
}

void TestImportDialogue::unreadableOldFilesStopWithTheReason()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString old = m_emptyFolder + "/MBTI32.MDB";  // found whatever its case
    if (content.isEmpty()) {
        QVERIFY(oldfiles::exec(old, "CREATE TABLE Groups (GroupID INTEGER)"));
    } else if (content == "-") {
        QVERIFY(oldfiles::make(old, {}, false));
    } else if (content.startsWith("CREATE") || content.startsWith("UPDATE")) {
        // An old file of ours whose one group, or whose Groups table, no program wrote.
        QVERIFY(oldfiles::make(old));
        QVERIFY(oldfiles::addGroup(old, 1, "Acme", "Sales"));
        QVERIFY(oldfiles::addPerson(old, 1, 1, "Berg"));
        // The statement of the row creates Groups anew, which would fail while the old table
        // exists. The person stays in MBTI.
        if (content.startsWith("CREATE"))
            QVERIFY(oldfiles::exec(old, "DROP TABLE Groups"));
        QVERIFY(oldfiles::exec(old, QString::fromLatin1(content)));
    } else {
        // The block closes the file at its end, so its content is on disk before the import opens
        // it.
        QFile f(old);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QStringList before = mdbFiles(m_env->dataFolder());
    script({"OK", "type:EMPTY", "type:New", "OK"});
    importer::importVersion2Data();
    QCOMPARE(words(m_env->ui()), (QStringList{"check", "folder", "name", "problem"}));
    QVERIFY2(m_env->ui().lastBox().text.contains(reason), qPrintable(m_env->ui().lastBox().text));
    // The two wordings belong to different reasons, but either one must tell the user that there
    // is no new file. The listing below confirms it.
    QVERIFY(m_env->ui().lastBox().text.contains("no new data file was made")
            || m_env->ui().lastBox().text.contains("Nothing was imported"));
    QCOMPARE(mdbFiles(m_env->dataFolder()), before);
    QCOMPARE(m_env->ui().pointer(), ui::Pointer::Default);
}

// The progress window reports a cancel at its first step. The import then has to remove what it
// had begun, so the data folder must look as it did before.
void TestImportDialogue::cancelDuringTheCopy()
{
    const QString old = m_oldFolder + "/Mbti32.mdb";
    for (int id = 1; id <= 100; ++id)
        QVERIFY(oldfiles::addPerson(old, id, 8, "Person"));
    struct Stop : ui::Progress {
        bool advance(qint64) override { return false; }
    };
    ui::setProgressFactory([](const ui::ProgressRequest&) { return std::make_unique<Stop>(); });
    const QStringList before = mdbFiles(m_env->dataFolder());
    script({"OK", "type:OLD", "type:Big", "OK"});
    importer::importVersion2Data();
    // The last box is compared by its text instead, as word() has no word of its own for the
    // cancel message.
    QCOMPARE(words(m_env->ui()).mid(0, 3), (QStringList{"check", "folder", "name"}));
    QCOMPARE(m_env->ui().lastBox().text, QString("The import was cancelled. No new data file was made."));
    QCOMPARE(mdbFiles(m_env->dataFolder()), before);
}

// A file put under the chosen name while the copy ran is never replaced: the name is asked again,
// and the finished copy takes it.
void TestImportDialogue::aNameTakenDuringTheCopyIsAskedForAgain()
{
    const QString race = files::join(m_env->dataFolder(), "Race.mdb");
    bool made = false;
    int windows = 0;
    // Called once for each progress window, so windows counts how often a copy was started.
    ui::setProgressFactory([&](const ui::ProgressRequest&) {
        ++windows;
        return std::make_unique<testsupport::ProgressHook>([&](qint64 done) {
            // The last step: the copy is complete and saved, under a name of its own.
            if (done == 1000 && !made) {
                // The file is closed at the end of this block, before the import goes on to give
                // the copy its final name. The made flag keeps a later report of 1000 from writing
                // it again.
                QFile other(race);
                made = other.open(QIODevice::WriteOnly) && other.write("made elsewhere") > 0;
            }
            return true;
        });
    });
    const QStringList before = mdbFiles(m_env->dataFolder());
    script({"OK", "type:OLD", "type:Race", "type:Other", "OK"});
    importer::importVersion2Data();
    // Shows that the hook did write the file; if it had not, the name would have been free and the
    // checks below would say nothing about a taken one.
    QVERIFY(made);
    QCOMPARE(windows, 1);  // the finished copy took the other name: nothing was copied again
    // "Race" was free when it was typed, so "exists" appears here after the copy and not before
    // it.
    QCOMPARE(words(m_env->ui()), (QStringList{"check", "folder", "name", "exists", "name", "done"}));
    QVERIFY2(m_env->ui().lastBox().text.contains("It is called Other.mdb"), qPrintable(m_env->ui().lastBox().text));
    QFile other(race);
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("made elsewhere"));
    QCOMPARE(testsupport::peek(files::join(m_env->dataFolder(), "Other.mdb"), "SELECT COUNT(*) FROM MBTI").toInt(), 3);
    QStringList after = before + QStringList{"Other.mdb", "Race.mdb"};
    after.sort();
    QCOMPARE(mdbFiles(m_env->dataFolder()), after);
}

void TestImportDialogue::supportAddressIsASetting()
{
    // One "Cancel" for each of the two imports below. The text of the version check is all that
    // matters here.
    script({"Cancel", "Cancel"});
    importer::importVersion2Data();
    const QString expectedStart = "This only works with data from Version 2 of The Korvaning RaduRer. The background of "
                                  "the main screen was yellow and dark blue. If you have only used Version 1 of the "
                                  "RaduRer up to now, please click on Cancel and contact ";
    const QString expectedEnd = " for further instructions. If you are sure that you want to continue, click 'OK'. "
                                "Otherwise, click 'Cancel'.";
    QCOMPARE(m_env->ui().lastBox().text, expectedStart + importer::defaultSupportAddress() + expectedEnd);
    // The second import runs in the same process and shows the new address, so the setting is read
    // for each import and not kept from the first.
    session::writeSetting(importer::kSupportAddressKey, "help@qzrm.invalid");
    importer::importVersion2Data();
    QCOMPARE(m_env->ui().lastBox().text, expectedStart + "help@qzrm.invalid" + expectedEnd);
}

void TestImportDialogue::currentDataFileAndRecentListStayAsTheyWere()
{
    QFile::remove(db::frontEndPath());
    const QString current = testsupport::makeLinkedFrontEnd();
    QVERIFY(!current.isEmpty());
    // A list with two names and two empty places, so that an added entry, a moved one and a filled
    // gap would all show at the end.
    const QStringList recent{current, "/data/A.mdb", "", ""};
    for (int i = 0; i < 4; ++i)
        session::writeSetting(QStringLiteral("MRU%1").arg(i), recent[i]);
    // Taken after all preparations and just before the import, so a difference can come from the
    // import alone.
    const QByteArray currentBefore = oldfiles::checksum(current);
    const QByteArray frontEndBefore = oldfiles::checksum(db::frontEndPath());

    script({"OK", "type:OLD", "type:Imported", "OK"});
    importer::importVersion2Data();
    QCOMPARE(words(m_env->ui()).last(), QString("done"));

    QString linked, error;
    // The link file must still lead to the same data file: the import makes a new file but does
    // not switch to it.
    QVERIFY2(db::linkedDataFile(db::frontEndPath(), &linked, &error), qPrintable(error));
    QCOMPARE(linked, current);
    QCOMPARE(oldfiles::checksum(current), currentBefore);
    QCOMPARE(oldfiles::checksum(db::frontEndPath()), frontEndBefore);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(session::readSetting(QStringLiteral("MRU%1").arg(i)), recent[i]);
}

// The include of the .moc file has to follow because the class with Q_OBJECT is defined in this
// .cpp file; without it the program would not link.
QTEST_MAIN(TestImportDialogue)
#include "tst_importdialogue.moc"
