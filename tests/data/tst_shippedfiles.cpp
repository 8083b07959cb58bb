/*
 * Tests the data files delivered with the program: an empty template, a front-end file and a
 * demonstration file. Each test finds its file by name, opens or checks it through the db layer
 * and judges the contents with SQL counts or a walk over the rows. The last test runs the
 * generator tool into a temporary folder and compares its demonstration file with the delivered
 * one, row by row. The tests share no state, so they do not depend on their order.
 */
#include "platform/db/DataSource.h"
#include "platform/db/FileFormat.h"
#include "platform/db/RecordSet.h"
#include "platform/files/Folders.h"
#include "tests/support/PlatformEnvironment.h"

#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString shipped(const QString& name) { return files::findShipped(name); }

// Returns -1 when the statement fails or gives no row, so a missing table cannot pass for a count
// of 0.
int scalar(QSqlDatabase& database, const QString& sql)
{
    QSqlQuery q(database);
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

// Flattens both tables into one text line per row, ordered by key so that two files with the same
// rows give equal lists whatever their storage order. A null and an empty text look alike here.
QStringList dump(const QString& path)
{
    QString error;
    QSqlDatabase database = db::openDataFile(path, &error);
    QStringList rows;
    {
        // The inner block ends the query's life before the connection is closed; Qt warns when a
        // connection is removed while a query still uses it.
        QSqlQuery q(database);
        q.exec("SELECT * FROM Groups ORDER BY GroupID");
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 7; ++i)
                cells << q.value(i).toString();
            rows << cells.join('|');
        }
        q.exec("SELECT * FROM MBTI ORDER BY PartID");
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 45; ++i)
                cells << q.value(i).toString();
            rows << cells.join('|');
        }
    }
    db::closeConnection(database);
    return rows;
}

}  // namespace

class TestShippedFiles : public QObject {
    Q_OBJECT
private slots:
    void templateIsEmptyDataFile();
    void frontEndIsMarkedAndUnlinked();
    void demoCoversTypesAndForms();
    void demoScoresPassEntryRules();
    void generationIsReproducible();
};

void TestShippedFiles::templateIsEmptyDataFile()
{
    const QString path = shipped("SAMPLE.MDB");
    QVERIFY(!path.isEmpty());
    QString error;
    QVERIFY2(db::checkDataFile(path, &error), qPrintable(error));
    QSqlDatabase database = db::openDataFile(path, &error);
    QCOMPARE(scalar(database, "SELECT COUNT(*) FROM Groups"), 0);
    QCOMPARE(scalar(database, "SELECT COUNT(*) FROM MBTI"), 0);
    db::closeConnection(database);
}

void TestShippedFiles::frontEndIsMarkedAndUnlinked()
{
    const QString path = shipped("MBTI32.mdb");
    QVERIFY(!path.isEmpty());
    QString error, linked = "x";
    QVERIFY(!db::checkDataFile(path, &error));
    QVERIFY2(error.contains("front-end file"), qPrintable(error));
    QVERIFY(!db::linkedDataFile(path, &linked, &error));
    QVERIFY2(error.contains("No data file has been chosen yet"), qPrintable(error));
    // The demonstration file is not mistaken for the template's name on a case-blind file system.
    QVERIFY(!shipped("demo/Sample.mdb").isEmpty());
}

void TestShippedFiles::demoCoversTypesAndForms()
{
    QString error;
    QSqlDatabase database = db::openDataFile(shipped("demo/Sample.mdb"), &error);
    QVERIFY2(database.isOpen(), qPrintable(error));
    const int people = scalar(database, "SELECT COUNT(*) FROM MBTI");
    QVERIFY2(people >= 200 && people <= 1000, qPrintable(QString::number(people)));
    // Joins the four letters into one type, such as ENTJ. Two letters on each of four scales give
    // 2 x 2 x 2 x 2 = 16, so every type must occur. A null letter makes the whole text null, which
    // COUNT leaves out.
    QCOMPARE(scalar(database, "SELECT COUNT(DISTINCT EI || SN || TF || JP) FROM MBTI"), 16);
    // The filter keeps other form letters from standing in for a missing one.
    QCOMPARE(scalar(database, "SELECT COUNT(DISTINCT Form) FROM Groups WHERE Form IN ('M', 'G', 'C')"), 3);
    QCOMPARE(scalar(database, "SELECT COUNT(*) FROM Groups WHERE GroupID NOT IN (SELECT GroupID FROM MBTI)"), 0);
    QCOMPARE(scalar(database, "SELECT COUNT(DISTINCT Company) FROM Groups") > 1, true);
    QCOMPARE(scalar(database, "SELECT COUNT(*) FROM MBTI WHERE FIRST_NAME IS NULL OR LAST_NAME IS NULL "
                              "OR GENDER NOT IN ('M', 'F')"),
             0);
    db::closeConnection(database);
}

// Every row is one the record window would save without a message or question.
void TestShippedFiles::demoScoresPassEntryRules()
{
    QString error;
    QSqlDatabase database = db::openDataFile(shipped("demo/Sample.mdb"), &error);
    db::RecordSet rs;
    // MBTI has a Form column of its own, so the group's form needs the alias to stay distinct.
    QVERIFY(rs.openStatement(database, "SELECT MBTI.*, Groups.Form AS GroupForm FROM MBTI JOIN Groups USING (GroupID)"));
    // Limits per scale. Form G's depend on the letter scored, Form M's hold for both letters.
    const struct {
        const char* scale;
        char first, second;
        int gMaxFirst, gMaxSecond, mLow, mHigh, discrepHigh;
        int gDiscrepFirst, gDiscrepSecond;
    } scales[4] = {{"EI", 'E', 'I', 51, 57, 11, 21, 6, 13, 11},
                   {"SN", 'S', 'N', 67, 51, 13, 26, 17, 25, 39},
                   {"TF", 'T', 'F', 65, 43, 12, 24, 18, 25, 49},
                   {"JP", 'J', 'P', 55, 61, 11, 22, 6, 23, 21}};
    for (bool more = rs.moveFirst(); more; more = rs.moveNext()) {
        const QString form = rs.value("GroupForm").toString();
        const bool man = rs.value("GENDER").toString() == "M";
        const QString who = rs.value("PartID").toString() + " " + form;
        for (const auto& s : scales) {
            const QString letter = rs.value(s.scale).toString();
            // Also rejects an empty letter, so letter[0] below is valid.
            QVERIFY2(letter == QString(QLatin1Char(s.first)) || letter == QString(QLatin1Char(s.second)), qPrintable(who));
            // A null would read as 0 through toInt.
            QVERIFY(!rs.isNull(QString(s.scale) + "SCORE"));
            const int score = rs.value(QString(s.scale) + "SCORE").toInt();
            const int discrep = rs.value(QString(s.scale) + "DISCREP").toInt();
            if (form == "G") {
                int max = letter[0] == QLatin1Char(s.first) ? s.gMaxFirst : s.gMaxSecond;
                // Men scored F have a lower ceiling: 37 instead of the table's 43. Only the TF
                // scale has this letter.
                if (letter == "F" && man)
                    max = 37;
                QVERIFY2(score % 2 == 1 && score >= 1 && score <= max, qPrintable(who));
                // Zero or an odd number up to the letter's limit: for E, 13 passes, 12 and 15
                // fail. A negative odd number fails too, since -1 % 2 is -1 in C++.
                QVERIFY2(discrep == 0 || (discrep % 2 == 1 && discrep <= (letter[0] == QLatin1Char(s.first)
                                                                            ? s.gDiscrepFirst : s.gDiscrepSecond)),
                         qPrintable(who));
            } else if (form == "M") {
                QVERIFY2(score >= s.mLow && score <= s.mHigh, qPrintable(who));
                QVERIFY2(discrep >= 0 && discrep <= s.discrepHigh, qPrintable(who));
                // This is the person's own Form column, which must agree with the group's.
                QCOMPARE(rs.value("Form").toString(), QStringLiteral("M"));
            } else {
                // Forms other than G and M share one range for all scales, odd or even, and carry
                // no discrepancy.
                QVERIFY2(score >= 1 && score <= 30, qPrintable(who));
                QCOMPARE(discrep, 0);
            }
        }
    }
    rs.close();
    db::closeConnection(database);
}

void TestShippedFiles::generationIsReproducible()
{
    const QString tool = files::join(files::programFolder(), "tools/qzrm_datagen");
    QVERIFY(QFileInfo(tool).isExecutable());
    QTemporaryDir dir;
    // QProcess::execute gives a negative number if the tool cannot start or crashes, so 0 means a
    // normal, successful exit.
    QCOMPARE(QProcess::execute(tool, {dir.path()}), 0);
    // Compares rows rather than bytes, so a different page layout inside the file does not count.
    QCOMPARE(dump(dir.filePath("demo/Sample.mdb")), dump(shipped("demo/Sample.mdb")));
    // The generated files are the owner's alone.
    QCOMPARE(QFileInfo(dir.filePath("demo/Sample.mdb")).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
}

QTEST_GUILESS_MAIN(TestShippedFiles)
#include "tst_shippedfiles.moc"
