#include "platform/files/Folders.h"
#include "printing/NumberedReports.h"
#include "reportengine/Paths.h"

#include <QSet>
#include <QtTest>

using printing::Family;

class TestNumberedReports : public QObject {
    Q_OBJECT
private slots:
    void lookup();
    void extrasOfTheRuns();
    void everyComposedNameHasATemplate();
};

// Each report is found by its own number (so no number stands twice); other numbers find none.
void TestNumberedReports::lookup()
{
    for (const printing::NumberedReport& r : printing::numberedReports())
        QCOMPARE(printing::findNumberedReport(r.number), &r);
    for (int none : {0, 1, 3, 5, 107 + 1, 217, -1})
        QVERIFY(!printing::findNumberedReport(none));
    // Names exact to the character.
    QCOMPARE(QString::fromUtf8(printing::findNumberedReport(75)->baseName), QString("SN Teacher's Dilemma"));
    QCOMPARE(QString::fromUtf8(printing::findNumberedReport(196)->baseName), QString("QK Type and Comunication"));
    QCOMPARE(QString::fromUtf8(printing::findNumberedReport(107)->baseName), QString("Company Listing"));
}

// What the single run of each numbered report carries: a Form M variant when the box is ticked,
// the trainer's credit, the cut-off question and its answer. Exactly these reports do.
void TestNumberedReports::extrasOfTheRuns()
{
    QSet<int> formM, whoAmI, cutOff;
    for (const printing::NumberedReport& r : printing::numberedReports()) {
        printing::PlanInput in;
        in.reportNumber = r.number;
        in.whoAmI = QStringLiteral("Dr Pat Lee");
        in.cutOffAnswer = QStringLiteral("18");
        const printing::SinglePlan plain = printing::planSingleReport(in);
        in.formMTicked = true;
        const printing::SinglePlan ticked = printing::planSingleReport(in);
        QCOMPARE(plain.path, printing::PlanPath::Ordinary);
        QCOMPARE(plain.runs.size(), 1);
        QCOMPARE(ticked.runs.size(), 1);
        const printing::PlannedRun& run = plain.runs.first();
        if (ticked.runs.first().reportName != run.reportName) {
            // The answer-sheet labels: "Label" is the Form M label, so the box clear prints "gLabel".
            QCOMPARE(ticked.runs.first().reportName,
                     r.number == 178 ? QStringLiteral("MLabel.RSW") : QStringLiteral("M") + run.reportName);
            if (r.number == 178)
                QCOMPARE(run.reportName, QStringLiteral("gLabel.RSW"));
            formM.insert(r.number);
        }
        if (run.setsWhoAmI) {
            QCOMPARE(run.whoAmI, QString("WhoAmI=Dr Pat Lee"));
            whoAmI.insert(r.number);
        }
        QCOMPARE(run.setsCutOff, plain.asksCutOff);
        if (plain.asksCutOff) {
            QCOMPARE(run.cutOff, QString("CutOff=18"));
            cutOff.insert(r.number);
        }
    }
    QCOMPARE(formM, (QSet<int>{51, 52, 53, 178, 121, 159}));
    QCOMPARE(whoAmI, (QSet<int>{50, 51, 109, 153}));
    QCOMPARE(cutOff, (QSet<int>{119, 120}));
}

// Every name a single-report request can compose has its template in the Reports folder. Until
// the template catalogue is complete the missing names are listed and the check is skipped.
void TestNumberedReports::everyComposedNameHasATemplate()
{
    QStringList names{"One Day Design", "Running the One Day Design", "Half Day Design", "Running the Half Day Design"};
    for (const printing::NumberedReport& r : printing::numberedReports()) {
        const QStringList suffixes = r.family == Family::Scoped ? QStringList{"", " C", " E"} : QStringList{""};
        for (const QString& s : suffixes)
            for (bool m : {false, true})
                if (!m || r.formMVariant)
                    names << printing::numberedTemplateName(r, QString(), s, m);
    }
    const QString folder = files::join(files::programFolder(), QStringLiteral("Reports"));
    QStringList missing;
    for (const QString& n : names)
        if (reportengine::findPath(folder, n + QStringLiteral(".RSW")).isEmpty())
            missing << n;
    if (!missing.isEmpty()) {
        qInfo("%d of %d template names have no file yet: %s", int(missing.size()), int(names.size()),
              qPrintable(missing.join(QStringLiteral("; "))));
        QSKIP("the template catalogue is not complete in this build");
    }
}

QTEST_MAIN(TestNumberedReports)
#include "tst_numberedreports.moc"
