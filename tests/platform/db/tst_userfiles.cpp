/*
 * Runs db::prepareUserFiles from different starting states and checks the front end and data file
 * it leaves in the data folder. The states are an empty start, a front end linked to another file,
 * one not linked yet, and a folder that cannot be written. Links are read back with
 * linkedDataFile, and SHA-256 hashes show whether a file's content changed. The permission test
 * makes the call in a forked child, which sends its text back through a pipe, because the test
 * process could not regain rights it gave up. Each test creates its PlatformEnvironment before
 * asking for any path.
 */
#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "tests/support/DataFixture.h"
#include "tests/support/PlatformEnvironment.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray hashOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Everything the program folder holds of ours, to show it stays untouched.
QMap<QString, QByteArray> shippedState()
{
    QMap<QString, QByteArray> state;
    for (const char* name : {"MBTI32.mdb", "SAMPLE.MDB", "demo/Sample.mdb"}) {
        const QString path = files::findShipped(name);
        // A file that is not found gets an empty array, which no hash equals, so a shipped file
        // that appears or vanishes between two calls counts as a change.
        state.insert(name, path.isEmpty() ? QByteArray() : hashOf(path));
    }
    return state;
}

// What `step` says when run by someone who may write only what the permissions let them: in a
// child process that gives up the superuser's rights first (the superuser writes anywhere).
QString asOrdinaryUser(const std::function<QString()>& step)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe");
    // The child starts as a copy of this process, so a data folder set before the call holds for
    // the step as well.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The group goes first: after setuid the process no longer has the right to change it. A
        // run without superuser rights skips both calls, as permissions already bind it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(1);
        const QByteArray said = step().toUtf8();
        const bool written = ::write(channel[1], said.constData(), size_t(said.size())) == said.size();
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray said;
    char buffer[4096];
    // Reading ends when every write end is closed, hence the close above. It comes before waitpid
    // because a child blocked on a full pipe would otherwise never exit.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, int(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QString::fromUtf8(said) : QStringLiteral("child failed");
}

}  // namespace

class TestUserFiles : public QObject {
    Q_OBJECT
private slots:
    void firstStartMakesLinkedCopies();
    void laterStartsOverwriteNothing();
    void unlinkedFrontEndIsLinkedAtTheNextStart();
    void dataFolderThatCannotBeWritten_data();
    void dataFolderThatCannotBeWritten();
};

void TestUserFiles::firstStartMakesLinkedCopies()
{
    testsupport::PlatformEnvironment env;
    const auto before = shippedState();
    QString error;
    QVERIFY2(db::prepareUserFiles(&error), qPrintable(error));
    QCOMPARE(db::frontEndPath(), files::join(env.dataFolder(), "MBTI32.mdb"));
    QVERIFY(QFileInfo::exists(db::defaultDataFilePath()));
    // Masking with the group and other bits must leave nothing: both files are for their owner
    // alone.
    for (const QString& path : {db::frontEndPath(), db::defaultDataFilePath()})
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    QString linked;
    QVERIFY(db::linkedDataFile(db::frontEndPath(), &linked, &error));
    QCOMPARE(linked, db::defaultDataFilePath());

    // The newcomer sees the demonstration people at once, and can change them.
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    QVERIFY2(database.isOpen(), qPrintable(error));
    {
        // The block destroys the record set before its connection is closed.
        db::RecordSet rs;
        QVERIFY(rs.open(database, testsupport::fixtureQuery("qryCompanyGroup")));
        QVERIFY(rs.count() > 5);
        QVERIFY(rs.edit());
        QVERIFY(rs.setValue("PrintGroup", 1));
        QVERIFY2(rs.update(), qPrintable(rs.lastError()));
    }
    db::closeConnection(database);
    QCOMPARE(shippedState(), before);
}

void TestUserFiles::laterStartsOverwriteNothing()
{
    testsupport::PlatformEnvironment env;
    QString error;
    // A person's own front end, linked elsewhere, and a changed Sample.mdb stay as they are.
    QVERIFY(db::prepareUserFiles(&error));
    const QString other = files::join(env.dataFolder(), "Mine.mdb");
    QVERIFY(files::copyFile(db::defaultDataFilePath(), other, true));
    QVERIFY(db::relinkFrontEnd(db::frontEndPath(), other, &error));
    {
        QSqlDatabase database = db::openDataFile(db::defaultDataFilePath(), &error);
        QVERIFY(QSqlQuery(database).exec("DELETE FROM MBTI WHERE PartID = 1"));
        db::closeConnection(database);
    }
    // Taken after the deletion, so putting the shipped Sample.mdb back over this one would give a
    // different hash.
    const QByteArray sample = hashOf(db::defaultDataFilePath());
    QVERIFY2(db::prepareUserFiles(&error), qPrintable(error));
    QCOMPARE(hashOf(db::defaultDataFilePath()), sample);
    QString linked;
    QVERIFY(db::linkedDataFile(db::frontEndPath(), &linked, &error));
    QCOMPARE(linked, other);
    // A missing Sample.mdb comes back; the front end keeps its link.
    QVERIFY(QFile::remove(db::defaultDataFilePath()));
    QVERIFY(db::prepareUserFiles(&error));
    QVERIFY(QFileInfo::exists(db::defaultDataFilePath()));
    QVERIFY(db::linkedDataFile(db::frontEndPath(), &linked, &error));
    QCOMPARE(linked, other);
}

void TestUserFiles::unlinkedFrontEndIsLinkedAtTheNextStart()
{
    testsupport::PlatformEnvironment env;
    // The copy of the shipped front end made, the link not yet written.
    QVERIFY(files::copyFile(files::findShipped("MBTI32.mdb"), db::frontEndPath(), true));
    QString error, linked;
    // Confirms the starting state: the shipped front end carries no link, so a plain copy of it
    // has none.
    QVERIFY(db::isUnlinkedFrontEnd(db::frontEndPath()));
    QVERIFY2(db::prepareUserFiles(&error), qPrintable(error));
    QVERIFY(db::linkedDataFile(db::frontEndPath(), &linked, &error));
    QCOMPARE(linked, db::defaultDataFilePath());
}

void TestUserFiles::dataFolderThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("folder");  // below the test's folder, in its read-only folder "ro"
    QTest::newRow("read-only data folder") << "ro";
    QTest::newRow("data folder not there, in a read-only folder") << "ro/QZRM32";
}

void TestUserFiles::dataFolderThatCannotBeWritten()
{
    QFETCH(QString, folder);
    testsupport::PlatformEnvironment env;
    const QString readOnly = env.folder() + "/ro";
    QVERIFY(QDir().mkpath(readOnly));
    const auto readAndEnter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                              | QFile::ReadOther | QFile::ExeOther;
    // The child may run as another user and must be able to pass through this folder to reach
    // "ro"; otherwise it would fail here and not at the folder under test.
    QVERIFY(QFile::setPermissions(env.folder(), readAndEnter | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(readOnly, readAndEnter));
    const QString data = env.folder() + "/" + folder;
    files::setDataFolder(data);
    const QString said = asOrdinaryUser([] {
        QString error;
        return db::prepareUserFiles(&error) ? QStringLiteral("prepared") : error;
    });
    // Write permission returns before the comparison, since a failing QCOMPARE leaves the function
    // at once and the read-only folder would then hinder its removal.
    QFile::setPermissions(readOnly, readAndEnter | QFile::WriteOwner);
    QCOMPARE(said, "The data folder " + data + " cannot be written: Permission denied. The program keeps its front "
                   "end and your data files there; make the folder writable and start the program again.");
    // Holds for both data rows: no trial file left in "ro", and no QZRM32 folder made in it.
    QVERIFY(QDir(readOnly).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

QTEST_GUILESS_MAIN(TestUserFiles)
#include "tst_userfiles.moc"
