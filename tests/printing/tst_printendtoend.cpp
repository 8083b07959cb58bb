/*
 * Drives the printing windows the way a user does and checks what comes out at the end: the text
 * of a PDF, a text file, or the request the dialog printed. Each test creates its TestEnvironment,
 * links the demonstration data and registers its window handlers before it triggers the menu
 * action. The handlers run inside that trigger, so the locals they capture are alive and the
 * outcome is complete when trigger() returns. The dialog's result reaches the test through the
 * shared dialogOutcome, and the expected counts of people are queried from the linked data rather
 * than written down.
 */
#include "app/navigation/Navigation.h"
#include "platform/db/DataSource.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"
#include "printing/PrintProcedures.h"
#include "printing/PrintingWindows.h"
#include "printing/ReportRunner.h"
#include "reportengine/Output.h"
#include "reportengine/PreviewWindow.h"
#include "session/CurrentGroup.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "shell/frmReports.h"
#include "tests/support/printing/PrintOutcome.h"
#include "tests/support/DataFixture.h"
#include "tests/support/printing/KeptPreviews.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowParts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QtTest>
#include <tuple>

// Whole requests from the main window's menus to real output: the report engine runs the shipped
// templates against the demonstration data.

using testsupport::button;
using testsupport::grid;
using testsupport::part;

namespace {

using testsupport::pdfText;

// Finds the entry by its object name at any depth below the window. A missing one aborts the whole
// test program through qFatal, so callers can use the pointer without a check and a renamed entry
// is reported by name.
QAction* action(QWidget& w, const char* name)
{
    auto* a = w.findChild<QAction*>(QLatin1String(name));
    if (!a)
        qFatal("no menu entry %s", name);
    return a;
}

}  // namespace

namespace {

// What the OK of the printing options dialog did with its request.
printing::RequestOutcome dialogOutcome;

}  // namespace

class TestPrintEndToEnd : public QObject {
    Q_OBJECT

    QString m_demo;

private slots:
    // The windows of this chain open each other through the navigation.
    void initTestCase() { app::registerWindows(); }
    void init()
    {
        // Both are session state that outlasts a test; without the reset, choices made in one test
        // could still be in place when the next one opens its windows.
        session::resetPrintRequest();
        session::resetCurrentGroup();
    }

    void typeTableForOneGroup();
    void typeTableForEveryone();
    void handoutToTheTextFile();
    void individualWithALargeNumber_data();
    void individualWithALargeNumber();

private:
    // Fills m_demo, where typedPeople() and the direct queries look, so a test calls this first
    // and stops if it returns false.
    bool linkDemo(testsupport::TestEnvironment& env) { return testsupport::linkDemoData(env, &m_demo); }
    // Counts the people whose four letters are complete: E, N, T and J join to length 4, while an
    // empty letter gives 3 and a NULL makes the whole join NULL, so neither of those rows counts.
    // The where text is appended as it stands and must begin with " AND "; an empty one counts
    // over the whole table.
    int typedPeople(const QString& where)
    {
        return testsupport::peek(m_demo, "SELECT COUNT(*) FROM MBTI WHERE length(EI||SN||TF||JP) = 4" + where).toInt();
    }
};

void TestPrintEndToEnd::typeTableForOneGroup()
{
    // Declared first so that it is destroyed last, after the engine and the main window that work
    // inside it.
    testsupport::TestEnvironment env;
    QVERIFY(linkDemo(env));
    // Stored before the menu entry is triggered, so that the credit is there when the report is
    // built; the PDF is searched for this name below.
    settings::write(ui::applicationTitle(), QStringLiteral("Defaults"), QStringLiteral("WhoAmI"),
                    QStringLiteral("Dr Pat Lee"));
    testsupport::KeptPreviews engine;
    shell::frmReports w;
    env.ui().showMain(&w);
    QString company;
    env.ui().onWindow("frmWhoPrint", [&](QWidget* d) {
        part<QRadioButton>(d, "optGroup")->setChecked(true);
        button(d, "SSCommand1")->click();
    });
    env.ui().onWindow("frmPrintGroup", [&](QWidget* d) {
        widgets::DataGrid* g = grid(d, "grdList");
        g->setCurrentRow(0);
        company = g->model()->index(0, 0).data().toString();
        button(d, "SSCommand2")->click();
    });
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* d) {
        // The outcome has to be hooked up before the click on OK, because that click carries out
        // the request.
        testsupport::keepOutcome(d, dialogOutcome);
        part<QRadioButton>(d, "optScreen")->setChecked(true);
        button(d, "SSCommand1")->click();
    });
    action(w, "mnuTypeChart")->trigger();
    QVERIFY2(dialogOutcome.failures.isEmpty(),
             qPrintable(dialogOutcome.failures.value(0).error));
    QCOMPARE(int(engine.kept.size()), 1);
    const QString pdf = QDir(env.folder()).filePath(QStringLiteral("group.pdf"));
    QString error;
    QVERIFY2(reportengine::writePdf(pdf, {&engine.kept[0].pages}, &error), qPrintable(error));
    const QString text = pdfText(pdf);
    // The people are counted for the group the session holds after the run, so the check follows
    // whichever group stands in row 0 of the list. The count must be above zero, or a table that
    // found nobody could agree with a query that found nobody.
    const int n = typedPeople(QStringLiteral(" AND GroupID = %1").arg(session::gGroupID));
    QVERIFY(n > 0);
    // The \b closes the number: with n = 12, "N = 12" matches but "N = 123" does not.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Total\\s+N = %1\\b").arg(n))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Dr Pat Lee")), qPrintable(text));
    QVERIFY(!company.isEmpty());
}

void TestPrintEndToEnd::typeTableForEveryone()
{
    testsupport::TestEnvironment env;
    QVERIFY(linkDemo(env));
    testsupport::KeptPreviews engine;
    shell::frmReports w;
    env.ui().showMain(&w);
    // Both replies are queued before the trigger: Yes for the question and the text for the input
    // box. The typed text is the title looked for in the PDF.
    env.ui().answer(ui::Answer::Yes);
    env.ui().type(QStringLiteral("All Our Courses"));
    env.ui().onWindow("frmWhoPrint", [&](QWidget* d) {
        part<QRadioButton>(d, "optEveryone")->setChecked(true);
        button(d, "SSCommand1")->click();
    });
    // No destination is chosen here, so the single kept preview checked below depends on the
    // dialog opening with the screen preview selected.
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* d) {
        testsupport::keepOutcome(d, dialogOutcome);
        button(d, "SSCommand1")->click();
    });
    action(w, "mnuTypeChart")->trigger();
    QVERIFY2(dialogOutcome.failures.isEmpty(),
             qPrintable(dialogOutcome.failures.value(0).error));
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
    shell::frmReports w;
    env.ui().showMain(&w);
    // Set before the dialog opens: 3 makes it come up with the text file chosen, which the handler
    // checks instead of choosing it.
    session::gWherePrint = 3;
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* d) {
        testsupport::keepOutcome(d, dialogOutcome);
        QVERIFY(part<QRadioButton>(d, "optText")->isChecked());
        button(d, "SSCommand1")->click();
    });
    action(w, "mnuParticipantsMemo")->trigger();
    QVERIFY2(dialogOutcome.failures.isEmpty(),
             qPrintable(dialogOutcome.failures.value(0).error));
    const QString out = files::join(files::outputFolder(), QStringLiteral("RaduRer Text Output.txt"));
    QCOMPARE(dialogOutcome.outputFiles, QStringList{out});
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.size() > 200);
    QVERIFY(!files::canonical(out).startsWith(files::canonical(files::programFolder()) + QLatin1Char('/')));
    QCOMPARE(env.ui().messageTexts(), QStringList{"The report was written to the text file " + QDir::toNativeSeparators(out) + "."});
}

void TestPrintEndToEnd::individualWithALargeNumber_data()
{
    QTest::addColumn<qint64>("partID");
    QTest::newRow("40000") << qint64(40000);
    QTest::newRow("70000") << qint64(70000);
}

// A person whose PartID does not fit 16 bits prints their own profile from "An Individual": not an
// empty page, and not the person whose number the 16-bit remainder would name.
void TestPrintEndToEnd::individualWithALargeNumber()
{
    QFETCH(qint64, partID);
    testsupport::TestEnvironment env;
    QVERIFY(linkDemo(env));
    // qint16 keeps the low 16 bits: 40000 becomes 40000 - 65536 = -25536, and 70000 becomes 70000
    // - 65536 = 4464. Someone is stored under that number too, so a truncated PartID would bring
    // up Otto Wrapped instead of nobody.
    const qint64 wrapped = qint16(partID);
    const int group = testsupport::peek(m_demo, "SELECT MIN(GroupID) FROM Groups").toInt();
    for (const auto& [id, first, last] : {std::tuple{partID, "Zelda", "Highnumber"}, std::tuple{wrapped, "Otto", "Wrapped"}}) {
        testsupport::peek(m_demo, QStringLiteral("INSERT INTO MBTI (PartID, GroupID, FIRST_NAME, LAST_NAME, EI, SN, TF, "
                                                 "JP, EISCORE, SNSCORE, TFSCORE, JPSCORE, Form) VALUES (%1, %2, '%3', "
                                                 "'%4', 'E', 'N', 'T', 'J', 21, 15, 9, 30, 'G')")
                                      .arg(id)
                                      .arg(group)
                                      .arg(QLatin1String(first), QLatin1String(last)));
        // Reading the name back shows that the insert took effect and that the number finds this
        // person and not somebody already in the data.
        QCOMPARE(testsupport::peek(m_demo, QStringLiteral("SELECT LAST_NAME FROM MBTI WHERE PartID = %1").arg(id)).toString(),
                 QString::fromLatin1(last));
    }
    testsupport::KeptPreviews engine;
    shell::frmReports w;
    env.ui().showMain(&w);
    env.ui().onWindow("frmWhoPrint", [&](QWidget* d) {
        part<QRadioButton>(d, "optIndividual")->setChecked(true);
        button(d, "SSCommand1")->click();
    });
    env.ui().onWindow("frmPrintIndividual", [&](QWidget* d) {
        widgets::DataGrid* g = grid(d, "grdList");
        // The person is found by the text in column 0, first and last name with a space between.
        // If no row matches, the current row stays as the window left it, and the PartID
        // comparison below has to catch that.
        for (int row = 0; row < g->model()->rowCount(); ++row)
            if (g->model()->index(row, 0).data().toString() == QLatin1String("Zelda Highnumber"))
                g->setCurrentRow(row);
        button(d, "SSCommand3")->click();
    });
    // Stays empty until the dialog hands over a printed request, which is why it is tested before
    // it is dereferenced.
    std::optional<session::PrintRequest> printed;
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* d) {
        testsupport::keepOutcome(d, dialogOutcome);
        testsupport::keepPrintedRequest(d, printed);
        part<QRadioButton>(d, "optScreen")->setChecked(true);
        button(d, "SSCommand1")->click();
    });
    action(w, "mnuQuorra")->trigger();
    QVERIFY(printed);
    QCOMPARE(printed->partID, partID);
    QVERIFY2(dialogOutcome.failures.isEmpty(),
             qPrintable(dialogOutcome.failures.value(0).error));
    QCOMPARE(int(engine.kept.size()), 1);
    QVERIFY(!engine.kept[0].pages.pages.isEmpty());
    QString error;
    const QString text = engine.asText(QDir(env.folder()).filePath(QStringLiteral("profile.pdf")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The whole text is searched; the cut to 600 characters shortens the failure message alone.
    QVERIFY2(text.contains(QStringLiteral("Zelda")), qPrintable(text.left(600)));
    QVERIFY2(!text.contains(QStringLiteral("Otto")), qPrintable(text.left(600)));
}

QTEST_MAIN(TestPrintEndToEnd)
#include "tst_printendtoend.moc"
