// Copying an old data file of our own format into a new file made from the template.

#include "import/ImportFields.h"
#include "import/OldDataCopy.h"
#include "platform/db/OldDataReader.h"
#include "platform/files/Folders.h"
#include "platform/ui/Progress.h"
#include "tests/support/OldFiles.h"
#include "tests/support/DataFixture.h"
#include "tests/support/StopAfter.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>

using importer::CopyStatus;

namespace {

// Passes everything on to a real reader, but fails after `failAfter` rows of a table.
class FailingReader : public db::OldDataReader {
public:
    FailingReader(db::OldDataReader& inner, QString table, int failAfter)
        : m_inner(inner), m_table(std::move(table)), m_failAfter(failAfter)
    {
    }
    QString kind() const override { return m_inner.kind(); }
    bool hasTable(const QString& t, QString* e) override { return m_inner.hasTable(t, e); }
    QStringList columns(const QString& t) override { return m_inner.columns(t); }
    qint64 rowCount(const QString& t) override { return m_inner.rowCount(t); }
    bool readRows(const QString& t, const QStringList& wanted,
                  const std::function<bool(const oldreader::OldRow&)>& each, QString* error) override
    {
        int n = 0;
        bool stopped = false;
        const bool ok = m_inner.readRows(t, wanted, [&](const oldreader::OldRow& row) {
            if (t == m_table && n++ == m_failAfter) {
                stopped = true;
                return false;
            }
            return each(row);
        }, error);
        if (stopped) {
            *error = QStringLiteral("The disk could not be read.");
            return false;
        }
        return ok;
    }

private:
    db::OldDataReader& m_inner;
    QString m_table;
    int m_failAfter;
};

// While one lives, every SQLite connection this process opens to a new file under its hidden name
// (the import's own) runs `pragma` first: a size limit, which SQLite reports as a full disk, or a
// way of keeping its journal.
class OnNewFiles {
public:
    explicit OnNewFiles(const char* pragma)
    {
        s_pragma = pragma;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&apply));
    }
    ~OnNewFiles()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&apply));
        s_pragma = nullptr;
    }

private:
    static int apply(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        const char* file = sqlite3_db_filename(db, "main");
        if (s_pragma && file && std::strstr(file, ".part-"))
            sqlite3_exec(db, s_pragma, nullptr, nullptr, nullptr);
        return SQLITE_OK;
    }
    static inline const char* s_pragma = nullptr;
};

class StopAtFirstStep : public ui::Progress {
public:
    bool advance(qint64) override { return false; }
};

// The last step of a copy's progress (its window counts in thousandths).
constexpr qint64 kLastStep = 1000;
// Longer than what a cut-off import leaves is kept for: files not changed for so long are abandoned.
constexpr int kTwoHours = 2 * 60 * 60;

QStringList everything(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What the open-file dialog lists of data files in the folder: "*.mdb", hidden files not shown.
QStringList offered(const QString& folder)
{
    return QDir(folder).entryList({"*.mdb"}, QDir::Files, QDir::Name);
}

}  // namespace

class TestOldCopy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keysAndValuesAreKept();
    void aMissingColumnIsLeftAsTheTemplateHasIt();
    void emptyTablesMakeAnEmptyFile();
    void refusedRowsAndValuesAreCounted();
    void valuesNoProgramWroteRefuseTheirRow();
    void aFileWithNothingToCopyIsRefused_data();
    void aFileWithNothingToCopyIsRefused();
    void aFailureMidwayLeavesNoNewFile_data();
    void aFailureMidwayLeavesNoNewFile();
    void cancelLeavesNoNewFile();
    void aMissingTableStopsBeforeAnythingIsMade();
    void aValueThatCannotBeReadWholeStopsTheCopy_data();
    void aValueThatCannotBeReadWholeStopsTheCopy();
    void aFrontEndOfOursIsFollowedToItsDataFile();
    void theNewFileTakesItsNameLast_data();
    void theNewFileTakesItsNameLast();
    void aCutOffImportLeavesNothingUnderTheName_data();
    void aCutOffImportLeavesNothingUnderTheName();
    void aFullDiskIsSaidInASentence();
    void aJournalLeftBesideTheCopyKeepsItFromItsName();
    void groupsWithoutAFormLetterAreCounted_data();
    void groupsWithoutAFormLetterAreCounted();

private:
    // An old file of 120 groups and 300 people: the progress takes several steps among each.
    void makeLargerOldFile();

    importer::CopyResult copy(db::OldDataReader* reader = nullptr, const files::AnotherName& another = {});

    std::unique_ptr<testsupport::TestEnvironment> m_env;
    QString m_old;
    QString m_new;
};

void TestOldCopy::init()
{
    m_env = std::make_unique<testsupport::TestEnvironment>();
    m_old = m_env->folder() + "/old/Mbti32.mdb";
    QDir().mkpath(m_env->folder() + "/old");
    m_new = files::join(m_env->dataFolder(), "New.mdb");
}

void TestOldCopy::cleanup()
{
    ui::setProgressFactory({});
    m_env.reset();
}

importer::CopyResult TestOldCopy::copy(db::OldDataReader* reader, const files::AnotherName& another)
{
    const QString templateFile = files::findShipped("SAMPLE.MDB");
    if (templateFile.isEmpty())
        qFatal("the template SAMPLE.MDB is not in the program folder");
    if (reader) {
        importer::ImportProgress progress;
        return importer::copyOldData(*reader, m_old, templateFile, m_new, progress, another);
    }
    return importer::importOldFile(m_old, templateFile, m_new, another);
}

void TestOldCopy::keysAndValuesAreKept()
{
    QVERIFY(oldfiles::make(m_old));
    QVERIFY(oldfiles::addGroup(m_old, 7, "Acme", "Sales", -1, "G"));
    QVERIFY(oldfiles::addGroup(m_old, 3, "Acme", "Board"));
    QVERIFY(oldfiles::addPerson(m_old, 1234, 7, "Berg",
                                {{"FIRST_NAME", "Ann"}, {"GENDER", "F"}, {"BIRTH_DATE", "1965-03-04"},
                                 {"EI", "E"}, {"EISCORE", 21}, {"ERaw", "17"}, {"PrintIndividual", 1},
                                 {"CPPScoring", "Y"}, {"Field9", "x"}, {"Q01", "A"}, {"Q96", "B"},
                                 {"Field1", "not copied"}, {"Q97", "not copied"}}));
    QVERIFY(oldfiles::addPerson(m_old, 5, 3, "Dahl"));
    const QByteArray before = oldfiles::checksum(m_old);

    const auto result = copy();
    QCOMPARE(int(result.status), int(CopyStatus::Done));
    QCOMPARE(result.tally.groupsCopied, 2);
    QCOMPARE(result.tally.peopleCopied, 2);
    QVERIFY(result.tally.valuesRefused.isEmpty());
    QVERIFY(result.tally.missingFields.isEmpty());
    QCOMPARE(result.tally.notCopiedFields, (QStringList{"Groups.Counter", "MBTI.Field1", "MBTI.Q97"}));

    using testsupport::peek;
    QCOMPARE(peek(m_new, "SELECT GroupID FROM MBTI WHERE PartID = 1234").toInt(), 7);
    QCOMPARE(peek(m_new, "SELECT \"Group\" FROM Groups WHERE GroupID = 7").toString(), QString("Sales"));
    QCOMPARE(peek(m_new, "SELECT PrintGroup FROM Groups WHERE GroupID = 7").toInt(), 1);  // -1 was yes
    QCOMPARE(peek(m_new, "SELECT Form FROM Groups WHERE GroupID = 7").toString(), QString("G"));
    QVERIFY(peek(m_new, "SELECT Counter FROM Groups WHERE GroupID = 7").isNull());
    QCOMPARE(peek(m_new, "SELECT FIRST_NAME || ' ' || LAST_NAME FROM MBTI WHERE PartID = 1234").toString(),
             QString("Ann Berg"));
    QCOMPARE(peek(m_new, "SELECT BIRTH_DATE FROM MBTI WHERE PartID = 1234").toString(), QString("1965-03-04"));
    QCOMPARE(peek(m_new, "SELECT typeof(ERaw) || ERaw FROM MBTI WHERE PartID = 1234").toString(),
             QString("integer17"));
    QCOMPARE(peek(m_new, "SELECT EISCORE FROM MBTI WHERE PartID = 1234").toInt(), 21);
    QCOMPARE(peek(m_new, "SELECT PrintIndividual FROM MBTI WHERE PartID = 1234").toInt(), 1);
    QCOMPARE(peek(m_new, "SELECT CPPScoring || Field9 || Q01 || Q96 FROM MBTI WHERE PartID = 1234").toString(),
             QString("YxAB"));
    QVERIFY(peek(m_new, "SELECT Field1 FROM MBTI WHERE PartID = 1234").isNull());
    QVERIFY(peek(m_new, "SELECT Q97 FROM MBTI WHERE PartID = 1234").isNull());
    QCOMPARE(peek(m_new, "SELECT PrintIndividual FROM MBTI WHERE PartID = 5").toInt(), 0);
    // The new file is ours and usable; the old one was only read.
    QString error;
    QVERIFY2(db::checkDataFile(m_new, &error), qPrintable(error));
    QCOMPARE(oldfiles::checksum(m_old), before);
    QCOMPARE(QFileInfo(m_new).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void TestOldCopy::aMissingColumnIsLeftAsTheTemplateHasIt()
{
    QVERIFY(oldfiles::make(m_old, {"CPPScoring", "PrintIndividual"}));
    QVERIFY(oldfiles::addGroup(m_old, 1, "Acme", "Sales"));
    for (int id = 1; id <= 3; ++id)
        QVERIFY(oldfiles::addPerson(m_old, id, 1, "Person"));

    const auto result = copy();
    QCOMPARE(int(result.status), int(CopyStatus::Done));
    QCOMPARE(result.tally.peopleCopied, 3);
    QCOMPARE(result.tally.missingFields, (QStringList{"MBTI.CPPScoring", "MBTI.PrintIndividual"}));
    QCOMPARE(testsupport::peek(m_new, "SELECT COUNT(*) FROM MBTI WHERE CPPScoring IS NULL AND PrintIndividual = 0")
                 .toInt(), 3);
}

void TestOldCopy::emptyTablesMakeAnEmptyFile()
{
    QVERIFY(oldfiles::make(m_old));
    const auto result = copy();
    QCOMPARE(int(result.status), int(CopyStatus::Done));
    QCOMPARE(result.tally.groupsCopied + result.tally.peopleCopied, 0);
    QVERIFY(QFileInfo::exists(m_new));
    QCOMPARE(testsupport::peek(m_new, "SELECT COUNT(*) FROM MBTI").toInt(), 0);
}

void TestOldCopy::refusedRowsAndValuesAreCounted()
{
    QVERIFY(oldfiles::make(m_old));
    QVERIFY(oldfiles::addGroup(m_old, 1, "Acme", "Sales"));
    QVERIFY(oldfiles::addGroup(m_old, 1, "Acme", "Again"));      // a key used twice
    QVERIFY(oldfiles::addGroup(m_old, 40000, "Acme", "Big"));    // outside the 16-bit keys
    QVERIFY(oldfiles::addGroup(m_old, QVariant(), "Acme", "None"));
    QVERIFY(oldfiles::addPerson(m_old, 10, 1, "Kept", {{"EISCORE", "many"}, {"TAKE_DATE", "soon"}}));
    QVERIFY(oldfiles::addPerson(m_old, 11, 99, "NoGroup"));
    QVERIFY(oldfiles::addPerson(m_old, 10, 1, "SameKey"));
    QVERIFY(oldfiles::addPerson(m_old, QVariant(), 1, "NoKey"));
    // Person numbers the old engine never gave: the new file could number no one after them.
    for (const qlonglong outside : {std::numeric_limits<qlonglong>::max(), 2147483648LL, 0LL, -1LL})
        QVERIFY(oldfiles::addPerson(m_old, outside, 1, "Outside"));
    QVERIFY(oldfiles::addPerson(m_old, 2147483647LL, 1, "Largest"));

    const auto result = copy();
    QCOMPARE(int(result.status), int(CopyStatus::Done));
    const auto& t = result.tally;
    QCOMPARE(t.groupsCopied, 1);
    QCOMPARE(t.groupsNotCopied(), 3);
    QCOMPARE(t.groupsRefused.value("a group number used by an earlier group"), 1);
    QCOMPARE(t.groupsRefused.value("a group number outside 1 to 32767"), 1);
    QCOMPARE(t.groupsRefused.value("no group number"), 1);
    QCOMPARE(t.peopleCopied, 2);
    QCOMPARE(t.peopleNotCopied(), 7);
    QCOMPARE(t.peopleRefused.value("a person number outside 1 to 2147483647"), 4);
    QCOMPARE(t.peopleRefused.value("a group that was not copied"), 1);
    QCOMPARE(t.peopleRefused.value("a person number used by an earlier person"), 1);
    QCOMPARE(t.peopleRefused.value("no person number"), 1);
    QCOMPARE(t.valuesRefused.value("MBTI.EISCORE"), 1);
    QCOMPARE(t.valuesRefused.value("MBTI.TAKE_DATE"), 1);
    // The person whose values were refused is there, with those fields empty.
    QCOMPARE(testsupport::peek(m_new, "SELECT LAST_NAME FROM MBTI WHERE PartID = 10").toString(), QString("Kept"));
    QVERIFY(testsupport::peek(m_new, "SELECT EISCORE FROM MBTI WHERE PartID = 10").isNull());
    QCOMPARE(testsupport::peek(m_new, "SELECT COUNT(*) FROM MBTI").toInt(), 2);
    // A person added to the new file later still gets a number.
    QVERIFY(oldfiles::exec(m_new, "INSERT INTO MBTI (GroupID, LAST_NAME) VALUES (1, 'Later')"));
    QCOMPARE(testsupport::peek(m_new, "SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Later'").toInt(), 1);
}

void TestOldCopy::valuesNoProgramWroteRefuseTheirRow()
{
    QVERIFY(oldfiles::make(m_old));
    QVERIFY(oldfiles::addGroup(m_old, 1, "Acme", "Sales", 0, "m"));
    QVERIFY(oldfiles::addGroup(m_old, 2, "Acme", "Odd", 0, "99"));
    QVERIFY(oldfiles::exec(m_old, "INSERT INTO Groups (GroupID, Company, \"Group\", PrintGroup, Form) VALUES (3, ?, 'Bytes', 0, 'G')",
                           {QByteArray("Ac\0me\xff", 6)}));
    // What the entry rules let through is kept: lower-case letters, a Form M score below its
    // bound kept after the question, an empty letter.
    QVERIFY(oldfiles::addPerson(m_old, 10, 1, "Kept", {{"EI", "e"}, {"SN", "N"}, {"TF", ""}, {"JP", "P"},
                                                       {"JPSCORE", -4}, {"Form", "M"}}));
    QVERIFY(oldfiles::addPerson(m_old, 11, 1, "Twelve", {{"EI", "12"}}));
    QVERIFY(oldfiles::addPerson(m_old, 12, 1, "Sleepy", {{"JP", "ZZ"}}));
    QVERIFY(oldfiles::addPerson(m_old, 13, 1, "Huge", {{"JPSCORE", std::numeric_limits<qlonglong>::min()}}));
    QVERIFY(oldfiles::addPerson(m_old, 14, 1, "Formless", {{"Form", "GM"}}));
    QVERIFY(oldfiles::addPerson(m_old, 15, 2, "InOdd"));
    QVERIFY(oldfiles::addPerson(m_old, 16, 3, "InBytes", {{"NOTES", QByteArray("\x01\x02")}}));

    const auto result = copy();
    QCOMPARE(int(result.status), int(CopyStatus::Done));
    const auto& t = result.tally;
    QCOMPARE(t.groupsCopied, 2);
    QCOMPARE(t.groupsRefused, (QMap<QString, int>{{"a form kind that is not a single letter", 1}}));
    QCOMPARE(t.peopleCopied, 2);
    QCOMPARE(t.peopleRefused, (QMap<QString, int>{{"a letter other than E or I for E/I", 1},
                                                  {"a letter other than J or P for J/P", 1},
                                                  {"a number outside -2147483648 to 2147483647 in JPSCORE", 1},
                                                  {"a form kind that is not a single letter", 1},
                                                  {"a group that was not copied", 1}}));
    QCOMPARE(t.notCopiedLines(),
             (QStringList{"Groups not copied: 1 (a form kind that is not a single letter: 1).",
                          "People not copied: 5 (a form kind that is not a single letter: 1; a group that was not "
                          "copied: 1; a letter other than E or I for E/I: 1; a letter other than J or P for J/P: 1; "
                          "a number outside -2147483648 to 2147483647 in JPSCORE: 1)."}));
    // Bytes are no text of ours: left empty and counted, their row copied.
    QCOMPARE(t.valuesRefused, (QMap<QString, int>{{"Groups.Company", 1}, {"MBTI.NOTES", 1}}));

    using testsupport::peek;
    QCOMPARE(peek(m_new, "SELECT group_concat(GroupID) FROM (SELECT GroupID FROM Groups ORDER BY GroupID)").toString(),
             QString("1,3"));
    QVERIFY(peek(m_new, "SELECT Company FROM Groups WHERE GroupID = 3").isNull());
    QCOMPARE(peek(m_new, "SELECT Form FROM Groups WHERE GroupID = 1").toString(), QString("m"));
    QCOMPARE(peek(m_new, "SELECT group_concat(PartID) FROM (SELECT PartID FROM MBTI ORDER BY PartID)").toString(),
             QString("10,16"));
    QCOMPARE(peek(m_new, "SELECT EI || SN || '/' || COALESCE(TF, 'null') || '/' || JP || JPSCORE FROM MBTI WHERE PartID = 10").toString(),
             QString("eN//P-4"));
}

void TestOldCopy::aFileWithNothingToCopyIsRefused_data()
{
    QTest::addColumn<QString>("groups");  // how Groups is made; "" as the import's own fixture makes it
    QTest::addColumn<QString>("reason");

    QTest::newRow("groups without their key")
        << "CREATE TABLE Groups (Name TEXT, Address TEXT)" << "its table Groups has no field GroupID.";
    QTest::newRow("no row could be copied")
        << "" << "not one of its groups and people could be copied.\n"
                 "Groups not copied: 1 (a form kind that is not a single letter: 1).\n"
                 "People not copied: 1 (a group that was not copied: 1).";
}

void TestOldCopy::aFileWithNothingToCopyIsRefused()
{
    QFETCH(QString, groups);
    QFETCH(QString, reason);
    QVERIFY(oldfiles::make(m_old));
    if (groups.isEmpty()) {
        QVERIFY(oldfiles::addGroup(m_old, 1, "Acme", "Sales", 0, "99"));
    } else {
        QVERIFY(oldfiles::exec(m_old, "DROP TABLE Groups"));
        QVERIFY(oldfiles::exec(m_old, groups));
        QVERIFY(oldfiles::exec(m_old, "INSERT INTO Groups VALUES ('Acme', 'Main Street')"));
    }
    QVERIFY(oldfiles::addPerson(m_old, 10, 1, "Berg"));

    const auto result = copy();
    QCOMPARE(int(result.status), int(CopyStatus::Failed));
    QCOMPARE(result.error, "The file " + m_old + " is not a data file of Version 2 of The Korvaning RaduRer: " + reason);
    QVERIFY(!QFileInfo::exists(m_new));
    QVERIFY(!QFileInfo::exists(m_new + "-journal"));
}

void TestOldCopy::aFailureMidwayLeavesNoNewFile_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("failAfter");
    QTest::newRow("first group") << "Groups" << 0;
    QTest::newRow("among the people") << "MBTI" << 2;
}

void TestOldCopy::aFailureMidwayLeavesNoNewFile()
{
    QFETCH(QString, table);
    QFETCH(int, failAfter);
    QVERIFY(oldfiles::make(m_old));
    QVERIFY(oldfiles::addGroup(m_old, 1, "Acme", "Sales"));
    for (int id = 1; id <= 5; ++id)
        QVERIFY(oldfiles::addPerson(m_old, id, 1, "Person"));
    QString error;
    auto real = db::openOldDataFile(m_old, {importer::oldTables()}, &error);
    QVERIFY2(real, qPrintable(error));
    FailingReader failing(*real, table, failAfter);

    const auto result = copy(&failing);
    QCOMPARE(int(result.status), int(CopyStatus::Failed));
    QCOMPARE(result.error, QString("The disk could not be read."));
    QVERIFY(!QFileInfo::exists(m_new));
    QVERIFY(!QFileInfo::exists(m_new + "-journal"));
}

void TestOldCopy::cancelLeavesNoNewFile()
{
    QVERIFY(oldfiles::make(m_old));
    QVERIFY(oldfiles::addGroup(m_old, 1, "Acme", "Sales"));
    for (int id = 1; id <= 120; ++id)
        QVERIFY(oldfiles::addPerson(m_old, id, 1, "Person"));
    QList<ui::ProgressRequest> requests;
    ui::setProgressFactory([&](const ui::ProgressRequest& r) {
        requests << r;
        return std::make_unique<StopAtFirstStep>();
    });
    const auto result = copy();
    QCOMPARE(int(result.status), int(CopyStatus::Cancelled));
    QVERIFY(!QFileInfo::exists(m_new));
    // One window from the opening of the old file to the end.
    QCOMPARE(requests.size(), 1);
}

void TestOldCopy::aMissingTableStopsBeforeAnythingIsMade()
{
    QVERIFY(oldfiles::make(m_old, {}, false));
    const auto result = copy();
    QCOMPARE(int(result.status), int(CopyStatus::Failed));
    QVERIFY2(result.error.contains("has no table MBTI"), qPrintable(result.error));
    QVERIFY(!QFileInfo::exists(m_new));
}

void TestOldCopy::aValueThatCannotBeReadWholeStopsTheCopy_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QString>("error");
    // %1 is the old file. SQLite computes such a name as nothing at all past the length limit.
    QTest::newRow("computed names") << testsupport::computedLastName()
                                    << "%1 is a database, but neither a version 2 database nor a data file of The "
                                       "Korvaning RaduRer (the field LAST_NAME of its table MBTI is computed from "
                                       "other fields, which the program never makes).";
    QTest::newRow("a stored name past the limit")
        << QStringList{"UPDATE MBTI SET LAST_NAME = printf('%.*c', 2000000, 'x') WHERE PartID = 2"}
        << "The file %1 is damaged, so it cannot be read (the field LAST_NAME of the table MBTI holds a value of more "
           "than 1 MB, longer than any the program writes). If you have another copy of it (a backup), try that copy.";
}

// Never a copy with an empty field where the old file has a value: the import stops instead.
void TestOldCopy::aValueThatCannotBeReadWholeStopsTheCopy()
{
    QFETCH(QStringList, change);
    QFETCH(QString, error);
    QVERIFY(oldfiles::make(m_old));
    QVERIFY(oldfiles::addGroup(m_old, 1, "Acme", "Sales"));
    for (int id = 1; id <= 3; ++id)
        QVERIFY(oldfiles::addPerson(m_old, id, 1, "Person"));
    QVERIFY(testsupport::alterFile(m_old, change));
    const auto result = copy();
    QCOMPARE(int(result.status), int(CopyStatus::Failed));
    QCOMPARE(result.error, error.arg(m_old));
    QVERIFY(!QFileInfo::exists(m_new));
}

void TestOldCopy::aFrontEndOfOursIsFollowedToItsDataFile()
{
    // An older program folder of ours holds a front end named like the old file, linking elsewhere.
    const QString data = m_env->folder() + "/elsewhere.mdb";
    QVERIFY(oldfiles::make(data));
    QVERIFY(oldfiles::addGroup(data, 4, "Acme", "Sales"));
    QVERIFY(oldfiles::addPerson(data, 77, 4, "Berg"));
    QVERIFY(testsupport::makeFrontEnd(m_old, data));

    const auto result = copy();
    QCOMPARE(int(result.status), int(CopyStatus::Done));
    QCOMPARE(result.tally.peopleCopied, 1);
    QCOMPARE(testsupport::peek(m_new, "SELECT GroupID FROM MBTI WHERE PartID = 77").toInt(), 4);

    // A front end is followed once only.
    QString error;
    db::OldFileRequest once{importer::oldTables()};
    once.followLinks = false;
    QVERIFY(!db::openOldDataFile(m_old, once, &error));
    QVERIFY2(error.contains("neither a version 2 database nor a data file"), qPrintable(error));
}

void TestOldCopy::makeLargerOldFile()
{
    QVERIFY(oldfiles::make(m_old));
    QList<QPair<QString, QVariantList>> rows;
    for (int g = 1; g <= 120; ++g)
        rows << qMakePair(QString("INSERT INTO Groups (GroupID, Company, \"Group\", PrintGroup, Form) VALUES (?, 'Acme', ?, 0, 'G')"),
                          QVariantList{g, QString("Group %1").arg(g)});
    for (int p = 1; p <= 300; ++p)
        rows << qMakePair(QString("INSERT INTO MBTI (PartID, GroupID, LAST_NAME) VALUES (?, ?, ?)"),
                          QVariantList{p, 1 + p % 120, QString("Person %1").arg(p)});
    QVERIFY(oldfiles::exec(m_old, rows));
}

void TestOldCopy::theNewFileTakesItsNameLast_data()
{
    QTest::addColumn<QString>("atLastStep");  // what happens at the last step of the progress
    QTest::addColumn<QString>("another");     // the other name given when the chosen one is taken
    QTest::addColumn<int>("linkError");       // what the folder refuses: hard links...
    QTest::addColumn<int>("noReplaceError");  // ...and renaming without replacing (0: neither)
    QTest::addColumn<int>("status");
    QTest::newRow("the copy goes on") << "" << "" << 0 << 0 << int(CopyStatus::Done);
    QTest::newRow("Cancel after the copy, before the name is given")
        << "cancel" << "" << 0 << 0 << int(CopyStatus::Cancelled);
    QTest::newRow("a file appears under the name, another name given")
        << "appears" << "Other.mdb" << 0 << 0 << int(CopyStatus::Done);
    QTest::newRow("a file appears under the name, no other name given")
        << "appears" << "" << 0 << 0 << int(CopyStatus::Cancelled);
    // As on FAT and many network shares.
    QTest::newRow("a folder without hard links") << "" << "" << EPERM << 0 << int(CopyStatus::Done);
    QTest::newRow("a folder without hard links, a file appears under the name")
        << "appears" << "Other.mdb" << EPERM << 0 << int(CopyStatus::Done);
    QTest::newRow("a folder without hard links or renaming without replacing")
        << "" << "" << EPERM << EINVAL << int(CopyStatus::Done);
    QTest::newRow("a folder without hard links or renaming without replacing, a file appears under the name")
        << "appears" << "Other.mdb" << EPERM << EINVAL << int(CopyStatus::Done);
}

// Until the last step of the progress, after the last person is copied and the copy is saved, the
// chosen name is not there: the new file is complete under a hidden name of its own, which no
// listing of data files offers. A Cancel then leaves nothing of the copy behind. A file someone put
// under the name meanwhile stays as it was, and the finished copy takes the other name given for
// it (without being made again), or is dropped when none is given; on every kind of folder.
void TestOldCopy::theNewFileTakesItsNameLast()
{
    QFETCH(QString, atLastStep);
    QFETCH(QString, another);
    QFETCH(int, linkError);
    QFETCH(int, noReplaceError);
    QFETCH(int, status);
    makeLargerOldFile();
    const QString folder = m_env->dataFolder();
    const QStringList before = everything(folder);
    int steps = 0;
    int windows = 0;
    bool lastStepSeen = false;
    ui::setProgressFactory([&](const ui::ProgressRequest&) {
        ++windows;
        return std::make_unique<testsupport::ProgressHook>([&](qint64 done) {
            ++steps;
            [&] {
                QVERIFY2(!QFileInfo::exists(m_new), qPrintable(QString("at step %1").arg(done)));
                if (done != kLastStep || lastStepSeen)
                    return;
                lastStepSeen = true;
                QStringList building = everything(folder);
                for (const QString& f : before)
                    building.removeOne(f);
                QCOMPARE(building.size(), 1);  // no journal: the copy is saved and closed
                QVERIFY2(building[0].startsWith(".New.mdb.") && !building[0].endsWith(".mdb", Qt::CaseInsensitive),
                         qPrintable(building[0]));
                QVERIFY(!offered(folder).contains(building[0]));
                QCOMPARE(testsupport::peek(files::join(folder, building[0]), "SELECT COUNT(*) FROM MBTI").toInt(), 300);
                if (atLastStep == "appears") {
                    QFile other(m_new);
                    QVERIFY(other.open(QIODevice::WriteOnly));
                    other.write("made elsewhere");
                }
            }();
            return !(done == kLastStep && atLastStep == "cancel");
        });
    });
    files::testing::refuseHardLinks(linkError);
    files::testing::refuseRenameWithoutReplacing(noReplaceError);
    QStringList asked;
    const auto result = copy(nullptr, [&](const QString& taken) {
        asked << taken;
        return another;
    });
    files::testing::refuseHardLinks(0);
    files::testing::refuseRenameWithoutReplacing(0);
    QVERIFY(lastStepSeen);
    QVERIFY(steps >= 8);  // several steps among the groups and among the people
    QCOMPARE(windows, 1);  // one copy, whatever its name
    QCOMPARE(int(result.status), status);
    QCOMPARE(asked, atLastStep == "appears" ? QStringList{"New.mdb"} : QStringList{});
    QStringList after = before;
    if (atLastStep != "cancel" && (atLastStep == "appears" || status == int(CopyStatus::Done)))
        after << "New.mdb";
    if (!another.isEmpty())
        after << another;
    after.sort();
    QCOMPARE(everything(folder), after);
    if (status == int(CopyStatus::Done)) {
        const QString named = another.isEmpty() ? m_new : files::join(folder, another);
        QCOMPARE(result.newFile, named);
        QCOMPARE(testsupport::peek(named, "SELECT COUNT(*) FROM MBTI").toInt(), 300);
    }
    if (atLastStep == "appears") {
        QFile other(m_new);
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("made elsewhere"));
    }
}

void TestOldCopy::aCutOffImportLeavesNothingUnderTheName_data()
{
    QTest::addColumn<qint64>("stopAt");  // the step of the progress at which the program is killed
    QTest::addColumn<bool>("journal");   // whether SQLite's journal is left too: killed in the copy's transaction
    QTest::newRow("among the groups") << qint64(1) << true;
    QTest::newRow("among the people") << qint64(500) << true;
    QTest::newRow("after the copy, before the name is given") << kLastStep << false;
}

// The program killed part-way through an import (as by kill -9 or a power cut) leaves nothing under
// the chosen name and nothing that is offered as a data file; the next import under that name
// works, and removes what the killed one left once that is surely abandoned.
void TestOldCopy::aCutOffImportLeavesNothingUnderTheName()
{
    QFETCH(qint64, stopAt);
    QFETCH(bool, journal);
    makeLargerOldFile();
    const QString folder = m_env->dataFolder();
    const QStringList before = everything(folder);
    const QStringList offeredBefore = offered(folder);

    QVERIFY2(testsupport::killedAtStep(stopAt, [this] { copy(); }), "the import was not cut off");

    QVERIFY(!QFileInfo::exists(m_new));
    QStringList left = everything(folder);
    for (const QString& f : before)
        left.removeOne(f);
    QCOMPARE(left.size(), journal ? 2 : 1);
    QCOMPARE(left.filter("-journal").size(), journal ? 1 : 0);
    for (const QString& f : left)
        QVERIFY2(f.startsWith('.') && !f.endsWith(".mdb", Qt::CaseInsensitive), qPrintable(f));
    QCOMPARE(offered(folder), offeredBefore);

    // The next import under that name works; it leaves what may still be written by a run of the
    // program elsewhere: the killed one's files changed a moment ago.
    auto result = copy();
    QCOMPARE(int(result.status), int(CopyStatus::Done));
    QCOMPARE(testsupport::peek(m_new, "SELECT COUNT(*) FROM MBTI").toInt(), 300);
    QCOMPARE(testsupport::peek(m_new, "SELECT COUNT(*) FROM Groups").toInt(), 120);
    QString error;
    QVERIFY2(db::checkDataFile(m_new, &error), qPrintable(error));
    QStringList expected = before + left + QStringList{"New.mdb"};
    expected.sort();
    QCOMPARE(everything(folder), expected);

    // Once nothing has changed them for an hour they are abandoned, and an import removes them.
    for (const QString& f : left)
        QVERIFY(testsupport::setBackInTime(files::join(folder, f), kTwoHours));
    m_new = files::join(folder, "Again.mdb");
    result = copy();
    QCOMPARE(int(result.status), int(CopyStatus::Done));
    expected = before + QStringList{"New.mdb", "Again.mdb"};
    expected.sort();
    QCOMPARE(everything(folder), expected);
}

// The disk filling up while the people are copied stops the import with a sentence that says so
// (not SQLite's words run together with the driver's), and leaves nothing behind.
void TestOldCopy::aFullDiskIsSaidInASentence()
{
    makeLargerOldFile();
    const QStringList before = everything(m_env->dataFolder());
    importer::CopyResult result;
    {
        OnNewFiles full("PRAGMA max_page_count = 1");  // no page more than the template has
        result = copy();
    }
    QCOMPARE(int(result.status), int(CopyStatus::Failed));
    QCOMPARE(result.error, QString("The new data file %1 could not be written, because the disk that holds its folder "
                                   "%2 is full. Make room on that disk and import again.")
                               .arg(m_new, m_env->dataFolder()));
    QCOMPARE(everything(m_env->dataFolder()), before);
}

// A copy whose journal is still beside it when it is saved is not known to be finished: it never
// takes the chosen name, and neither it nor the journal is left behind.
void TestOldCopy::aJournalLeftBesideTheCopyKeepsItFromItsName()
{
    makeLargerOldFile();
    const QStringList before = everything(m_env->dataFolder());
    importer::CopyResult result;
    {
        OnNewFiles kept("PRAGMA journal_mode = PERSIST");  // the journal stays after each change
        result = copy();
    }
    QCOMPARE(int(result.status), int(CopyStatus::Failed));
    QCOMPARE(result.error, QString("The new data file %1 could not be saved: its changes were not finished.").arg(m_new));
    QCOMPARE(everything(m_env->dataFolder()), before);
}

void TestOldCopy::groupsWithoutAFormLetterAreCounted_data()
{
    QTest::addColumn<QVariantList>("forms");  // one group each
    QTest::addColumn<bool>("noFormField");
    QTest::addColumn<int>("withoutForm");
    QTest::newRow("letters, of every kind") << QVariantList{"G", "M", "C", "m"} << false << 0;
    QTest::newRow("empty and missing letters") << QVariantList{"", QVariant(), "G"} << false << 2;
    QTest::newRow("no Form field") << QVariantList{"G", "M"} << true << 2;
}

// Groups without a Form letter become PCI groups: the import counts them.
void TestOldCopy::groupsWithoutAFormLetterAreCounted()
{
    QFETCH(QVariantList, forms);
    QFETCH(bool, noFormField);
    QFETCH(int, withoutForm);
    QVERIFY(oldfiles::make(m_old));
    for (int g = 0; g < forms.size(); ++g)
        QVERIFY(oldfiles::exec(m_old, "INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (?, 'Acme', 'G', ?)",
                               {g + 1, forms[g]}));
    if (noFormField)
        QVERIFY(oldfiles::exec(m_old, "ALTER TABLE Groups DROP COLUMN Form"));
    const auto result = copy();
    QCOMPARE(int(result.status), int(CopyStatus::Done));
    QCOMPARE(result.tally.groupsCopied, int(forms.size()));
    QCOMPARE(result.tally.groupsWithoutForm, withoutForm);
    QCOMPARE(testsupport::peek(m_new, "SELECT COUNT(*) FROM Groups WHERE COALESCE(Form, '') = ''").toInt(), withoutForm);
}

QTEST_MAIN(TestOldCopy)
#include "tst_oldcopy.moc"
