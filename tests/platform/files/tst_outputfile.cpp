// Output files: written beside the target and renamed over it, owner-only, never through a link,
// never into the program folder; a write that fails or is abandoned leaves the old file as it was
// and no stray file behind.

#include "platform/files/Folders.h"
#include "platform/files/OutputFile.h"
#include "tests/support/PlatformEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Longer than removeAbandoned() waits before it takes a new file for abandoned.
constexpr int kTwoHours = 2 * 60 * 60;

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

unsigned mode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

bool writeThrough(const QString& target, const QByteArray& bytes, QString* error)
{
    files::OutputFile out(target);
    if (!out.open(error))
        return false;
    out.device()->write(bytes);
    return out.commit(error);
}

}  // namespace

class TestOutputFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_program;  // a program folder of the test's own: nothing real is at stake
    QString m_out;

    // A file to start new files from.
    QString templateFile() const
    {
        const QString source = QDir(m_dir.path()).filePath(QStringLiteral("template.mdb"));
        put(source, "template");
        return source;
    }

    QString entries() const
    {
        return QDir(m_out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name).join(QLatin1Char(','));
    }

private slots:
    void init()
    {
        m_program = QDir(m_dir.path()).filePath(QStringLiteral("program"));
        m_out = QDir(m_dir.path()).filePath(QStringLiteral("out"));
        QDir(m_program).removeRecursively();
        QDir(m_out).removeRecursively();
        QVERIFY(QDir().mkpath(m_program + QStringLiteral("/Reports")));
        QVERIFY(QDir().mkpath(m_out));
        put(m_program + QStringLiteral("/Reports/Label.RSW"), "template");
        files::setProgramFolder(m_program);
    }
    void cleanup()
    {
        files::setProgramFolder(QString());
        files::setDataFolder(QString());
    }

    // What stands at the target decides; the old file or the link's target keep their bytes.
    void targets_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal");  // empty: written
        QTest::newRow("nothing there") << "none" << "";
        QTest::newRow("plain file") << "file" << "";
        QTest::newRow("read-only file") << "read-only" << "it is read-only";
        QTest::newRow("symbolic link into the program folder") << "symlink" << "symbolic link";
        QTest::newRow("dangling symbolic link") << "dangling" << "symbolic link";
        QTest::newRow("hard link") << "hardlink" << "hard links";
        QTest::newRow("symbolic link to a folder") << "folder link" << "symbolic link";
        QTest::newRow("folder") << "folder" << "it is a folder";
        QTest::newRow("named pipe") << "fifo" << "not an ordinary file";
        QTest::newRow("in the program folder") << "program" << "program folder";
        QTest::newRow("program folder through a linked folder") << "linked program" << "program folder";
        QTest::newRow("folder not there") << "no folder" << "does not exist";
        QTest::newRow("no name") << "no name" << "no file name";
        // The output folder here is the data folder (or, for the last, the folder it links to).
        QTest::newRow("folder of the data folder linked elsewhere") << "data link" << "in the data folder is a symbolic link";
        QTest::newRow("deeper folder of the data folder linked") << "deep data link" << "in the data folder is a symbolic link";
        QTest::newRow("data folder linked into the program folder") << "data link to program" << "in the data folder is a symbolic link";
        QTest::newRow("data folder itself a link") << "linked data folder" << "";
    }
    void targets()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        QString target = QDir(m_out).filePath(QStringLiteral("report.txt"));
        const QString label = m_program + QStringLiteral("/Reports/Label.RSW");
        QString watched = target;  // the file whose bytes must survive a refusal
        if (kind == QLatin1String("file") || kind == QLatin1String("read-only")) {
            put(target, "old");
            if (kind == QLatin1String("read-only"))
                QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
        } else if (kind == QLatin1String("symlink") || kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(kind == QLatin1String("symlink") ? label : QDir(m_out).filePath(QStringLiteral("gone")), target));
            watched = label;
        } else if (kind == QLatin1String("hardlink")) {
            QCOMPARE(::link(QFile::encodeName(label).constData(), QFile::encodeName(target).constData()), 0);
            watched = label;
        } else if (kind == QLatin1String("folder link")) {
            QVERIFY(QFile::link(m_program + QStringLiteral("/Reports"), target));
            watched = label;
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(target));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
            watched = label;  // reading the pipe would wait for ever
        } else if (kind == QLatin1String("program")) {
            target = m_program + QStringLiteral("/Reports/report.txt");
        } else if (kind == QLatin1String("linked program")) {
            QVERIFY(QFile::link(m_program, QDir(m_out).filePath(QStringLiteral("shortcut"))));
            target = QDir(m_out).filePath(QStringLiteral("shortcut/Reports/Label.RSW"));
            watched = label;
        } else if (kind == QLatin1String("no folder")) {
            target = QDir(m_out).filePath(QStringLiteral("missing/report.txt"));
        } else if (kind == QLatin1String("no name")) {
            target = m_out + QLatin1Char('/');
        } else if (kind.startsWith(QLatin1String("data link")) || kind == QLatin1String("deep data link")) {
            files::setDataFolder(m_out);
            const QString elsewhere = kind == QLatin1String("data link to program") ? m_program + QStringLiteral("/Reports")
                                                                                  : QDir(m_dir.path()).filePath(QStringLiteral("elsewhere"));
            QVERIFY(QDir().mkpath(elsewhere));
            QString linkedFolder = QStringLiteral("Overheads");
            if (kind == QLatin1String("deep data link")) {
                QVERIFY(QDir(m_out).mkdir(QStringLiteral("Output")));
                linkedFolder = QStringLiteral("Output/mine");
            }
            QVERIFY(QFile::link(elsewhere, QDir(m_out).filePath(linkedFolder)));
            target = QDir(m_out).filePath(linkedFolder + QStringLiteral("/Label.RSW"));
            watched = QDir(elsewhere).filePath(QStringLiteral("Label.RSW"));
        } else if (kind == QLatin1String("linked data folder")) {
            const QString link = QDir(m_dir.path()).filePath(QStringLiteral("data"));
            QFile::remove(link);
            QVERIFY(QFile::link(m_out, link));
            files::setDataFolder(link);
            target = QDir(link).filePath(QStringLiteral("report.txt"));
        }
        const QByteArray before = contents(watched);
        const QString listed = entries();

        QString error;
        const bool written = writeThrough(target, "new report", &error);
        if (refusal.isEmpty()) {
            QVERIFY2(written, qPrintable(error));
            QCOMPARE(contents(target), QByteArray("new report"));
            QCOMPARE(mode(target), 0600u);
            QCOMPARE(entries(), QStringLiteral("report.txt"));
        } else {
            QVERIFY(!written);
            QVERIFY2(error.contains(refusal), qPrintable(error));
            QCOMPARE(contents(watched), before);
            QCOMPARE(entries(), listed);  // nothing left behind
        }
        QCOMPARE(contents(label), QByteArray("template"));
    }

    // Given up before commit(): the old file stays, the new one is gone.
    void abandonedWriteKeepsTheOldFile()
    {
        const QString target = QDir(m_out).filePath(QStringLiteral("report.txt"));
        put(target, "previous export");
        {
            files::OutputFile out(target);
            QString error;
            QVERIFY2(out.open(&error), qPrintable(error));
            out.device()->write("half of a new");
            QCOMPARE(contents(target), QByteArray("previous export"));
        }
        QCOMPARE(contents(target), QByteArray("previous export"));
        QCOMPARE(entries(), QStringLiteral("report.txt"));
    }

    // A write the system refuses (here: beyond the largest file this process may write) fails
    // with the system's own reason, and the old file is kept.
    void systemReasonOnFailedWrite()
    {
        const QString target = QDir(m_out).filePath(QStringLiteral("report.txt"));
        put(target, "previous export");
        struct rlimit saved {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool written = writeThrough(target, QByteArray(100000, 'x'), &error);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!written);
        QVERIFY2(error.contains(QStringLiteral("File too large")), qPrintable(error));
        QCOMPARE(contents(target), QByteArray("previous export"));
        QCOMPARE(entries(), QStringLiteral("report.txt"));
    }

    // What a write cut off left beside its target is removed only when it surely is abandoned: its
    // writer no longer holds it, and nothing has changed it or its journal for an hour.
    void abandonedNewFilesGoWhenSurelyAbandoned_data()
    {
        QTest::addColumn<QStringList>("files");  // "name" is changed two hours ago, "name*" just now
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<int>("removed");
        QTest::newRow("abandoned, with its journal")
            << QStringList{".Old.mdb.part-Ab12Cd", ".Old.mdb.part-Ab12Cd-journal"} << QStringList{} << 1;
        QTest::newRow("abandoned, other capitals") << QStringList{".Old.MDB.part-Ab12Cd"} << QStringList{} << 1;
        QTest::newRow("changed within the hour") << QStringList{".Old.mdb.part-Ab12Cd*"}
                                                 << QStringList{".Old.mdb.part-Ab12Cd"} << 0;
        QTest::newRow("its journal changed within the hour")
            << QStringList{".Old.mdb.part-Ab12Cd", ".Old.mdb.part-Ab12Cd-journal*"}
            << QStringList{".Old.mdb.part-Ab12Cd", ".Old.mdb.part-Ab12Cd-journal"} << 0;
        QTest::newRow("of another kind of target") << QStringList{".Report.txt.part-Ab12Cd"}
                                                   << QStringList{".Report.txt.part-Ab12Cd"} << 0;
        QTest::newRow("not new files") << QStringList{"Old.mdb", ".Old.mdb", ".Old.mdb.partial", ".mdb.part-Ab12Cd"}
                                       << QStringList{".Old.mdb", ".Old.mdb.partial", ".mdb.part-Ab12Cd", "Old.mdb"} << 0;
    }
    void abandonedNewFilesGoWhenSurelyAbandoned()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, kept);
        QFETCH(int, removed);
        for (QString name : files) {
            const bool fresh = name.endsWith(QLatin1Char('*'));
            name.remove(QLatin1Char('*'));
            put(QDir(m_out).filePath(name), "part of a data file");
            if (!fresh)
                QVERIFY(testsupport::setBackInTime(QDir(m_out).filePath(name), kTwoHours));
        }
        QCOMPARE(files::removeAbandoned(m_out, QStringLiteral(".mdb")), removed);
        kept.sort();
        QCOMPARE(entries(), kept.join(QLatin1Char(',')));
    }

    // The new file of a write that goes on stays, however long ago it was last changed, and the
    // write ends as it would have.
    void aWriteGoingOnKeepsItsNewFile()
    {
        const QString target = QDir(m_out).filePath(QStringLiteral("Live.mdb"));
        files::OutputFile out(target);
        QString error;
        QVERIFY2(out.open(&error), qPrintable(error));
        out.device()->write("first half, ");
        QVERIFY2(out.flush(&error), qPrintable(error));
        const QString building = out.temporaryPath();
        QVERIFY2(QFileInfo(building).fileName().startsWith(QStringLiteral(".Live.mdb.part-")), qPrintable(building));
        QCOMPARE(contents(building), QByteArray("first half, "));
        QVERIFY(testsupport::setBackInTime(building, kTwoHours));
        QCOMPARE(files::removeAbandoned(m_out, QStringLiteral(".mdb")), 0);
        out.device()->write("second half");
        QVERIFY2(out.commitNew(&error), qPrintable(error));
        QCOMPARE(contents(target), QByteArray("first half, second half"));
        QCOMPARE(entries(), QStringLiteral("Live.mdb"));
    }

    // A new file takes a name only while nothing stands under it, on every kind of folder: with
    // hard links, without them (FAT, network shares) where the kernel renames without replacing,
    // and where it cannot do that either. A file put under the name meanwhile stays as it was,
    // and the finished file takes another name without being written again.
    void newFilesNeverReplace_data()
    {
        QTest::addColumn<int>("linkError");      // what link() fails with; 0: it works
        QTest::addColumn<int>("noReplaceError");  // what renaming without replacing fails with
        // When a file is put under the name: "" never, "early" while the new file is written,
        // "last" at the last instant, after every check that the name is free.
        QTest::addColumn<QString>("appears");
        for (const char* appears : {"", "early", "last"}) {
            const QString when = *appears ? QStringLiteral(", a file put there ") + QLatin1String(appears) : QString();
            QTest::addRow("hard links%s", qPrintable(when)) << 0 << 0 << appears;
            QTest::addRow("no hard links%s", qPrintable(when)) << EPERM << 0 << appears;
            QTest::addRow("no hard links, no renaming without replacing%s", qPrintable(when)) << EPERM << EINVAL << appears;
        }
    }
    void newFilesNeverReplace()
    {
        QFETCH(int, linkError);
        QFETCH(int, noReplaceError);
        QFETCH(QString, appears);
        files::testing::refuseHardLinks(linkError);
        files::testing::refuseRenameWithoutReplacing(noReplaceError);
        const QString target = QDir(m_out).filePath(QStringLiteral("New.mdb"));
        files::OutputFile out(target);
        QString error;
        QVERIFY2(out.openCopy(templateFile(), &error), qPrintable(error));
        if (appears == QLatin1String("early"))
            put(target, "someone's data");
        if (appears == QLatin1String("last"))
            files::testing::setBeforeNaming([&](const QString& name) {
                if (name == target && !QFileInfo::exists(target))
                    put(target, "someone's data");
            });
        QStringList asked;
        const files::Naming naming = out.commitNewAsking([&](const QString& taken) {
            asked << taken;
            return QStringLiteral("Other.mdb");
        }, &error);
        files::testing::refuseHardLinks(0);
        files::testing::refuseRenameWithoutReplacing(0);
        files::testing::setBeforeNaming({});
        QVERIFY2(naming == files::Naming::Named, qPrintable(error));
        const bool taken = !appears.isEmpty();
        QCOMPARE(asked, taken ? QStringList{"New.mdb"} : QStringList{});
        const QString named = taken ? QDir(m_out).filePath(QStringLiteral("Other.mdb")) : target;
        QCOMPARE(out.target(), named);
        QCOMPARE(contents(named), QByteArray("template"));
        QCOMPARE(mode(named), 0600u);
        QCOMPARE(entries(), taken ? QStringLiteral("New.mdb,Other.mdb") : QStringLiteral("New.mdb"));
        if (taken)
            QCOMPARE(contents(target), QByteArray("someone's data"));
    }

    // A new file that SQLite still has a journal for is not finished: it is never named, and
    // neither it nor its journal is left behind.
    void aNewFileWithItsJournalIsNotNamed()
    {
        const QString target = QDir(m_out).filePath(QStringLiteral("New.mdb"));
        files::OutputFile out(target);
        QString error;
        QVERIFY2(out.openCopy(templateFile(), &error), qPrintable(error));
        put(out.temporaryPath() + QStringLiteral("-journal"), "half a change");
        QVERIFY(!out.commitNew(&error));
        QVERIFY2(error.contains(QStringLiteral("not finished")), qPrintable(error));
        QVERIFY(!out.nameWasTaken());
        QCOMPARE(entries(), QString());
    }

    // Copies (new data files, the couples database) are new outputs: never over a file, never
    // through a link, owner-only.
    void copiesAreNewOutputs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal");  // empty: copied
        QTest::newRow("new name") << "none" << "";
        QTest::newRow("a file there") << "file" << "already exists";
        QTest::newRow("dangling symbolic link") << "dangling" << "symbolic link";
        QTest::newRow("folder of the data folder linked") << "data link" << "symbolic link";
        QTest::newRow("program folder") << "program" << "program folder";
    }
    void copiesAreNewOutputs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        files::setDataFolder(m_out);
        const QString source = QDir(m_dir.path()).filePath(QStringLiteral("source.mdb"));
        put(source, QByteArray(3 << 20, 's'));  // more than one piece of the copy
        QString target = QDir(m_out).filePath(QStringLiteral("copy.mdb"));
        QString watched = target;
        if (kind == QLatin1String("file")) {
            put(target, "someone's data");
        } else if (kind == QLatin1String("dangling")) {
            watched = QDir(m_dir.path()).filePath(QStringLiteral("gone.mdb"));
            QVERIFY(QFile::link(watched, target));
        } else if (kind == QLatin1String("data link")) {
            const QString elsewhere = QDir(m_dir.path()).filePath(QStringLiteral("elsewhere"));
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(QFile::link(elsewhere, QDir(m_out).filePath(QStringLiteral("Groups"))));
            target = QDir(m_out).filePath(QStringLiteral("Groups/copy.mdb"));
            watched = QDir(elsewhere).filePath(QStringLiteral("copy.mdb"));
        } else if (kind == QLatin1String("program")) {
            target = watched = m_program + QStringLiteral("/copy.mdb");
        }
        const QByteArray before = contents(watched);
        const QString listed = entries();
        QString error;
        const bool copied = files::copyFile(source, target, true, &error);
        if (refusal.isEmpty()) {
            QVERIFY2(copied, qPrintable(error));
            QCOMPARE(contents(target), contents(source));
            QCOMPARE(mode(target), 0600u);
            QCOMPARE(entries(), QStringLiteral("copy.mdb"));
            return;
        }
        QVERIFY(!copied);
        QVERIFY2(error.contains(refusal) && error.contains(target), qPrintable(error));
        QCOMPARE(contents(watched), before);
        QCOMPARE(entries(), listed);
        QVERIFY(!QFileInfo::exists(m_program + QStringLiteral("/copy.mdb")));
    }

    // The program's own output folder is its owner's alone.
    void outputFolderIsOwnerOnly()
    {
        files::setDataFolder(QDir(m_dir.path()).filePath(QStringLiteral("data")));
        const QString folder = files::outputFolder();
        QVERIFY(QFile::setPermissions(folder, QFileInfo(folder).permissions() | QFileDevice::ReadOther | QFileDevice::ExeOther));
        QCOMPARE(files::outputFolder(), folder);
        QCOMPARE(mode(folder), 0700u);
        files::setDataFolder(QString());
    }

    // An output folder that is a link keeps the permissions of the folder it leads to; outputs
    // below it are refused.
    void linkedOutputFolderIsLeftAlone()
    {
        const QString elsewhere = QDir(m_dir.path()).filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::setPermissions(elsewhere, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                     | QFileDevice::ReadOther | QFileDevice::ExeOther));
        files::setDataFolder(m_out);
        QVERIFY(QFile::link(elsewhere, QDir(m_out).filePath(QStringLiteral("Output"))));
        const QString folder = files::outputFolder();
        QCOMPARE(mode(elsewhere), 0705u);
        QString error;
        QVERIFY(!writeThrough(QDir(folder).filePath(QStringLiteral("report.txt")), "report", &error));
        QVERIFY2(error.contains(QStringLiteral("symbolic link")), qPrintable(error));
        QVERIFY(QDir(elsewhere).isEmpty());
    }
};

QTEST_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
