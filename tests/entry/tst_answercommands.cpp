#include "entry/frmDataEntry.h"
#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "scoring/AnswerImports.h"
#include "session/CurrentGroup.h"
#include "session/PersonHandover.h"
#include "session/ScoringState.h"
#include "session/Settings.h"
#include "tests/scoring/SyntheticKeys.h"
#include "tests/support/DataFixture.h"
#include "tests/support/RecordWindowFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using testsupport::pickGroup;

namespace {

// An answer-file record: the names and gender at fixed places in field 4, the date in field 5,
// every answer 1 (a) or 2 (b) in fields 8 and 9.
QString answerRecord(const QString& names, QChar gender, const QString& answers)
{
    QStringList f;
    for (int i = 1; i <= 30; ++i)
        f << QStringLiteral("x");
    f[3] = QLatin1Char('"') + names.leftJustified(25, QLatin1Char(' ')) + gender + QLatin1Char('"');
    f[4] = QStringLiteral("000000031599");
    f[7] = answers.left(50);
    f[8] = answers.mid(50);
    return f.join(QLatin1Char(','));
}

QString peek(const QString& file, const QString& sql) { return testsupport::peek(file, sql).toString(); }

}  // namespace

class TestAnswerCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnvironment> env;
    QString file;

    std::unique_ptr<frmDataEntry> open() { return testsupport::openRecordWindow(); }

private slots:
    void init()
    {
        env = std::make_unique<testsupport::TestEnvironment>();
        testsupport::resetEntryState();
        session::scoring().gScanForm.clear();
        file = files::join(files::dataFolder(), QStringLiteral("Entry.mdb"));
        QVERIFY(testsupport::makeDataFile(file));
        db::overrideDataSource(db::kFrontEndSource, file);
        testsupport::installSyntheticKeys(env->folder());
        pickGroup(2, QStringLiteral("M"));
    }
    void cleanup()
    {
        db::overrideDataSource(db::kFrontEndSource, {});
        scoring::reloadInstalledKeys();
        env.reset();
    }

    void answerFileAddsThreePeople()
    {
        const QString path = files::join(env->folder(), QStringLiteral("people.r04"));
        const QString answers = QString(93, QLatin1Char('1'));
        testsupport::writeText(path, answerRecord(QStringLiteral("Moss Ann"), 'F', answers) + QStringLiteral("\r\n")
                                         + answerRecord(QStringLiteral("O'Hara Bo"), 'm', QString(93, QLatin1Char('2')))
                                         + QStringLiteral("\r\n1,2,3\r\n")
                                         + answerRecord(QStringLiteral("Lind-Ek Cy"), 'F', answers) + QStringLiteral("\r\n"));
        auto w = open();
        env->ui().chooseFile(path);
        w->cmdImportCPPClick();
        const QStringList texts = env->ui().messageTexts();
        QCOMPARE(texts.filter(QStringLiteral("Name:  ")).size(), 3);
        QVERIFY(texts.contains(QStringLiteral("Name:  Bo O'Hara; Sex: M; Taken on: 03/15/99")));
        QVERIFY2(texts.last().startsWith(QStringLiteral("Added: 3")), qPrintable(texts.last()));
        QVERIFY(texts.last().contains(QStringLiteral("line 3: it has 3 fields")));
        QCOMPARE(peek(file, QStringLiteral("SELECT COUNT(*) FROM MBTI WHERE GroupID = 2")), QStringLiteral("5"));
        QCOMPARE(peek(file, QStringLiteral("SELECT GENDER FROM MBTI WHERE LAST_NAME = 'O''Hara'")), QStringLiteral("M"));
        QCOMPARE(peek(file, QStringLiteral("SELECT TAKE_DATE FROM MBTI WHERE LAST_NAME = 'Moss'")), QStringLiteral("1999-03-15"));
        // Every answer a: each scale's points all on the poles the synthetic key gives to a.
        QCOMPARE(peek(file, QStringLiteral("SELECT ERaw + IRaw FROM MBTI WHERE LAST_NAME = 'Moss'")), QStringLiteral("21"));
    }

    void answerFileCancelAndFormG()
    {
        auto w = open();
        env->ui().chooseFile(std::nullopt);
        w->cmdImportCPPClick();
        QVERIFY(env->ui().boxes().isEmpty());
        pickGroup(3, QStringLiteral("G"));
        auto g = open();
        env->ui().clearBoxes();
        g->cmdImportCPPClick();
        QVERIFY(env->ui().fileRequests().size() == 1);  // the Form G group was not offered the dialog
        QVERIFY(env->ui().lastBox().text.startsWith(QStringLiteral("This group took Form G.")));
    }

    void scannerSheetsBatchAndEnd()
    {
        appsettings::writeKey(QStringLiteral("ScanFolder"), env->folder());
        appsettings::writeKey(QStringLiteral("ScanFileBase"), QStringLiteral("sheets"));
        QString gr = QStringLiteral("LEE ANN").leftJustified(18) + QStringLiteral("f") + QString(126, QLatin1Char('B'));
        gr[19 + 99] = QLatin1Char('a');  // item 100
        testsupport::writeText(files::join(env->folder(), QStringLiteral("sheets.out")),
                               gr + QLatin1Char('\n') + QStringLiteral("ROE BO").leftJustified(18) + QStringLiteral("M")
                                   + QString(126, QLatin1Char('a')) + QLatin1Char('\n'));
        pickGroup(3, QStringLiteral("G"));
        auto w = open();
        env->ui().onWindow(QStringLiteral("frmScanForm"), [](QWidget* d) {
            d->findChild<QWidget*>(QStringLiteral("GR"))->setProperty("checked", true);
            d->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        });
        w->cmdScanClick();
        QCOMPARE(session::scoring().gScanForm, QStringLiteral("GR"));
        QCOMPARE(peek(file, QStringLiteral("SELECT FIRST_NAME || ' ' || GENDER || ' ' || Q100 || Q101 FROM MBTI "
                                           "WHERE LAST_NAME = 'Lee'")),
                 QStringLiteral("Ann F AB"));
        QCOMPARE(gBatchDone, qint16(1));
        env->ui().clearBoxes();
        w->cmdScanClick();  // the batch of one is done; no sheet is read
        QCOMPARE(env->ui().lastBox().text, QStringLiteral("I'm Done!!"));
        w->cmdScanClick();
        QCOMPARE(peek(file, QStringLiteral("SELECT GENDER FROM MBTI WHERE LAST_NAME = 'Roe'")), QStringLiteral("M"));
        w->cmdScanClick();
        w->cmdScanClick();
        QVERIFY(env->ui().lastBox().text.startsWith(QStringLiteral("There are no more sheets")));
        QCOMPARE(peek(file, QStringLiteral("SELECT COUNT(*) FROM MBTI WHERE GroupID = 3")), QStringLiteral("3"));
    }

    void scoringHandOffTakesTheResult()
    {
        auto w = open();
        w->setText(QStringLiteral("txtGender"), QStringLiteral("F"));
        env->ui().onWindow(QStringLiteral("frmScoringM"), [](QWidget* d) {
            for (int item = 1; item <= 93; ++item)
                QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtQuestion_%1").arg(item)), QStringLiteral("b"));
            d->findChild<QPushButton*>(QStringLiteral("cmdDone"))->click();
        });
        env->ui().answer(ui::Answer::Yes);  // one pass only
        w->cmdScoringClick();
        w->activate();  // as the window beneath the closed answer window
        QCOMPARE(env->ui().windowsShown().last(), QStringLiteral("frmScoringM"));
        QCOMPARE(w->text(QStringLiteral("txtGender")), QStringLiteral("F"));
        QCOMPARE(entry::boxNumber(w->text(QStringLiteral("txtEIScore"))) > 0, true);
        QCOMPARE(w->text(QStringLiteral("txtERaw")).toInt() + w->text(QStringLiteral("txtIRaw")).toInt(), 21);
        QCOMPARE(session::scoring().gScored, qint16(0));
    }

    void answerPanelStoresTheAnswers()
    {
        auto w = open();
        w->openAnswerPanel();
        auto* panel = w->findChild<QWidget*>(QStringLiteral("fraScoringM"));
        QVERIFY(panel->isVisible());
        for (int item = 1; item <= 92; ++item)
            QTest::keyClicks(panel->findChild<QLineEdit*>(QStringLiteral("txtQuestion_%1").arg(item)), QStringLiteral("a"));
        env->ui().answer(ui::Answer::Yes);  // one pass only
        env->ui().answer(ui::Answer::Yes);  // 92 items: score anyway
        panel->findChild<QPushButton*>(QStringLiteral("cmdDone"))->click();
        QVERIFY(!panel->isVisible());
        QCOMPARE(session::scoring().gScored, qint16(1));
        const QString last = w->text(QStringLiteral("txtLastName"));
        QCOMPARE(peek(file, QStringLiteral("SELECT Q01 || '|' || COALESCE(Q93, '') || '|' || (ERaw + IRaw) FROM MBTI "
                                           "WHERE LAST_NAME = '%1'").arg(last)),
                 QStringLiteral("a||21"));

        pickGroup(3, QStringLiteral("G"));
        auto g = open();
        g->openAnswerPanel();
        QVERIFY(!g->findChild<QWidget*>(QStringLiteral("fraScoringM"))->isVisible());
        QVERIFY(env->ui().lastBox().text.startsWith(QStringLiteral("This group took Form G.")));
    }
};

QTEST_MAIN(TestAnswerCommands)
#include "tst_answercommands.moc"
