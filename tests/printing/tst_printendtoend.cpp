#include "platform/db/DataSource.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"
#include "printing/PrintProcedures.h"
#include "printing/ReportRunner.h"
#include "reportengine/Output.h"
#include "reportengine/PreviewWindow.h"
#include "session/CurrentGroup.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "shell/frmReports.h"
#include "tests/support/DataFixture.h"
#include "tests/support/KeptPreviews.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowParts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QtTest>

// Whole requests from the main window's menus to real output: the report engine runs the shipped
// templates against the demonstration data.

using testsupport::button;
using testsupport::grid;
using testsupport::part;

namespace {

using testsupport::pdfText;

QAction* action(QWidget& w, const char* name)
{
    auto* a = w.findChild<QAction*>(QLatin1String(name));
    if (!a)
        qFatal("no menu entry %s", name);
    return a;
}

}  // namespace

class TestPrintEndToEnd : public QObject {
    Q_OBJECT

    QString m_demo;

private slots:
    void init()
    {
        resetPrintRequest();
        resetCurrentGroup();
    }

    void typeTableForOneGroup();
    void typeTableForEveryone();
    void handoutToTheTextFile();

private:
    bool linkDemo(testsupport::TestEnvironment& env) { return testsupport::linkDemoData(env, &m_demo); }
    int typedPeople(const QString& where)
    {
        return testsupport::peek(m_demo, "SELECT COUNT(*) FROM MBTI WHERE length(EI||SN||TF||JP) = 4" + where).toInt();
    }
};

void TestPrintEndToEnd::typeTableForOneGroup()
{
    testsupport::TestEnvironment env;
    QVERIFY(linkDemo(env));
    settings::write(ui::applicationTitle(), QStringLiteral("Defaults"), QStringLiteral("WhoAmI"),
                    QStringLiteral("Dr Pat Lee"));
    testsupport::KeptPreviews engine;
    frmReports w;
    env.ui().showMain(&w);
    QString company;
    env.ui().onWindow("frmWhoPrint", [&](QWidget* d) {
        part<QRadioButton>(d, "optGroup")->setChecked(true);
        button(d, "SSCommand1")->click();
    });
    env.ui().onWindow("frmPrintGroup", [&](QWidget* d) {
        db::DataGrid* g = grid(d, "grdList");
        g->setCurrentRow(0);
        company = g->model()->index(0, 0).data().toString();
        button(d, "SSCommand2")->click();
    });
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* d) {
        part<QRadioButton>(d, "optScreen")->setChecked(true);
        button(d, "SSCommand1")->click();
    });
    action(w, "mnuTypeChart")->trigger();
    QVERIFY2(printing::lastOutcome().failures.isEmpty(),
             qPrintable(printing::lastOutcome().failures.value(0).error));
    QCOMPARE(int(engine.kept.size()), 1);
    const QString pdf = QDir(env.folder()).filePath(QStringLiteral("group.pdf"));
    QString error;
    QVERIFY2(reportengine::writePdf(pdf, {&engine.kept[0].pages}, &error), qPrintable(error));
    const QString text = pdfText(pdf);
    const int n = typedPeople(QStringLiteral(" AND GroupID = %1").arg(gGroupID));
    QVERIFY(n > 0);
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Total\\s+N = %1\\b").arg(n))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Dr Pat Lee")), qPrintable(text));
    QVERIFY(!company.isEmpty());
}

void TestPrintEndToEnd::typeTableForEveryone()
{
    testsupport::TestEnvironment env;
    QVERIFY(linkDemo(env));
    testsupport::KeptPreviews engine;
    frmReports w;
    env.ui().showMain(&w);
    env.ui().answer(ui::Answer::Yes);
    env.ui().type(QStringLiteral("All Our Courses"));
    env.ui().onWindow("frmWhoPrint", [&](QWidget* d) {
        part<QRadioButton>(d, "optEveryone")->setChecked(true);
        button(d, "SSCommand1")->click();
    });
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* d) { button(d, "SSCommand1")->click(); });
    action(w, "mnuTypeChart")->trigger();
    QVERIFY2(printing::lastOutcome().failures.isEmpty(),
             qPrintable(printing::lastOutcome().failures.value(0).error));
    QCOMPARE(int(engine.kept.size()), 1);
    const QString pdf = QDir(env.folder()).filePath(QStringLiteral("everyone.pdf"));
    QString error;
    QVERIFY2(reportengine::writePdf(pdf, {&engine.kept[0].pages}, &error), qPrintable(error));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Total\\s+N = %1\\b").arg(typedPeople(QString())))),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("All Our Courses")), qPrintable(text));
    // The default credit where none is stored (the PDF's text joins "fi" into one glyph).
    QVERIFY2(text.contains(QStringLiteral("Prepared by a Quali")) && text.contains(QStringLiteral("ed MBTI Professional")),
             qPrintable(text));
}

void TestPrintEndToEnd::handoutToTheTextFile()
{
    testsupport::TestEnvironment env;
    QVERIFY(linkDemo(env));
    if (!QFile::exists(files::join(files::programFolder(), QStringLiteral("Reports/Sample Participants Memo.RSW"))))
        QSKIP("The workshop memo's template is not in this build's Reports folder yet");
    frmReports w;
    env.ui().showMain(&w);
    gWherePrint = 3;
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* d) {
        QVERIFY(part<QRadioButton>(d, "optText")->isChecked());
        button(d, "SSCommand1")->click();
    });
    action(w, "mnuParticipantsMemo")->trigger();
    QVERIFY2(printing::lastOutcome().failures.isEmpty(),
             qPrintable(printing::lastOutcome().failures.value(0).error));
    const QString out = files::join(files::outputFolder(), QStringLiteral("RaduRer Text Output.txt"));
    QCOMPARE(printing::lastOutcome().outputFiles, QStringList{out});
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.size() > 200);
    QVERIFY(!files::canonical(out).startsWith(files::canonical(files::programFolder()) + QLatin1Char('/')));
    QCOMPARE(env.ui().messageTexts(), QStringList{"The report was written to the text file " + QDir::toNativeSeparators(out) + "."});
}

QTEST_MAIN(TestPrintEndToEnd)
#include "tst_printendtoend.moc"
