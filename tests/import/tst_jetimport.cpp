// The import of real files of the older engine (the shared fixtures), read in the limited reader
// process, through the whole dialogue.

#include "import/Import.h"
#include "platform/db/JetOldDataReader.h"
#include "platform/files/Folders.h"
#include "platform/ui/Progress.h"
#include "tests/support/OldFiles.h"
#include "tests/support/DataFixture.h"
#include "tests/support/StopAfter.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>

namespace {

const QString kDone = "Your Version 2 data is now available for your use.";

// The highest resident memory of this process so far, in kB.
qint64 peakMemoryKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

}  // namespace

class TestJetImport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aSoundFileIsCopiedWhole();
    void aDamagedFileEndsInAMessage_data();
    void aDamagedFileEndsInAMessage();
    void libmdbsOwnOutputIsNotTakenForRows_data();
    void libmdbsOwnOutputIsNotTakenForRows();
    void cancelWhileTheOldFileIsRead();
    void theReaderEndedPartWay();

private:
    // Puts the fixture where the import looks for the old file (a link to it: it is read where it
    // lies) and runs the dialogue to its end under the name "Imported".
    bool runImport(const QString& fixture);
    QStringList oldFolderListing() const { return QDir(m_oldFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
    QString newFile() const { return files::join(m_env->dataFolder(), "Imported.mdb"); }

    std::unique_ptr<testsupport::TestEnvironment> m_env;
    QString m_oldFolder;
};

void TestJetImport::init()
{
    m_env = std::make_unique<testsupport::TestEnvironment>();
    m_oldFolder = m_env->folder() + "/QZRM20";
    QDir().mkpath(m_oldFolder);
}

void TestJetImport::cleanup()
{
    ui::setProgressFactory({});
    db::setOldReader({}, {});
    m_env.reset();
    QVERIFY2(oldfiles::childProcesses().isEmpty(), "a reader process was left running");
}

bool TestJetImport::runImport(const QString& fixture)
{
    const QString old = m_oldFolder + "/Mbti32.mdb";
    if (QFileInfo(old).symLinkTarget() != QFileInfo(fixture).absoluteFilePath() && !QFile::link(fixture, old))
        return false;
    m_env->ui().answer(ui::Answer::Ok);
    m_env->ui().type(m_oldFolder);
    m_env->ui().type("Imported");
    m_env->ui().answer(ui::Answer::Ok);
    importer::importVersion2Data();
    return true;
}

void TestJetImport::aSoundFileIsCopiedWhole()
{
    const QString fixture = oldfiles::sharedFixture("olddata/jet3-groups.mdb");
    if (fixture.isEmpty())
        QSKIP("the shared fixture olddata/jet3-groups.mdb is not beside this checkout");
    const QByteArray before = oldfiles::checksum(fixture);
    QVERIFY(runImport(fixture));

    const QString text = m_env->ui().lastBox().text;
    QVERIFY2(text.startsWith(kDone), qPrintable(text));
    QVERIFY2(text.contains("Copied: 29 groups and 77 people."), qPrintable(text));
    // The message counts the fields; its details name them: its fields that are not ours, and
    // ours that it lacks.
    QVERIFY2(!text.contains(QRegularExpression("(Groups|MBTI)\\.\\w")), qPrintable(text));
    QVERIFY2(text.contains("\nFields your old data does not have, left empty: "), qPrintable(text));
    // It has no Form letters: its groups are PCI groups now.
    QVERIFY2(text.contains("\n29 groups had no Form letter and are now PCI groups. You can set the Form of a group in "
                           "Add/Delete/Modify Groups.\n"),
             qPrintable(text));
    // The details name the fields as the record window does, the old file's own by their names.
    const QString details = m_env->ui().lastBox().details;
    QVERIFY2(!details.contains(QRegularExpression("(Groups|MBTI)\\.\\w")), qPrintable(details));
    QVERIFY2(details.contains("Fields of your old data that were not copied:\nOf the groups: ContactTitle, Address"),
             qPrintable(details));
    QVERIFY2(details.contains("QuantityPerUnit") && details.contains("PrintIndivid"), qPrintable(details));
    QVERIFY2(details.contains("Fields your old data does not have, left empty:\nOf the groups: PrintGroup, Form\n"
                              "Of the people: First Name, "),
             qPrintable(details));
    QVERIFY2(details.startsWith("Values that the new file could not take and left empty (values in each field):\n"
                                "Of the people: T/F Score (35)\n\n"),
             qPrintable(details));

    using testsupport::peek;
    const QString path = newFile();
    QCOMPARE(peek(path, "SELECT COUNT(*) FROM Groups").toInt(), 29);
    QCOMPARE(peek(path, "SELECT COUNT(*) FROM MBTI").toInt(), 77);
    QCOMPARE(peek(path, "SELECT Company || '|' || \"Group\" FROM Groups WHERE GroupID = 1").toString(),
             QString("Exotic Liquids|Charlotte Cooper"));
    // A whole number kept as text, a fraction without a fraction kept as a whole number.
    QCOMPARE(peek(path, "SELECT GroupID || '|' || LAST_NAME || '|' || EISCORE || '|' || TFSCORE || '|' || NOTES "
                        "FROM MBTI WHERE PartID = 1").toString(),
             QString("1|Chai|1|18|39"));
    // Every person is in a group that was copied.
    QCOMPARE(peek(path, "SELECT COUNT(*) FROM MBTI WHERE GroupID NOT IN (SELECT GroupID FROM Groups)").toInt(), 0);
    QString error;
    QVERIFY2(db::checkDataFile(path, &error), qPrintable(error));

    // The old file is as it was, and nothing was put beside it.
    QCOMPARE(oldfiles::checksum(fixture), before);
    QCOMPARE(oldFolderListing(), QStringList{"Mbti32.mdb"});
}

void TestJetImport::aDamagedFileEndsInAMessage_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("why");
    // libmdb crashes on it.
    QTest::newRow("crash") << "jet3-crash.mdb" << "reading it stopped unexpectedly";
    // libmdb loops on these, growing, until a limit of the reader ends it.
    QTest::newRow("truncated") << "jet3-truncated.mdb" << "";
    QTest::newRow("runaway") << "jet3-runaway.mdb" << "";
}

void TestJetImport::aDamagedFileEndsInAMessage()
{
    QFETCH(QString, fixture);
    QFETCH(QString, why);
    const QString path = oldfiles::sharedFixture("olddata/" + fixture);
    if (path.isEmpty())
        QSKIP(qPrintable("the shared fixture olddata/" + fixture + " is not beside this checkout"));
    const QByteArray before = oldfiles::checksum(path);
    const qint64 memoryBefore = peakMemoryKb();
    QVERIFY(runImport(path));

    const ui::ShownBox& box = m_env->ui().lastBox();
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    QVERIFY2(box.text.startsWith("The file " + m_oldFolder + "/Mbti32.mdb is damaged or cannot be read: " + why),
             qPrintable(box.text));
    QVERIFY2(box.text.endsWith("The import was stopped and no new data file was made."), qPrintable(box.text));
    QVERIFY(!QFileInfo::exists(newFile()));
    QCOMPARE(oldfiles::checksum(path), before);
    QCOMPARE(oldFolderListing(), QStringList{"Mbti32.mdb"});
    // The reader grew by hundreds of MB before it was stopped; this process did not.
    QVERIFY2(peakMemoryKb() - memoryBefore < 64 * 1024, qPrintable(QString::number(peakMemoryKb() - memoryBefore)));
}

void TestJetImport::libmdbsOwnOutputIsNotTakenForRows_data()
{
    QTest::addColumn<bool>("losePage");
    QTest::addColumn<QString>("message");  // the start of the last message
    // libmdb writes a hex dump of a damaged property list to standard output. The properties are
    // not needed: the rows are all there.
    QTest::newRow("a damaged property list") << false << kDone;
    // With a page of people lost as well, the message says so.
    QTest::newRow("and a page of people lost")
        << true << "The table MBTI of OLD/Mbti32.mdb could be read only in part (47 of its 77 rows)";
}

void TestJetImport::libmdbsOwnOutputIsNotTakenForRows()
{
    QFETCH(bool, losePage);
    QFETCH(QString, message);
    message.replace("OLD", m_oldFolder);
    const QString fixture = oldfiles::sharedFixture("olddata/jet3-groups.mdb");
    if (fixture.isEmpty())
        QSKIP("the shared fixture olddata/jet3-groups.mdb is not beside this checkout");
    QFile in(fixture);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    // The mark "KKD" of a property list of the file's catalogue, and the page type of one of the
    // three data pages of the table MBTI (pages of 2048 bytes).
    constexpr qsizetype kPropertyMark = 1499481;
    constexpr qsizetype kPeoplePage = 569 * 2048;
    QCOMPARE(bytes.mid(kPropertyMark, 4), QByteArray("KKD\0", 4));
    QCOMPARE(int(bytes.at(kPeoplePage)), 1);
    bytes[kPropertyMark] = 'X';
    if (losePage)
        bytes[kPeoplePage] = 0;
    const QString damaged = m_env->folder() + "/damaged.mdb";
    QFile out(damaged);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(bytes), bytes.size());
    out.close();

    QVERIFY(runImport(damaged));
    const QString text = m_env->ui().lastBox().text;
    QVERIFY2(text.startsWith(message), qPrintable(text));
    if (!losePage)
        QVERIFY2(text.contains("Copied: 29 groups and 77 people."), qPrintable(text));
    QCOMPARE(QFileInfo::exists(newFile()), !losePage);
}

void TestJetImport::cancelWhileTheOldFileIsRead()
{
    // A reader that never answers: only Cancel ends the wait.
    db::setOldReader(oldfiles::readerScript(m_env->folder(), "exec sleep 600"), db::oldReaderLimits());
    struct StopOnThirdLook : ui::Progress {
        int looks = 0;
        bool advance(qint64) override { return ++looks < 3; }
    };
    int windows = 0;
    ui::setProgressFactory([&](const ui::ProgressRequest&) {
        ++windows;
        return std::make_unique<StopOnThirdLook>();
    });
    QVERIFY(runImport(oldfiles::jetMarkedFile(m_env->folder() + "/jet.mdb")));
    QCOMPARE(windows, 1);
    QCOMPARE(m_env->ui().lastBox().text, QString("The import was cancelled. No new data file was made."));
    QVERIFY(!QFileInfo::exists(newFile()));
    QVERIFY(oldfiles::childProcesses().isEmpty());
}

// The reader process ended while the people are being copied: the import stops with a message,
// nothing is left under the chosen name or beside it, and the next import under that name works.
void TestJetImport::theReaderEndedPartWay()
{
    const QString fixture = oldfiles::sharedFixture("olddata/jet3-groups.mdb");
    if (fixture.isEmpty())
        QSKIP("the shared fixture olddata/jet3-groups.mdb is not beside this checkout");
    // The real reader's output up to some way into the people, then a wait that only the end of
    // the process ends.
    const QByteArray real = QFile::encodeName(db::oldReaderProgram());
    db::setOldReader(oldfiles::readerScript(m_env->folder(), "'" + real + "' \"$@\" | head -c 14000\nexec sleep 600"),
                     db::oldReaderLimits());
    bool ended = false;
    QStringList whileCopying;  // what stands under the chosen name, and beside it, while rows are copied
    ui::setProgressFactory([&](const ui::ProgressRequest&) {
        return std::make_unique<testsupport::ProgressHook>([&](qint64 done) {
            // Rows are being copied from the first step past nothing on.
            if (done > 0 && !ended) {
                whileCopying = QDir(m_env->dataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
                for (const qint64 pid : oldfiles::childProcesses())
                    ::kill(pid_t(pid), SIGKILL);
                ended = true;
            }
            return true;
        });
    });
    const QDir data(m_env->dataFolder());
    const auto everything = [&] { return data.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    const QStringList before = everything();
    QVERIFY(runImport(fixture));
    QVERIFY(ended);
    // The copy is made under a hidden name of its own: nothing stood under the chosen one.
    QVERIFY2(!whileCopying.contains("Imported.mdb"), qPrintable(whileCopying.join(", ")));
    QVERIFY2(!whileCopying.filter(QRegularExpression("^\\.Imported\\.mdb\\.part-")).isEmpty(),
             qPrintable(whileCopying.join(", ")));
    const ui::ShownBox& box = m_env->ui().lastBox();
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    QVERIFY2(box.text.endsWith("The import was stopped and no new data file was made."), qPrintable(box.text));
    QVERIFY(!QFileInfo::exists(newFile()));
    QCOMPARE(everything(), before);

    db::setOldReader({}, {});
    ui::setProgressFactory({});
    QVERIFY(runImport(fixture));
    QVERIFY2(m_env->ui().lastBox().text.startsWith(kDone), qPrintable(m_env->ui().lastBox().text));
    QCOMPARE(testsupport::peek(newFile(), "SELECT COUNT(*) FROM MBTI").toInt(), 77);
}

QTEST_MAIN(TestJetImport)
#include "tst_jetimport.moc"
