// The report catalogue: every name the print procedures compose from names.tsv resolves to a
// template of the Reports folder (without regard to case) and runs on the demonstration data to a
// text file and to PDF, with its title in both; every memo text and document they name is there,
// and the documents open in the word processor.

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "reportengine/DataViews.h"
#include "reportengine/Output.h"
#include "reportengine/Paths.h"
#include "reportengine/PreviewWindow.h"
#include "reportengine/ReportControl.h"
#include "reportengine/Template.h"
#include "tests/support/PlatformEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QtTest>

using namespace testsupport;

namespace {

QString reportsFolder() { return files::join(files::programFolder(), QStringLiteral("Reports")); }

struct NameRow {
    QString procedure, key, kind, name, prefixes, suffixes, memo;
};

// The naming table as the generator installs it beside the templates.
QList<NameRow> namesTable()
{
    QList<NameRow> rows;
    QFile f(files::join(reportsFolder(), QStringLiteral("names.tsv")));
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("procedure\t")))
            continue;
        const QStringList c = line.split(QLatin1Char('\t'));
        if (c.size() != 7)
            continue;
        rows.append({c[0], c[1], c[2], c[3], c[4], c[5], c[6]});
    }
    return rows;
}

// Every composed file name ("<prefix><name>[ <suffix>]") of a row.
QStringList composedNames(const NameRow& row)
{
    QStringList out;
    for (QString p : row.prefixes.split(QLatin1Char(','))) {
        if (p == QLatin1String("-"))
            p.clear();
        for (QString s : row.suffixes.split(QLatin1Char(','))) {
            s = s == QLatin1String("-") ? QString() : QLatin1Char(' ') + s;
            out << p + row.name + s;
        }
    }
    return out;
}

// The memo files of a row: "<type>" stands for each of the sixteen codes in lower case.
QStringList memoFiles(const QString& memo)
{
    if (memo == QLatin1String("-"))
        return {QString()};
    if (!memo.contains(QLatin1String("<type>")))
        return {memo};
    QStringList out;
    for (const QString& t : reportengine::typeOrder())
        out << QString(memo).replace(QLatin1String("<type>"), t.toLower());
    return out;
}

// The first fixed text a template prints at the top: its page header's, else its body's.
QString printedTitle(const QJsonArray& elements)
{
    for (const QJsonValue& v : elements) {
        const QJsonObject o = v.toObject();
        const QString text = o.value(QLatin1String("text")).toString();
        if (!text.isEmpty() && !text.contains(QLatin1Char('{')))
            return text;
        if (o.contains(QLatin1String("detail"))) {
            const QString inner = printedTitle(o.value(QLatin1String("detail")).toArray());
            if (!inner.isEmpty())
                return inner;
        }
    }
    return {};
}

QString pageText(const reportengine::PagedDocument& doc)
{
    QString text;
    for (const reportengine::Page& page : doc.pages)
        for (const reportengine::DrawOp& op : page.ops)
            if (op.kind == reportengine::DrawOp::Text)
                text += op.text + QLatin1Char('\n');
    return text;
}

// Rows of a query on the demonstration data, each as its values' texts.
QList<QStringList> queryRows(const QString& dataFile, const QString& sql, const QVariantList& binds = {})
{
    QList<QStringList> rows;
    QString error;
    QSqlDatabase database = db::openDataFile(dataFile, &error);
    {
        QSqlQuery q(database);
        q.prepare(sql);
        for (const QVariant& b : binds)
            q.addBindValue(b);
        if (q.exec())
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i).toString();
                rows << row;
            }
    }
    db::closeConnection(database);
    return rows;
}

int countPeople(const QString& dataFile)
{
    QString error;
    QSqlDatabase database = db::openDataFile(dataFile, &error);
    int n = -1;
    {
        QSqlQuery q(database);
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM MBTI")) && q.next())
            n = q.value(0).toInt();
    }
    db::closeConnection(database);
    return n;
}

}  // namespace

class TestReportCatalogue : public QObject {
    Q_OBJECT

    PlatformEnvironment* m_env = nullptr;
    QString m_out;
    QString m_demo;
    QList<reportengine::PagedDocument> m_printed;  // every composed name's pages, for one PDF
    QHash<QString, QString> m_files;                // the Reports folder by lower-case file name
    int m_group = 0;                                // the demonstration's smallest group
    QString m_groupHeading;                         // its company and group
    QString m_cutOff = QStringLiteral("18");        // the CutOff parameter the runs send

    // A file of the Reports folder found without regard to case, as the print procedures name it.
    QString resolve(const QString& name) const { return m_files.value(name.toLower()); }

    // One run of a template to the text file and one to the pages of a PDF (written by the caller:
    // fonts are embedded once per file, so many runs share one).
    // People reports run for one group, as for the one-group scope; `everyone` runs them for all.
    bool run(const QString& name, const QString& memo, QString* text, reportengine::PagedDocument* pages, QString* why,
             bool everyone = false)
    {
        const QString path = resolve(name + QStringLiteral(".RSW"));
        QFile f(path);
        if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("no template file");
            return false;
        }
        const QJsonObject t = QJsonDocument::fromJson(f.readAll()).object();
        const QString view = t.value(QLatin1String("view")).toString();
        reportengine::ReportControl control;
        if (view == QLatin1String("people") && !everyone && !t.contains(QLatin1String("selection"))) {
            control.Include = 2;
            control.Filter = QStringLiteral("MBTI.GroupID = %1").arg(m_group);
        }
        control.ReportDirectory = reportsFolder();
        control.ReportName = name + QStringLiteral(".RSW");
        control.WindowTitle = name;
        // The pair and board procedures name their own data sources.
        if (view == QLatin1String("couple"))
            control.DataSource = db::kCouplesSource;
        else if (view == QLatin1String("board"))
            control.DataSource = db::kWorkshopSource;
        control.MemoFileName = memo.isEmpty() ? files::withTrailingSeparator(reportsFolder()) : files::join(reportsFolder(), memo);
        control.Parameters = {QStringLiteral("Title=Demonstration"), QStringLiteral("WhoAmI=Pat Trainer"),
                              QStringLiteral("CutOff=") + m_cutOff};
        control.Destination = 3;
        control.PrintFileName = QDir(m_out).filePath(QStringLiteral("out.txt"));
        reportengine::ReportError e = control.setAction(1);
        if (!e.ok()) {
            *why = QStringLiteral("text: ") + e.text();
            return false;
        }
        QFile written(control.lastOutputFile());
        if (!written.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("no text file");
            return false;
        }
        *text = QString::fromUtf8(written.readAll());

        QList<reportengine::PagedDocument> collected;
        control.previewSink = [&](std::vector<reportengine::PreviewRun>&& runs) {
            for (auto& r : runs)
                collected << std::move(r.pages);
        };
        control.Destination = 1;
        control.beginJob();
        e = control.setAction(1);
        control.endJob();
        if (!e.ok() || collected.size() != 1) {
            *why = QStringLiteral("preview: ") + e.text();
            return false;
        }
        *pages = collected.first();
        return true;
    }

private slots:
    void initTestCase()
    {
        m_env = new PlatformEnvironment;
        for (const QFileInfo& fi : QDir(reportsFolder()).entryInfoList(QDir::Files))
            m_files.insert(fi.fileName().toLower(), fi.filePath());
        m_out = QDir(m_env->folder()).filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(m_out));
        // A copy of the demonstration data, so that no run can touch the shipped file.
        m_demo = QDir(m_env->folder()).filePath(QStringLiteral("Sample.mdb"));
        QVERIFY(QFile::copy(files::join(files::programFolder(), QStringLiteral("demo/Sample.mdb")), m_demo));
        db::overrideDataSource(db::kFrontEndSource, m_demo);
        {
            QString error;
            QSqlDatabase d = db::openDataFile(m_demo, &error);
            {
                QSqlQuery q(d);
                QVERIFY(q.exec(QStringLiteral("SELECT GroupID FROM MBTI GROUP BY GroupID ORDER BY COUNT(*), GroupID LIMIT 1")));
                QVERIFY(q.next());
                m_group = q.value(0).toInt();
                q.prepare(QStringLiteral("SELECT Company, \"Group\" FROM Groups WHERE GroupID = ?"));
                q.addBindValue(m_group);
                QVERIFY(q.exec() && q.next());
                m_groupHeading = q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString();
            }
            db::closeConnection(d);
        }

        // The pairs database with the one row a pair chooser writes.
        const QString couples = QDir(m_env->folder()).filePath(QStringLiteral("Velmora.mdb"));
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("couples"));
            d.setDatabaseName(couples);
            QVERIFY(d.open());
            QSqlQuery q(d);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE YouPartner (You TEXT, Partner TEXT, YEI TEXT, YSN TEXT, YTF TEXT, "
                                          "YJP TEXT, PEI TEXT, PSN TEXT, PTF TEXT, PJP TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO YouPartner VALUES ('Dana', 'Robin', 'E', 'N', 'F', 'P', 'I', 'S', 'T', 'J')")));
            d.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("couples"));
        db::overrideDataSource(db::kCouplesSource, couples);

        // The board's export, written as the board does before its eight-box report reads it.
        const QString dbf = QDir(m_out).filePath(QStringLiteral("Groups.dbf"));
        db::overrideDataSource(db::kWorkshopSource, dbf);
        reportengine::ReportControl control;
        control.ReportDirectory = reportsFolder();
        control.ReportName = QStringLiteral("Workshop Groups export.rsw");
        control.Destination = 4;
        control.ExportDestination = 2;
        control.PrintFileName = dbf;
        const reportengine::ReportError e = control.setAction(1);
        QVERIFY2(e.ok(), qPrintable(e.text()));
    }

    void cleanupTestCase()
    {
        db::overrideDataSource(db::kFrontEndSource, QString());
        db::overrideDataSource(db::kCouplesSource, QString());
        db::overrideDataSource(db::kWorkshopSource, QString());
        delete m_env;
    }

    // Every template of the Reports folder passes the checks a template is loaded with, also those
    // no procedure names: each placeholder is one its view, its parameters or the program fill in.
    void everyTemplateLoads()
    {
        int templates = 0;
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
            if (!it.key().endsWith(QLatin1String(".rsw")))
                continue;
            ++templates;
            reportengine::Template t;
            const reportengine::ReportError e = reportengine::loadTemplate(it.value(), &t);
            QVERIFY2(e.ok(), qPrintable(e.text()));
        }
        QVERIFY(templates > 400);
    }

    // Each composed name once (names that differ in letter case alone are one file), with each
    // memo text its procedure feeds it.
    void composedNameRuns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("memo");
        const QList<NameRow> rows = namesTable();
        QVERIFY2(!rows.isEmpty(), "names.tsv is missing from the Reports folder");
        QSet<QString> seen;
        for (const NameRow& row : rows) {
            if (row.kind != QLatin1String("template"))
                continue;
            for (const QString& name : composedNames(row))
                for (const QString& memo : memoFiles(row.memo)) {
                    const QString key = name.toLower() + QLatin1Char('|') + memo.toLower();
                    if (seen.contains(key))
                        continue;
                    seen.insert(key);
                    QTest::newRow(qPrintable(memo.isEmpty() ? name : name + QStringLiteral(" / ") + memo)) << name << memo;
                }
        }
    }

    void composedNameRuns()
    {
        QFETCH(QString, name);
        QFETCH(QString, memo);
        QString text, why;
        reportengine::PagedDocument pages;
        QVERIFY2(run(name, memo, &text, &pages, &why), qPrintable(name + QStringLiteral(": ") + why));
        QVERIFY(!text.trimmed().isEmpty());
        QVERIFY(!pages.pages.isEmpty());

        QFile f(resolve(name + QStringLiteral(".RSW")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject t = QJsonDocument::fromJson(f.readAll()).object();
        QString title = printedTitle(t.value(QLatin1String("pageHeader")).toArray());
        if (title.isEmpty())
            title = printedTitle(t.value(QLatin1String("body")).toArray());
        // Label sheets print nothing but their labels. Any other report is known (in the preview's
        // list, its footer and the PDF's name) by the heading its pages print.
        if (!title.isEmpty()) {
            QCOMPARE(t.value(QLatin1String("title")).toString(), title);
            QVERIFY2(text.contains(title, Qt::CaseInsensitive), qPrintable(title + QStringLiteral("\n") + text.left(800)));
            QVERIFY2(pageText(pages).contains(title, Qt::CaseInsensitive), qPrintable(title));
        }
        // Memo texts of our own: every one reaches the page it is printed on.
        if (!memo.isEmpty()) {
            QFile m(files::join(reportsFolder(), memo));
            QVERIFY(m.open(QIODevice::ReadOnly));
            const QString first = QString::fromUtf8(m.readLine()).trimmed().remove(QRegularExpression(QStringLiteral("^#+ ")));
            QVERIFY2(text.contains(first), qPrintable(first));
        }
        m_printed << pages;
        // A heading for whom the report covers names the group it ran for, whatever the scope letter
        // of the file's name.
        if (QJsonDocument(t).toJson().contains("{#scope}") && !t.contains(QLatin1String("selection")))
            QVERIFY2(text.contains(m_groupHeading), qPrintable(name + QStringLiteral("\n") + text.left(600)));
        // The text file stays within the width of its own rules.
        for (const QString& line : text.split(QLatin1Char('\n')))
            QVERIFY2(line.size() <= 78, qPrintable(name + QStringLiteral(": ") + line));
        // Form M variants say so.
        const bool formM = t.value(QLatin1String("variant")).toObject().value(QLatin1String("formM")).toBool();
        if (formM && !t.value(QLatin1String("body")).toArray().isEmpty() && !title.isEmpty())
            QVERIFY2(pageText(pages).contains(QLatin1String("Form M")), qPrintable(name));
    }

    // The pages of every run above, written as one PDF: its page count is theirs.
    void composedNamesToPdf()
    {
        QVERIFY(m_printed.size() > 400);
        QList<const reportengine::PagedDocument*> docs;
        int pages = 0;
        for (const reportengine::PagedDocument& d : m_printed) {
            docs << &d;
            pages += int(d.pages.size());
        }
        const QString pdf = QDir(m_out).filePath(QStringLiteral("catalogue.pdf"));
        QString error;
        QVERIFY2(reportengine::writePdf(pdf, docs, &error), qPrintable(error));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(60000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages))), qPrintable(out));
        m_printed.clear();
    }

    // Where the Form M variant is its own, it differs from the other form in more than its heading.
    void formMVariantsDiffer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("formM");
        QTest::addColumn<QString>("onlyInFormM");
        QTest::newRow("scores") << "Understanding Your Scores" << "MUnderstanding Your Scores" << "16 to 25: clear";
        QTest::newRow("scores, colour") << "CUnderstanding Your Scores" << "MCUnderstanding Your Scores" << "16 to 25: clear";
        QTest::newRow("blank form") << "Report Form Blank" << "MReport Form Blank" << "clarity index";
        // "Label" is the Form M label the reports batch prints with Form M ticked; the menu's is "MLabel".
        QTest::newRow("answer-sheet labels") << "gLabel" << "Label" << "Form M";
        QTest::newRow("answer-sheet labels, colour, everyone") << "CgLabel E" << "CLabel E" << "Form M";
        QTest::newRow("answer-sheet labels of the menu") << "gLabel" << "MLabel" << "Form M";
    }
    void formMVariantsDiffer()
    {
        QFETCH(QString, name);
        QFETCH(QString, formM);
        QFETCH(QString, onlyInFormM);
        QString plainText, mText, why;
        reportengine::PagedDocument pages;
        QVERIFY2(run(name, QString(), &plainText, &pages, &why), qPrintable(why));
        QVERIFY2(run(formM, QString(), &mText, &pages, &why), qPrintable(why));
        QVERIFY2(mText.contains(onlyInFormM), qPrintable(mText.left(1500)));
        QVERIFY(!plainText.contains(onlyInFormM));
    }

    // A roster lists exactly the chosen group, in the order of its names.
    void rosterListsTheGroupInOrder()
    {
        QStringList expected;
        {
            QString error;
            QSqlDatabase d = db::openDataFile(m_demo, &error);
            {
                QSqlQuery q(d);
                q.prepare(QStringLiteral("SELECT LAST_NAME, FIRST_NAME FROM MBTI WHERE GroupID = ? "
                                         "ORDER BY LAST_NAME COLLATE NOCASE, FIRST_NAME COLLATE NOCASE"));
                q.addBindValue(m_group);
                QVERIFY(q.exec());
                while (q.next())
                    expected << q.value(0).toString() + QStringLiteral(", ") + q.value(1).toString();
            }
            db::closeConnection(d);
        }
        QVERIFY(expected.size() >= 3);
        QString text, why;
        reportengine::PagedDocument pages;
        QVERIFY2(run(QStringLiteral("MBTI Results by Last Name"), QString(), &text, &pages, &why), qPrintable(why));
        QVERIFY(text.contains(QStringLiteral("%1 people.").arg(expected.size())));
        qsizetype at = 0;
        for (const QString& name : expected) {
            const qsizetype next = text.indexOf(name, at);
            QVERIFY2(next >= 0, qPrintable(name + QStringLiteral(" is missing or out of order")));
            at = next + name.size();
        }
    }

    // A label sheet places N people on ceil(N / labels per sheet) pages.
    void labelSheetsFillPages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("perPage");
        QTest::newRow("answer sheet labels") << "Label" << 30;
        QTest::newRow("envelope labels") << "Score Envelope Labels E" << 30;
        QTest::newRow("name tags") << "Name Tag" << 8;
        QTest::newRow("name tags with type") << "CName Tag Type C" << 8;
    }
    void labelSheetsFillPages()
    {
        QFETCH(QString, name);
        QFETCH(int, perPage);
        const int people = countPeople(m_demo);
        QVERIFY(people > perPage);
        QString text, why;
        reportengine::PagedDocument pages;
        QVERIFY2(run(name, QString(), &text, &pages, &why, true), qPrintable(why));
        QCOMPARE(int(pages.pages.size()), (people + perPage - 1) / perPage);
    }

    // A text file keeps the page footer: the trainer's credit and the report's name reach it.
    void textKeepsTheFooter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("type table") << "Type Table";
        QTest::newRow("type table, colour, everyone") << "CType Table E";
        QTest::newRow("profile") << "Profile";
        QTest::newRow("roster") << "MBTI Results by Last Name C";
        QTest::newRow("worksheet") << "Blank Type Table";
    }
    void textKeepsTheFooter()
    {
        QFETCH(QString, name);
        QString text, why;
        reportengine::PagedDocument pages;
        QVERIFY2(run(name, QString(), &text, &pages, &why), qPrintable(why));
        QVERIFY2(text.contains(QLatin1String("Prepared by Pat Trainer")), qPrintable(text.right(600)));
        // Once, at the end: not repeated as if a text file had pages.
        QCOMPARE(text.count(QLatin1String("Prepared by Pat Trainer")), 1);
        QVERIFY(text.lastIndexOf(QLatin1String("Prepared by")) > text.size() / 2);
    }

    // A type table's sixteen counts and its total are those of the data file.
    void typeTableCountsTheData()
    {
        const QList<QStringList> counted = queryRows(
            m_demo, QStringLiteral("SELECT UPPER(EI || SN || TF || JP), COUNT(*) FROM MBTI WHERE UPPER(EI) IN ('E','I') AND "
                                   "UPPER(SN) IN ('S','N') AND UPPER(TF) IN ('T','F') AND UPPER(JP) IN ('J','P') GROUP BY 1"));
        QHash<QString, int> expected;
        int total = 0;
        for (const QStringList& r : counted) {
            expected.insert(r[0], r[1].toInt());
            total += r[1].toInt();
        }
        QVERIFY(total > 100);
        QString text, why;
        reportengine::PagedDocument pages;
        QVERIFY2(run(QStringLiteral("Type Table E"), QString(), &text, &pages, &why, true), qPrintable(why));
        for (const QString& type : reportengine::typeOrder()) {
            const QRegularExpression cell(QStringLiteral("\\b%1  N=(\\d+)").arg(type));
            const QRegularExpressionMatch m = cell.match(text);
            QVERIFY2(m.hasMatch(), qPrintable(type));
            QCOMPARE(m.captured(1).toInt(), expected.value(type));
        }
        QVERIFY2(text.contains(QStringLiteral("Total  N = %1").arg(total)), qPrintable(text.left(3000)));
        QVERIFY(pageText(pages).contains(QStringLiteral("Total  N = %1").arg(total)));
    }

    // A cut-off roster highlights exactly the scores at or above the cut-off: marked "*" in the
    // text file, bold on the page. A cut-off left empty or not a number highlights none.
    void cutOffRosterMarksExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cutOff");
        QTest::newRow("cut-off roster, 18") << "CutOff Last Name" << "18";
        QTest::newRow("cut-off roster, 25, colour") << "CCutoff Last Name" << "25";
        QTest::newRow("high scores, 10") << "High Scores" << "10";
        QTest::newRow("high scores, 1") << "High Scores" << "1";
        QTest::newRow("empty cut-off") << "CutOff Last Name" << "";
        QTest::newRow("cut-off not a number") << "High Scores" << "high";
    }
    void cutOffRosterMarksExactly()
    {
        QFETCH(QString, name);
        QFETCH(QString, cutOff);
        const QList<QStringList> people = queryRows(
            m_demo, QStringLiteral("SELECT LAST_NAME || ', ' || FIRST_NAME, UPPER(EI), EISCORE, UPPER(SN), SNSCORE, UPPER(TF), "
                                   "TFSCORE, UPPER(JP), JPSCORE FROM MBTI WHERE GroupID = ?"),
            {m_group});
        QVERIFY(people.size() >= 3);
        bool isNumber = false;
        const int bound = cutOff.toInt(&isNumber);
        m_cutOff = cutOff;
        QString text, why;
        reportengine::PagedDocument pages;
        const bool ok = run(name, QString(), &text, &pages, &why);
        m_cutOff = QStringLiteral("18");
        QVERIFY2(ok, qPrintable(why));
        const QStringList lines = text.split(QLatin1Char('\n'));
        const QRegularExpression score(QStringLiteral("(?<=\\s)([EISNTFJP]) (\\d+)(\\*?)(?=\\s|$)"));
        int marked = 0;
        for (const QStringList& p : people) {
            QString line;
            for (const QString& l : lines)
                if (l.startsWith(p[0] + QLatin1Char(' ')))
                    line = l;
            QVERIFY2(!line.isEmpty(), qPrintable(p[0]));
            auto it = score.globalMatch(line);
            for (int k = 0; k < 4; ++k) {
                QVERIFY2(it.hasNext(), qPrintable(line));
                const QRegularExpressionMatch m = it.next();
                QCOMPARE(m.captured(1), p[1 + 2 * k]);
                QCOMPARE(m.captured(2).toInt(), p[2 + 2 * k].toInt());
                const bool expected = isNumber && p[2 + 2 * k].toInt() >= bound;
                QVERIFY2((m.captured(3) == QLatin1String("*")) == expected, qPrintable(line));
                marked += expected;
            }
        }
        // On the page the same scores, and no others, are set in bold.
        int bold = 0;
        const QRegularExpression cell(QStringLiteral("^[EISNTFJP] \\d+$"));
        for (const reportengine::Page& page : pages.pages)
            for (const reportengine::DrawOp& op : page.ops)
                if (op.kind == reportengine::DrawOp::Text && op.bold && cell.match(op.text).hasMatch())
                    ++bold;
        QCOMPARE(bold, marked);
        QCOMPARE(text.contains(QLatin1String("are highlighted")), !cutOff.isEmpty());
    }

    // The dominant report groups people by their leading function, each group once, and every
    // person under the heading of their type's leading function.
    void dominantGroupsByLeadingFunction()
    {
        QString text, why;
        reportengine::PagedDocument pages;
        QVERIFY2(run(QStringLiteral("Dominant E"), QString(), &text, &pages, &why, true), qPrintable(why));
        const QRegularExpression typeCell(QStringLiteral("\\s([EI][SN][TF][JP])\\s"));
        QString current;
        QStringList headings;
        int people = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("Leads with "))) {
                current = line.mid(11).section(QStringLiteral("    N ="), 0, 0);
                QVERIFY2(!headings.contains(current), qPrintable(current));
                headings << current;
                continue;
            }
            const QRegularExpressionMatch m = typeCell.match(line);
            if (!m.hasMatch() || current.isEmpty())
                continue;
            QCOMPARE(reportengine::dominantFunction(m.captured(1)), current);
            ++people;
        }
        QCOMPARE(headings.size(), 8);
        QVERIFY(people > 100);
    }

    // A profile draws the four letters' scores as bars: in text a row of "#" as long as the score
    // allows on the side of the letter chosen.
    void profileDrawsScoreBars()
    {
        const QList<QStringList> people = queryRows(
            m_demo, QStringLiteral("SELECT UPPER(EI), EISCORE, UPPER(SN), SNSCORE, UPPER(TF), TFSCORE, UPPER(JP), JPSCORE, "
                                   "(SELECT Form FROM Groups WHERE Groups.GroupID = MBTI.GroupID) FROM MBTI WHERE GroupID = ? ORDER BY LAST_NAME COLLATE NOCASE, "
                                   "FIRST_NAME COLLATE NOCASE LIMIT 1"),
            {m_group});
        QCOMPARE(people.size(), 1);
        const QStringList& p = people.first();
        const int max = p[8] == QLatin1String("G") ? 70 : 30;  // the group's form kind
        QString text, why;
        reportengine::PagedDocument pages;
        QVERIFY2(run(QStringLiteral("Profile"), QString(), &text, &pages, &why), qPrintable(why));
        static const char* pairs[4] = {"EI", "SN", "TF", "JP"};
        for (int k = 0; k < 4; ++k) {
            const QChar left = QLatin1Char(pairs[k][0]), right = QLatin1Char(pairs[k][1]);
            const int score = p[1 + 2 * k].toInt();
            const int n = qBound(0, (score * 20 + max / 2) / max, 20);
            const QString bar = p[2 * k] == QString(left) ? QString(20 - n, QLatin1Char(' ')) + QString(n, QLatin1Char('#')) + QLatin1Char('|') + QString(20, QLatin1Char(' '))
                                                           : QString(20, QLatin1Char(' ')) + QLatin1Char('|') + QString(n, QLatin1Char('#')) + QString(20 - n, QLatin1Char(' '));
            const QString expected = QStringLiteral("  %1 %2 %3   %4 %5").arg(left).arg(bar).arg(right).arg(p[2 * k]).arg(score);
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n") + text.left(2000)));
        }
        // On the page each bar is a filled box beside its letters.
        int fills = 0;
        const reportengine::Page first = pages.pages.at(0);
        for (const reportengine::DrawOp& op : first.ops)
            fills += op.kind == reportengine::DrawOp::Fill;
        QVERIFY(fills >= 8);
    }

    // The blank worksheets print the type table's grid with empty squares to write in.
    void worksheetsPrintTheBlankGrid_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blank type table") << "Blank Type Table";
        QTest::newRow("numbers type table, colour") << "CNumbers Type Table";
    }
    void worksheetsPrintTheBlankGrid()
    {
        QFETCH(QString, name);
        QString text, why;
        reportengine::PagedDocument pages;
        QVERIFY2(run(name, QString(), &text, &pages, &why), qPrintable(why));
        const QStringList order = reportengine::gridOrder();
        for (int r = 0; r < 4; ++r) {
            const QRegularExpression row(QStringLiteral("\\| %1 +\\| %2 +\\| %3 +\\| %4 +\\|")
                                             .arg(order[4 * r], order[4 * r + 1], order[4 * r + 2], order[4 * r + 3]));
            QVERIFY2(row.match(text).hasMatch(), qPrintable(text.left(3000)));
        }
        QVERIFY(text.contains(QLatin1String("Total  N = ______")));
        QVERIFY(!text.contains(QLatin1String("N=0")));
        // On the page: sixteen squares to write in, each with its code and nothing counted.
        int squares = 0;
        for (const reportengine::Page& page : pages.pages)
            for (const reportengine::DrawOp& op : page.ops)
                if (op.kind == reportengine::DrawOp::Text && op.text.endsWith(QLatin1String("    N = ____"))
                    && order.contains(op.text.left(4)))
                    ++squares;
        QCOMPARE(squares, 16);
    }

    // Every document the tips and pair procedures open is there, and the word processor opens it.
    void documentsOpen()
    {
        QStringList documents;
        for (const NameRow& row : namesTable())
            if (row.kind == QLatin1String("document"))
                documents << row.name;
        QCOMPARE(documents.size(), 14);
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        QVERIFY2(!soffice.isEmpty(), "LibreOffice Writer is not installed (scripts/setup.sh installs it)");
        const QString dir = QDir(m_out).filePath(QStringLiteral("documents"));
        QVERIFY(QDir().mkpath(dir));
        QStringList copies;
        for (const QString& d : documents) {
            const QString path = resolve(d);
            QVERIFY2(!path.isEmpty(), qPrintable(d));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(f.read(6) == "{\\rtf1", qPrintable(d));
            // Plain names for the converter; the shipped names keep their "~".
            const QString copy = QDir(dir).filePath(QStringLiteral("doc%1.doc").arg(copies.size()));
            QVERIFY(QFile::copy(path, copy));
            copies << copy;
        }
        QProcess p;
        p.setWorkingDirectory(dir);
        p.start(soffice, QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                     QStringLiteral("-env:UserInstallation=file://") + QDir(m_env->folder()).filePath(QStringLiteral("lo")),
                                     QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), dir}
                             + copies);
        QVERIFY(p.waitForFinished(240000));
        for (int i = 0; i < copies.size(); ++i) {
            const QFileInfo pdf(QDir(dir).filePath(QStringLiteral("doc%1.pdf").arg(i)));
            QVERIFY2(pdf.exists() && pdf.size() > 1000, qPrintable(documents[i] + QString::fromUtf8(p.readAllStandardError())));
        }
    }

    // Only a PCI group keeps a clarity index from 1 to 30: no shipped text (template, memo text,
    // document, manual or help page) gives that scale without naming PCI beside it.
    void clarityScaleIsNamedAsPci()
    {
        QStringList files;
        for (const QFileInfo& fi : QDir(reportsFolder()).entryInfoList(QDir::Files))
            files << fi.filePath();
        files << files::findShipped(QStringLiteral("manual.doc"));
        for (const QFileInfo& fi : QDir(files::join(files::programFolder(), QStringLiteral("Help"))).entryInfoList(QDir::Files))
            files << fi.filePath();
        int mentions = 0;
        static const QRegularExpression scale(QStringLiteral("\\b1 ?(to|-) ?30\\b"));
        for (const QString& path : files) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (auto it = scale.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString around = text.mid(qMax<qsizetype>(0, m.capturedStart() - 300), 600);
                QVERIFY2(around.contains(QLatin1String("PCI")), qPrintable(path + QStringLiteral(": ") + around));
                ++mentions;
            }
        }
        QVERIFY(mentions > 0);
    }
};

QTEST_MAIN(TestReportCatalogue)
#include "tst_reportcatalogue.moc"
