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

    session::gSoundOn = 1;
    session::gGroupID = 5;
    session::gCompanyName = QStringLiteral("Acme");
    session::setFormKind(session::FormKind::PCI);
    session::gBatchDone = 3;
    session::handover().gCopyPerson = -1;
    session::handover().gFirstName = QStringLiteral("Ann");
    session::scoring().gScanForm = QStringLiteral("M");
    session::scoring().gAnswers.pass1[1] = QStringLiteral("a");
    session::scoring().scannerFile().setFileName(sheets);
    QVERIFY(session::scoring().scannerFile().open(QIODevice::ReadOnly));
    const QPointer<QFile> scanner = &session::scoring().scannerFile();
    session::setChooserUsedLast(session::Window::TipChooser);
    session::gOverheadTable[1][0] = QStringLiteral("1");
    session::slideNumbering().count = 2;

    session::reset();

    QCOMPARE(session::gSoundOn, qint16(0));
    QCOMPARE(session::gGroupID, qint16(0));
    QVERIFY(session::gCompanyName.isEmpty());
    QCOMPARE(session::currentFormKind(), session::FormKind::G);
    QVERIFY(!session::gFormPCI);
    QCOMPARE(session::gBatchDone, qint16(0));
    QCOMPARE(session::handover().gCopyPerson, qint16(0));
    QVERIFY(session::handover().gFirstName.isEmpty());
    QVERIFY(session::scoring().gScanForm.isEmpty());
    QVERIFY(session::scoring().gAnswers.pass1[1].isEmpty());
    // The scanner's file is let go: the next scan opens it afresh from its first sheet.
    QVERIFY(scanner.isNull());
    QVERIFY(!session::scoring().scannerFile().isOpen());
    QVERIFY(session::scoring().scannerFile().fileName().isEmpty());
    QCOMPARE(session::chooserUsedLast(), std::nullopt);
    QVERIFY(session::gOverheadTable[1][0].isEmpty());
    QCOMPARE(session::slideNumbering().count, 0);
}

// A request begun by a chooser or elsewhere is for the group data entry has current, until a
// picker chooses another.
void TestSession::requestsBeginWithTheCurrentGroup()
{
    testsupport::TestEnvironment env;
    session::gGroupID = 3;
    session::setFormKind(session::FormKind::PCI);
    session::setChooserUsedLast(session::Window::WorkshopChooser);

    const session::PrintRequest chooser = session::PrintRequest::forCurrentGroup();
    QCOMPARE(chooser.groupID, qint16(3));
    QVERIFY(chooser.formM && chooser.formPCI);
    QCOMPARE(chooser.chooserKind, std::nullopt);

    const session::PrintRequest single = session::PrintRequest::single();
    QCOMPARE(single.groupID, qint16(3));
    QVERIFY(single.formM && single.formPCI);
    QCOMPARE(single.chooserKind, std::optional<session::Window>(session::Window::WorkshopChooser));
}

// The group a picker chose stays current after the run; the run's end sets only the Form M style
// back from DefaultForm; the credit read for a report is the one the settings dialog shows next.
void TestSession::whatPrintingLeavesBehind()
{
    testsupport::TestEnvironment env;
    session::PrintRequest picked;
    picked.groupID = 4;
    picked.formM = true;
    picked.formPCI = true;
    session::takeGroupFrom(picked);
    QCOMPARE(session::gGroupID, qint16(4));
    QCOMPARE(session::currentFormKind(), session::FormKind::PCI);

    session::gDefaultForm = QStringLiteral("G");
    session::endPrintRun();
    QVERIFY(!session::gFormM);
    QCOMPARE(session::gGroupID, qint16(4));
    QVERIFY(session::gFormPCI);
    session::gDefaultForm = QStringLiteral("M");
    session::endPrintRun();
    QVERIFY(session::gFormM);

    QCOMPARE(session::readCreditAfresh(), QStringLiteral("a Qualified MBTI Professional"));
    session::writeSetting(QStringLiteral("WhoAmI"), QStringLiteral("Dr Pat Lee"));
    QCOMPARE(session::gWhoAmI, QStringLiteral("a Qualified MBTI Professional"));
    QCOMPARE(session::readCreditAfresh(), QStringLiteral("Dr Pat Lee"));
    QCOMPARE(session::gWhoAmI, QStringLiteral("Dr Pat Lee"));
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
