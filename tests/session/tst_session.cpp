#include "session/CurrentGroup.h"
#include "session/OverheadTable.h"
#include "session/PersonHandover.h"
#include "session/PrintEffects.h"
#include "session/PrintRequest.h"
#include "session/Reset.h"
#include "session/ScoringState.h"
#include "session/Settings.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QtTest>

// The session as a whole: the one reset of every owner, the current group a print request starts
// from, and what a request leaves behind.

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void resetReturnsEveryOwnerToItsStart();
    void requestsBeginWithTheCurrentGroup();
    void whatPrintingLeavesBehind();
};

void TestSession::resetReturnsEveryOwnerToItsStart()
{
    testsupport::TestEnvironment env;
    const QString sheets = QDir(env.folder()).filePath(QStringLiteral("scan.out"));
    QFile write(sheets);
    QVERIFY(write.open(QIODevice::WriteOnly));
    write.write("sheet\n");
    write.close();

    gSoundOn = 1;
    gGroupID = 5;
    gCompanyName = QStringLiteral("Acme");
    setFormKind(mbti::FormKind::PCI);
    gBatchDone = 3;
    session::handover().gCopyPerson = -1;
    session::handover().gFirstName = QStringLiteral("Ann");
    session::scoring().gScanForm = QStringLiteral("M");
    session::scoring().gAnswers.pass1[1] = QStringLiteral("a");
    session::scoring().scannerFile().setFileName(sheets);
    QVERIFY(session::scoring().scannerFile().open(QIODevice::ReadOnly));
    const QPointer<QFile> scanner = &session::scoring().scannerFile();
    setChooserUsedLast(nav::Window::TipChooser);
    gOverheadTable[1][0] = QStringLiteral("1");
    slideNumbering().count = 2;

    session::reset();

    QCOMPARE(gSoundOn, qint16(0));
    QCOMPARE(gGroupID, qint16(0));
    QVERIFY(gCompanyName.isEmpty());
    QCOMPARE(currentFormKind(), mbti::FormKind::G);
    QVERIFY(!gFormPCI);
    QCOMPARE(gBatchDone, qint16(0));
    QCOMPARE(session::handover().gCopyPerson, qint16(0));
    QVERIFY(session::handover().gFirstName.isEmpty());
    QVERIFY(session::scoring().gScanForm.isEmpty());
    QVERIFY(session::scoring().gAnswers.pass1[1].isEmpty());
    // The scanner's file is let go: the next scan opens it afresh from its first sheet.
    QVERIFY(scanner.isNull());
    QVERIFY(!session::scoring().scannerFile().isOpen());
    QVERIFY(session::scoring().scannerFile().fileName().isEmpty());
    QCOMPARE(chooserUsedLast(), std::nullopt);
    QVERIFY(gOverheadTable[1][0].isEmpty());
    QCOMPARE(slideNumbering().count, 0);
}

// A request begun by a chooser or elsewhere is for the group data entry has current, until a
// picker chooses another.
void TestSession::requestsBeginWithTheCurrentGroup()
{
    testsupport::TestEnvironment env;
    gGroupID = 3;
    setFormKind(mbti::FormKind::PCI);
    setChooserUsedLast(nav::Window::WorkshopChooser);

    const PrintRequest chooser = PrintRequest::forCurrentGroup();
    QCOMPARE(chooser.groupID, qint16(3));
    QVERIFY(chooser.formM && chooser.formPCI);
    QCOMPARE(chooser.chooserKind, std::nullopt);

    const PrintRequest single = PrintRequest::single();
    QCOMPARE(single.groupID, qint16(3));
    QVERIFY(single.formM && single.formPCI);
    QCOMPARE(single.chooserKind, std::optional<nav::Window>(nav::Window::WorkshopChooser));
}

// The group a picker chose stays current after the run; the run's end sets only the Form M style
// back from DefaultForm; the credit read for a report is the one the settings dialog shows next.
void TestSession::whatPrintingLeavesBehind()
{
    testsupport::TestEnvironment env;
    PrintRequest picked;
    picked.groupID = 4;
    picked.formM = true;
    picked.formPCI = true;
    session::takeGroupFrom(picked);
    QCOMPARE(gGroupID, qint16(4));
    QCOMPARE(currentFormKind(), mbti::FormKind::PCI);

    gDefaultForm = QStringLiteral("G");
    session::endPrintRun();
    QVERIFY(!gFormM);
    QCOMPARE(gGroupID, qint16(4));
    QVERIFY(gFormPCI);
    gDefaultForm = QStringLiteral("M");
    session::endPrintRun();
    QVERIFY(gFormM);

    QCOMPARE(session::readCreditAfresh(), QStringLiteral("a Qualified MBTI Professional"));
    appsettings::writeKey(QStringLiteral("WhoAmI"), QStringLiteral("Dr Pat Lee"));
    QCOMPARE(gWhoAmI, QStringLiteral("a Qualified MBTI Professional"));
    QCOMPARE(session::readCreditAfresh(), QStringLiteral("Dr Pat Lee"));
    QCOMPARE(gWhoAmI, QStringLiteral("Dr Pat Lee"));
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
