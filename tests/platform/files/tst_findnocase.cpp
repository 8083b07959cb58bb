// Files looked up without regard to case: every part of the path, every spelling of a folder that
// exists twice, and never out of the folder the lookup starts from. A new file's name is taken by
// the same rule.

#include "platform/files/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFindNoCase : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    void touch(const QString& relative)
    {
        const QString path = dir.filePath(relative);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The folder "base" holds the lookups; "outside" lies next to it.
        touch("base/Reports/Type Table.RSW");
        touch("base/reports/Roster.RSW");  // the same folder name in other capitals
        touch("base/Help/start.html");
        touch("outside/secret.txt");
        touch("names/Taken.mdb");
        touch("names/.Hidden.mdb");
        QVERIFY(QDir().mkpath(dir.filePath("names/Folder.mdb")));
        QVERIFY(QFile::link(dir.filePath("names/gone"), dir.filePath("names/Dangling.mdb")));
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found");  // relative to "base"; empty: nothing
        QTest::newRow("as spelled") << "Reports/Type Table.RSW" << "Reports/Type Table.RSW";
        QTest::newRow("other capitals") << "REPORTS/type table.rsw" << "Reports/Type Table.RSW";
        QTest::newRow("backslashes") << "help\\START.HTML" << "Help/start.html";
        QTest::newRow("second spelling of the folder") << "Reports/roster.rsw" << "reports/Roster.RSW";
        QTest::newRow("missing") << "Reports/None.RSW" << "";
        QTest::newRow("a file is no folder") << "Help/start.html/x" << "";
        QTest::newRow("out of the folder") << "../outside/secret.txt" << "";
        QTest::newRow("out of the folder, deeper") << "Help/../../outside/secret.txt" << "";
    }
    void lookups()
    {
        QFETCH(QString, asked);
        QFETCH(QString, found);
        const QString base = dir.filePath("base");
        const QString result = QDir::fromNativeSeparators(files::findNoCase(base, asked));
        QCOMPARE(result, found.isEmpty() ? QString() : base + QLatin1Char('/') + found);
    }

    // Whatever stands under a name, or under it in other capitals, takes it; "*" and "?" match as
    // in a directory listing.
    void namesTaken_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a file") << "Taken.mdb" << true;
        QTest::newRow("a file in other capitals") << "TAKEN.MDB" << true;
        QTest::newRow("a hidden file") << ".Hidden.mdb" << true;
        QTest::newRow("a folder") << "folder.mdb" << true;
        QTest::newRow("a link that leads nowhere") << "Dangling.mdb" << true;
        QTest::newRow("* matching") << "T*.mdb" << true;
        QTest::newRow("? matching") << "t?ken.mdb" << true;
        QTest::newRow("a pattern matching nothing") << "X*" << false;
        QTest::newRow("a free name") << "Fresh.mdb" << false;
        QTest::newRow("the start of a name only") << "Take" << false;
    }
    void namesTaken()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        QCOMPARE(files::nameTaken(dir.filePath("names/" + name)), taken);
    }
};

QTEST_APPLESS_MAIN(TestFindNoCase)
#include "tst_findnocase.moc"
