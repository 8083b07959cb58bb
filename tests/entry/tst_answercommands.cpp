#include "app/navigation/Navigation.h"
#include "entry/AnswerCommands.h"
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
#include <QRadioButton>
#include <QtTest>

#include <sys/stat.h>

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

// The boxes a scored result changes, as the window shows them.
QStringList resultBoxes(const entry::frmDataEntry& w)
{
    QStringList texts;
    for (const char* name : {"txtEI", "txtEIScore", "txtSNScore", "txtERaw", "txtIRaw"})
        texts << w.text(QLatin1String(name));
    return texts;
}

// Opens the answer panel, answers every item "a" (item 1 `firstAnswer`), one pass only, and scores
// it; returns the panel's frame.
QWidget* scoreInAnswerPanel(entry::frmDataEntry& w, testsupport::TestEnvironment& env, const QString& firstAnswer)
{
    w.answerCommands().openAnswerPanel();
    auto* panel = w.findChild<QWidget*>(QStringLiteral("fraScoringM"));
    for (int item = 1; item <= 93; ++item)
        QTest::keyClicks(panel->findChild<QLineEdit*>(QStringLiteral("txtQuestion_%1").arg(item)),
                         item == 1 ? firstAnswer : QStringLiteral("a"));
    env.ui().answer(ui::Answer::Yes);  // one pass only
    panel->findChild<QPushButton*>(QStringLiteral("cmdDone"))->click();
    return panel;
}

}  // namespace

class TestAnswerCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnvironment> env;
    QString file;

    std::unique_ptr<entry::frmDataEntry> open() { return testsupport::openRecordWindow(); }

    // Group 4, "Club", a PCI group.
    void addPciGroup()
    {
        peek(file, QStringLiteral("INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (4, 'Acme', 'Club', 'C')"));
    }

    // The scanner's output file, as the settings name it.
    void scanFile(const QString& text)
    {
        session::writeSetting(QStringLiteral("ScanFolder"), env->folder());
        session::writeSetting(QStringLiteral("ScanFileBase"), QStringLiteral("sheets"));
        testsupport::writeText(files::join(env->folder(), QStringLiteral("sheets.out")), text);
    }

private slots:
    // The windows under test open windows of other subsystems through the navigation.
    void initTestCase() { app::registerWindows(); }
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
        w->answerCommands().cmdImportCPPClick();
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

    // Cancel in the file dialog imports nothing, also after an earlier run: the file chosen then
    // would add its people a second time.
    void answerFileCancelImportsNothing()
    {
        const QString path = files::join(env->folder(), QStringLiteral("one.r04"));
        testsupport::writeText(path, answerRecord(QStringLiteral("Moss Ann"), 'F', QString(93, QLatin1Char('1'))));
        auto w = open();
        env->ui().chooseFile(path);
        w->answerCommands().cmdImportCPPClick();
        QCOMPARE(peek(file, QStringLiteral("SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Moss'")), QStringLiteral("1"));
        env->ui().clearBoxes();
        env->ui().chooseFile(std::nullopt);
        w->answerCommands().cmdImportCPPClick();
        QVERIFY(env->ui().boxes().isEmpty());
        QCOMPARE(env->ui().fileRequests().size(), 2);
        QCOMPARE(peek(file, QStringLiteral("SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Moss'")), QStringLiteral("1"));
    }

    // Every group takes an answer file, scored by the Form M key and rules; the checks of the
    // group's form kind decide at Save. Item 1 unanswered makes E/I a tie: I with the even score
    // 10, which Form G refuses and Form M and PCI keep.
    void answerFileInEveryFormKind_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("added");
        QTest::newRow("Form M") << 2 << "M" << 1;
        QTest::newRow("PCI") << 4 << "C" << 1;
        QTest::newRow("Form G") << 3 << "G" << 0;
    }
    void answerFileInEveryFormKind()
    {
        QFETCH(int, group);
        QFETCH(QString, form);
        QFETCH(int, added);
        addPciGroup();
        pickGroup(qint16(group), form);
        const QString path = files::join(env->folder(), QStringLiteral("one.r04"));
        testsupport::writeText(path, answerRecord(QStringLiteral("Moss Ann"), 'F', QStringLiteral("0") + QString(92, QLatin1Char('1'))));
        auto w = open();
        env->ui().chooseFile(path);
        w->answerCommands().cmdImportCPPClick();
        const QStringList texts = env->ui().messageTexts();
        QVERIFY(texts.contains(QStringLiteral("Name:  Ann Moss; Sex: F; Taken on: 03/15/99")));
        QVERIFY2(texts.last().startsWith(QStringLiteral("Added: %1").arg(added)), qPrintable(texts.last()));
        QCOMPARE(texts.contains(QStringLiteral("E/I preference strength must be odd!")), added == 0);
        QCOMPARE(peek(file, QStringLiteral("SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Moss' AND GroupID = %1").arg(group)),
                 QString::number(added));
        if (added)
            QCOMPARE(peek(file, QStringLiteral("SELECT EI || EISCORE FROM MBTI WHERE LAST_NAME = 'Moss'")), QStringLiteral("I10"));
    }

    // The scanner's gender goes in upper-cased: a sheet marked "m" is scored by the men's T/F key.
    // A blank sheet shows the two keys apart: only the men's has a row that counts on every sheet.
    void scannerGender_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<bool>("man");
        QTest::newRow("M") << "M" << "M" << true;
        QTest::newRow("m") << "m" << "M" << true;
        QTest::newRow("F") << "F" << "F" << false;
        QTest::newRow("f") << "f" << "F" << false;
        QTest::newRow("blank") << " " << " " << false;
    }
    void scannerGender()
    {
        QFETCH(QString, marked);
        QFETCH(bool, man);
        const QString answers = QString(126, QLatin1Char(' '));
        scanFile(answers + QStringLiteral("ROE BO").leftJustified(24) + marked);
        session::scoring().gScanForm = QStringLiteral("GP");
        pickGroup(3, QStringLiteral("G"));
        auto w = open();
        w->cmdAddClick();
        w->answerCommands().cmdScanClick();
        QTEST(w->text(QStringLiteral("txtGender")), "gender");
        scoring::AnswerColumn column = scoring::scanAnswerColumn(answers);
        scoring::decodeItem17(column);
        const scoring::PoleCounts expected = scoring::CountPolePoints(scoring::installedKeys().formG, column, man);
        QCOMPARE(w->text(QStringLiteral("txtTRaw")), QString::number(expected.points[scoring::PoleT]));
        QCOMPARE(w->text(QStringLiteral("txtFRaw")), QString::number(expected.points[scoring::PoleF]));
        QCOMPARE(expected.points[scoring::PoleT], qint16(man ? 1 : 0));
    }

    // A sheet fills the record on the screen; a stored person in view mode goes into edit mode and
    // is not saved over, so Restore brings the person back.
    void scannerSheetFillsTheShownRecord()
    {
        scanFile(QStringLiteral("LEE ANN").leftJustified(18) + QStringLiteral("F") + QString(126, QLatin1Char('b')));
        session::scoring().gScanForm = QStringLiteral("GR");
        pickGroup(3, QStringLiteral("G"));
        auto w = open();
        QCOMPARE(w->text(QStringLiteral("txtLastName")), QStringLiteral("Falk"));
        w->answerCommands().cmdScanClick();
        QVERIFY(!w->isAdding());
        QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("cmdEdit"))->text(), QStringLiteral("&Save"));
        QVERIFY(!w->findChild<QLineEdit*>(QStringLiteral("txtFirstName"))->isReadOnly());
        QCOMPARE(w->text(QStringLiteral("txtLastName")) + ' ' + w->text(QStringLiteral("txtFirstName")), QStringLiteral("Lee Ann"));
        QCOMPARE(w->text(QStringLiteral("txtQ100")), QStringLiteral("B"));
        QCOMPARE(peek(file, QStringLiteral("SELECT COUNT(*) FROM MBTI WHERE GroupID = 3")), QStringLiteral("1"));
        QCOMPARE(peek(file, QStringLiteral("SELECT LAST_NAME FROM MBTI WHERE GroupID = 3")), QStringLiteral("Falk"));
        w->cmdRestoreClick();
        QCOMPARE(w->text(QStringLiteral("txtLastName")), QStringLiteral("Falk"));
    }

    // The batch: the first scan since the group was picked saves its sheet; that save takes the
    // hidden batch size box's 1, and from then on every scan reads its sheet into the boxes, says
    // "I'm Done!!" and saves nothing.
    void scannerBatch()
    {
        QStringList lines;
        for (const char* last : {"ONE", "TWO", "THREE"})
            lines << QString(93, QLatin1Char('a')) + QStringLiteral("ANN     ") + QString::fromLatin1(last).leftJustified(15)
                         + QStringLiteral("F");
        scanFile(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        session::scoring().gScanForm = QStringLiteral("M");
        auto w = open();
        w->cmdAddClick();
        w->answerCommands().cmdScanClick();
        QCOMPARE(peek(file, QStringLiteral("SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'One'")), QStringLiteral("1"));
        QVERIFY(!env->ui().messageTexts().contains(QStringLiteral("I'm Done!!")));
        for (const char* last : {"Two", "Three"}) {
            env->ui().clearBoxes();
            w->cmdAddClick();
            w->answerCommands().cmdScanClick();
            QCOMPARE(env->ui().messageTexts(), QStringList{QStringLiteral("I'm Done!!")});
            QCOMPARE(w->text(QStringLiteral("txtLastName")), QString::fromLatin1(last));
            QVERIFY(w->isAdding());
            QCOMPARE(peek(file, QStringLiteral("SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = '%1'").arg(QLatin1String(last))),
                     QStringLiteral("0"));
        }
        QCOMPARE(session::gBatchDone, qint16(0));
        // At the end of the file a scan does nothing at all.
        env->ui().clearBoxes();
        w->setText(QStringLiteral("txtTakeDate"), QString());
        w->answerCommands().cmdScanClick();
        QVERIFY(env->ui().boxes().isEmpty());
        QCOMPARE(w->text(QStringLiteral("txtLastName")), QStringLiteral("Three"));
        QCOMPARE(w->text(QStringLiteral("txtTakeDate")), QString());
    }

    // A "GR" name field of 18 letters without a blank is the sheet's last name: the first name of
    // the record on the screen does not stay beside another person's answers.
    void scannerNameWithoutBlank()
    {
        scanFile(QStringLiteral("ABCDEFGHIJKLMNOPQR") + QStringLiteral("F") + QString(126, QLatin1Char('b')));
        session::scoring().gScanForm = QStringLiteral("GR");
        pickGroup(3, QStringLiteral("G"));
        auto w = open();
        QCOMPARE(w->text(QStringLiteral("txtFirstName")) + ' ' + w->text(QStringLiteral("txtLastName")), QStringLiteral("Eve Falk"));
        w->answerCommands().cmdScanClick();
        QCOMPARE(w->text(QStringLiteral("txtLastName")), QStringLiteral("Abcdefghijklmnopqr"));
        QCOMPARE(w->text(QStringLiteral("txtFirstName")), QString());
    }

    // With no layout chosen the scan asks for one; cancelled, it reads, scores and writes nothing,
    // and the sheet waits for the next scan.
    void scannerLayoutAskedFirst_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("cancelled") << false;
        QTest::newRow("chosen") << true;
    }
    void scannerLayoutAskedFirst()
    {
        QFETCH(bool, chosen);
        scanFile(QStringLiteral("LEE ANN").leftJustified(18) + QStringLiteral("F") + QString(126, QLatin1Char('b')));
        pickGroup(3, QStringLiteral("G"));
        auto w = open();
        const auto boxes = [&w] {
            QStringList texts;
            for (const char* box : {"txtFirstName", "txtLastName", "txtGender", "txtTakeDate", "txtEI", "txtEIScore", "txtERaw", "txtQ100"})
                texts << w->text(QLatin1String(box));
            return texts;
        };
        const QStringList before = boxes();
        const auto answerDialog = [](bool ok) {
            return [ok](QWidget* d) {
                d->findChild<QRadioButton*>(QStringLiteral("GR"))->setChecked(true);
                d->findChild<QPushButton*>(QLatin1String(ok ? "OKButton" : "CancelButton"))->click();
            };
        };
        env->ui().onWindow(QStringLiteral("frmScanForm"), answerDialog(chosen));
        w->answerCommands().cmdScanClick();
        QCOMPARE(env->ui().windowsShown().last(), QStringLiteral("frmScanForm"));
        QVERIFY(env->ui().boxes().isEmpty());
        if (chosen) {
            QCOMPARE(w->text(QStringLiteral("txtLastName")) + ' ' + w->text(QStringLiteral("txtFirstName")), QStringLiteral("Lee Ann"));
            return;
        }
        QCOMPARE(boxes(), before);
        QVERIFY(!w->isEditing());
        QCOMPARE(session::scoring().gScanForm, QString());
        // The sheet is still the next one.
        env->ui().onWindow(QStringLiteral("frmScanForm"), answerDialog(true));
        w->answerCommands().cmdScanClick();
        QCOMPARE(w->text(QStringLiteral("txtLastName")), QStringLiteral("Lee"));
    }

    // A scanner file that is no ordinary file is refused at once, saying what it is: a pipe would
    // otherwise keep the record window waiting for a writer.
    void scannerFileThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("a pipe") << "pipe" << "it is a pipe, not a file";
        QTest::newRow("a folder") << "folder" << "it is a folder, not a file";
    }
    void scannerFileThatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        session::writeSetting(QStringLiteral("ScanFolder"), env->folder());
        session::writeSetting(QStringLiteral("ScanFileBase"), QStringLiteral("sheets"));
        const QString path = files::join(env->folder(), QStringLiteral("sheets.out"));
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(path));
        session::scoring().gScanForm = QStringLiteral("M");
        auto w = open();
        w->cmdAddClick();
        w->answerCommands().cmdScanClick();
        QCOMPARE(env->ui().lastBox().text, QStringLiteral("The scanner file %1 cannot be opened: %2.").arg(path, why));
        QVERIFY(w->text(QStringLiteral("txtLastName")).isEmpty());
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
        w->answerCommands().cmdScoringClick();
        QCOMPARE(env->ui().windowsShown().last(), QStringLiteral("frmScoringM"));
        QCOMPARE(w->text(QStringLiteral("txtGender")), QStringLiteral("F"));
        QCOMPARE(entry::boxNumber(w->text(QStringLiteral("txtEIScore"))) > 0, true);
        QCOMPARE(w->text(QStringLiteral("txtERaw")).toInt() + w->text(QStringLiteral("txtIRaw")).toInt(), 21);
        QCOMPARE(session::scoring().gScored, qint16(0));
    }

    // The answer window takes the record window's place: hidden while it is open, shown again
    // once it closes.
    void scoringHandOffHidesTheRecordWindow_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("window");
        QTest::newRow("Form M") << QStringLiteral("M") << QStringLiteral("frmScoringM");
        QTest::newRow("Form G") << QStringLiteral("G") << QStringLiteral("frmScoring2");
    }
    void scoringHandOffHidesTheRecordWindow()
    {
        QFETCH(QString, form);
        QFETCH(QString, window);
        pickGroup(form == QLatin1String("M") ? 2 : 3, form);
        auto w = open();
        w->setText(QStringLiteral("txtGender"), QStringLiteral("F"));
        bool hiddenMeanwhile = false;
        env->ui().onWindow(window, [&](QWidget* d) {
            hiddenMeanwhile = !w->isVisible();
            d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        w->answerCommands().cmdScoringClick();
        QCOMPARE(env->ui().windowsShown().last(), window);
        QVERIFY(hiddenMeanwhile);
        QVERIFY(w->isVisible());
    }

    void answerPanelStoresTheAnswers()
    {
        auto w = open();
        w->answerCommands().openAnswerPanel();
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
    }

    // A write the data file refuses stores nothing and hands nothing back: the boxes show what they
    // held before, the answers stay in the panel, and a new person stays pending with its typing.
    void answerPanelRefusedWrite_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("stored person") << false;
        QTest::newRow("new person") << true;
    }
    void answerPanelRefusedWrite()
    {
        QFETCH(bool, adding);
        auto w = open();
        // Changed by another program once the window has it open: the program makes no such file.
        for (const char* event : {"INSERT", "UPDATE"})
            peek(file, QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON MBTI WHEN NEW.Q01 = 'a' "
                                      "BEGIN SELECT RAISE(ABORT, 'refused by the data file'); END")
                           .arg(QLatin1String(event)));
        if (adding) {
            w->cmdAddClick();
            w->setText(QStringLiteral("txtFirstName"), QStringLiteral("Ida"));
            w->setText(QStringLiteral("txtLastName"), QStringLiteral("Moss"));
            w->setText(QStringLiteral("txtGender"), QStringLiteral("F"));
        }
        const QString last = w->text(QStringLiteral("txtLastName"));
        const QStringList before = resultBoxes(*w);
        QWidget* panel = scoreInAnswerPanel(*w, *env, QStringLiteral("a"));

        const ui::ShownBox box = env->ui().lastBox();
        QVERIFY2(box.text.startsWith(QStringLiteral("The scored result and the answers could not be stored.")),
                 qPrintable(box.text));
        QVERIFY(box.text.contains(QStringLiteral("refused by the data file")));
        QCOMPARE(box.icon, ui::Icon::Critical);
        QCOMPARE(resultBoxes(*w), before);
        QCOMPARE(session::scoring().gScored, qint16(0));
        QVERIFY(panel->isVisible());
        QCOMPARE(w->isAdding(), adding);
        QCOMPARE(w->text(QStringLiteral("txtLastName")), last);
        QCOMPARE(peek(file, QStringLiteral("SELECT COUNT(*) FROM MBTI WHERE Q01 IS NOT NULL")), QStringLiteral("0"));
        QCOMPARE(peek(file, QStringLiteral("SELECT COUNT(*) FROM MBTI WHERE GroupID = 2")), QStringLiteral("2"));
    }

    // The panel scores every group by the Form M key and rules. The result is stored only through
    // the person's checks; when they refuse it, nothing is stored or handed back and the boxes
    // show the person as before. Item 1 is a blank, so E/I is a tie: I with the even score 10.
    void answerPanelInEveryFormKind_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Form M") << 2 << "M" << true;
        QTest::newRow("PCI") << 4 << "C" << true;
        QTest::newRow("Form G") << 3 << "G" << false;
    }
    void answerPanelInEveryFormKind()
    {
        QFETCH(int, group);
        QFETCH(QString, form);
        QFETCH(bool, stored);
        addPciGroup();
        peek(file, QStringLiteral("INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, GENDER, EI, EISCORE, SN, SNSCORE, TF, "
                                  "TFSCORE, JP, JPSCORE, Form) VALUES (4, 'Ivo', 'Kern', 'M', 'E', 12, 'S', 9, 'T', 20, "
                                  "'J', 3, 'M')"));
        pickGroup(qint16(group), form);
        auto w = open();
        const QString last = w->text(QStringLiteral("txtLastName"));
        const QStringList before = resultBoxes(*w);
        QWidget* panel = scoreInAnswerPanel(*w, *env, QStringLiteral(" "));
        const QString q01 = peek(file, QStringLiteral("SELECT COALESCE(Q01, 'none') FROM MBTI WHERE LAST_NAME = '%1'").arg(last));
        const QStringList after = resultBoxes(*w);
        if (stored) {
            QCOMPARE(q01, QStringLiteral(" "));
            QCOMPARE(peek(file, QStringLiteral("SELECT EI || EISCORE FROM MBTI WHERE LAST_NAME = '%1'").arg(last)),
                     QStringLiteral("I10"));
            QCOMPARE(after.mid(0, 2), QStringList({QStringLiteral("I"), QStringLiteral("10")}));
            QCOMPARE(session::scoring().gScored, qint16(1));
            QVERIFY(!panel->isVisible());
        } else {
            const QStringList texts = env->ui().messageTexts();
            QVERIFY(texts.contains(QStringLiteral("E/I preference strength must be odd!")));
            QVERIFY2(texts.last().startsWith(QStringLiteral("The scored result was not stored")), qPrintable(texts.last()));
            QCOMPARE(q01, QStringLiteral("none"));
            QCOMPARE(after, before);
            QCOMPARE(session::scoring().gScored, qint16(0));
            QVERIFY(panel->isVisible());
        }
    }
};

QTEST_MAIN(TestAnswerCommands)
#include "tst_answercommands.moc"
