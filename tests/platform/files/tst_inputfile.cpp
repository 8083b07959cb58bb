// Files the program reads but did not make: a regular file up to the size given is read; a pipe,
// a device or a folder is refused at once (nothing waits on it), and so is a larger file.

#include "platform/files/InputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestInputFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    void put(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

private slots:
    void init()
    {
        put(QStringLiteral("small"), "line one\nline two\n");
        put(QStringLiteral("at the bound"), QByteArray(1024, 'x'));
        put(QStringLiteral("past the bound"), QByteArray(1025, 'x'));
        put(QStringLiteral("empty"), QByteArray());
        QFile::link(path(QStringLiteral("small")), path(QStringLiteral("link to small")));
        QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("link to zero")));
        QDir().mkpath(path(QStringLiteral("folder")));
        ::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600);
    }

    void cleanup()
    {
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (!QFile::remove(path(name)))
                QDir(path(name)).removeRecursively();
    }

    // Each file read whole, and opened to be read on; the refusals name what stands there.
    void readsOnlyRegularFilesUpToTheBound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");  // read when `refusal` is empty
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a file") << "small" << QByteArray("line one\nline two\n") << "";
        QTest::newRow("an empty file") << "empty" << QByteArray() << "";
        QTest::newRow("a link to a file") << "link to small" << QByteArray("line one\nline two\n") << "";
        QTest::newRow("exactly the bound") << "at the bound" << QByteArray(1024, 'x') << "";
        QTest::newRow("one byte more") << "past the bound" << QByteArray()
                                       << "it is 1,025 bytes long, and no file of this kind is larger than 1 KB";
        QTest::newRow("a pipe") << "pipe" << QByteArray() << "it is a pipe, not a file";
        QTest::newRow("a link to a device") << "link to zero" << QByteArray() << "it is a device, not a file";
        QTest::newRow("a folder") << "folder" << QByteArray() << "it is a folder, not a file";
        QTest::newRow("nothing there") << "missing" << QByteArray() << "No such file or directory";
    }

    void readsOnlyRegularFilesUpToTheBound()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QByteArray read("untouched");
        QString error;
        bool refused = false;
        const bool ok = files::readRegularFile(path(name), 1024, &read, &error, &refused);
        QCOMPARE(error, refusal);
        QCOMPARE(ok, refusal.isEmpty());
        // A file that is there but not one to read, told from one that could not be opened.
        QCOMPARE(refused, !ok && name != QLatin1String("missing"));
        QCOMPARE(read, ok ? bytes : QByteArray("untouched"));

        QFile file;
        error.clear();
        QCOMPARE(files::openRegularFile(path(name), 1024, &file, &error, QIODevice::Text), ok);
        QCOMPARE(error, refusal);
        QCOMPARE(file.isOpen(), ok);
        if (ok)
            QCOMPARE(file.readAll(), bytes);
    }
};

QTEST_GUILESS_MAIN(TestInputFile)
#include "tst_inputfile.moc"
