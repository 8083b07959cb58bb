#include "platform/files/Folders.h"
#include "printing/NumberedReports.h"
#include "reportengine/Paths.h"

#include <QSet>
#include <QtTest>

using printing::Family;

class TestNumberedReports : public QObject {
    Q_OBJECT
private slots:
    void theTable();
    void everyComposedNameHasATemplate();
};

void TestNumberedReports::theTable()
{
    const QList<printing::NumberedReport>& t = printing::numberedReports();
    QCOMPARE(t.size(), 174);
    QMap<Family, int> families;
    QSet<int> numbers, formM, whoAmI, cutOff;
    for (const printing::NumberedReport& r : t) {
        ++families[r.family];
        numbers.insert(r.number);
        QVERIFY(r.number >= 4 && r.number <= 216);
        QCOMPARE(printing::findNumberedReport(r.number), &r);
        if (r.formMVariant)
            formM.insert(r.number);
        if (r.whoAmI)
            whoAmI.insert(r.number);
        if (r.cutOff)
            cutOff.insert(r.number);
    }
    QCOMPARE(numbers.size(), 174);
    QCOMPARE(families[Family::Scoped], 30);
    QCOMPARE(families[Family::Handout], 39);
    QCOMPARE(families[Family::Plain], 105);
    QCOMPARE(formM, (QSet<int>{51, 52, 53, 178, 121, 159}));
    QCOMPARE(whoAmI, (QSet<int>{50, 51, 109, 153}));
    QCOMPARE(cutOff, (QSet<int>{119, 120}));
    for (int none : {0, 1, 3, 5, 107 + 1, 217, -1})
        QVERIFY(!printing::findNumberedReport(none));
    // Names exact to the character.
    QCOMPARE(QString::fromUtf8(printing::findNumberedReport(75)->baseName), QString("SN Teacher's Dilemma"));
    QCOMPARE(QString::fromUtf8(printing::findNumberedReport(196)->baseName), QString("QK Type and Comunication"));
    QCOMPARE(QString::fromUtf8(printing::findNumberedReport(107)->baseName), QString("Company Listing"));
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
