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
        state.insert(name, path.isEmpty() ? QByteArray() : hashOf(path));
    }
    return state;
}

}  // namespace

class TestUserFiles : public QObject {
    Q_OBJECT
private slots:
    void firstStartMakesLinkedCopies();
    void laterStartsOverwriteNothing();
    void unlinkedFrontEndIsLinkedAtTheNextStart();
};

void TestUserFiles::firstStartMakesLinkedCopies()
{
    testsupport::PlatformEnvironment env;
    const auto before = shippedState();
    QString error;
    QVERIFY2(db::prepareUserFiles(&error), qPrintable(error));
    QCOMPARE(db::frontEndPath(), files::join(env.dataFolder(), "MBTI32.mdb"));
    QVERIFY(QFileInfo::exists(db::defaultDataFilePath()));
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
    QVERIFY(db::isUnlinkedFrontEnd(db::frontEndPath()));
    QVERIFY2(db::prepareUserFiles(&error), qPrintable(error));
    QVERIFY(db::linkedDataFile(db::frontEndPath(), &linked, &error));
    QCOMPARE(linked, db::defaultDataFilePath());
}

QTEST_GUILESS_MAIN(TestUserFiles)
#include "tst_userfiles.moc"
