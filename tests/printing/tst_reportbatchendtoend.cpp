// The reports chooser's batch and the workshop board's reports on the demonstration data, from the
// chooser to real output: the report engine runs the shipped templates, the previews become a PDF
// read back with pdftotext, and the board's dBASE export is read back with shapelib.

#include "app/navigation/Navigation.h"
#include "board/frmDragDrop.h"
#include "catalogue/Choosers.h"
#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"
#include "printing/PrintProcedures.h"
#include "session/CurrentGroup.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/printing/PrintOutcome.h"
#include "tests/support/DataFixture.h"
#include "tests/support/printing/KeptPreviews.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowParts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <shapefil.h>

using testsupport::button;
using testsupport::grid;
using testsupport::part;

namespace {

// Name, type and box of every record of a dBASE file, read with shapelib itself.
QStringList dbfRows(const QString& path, QStringList* fields)
{
    QStringList rows;
    DBFHandle h = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!h)
        return rows;
    for (int i = 0; i < DBFGetFieldCount(h); ++i) {
        char name[12] = {};
        DBFGetFieldInfo(h, i, name, nullptr, nullptr);
        *fields << QString::fromLatin1(name);
    }
    const int last = DBFGetFieldIndex(h, "LASTNAME"), type = DBFGetFieldIndex(h, "TYPE"), box = DBFGetFieldIndex(h, "BOX");
    for (int r = 0; r < DBFGetRecordCount(h); ++r)
        rows << QStringLiteral("%1 %2 %3")
                    .arg(QString::fromLatin1(DBFReadStringAttribute(h, r, box)),
                         QString::fromLatin1(DBFReadStringAttribute(h, r, last)),
                         QString::fromLatin1(DBFReadStringAttribute(h, r, type)));
    DBFClose(h);
    return rows;
}

// Moves board label n so that its corner lands inside box `box` (letter order).
void dropInBox(board::frmDragDrop* w, int n, int box)
{
    auto* label = w->findChild<board::PersonLabel*>(QStringLiteral("Text1_%1").arg(n));
    QVERIFY(label);
    const QPoint grab(10, 5);
    const QPoint target = board::frmDragDrop::toPixels(board::boxCorner(box) + QPoint(300, 300 + 300 * n));
    w->pickUp(label, grab);
    w->drop(label, grab + target - board::frmDragDrop::toPixels(w->labelCorner(n)));
}

}  // namespace

namespace {

// What the OK of the printing options dialog did with its request.
printing::RequestOutcome dialogOutcome;

}  // namespace

class TestReportBatchEndToEnd : public QObject {
    Q_OBJECT

    QString m_demo;

private slots:
    // The windows of this chain open each other through the navigation.
    void initTestCase() { app::registerWindows(); }
    void init()
    {
        session::resetPrintRequest();
        session::resetCurrentGroup();
    }

    void fiveReportsForOneGroup();
    void cancelledQueryIsNoError_data();
    void cancelledQueryIsNoError();
    void boardWithTypesFromTheChooser();
    void boardExportReadBack();

private:
    bool linkDemo(testsupport::TestEnvironment& env) { return testsupport::linkDemoData(env, &m_demo); }
    // Picks the first group of the group picker.
    void pickFirstGroup(testsupport::TestEnvironment& env)
    {
        env.ui().onWindow("frmWhoPrint", [](QWidget* d) {
            part<QRadioButton>(d, "optGroup")->setChecked(true);
            button(d, "SSCommand1")->click();
        });
        env.ui().onWindow("frmPrintGroup", [](QWidget* d) {
            grid(d, "grdList")->setCurrentRow(0);
            button(d, "SSCommand2")->click();
        });
    }
};

// Five ticked reports for one group: five previews in the table's order, each with its own
// heading and the group's people, to one PDF.
void TestReportBatchEndToEnd::fiveReportsForOneGroup()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    QVERIFY(linkDemo(env));
    settings::write(ui::applicationTitle(), QStringLiteral("Defaults"), QStringLiteral("WhoAmI"),
                    QStringLiteral("Dr Pat Lee"));
    testsupport::KeptPreviews engine;
    env.ui().onWindow("frmMultipleChooser", [](QWidget* w) {
        for (const char* box : {"chkName9", "chkSN3", "chkTypeChart0", "chkEI4", "chkTeamProfile"})
            part<QCheckBox>(w, box)->click();
        button(w, "SSCommand2")->click();
    });
    pickFirstGroup(env);
    env.ui().onWindow("frmHowManyPrint", [](QWidget* d) {
        testsupport::keepOutcome(d, dialogOutcome);
        part<QRadioButton>(d, "optScreen")->setChecked(true);
        part<QCheckBox>(d, "chkFormM")->setChecked(false);
        button(d, "SSCommand1")->click();
    });
    ui::current().showModal(catalogue::makeMultipleChooser());
    QVERIFY2(dialogOutcome.failures.isEmpty(), qPrintable(dialogOutcome.failures.value(0).error));
    // The batch names its reports by full path; the preview lists the titles their pages print.
    QStringList titles;
    for (const auto& r : engine.kept)
        titles << r.title;
    QCOMPARE(titles, (QStringList{"Type Table", "Team Type Profile", "Opposite Groupings: Extraversion and Introversion",
                                  "Opposite Groupings: Sensing and Intuition", "MBTI Results by Last Name"}));
    QString error;
    const QString text = engine.asText(QDir(env.folder()).filePath(QStringLiteral("batch.pdf")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const int n = testsupport::peek(m_demo, QStringLiteral("SELECT COUNT(*) FROM MBTI WHERE length(EI||SN||TF||JP) = 4 "
                                                           "AND GroupID = %1").arg(session::gGroupID)).toInt();
    QVERIFY(n > 0);
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Total\\s+N = %1\\b").arg(n))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Dr Pat Lee")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Reports/")), qPrintable(text));
    const QString someone = testsupport::peek(m_demo, QStringLiteral("SELECT LAST_NAME FROM MBTI WHERE GroupID = %1 "
                                                                     "ORDER BY LAST_NAME").arg(session::gGroupID)).toString();
    QVERIFY2(text.contains(someone), qPrintable(someone));
}

// Cancel in the query dialog of the Complex Query Builder is the person's choice, not an error: the
// message names the report by its title and says in plain words why it was not printed.
void TestReportBatchEndToEnd::cancelledQueryIsNoError_data()
{
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QList<bool>>("chosen");  // OK (every record) or Cancel in each query dialog
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("previews");
    QTest::newRow("the only report")
        << QStringList{"chkName9"} << QList<bool>{false}
        << "Nothing was printed.\n\nMBTI Results by Last Name: No records were chosen, so it was not printed." << 0;
    QTest::newRow("one of two reports")
        << QStringList{"chkTypeChart0", "chkName9"} << QList<bool>{true, false}
        << "1 of 2 reports were not printed.\n\nMBTI Results by Last Name: No records were chosen, so it was not printed." << 1;
}

void TestReportBatchEndToEnd::cancelledQueryIsNoError()
{
    QFETCH(QStringList, boxes);
    QFETCH(QList<bool>, chosen);
    QFETCH(QString, message);
    QFETCH(int, previews);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    QVERIFY(linkDemo(env));
    session::gClosePrint = 1;
    testsupport::KeptPreviews engine;
    env.ui().onWindow("frmMultipleChooser", [boxes](QWidget* w) {
        for (const QString& box : boxes)
            part<QCheckBox>(w, qPrintable(box))->click();
        button(w, "SSCommand2")->click();
    });
    env.ui().onWindow("frmWhoPrint", [](QWidget* d) {
        part<QRadioButton>(d, "optQuery")->setChecked(true);
        button(d, "SSCommand1")->click();
    });
    env.ui().onWindow("frmHowManyPrint", [](QWidget* d) {
        part<QRadioButton>(d, "optScreen")->setChecked(true);
        button(d, "SSCommand1")->click();
    });
    env.ui().type(QString());  // no subtitle
    for (const bool ok : chosen)
        env.ui().onWindow("frmReportQuery", [ok](QWidget* d) { button(d, ok ? "cmdOK" : "cmdCancel")->click(); });
    ui::current().showModal(catalogue::makeMultipleChooser());
    QCOMPARE(int(engine.kept.size()), previews);
    QCOMPARE(env.ui().lastBox().text, message);
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::None);
}

// The hidden board command of the reports chooser, the group, the board with three people
// dropped into boxes, Print, and the report with their types to the preview.
void TestReportBatchEndToEnd::boardWithTypesFromTheChooser()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    QVERIFY(linkDemo(env));
    testsupport::KeptPreviews engine;
    QStringList placed;  // "<box letter> <last name>"
    env.ui().onWindow("frmMultipleChooser", [](QWidget* w) { button(w, "cmdDragDrop")->click(); });
    pickFirstGroup(env);
    env.ui().onWindow("frmDragDrop", [&](QWidget* w) {
        auto* b = qobject_cast<board::frmDragDrop*>(w);
        QVERIFY(b && b->labelCount() >= 3);
        // Large enough for every box to be in view, as the person would make it.
        b->setWindowState(Qt::WindowNoState);
        b->resize(1300, 800);
        QCoreApplication::processEvents();
        const int boxes[] = {0, 5, 0};  // E, N, E
        for (int n = 1; n <= 3; ++n) {
            dropInBox(b, n, boxes[n - 1]);
            placed << board::letterAt(boxes[n - 1]) + QLatin1Char(' ') + b->people()[size_t(n - 1)].lastName.toString();
        }
        QCOMPARE(b->shownBoxCounts()[0], 2);
        QCOMPARE(b->shownBoxCounts()[5], 1);
        button(w, "cmdPrint")->click();
    });
    env.ui().onWindow("frmHowManyPrint", [](QWidget* d) {
        testsupport::keepOutcome(d, dialogOutcome);
        part<QRadioButton>(d, "optScreen")->setChecked(true);
        button(d, "SSCommand1")->click();
    });
    env.ui().answer(ui::Answer::Yes);
    ui::current().showModal(catalogue::makeMultipleChooser());
    QCOMPARE(env.ui().windowsShown(),
             (QStringList{"frmReports", "frmMultipleChooser", "frmWhoPrint", "frmPrintGroup", "frmDragDrop",
                          "frmHowManyPrint"}));
    QVERIFY2(dialogOutcome.failures.isEmpty(), qPrintable(dialogOutcome.failures.value(0).error));
    QCOMPARE(int(engine.kept.size()), 1);
    QString error;
    const QString text = engine.asText(QDir(env.folder()).filePath(QStringLiteral("board.pdf")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Each person under the heading of the box they were dropped in, with their type.
    const int boxE = text.indexOf(QStringLiteral("Box E")), boxN = text.indexOf(QStringLiteral("Box N"));
    QVERIFY2(boxE >= 0 && boxN > boxE, qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Box E\\s+N\\s*=\\s*2\\b"))), qPrintable(text));
    for (const QString& p : placed) {
        const QString last = p.mid(2);
        const int at = text.indexOf(last);
        QVERIFY2(at >= 0, qPrintable(last));
        QCOMPARE(at > boxN, p.startsWith(QLatin1Char('N')));
    }
}

// The road without types on the demonstration data: Groups.dbf in the output folder holds the
// people in boxes, and the eight boxes read it back.
void TestReportBatchEndToEnd::boardExportReadBack()
{
    testsupport::TestEnvironment env;
    QVERIFY(linkDemo(env));
    const QString first = testsupport::peek(m_demo, QStringLiteral("SELECT LAST_NAME FROM MBTI ORDER BY PartID")).toString();
    const QString firstType = testsupport::peek(m_demo, QStringLiteral("SELECT EI||SN||TF||JP FROM MBTI ORDER BY PartID")).toString();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mark"));
    db.setDatabaseName(m_demo);
    QVERIFY(db.open());
    {
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("UPDATE MBTI SET Field6 = 'X'")));
        QVERIFY(q.exec(QStringLiteral("UPDATE MBTI SET Field6 = 'T' WHERE PartID = (SELECT MIN(PartID) FROM MBTI)")));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("mark"));

    testsupport::KeptPreviews engine;
    env.ui().answer(ui::Answer::No);
    session::PrintRequest request;
    request.requestSource = session::RequestSource::Board;
    reportengine::ReportControl control;
    control.Destination = 2;  // printer chosen; the eight boxes still go to the preview
    printing::JobContext job(control, engine, false);
    engine.beginJob(control);
    printing::dispatchRequest(request, job);
    engine.endJob(control);
    QVERIFY2(job.outcome.failures.isEmpty(), qPrintable(job.outcome.failures.value(0).error));

    const QString dbf = files::join(files::outputFolder(), QStringLiteral("Groups.dbf"));
    QVERIFY(dbf.startsWith(env.dataFolder()));
    // It names people with their types: its owner's alone.
    QCOMPARE(QFile::permissions(dbf) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QStringList fields;
    QCOMPARE(dbfRows(dbf, &fields), QStringList{"T " + first + " " + firstType});
    QVERIFY(fields.contains(QStringLiteral("BOX")));
    QVERIFY(!QFile::exists(files::join(files::programFolder(), QStringLiteral("Reports/Groups.dbf"))));
    QCOMPARE(int(engine.kept.size()), 1);
    QString error;
    const QString text = engine.asText(QDir(env.folder()).filePath(QStringLiteral("boxes.pdf")), &error);
    QVERIFY2(text.contains(first), qPrintable(text));
    QCOMPARE(control.DataSource, QStringLiteral("Korvaning RaduRer"));
}

QTEST_MAIN(TestReportBatchEndToEnd)
#include "tst_reportbatchendtoend.moc"
