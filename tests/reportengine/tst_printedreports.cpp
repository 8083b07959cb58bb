// What our own templates print for the people chosen: a heading that names whom the rows cover,
// rosters of one line per person without a group column for one group (and the group alone for
// one company), report forms that explain the numbers of the person's form kind, profiles of one
// page per person that name the person on every page and number their pages per person, and text
// files that stay within the width of their own rules.

#include "platform/db/DataSource.h"
#include "reportengine/DataViews.h"
#include "reportengine/Output.h"
#include "reportengine/PageLayout.h"
#include "reportengine/PreviewWindow.h"
#include "reportengine/ReportControl.h"
#include "tests/support/PlatformEnvironment.h"
#include "tests/support/ReportFixtures.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace reportengine;
using namespace testsupport;

namespace {

// Group 1 "Acme - Sales": 30 people with long names. Group 2 "Acme - Board": three. Group 3, of a
// company and group with long names: one person of each of the sixteen types and two whose type is
// not recorded. Groups 1 and 3 are ticked for printing.
const QString kLongCompany = QStringLiteral("Zeta Holdings and Partners International");
const QString kLongGroup = QStringLiteral("Customer Help Desk, Evening Shift");

QList<PersonSpec> people()
{
    QList<PersonSpec> out;
    for (int i = 0; i < 30; ++i)
        out << PersonSpec{1, QStringLiteral("Maximiliane-Josephine %1").arg(i),
                          QStringLiteral("Wolkenstein-Trostburg %1").arg(QChar(QLatin1Char('A' + i % 26))), typeOrder().at(i % 16),
                          i % 2 ? QStringLiteral("F") : QStringLiteral("M")};
    for (const char* last : {"Ames", "Brill", "Cole"})
        out << PersonSpec{2, QStringLiteral("Pat"), QString::fromLatin1(last), QStringLiteral("ENFP"), QStringLiteral("F")};
    for (int i = 0; i < 16; ++i)
        out << PersonSpec{3, QStringLiteral("Robin"), QStringLiteral("Type%1").arg(QChar(QLatin1Char('A' + i))), typeOrder().at(i),
                          QStringLiteral("M")};
    out << PersonSpec{3, QStringLiteral("Sam"), QStringLiteral("Untyped"), QStringLiteral("EN"), QStringLiteral("F")};
    out << PersonSpec{3, QStringLiteral("Sky"), QStringLiteral("Unknown"), QString(), QStringLiteral("M")};
    return out;
}

QString pageText(const PagedDocument& doc, int page)
{
    QStringList texts;
    for (const DrawOp& op : doc.pages.at(page).ops)
        if (op.kind == DrawOp::Text)
            texts << op.text;
    return texts.join(QLatin1Char('\n'));
}

}  // namespace

class TestPrintedReports : public QObject {
    Q_OBJECT

    PlatformEnvironment* m_env = nullptr;

    // One run of a shipped template to the preview's pages; the text file's lines when `text`.
    PagedDocument run(const QString& name, int include, const QString& filter, QStringList* text = nullptr)
    {
        ReportControl c;
        c.ReportName = name + QStringLiteral(".RSW");
        c.WindowTitle = name;
        c.Include = include;
        c.Filter = filter;
        c.Parameters = {QStringLiteral("Title=Spring workshop"), QStringLiteral("WhoAmI=Pat Trainer"), QStringLiteral("CutOff=")};
        std::vector<PreviewRun> runs;
        c.previewSink = [&](std::vector<PreviewRun>&& r) { runs = std::move(r); };
        const ReportError e = c.setAction(1);
        if (!e.ok() || runs.size() != 1) {
            qWarning("%s: %s", qPrintable(name), qPrintable(e.text()));
            return {};
        }
        if (text) {
            c.Destination = 3;
            c.PrintFileName = QDir(m_env->folder()).filePath(QStringLiteral("out.txt"));
            if (!c.setAction(1).ok())
                return {};
            QFile f(c.lastOutputFile());
            f.open(QIODevice::ReadOnly);
            *text = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        }
        return std::move(runs.front().pages);
    }

private slots:
    void initTestCase()
    {
        m_env = new PlatformEnvironment;
        const QString file = QDir(m_env->folder()).filePath(QStringLiteral("people.db"));
        QCOMPARE(createDataFile(file,
                                {GroupSpec{1, QStringLiteral("Acme"), QStringLiteral("Sales"), QStringLiteral("M"), true},
                                 GroupSpec{2, QStringLiteral("Acme"), QStringLiteral("Board"), QStringLiteral("G"), false},
                                 GroupSpec{3, kLongCompany, kLongGroup, QStringLiteral("M"), true}},
                                people()),
                 QString());
        db::overrideDataSource(db::kFrontEndSource, file);
    }

    void cleanupTestCase()
    {
        db::overrideDataSource(db::kFrontEndSource, QString());
        delete m_env;
    }

    // The heading names the company and group, the company, or all groups, from the rows printed,
    // whatever scope letter the template's file name carries.
    void headingNamesWhomTheRowsCover_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("include");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("heading");
        QTest::newRow("one group, company template") << "CType Table C" << 2 << "MBTI.GroupID=1" << "Acme - Sales";
        QTest::newRow("one group, everyone template") << "Team Profile E" << 2 << "MBTI.GroupID=3"
                                                      << kLongCompany + QStringLiteral(" - ") + kLongGroup;
        QTest::newRow("one company") << "MBTI Results by Last Name C" << 2 << "CompanyG.Company = \"Acme\"" << "Acme";
        QTest::newRow("everyone") << "Type Table Percents E" << 0 << "" << "All groups";
        QTest::newRow("selected groups") << "Dominant E" << 2 << "PrintGroup = .T." << "Selected groups";
        QTest::newRow("chosen by query") << "Team Profile E" << 3 << "" << "Chosen by query";
        QTest::newRow("one person") << "Type Table" << 2 << "MBTI.PartID=2" << "Acme - Sales";
    }
    void headingNamesWhomTheRowsCover()
    {
        QFETCH(QString, name);
        QFETCH(int, include);
        QFETCH(QString, filter);
        QFETCH(QString, heading);
        // The query dialog's OK with no condition chooses every record.
        if (include == 3)
            m_env->ui().onEveryWindow(QStringLiteral("frmReportQuery"),
                                      [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
        QStringList text;
        const PagedDocument pages = run(name, include, filter, &text);
        QVERIFY(!pages.pages.isEmpty());
        for (int p = 0; p < pages.pages.size(); ++p) {
            const QStringList lines = pageText(pages, p).split(QLatin1Char('\n'));
            QVERIFY2(lines.contains(heading), qPrintable(lines.join(QLatin1Char('|'))));
            QVERIFY(!lines.contains(QStringLiteral("Company")) && !lines.contains(QStringLiteral("Everyone")));
        }
        bool inText = false;
        for (const QString& line : text)
            inText = inText || line.trimmed() == heading;
        QVERIFY2(inText, qPrintable(text.join(QLatin1Char('\n'))));
    }

    // A roster of one group leaves the group out of its rows (the heading names it) and keeps each
    // person on one line: thirty people on one page. With several groups the column is there, and
    // every row is still one line high.
    void rosterRowsOnOneLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("include");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("groupColumn");
        QTest::addColumn<int>("pages");
        QTest::newRow("Form M roster, one group") << "MMBTI Results by Last Name" << 2 << "MBTI.GroupID=1" << false << 1;
        QTest::newRow("by type, one group") << "MBTI Results by Type" << 2 << "MBTI.GroupID=1" << false << -1;
        QTest::newRow("temperament, one group") << "MBTI Results by Temperament" << 2 << "MBTI.GroupID=1" << false << -1;
        QTest::newRow("everyone") << "MBTI Results by Last Name E" << 0 << "" << true << -1;
        QTest::newRow("selected groups, grouped") << "Function Pair E" << 2 << "PrintGroup = .T." << true << -1;
    }
    void rosterRowsOnOneLine()
    {
        QFETCH(QString, name);
        QFETCH(int, include);
        QFETCH(QString, filter);
        QFETCH(bool, groupColumn);
        QFETCH(int, pages);
        QStringList text;
        const PagedDocument doc = run(name, include, filter, &text);
        QVERIFY(!doc.pages.isEmpty());
        if (pages > 0)
            QCOMPARE(doc.pages.size(), pages);
        QSet<int> rowHeights;
        bool groupHeader = false;
        for (int p = 0; p < doc.pages.size(); ++p)
            for (const DrawOp& op : doc.pages.at(p).ops) {
                if (op.kind != DrawOp::Text)
                    continue;
                groupHeader = groupHeader || op.text == QLatin1String("Group");
                static const QRegularExpression person(QStringLiteral("^(Wolkenstein-Trostburg|Type[A-P],)"));
                if (person.match(op.text).hasMatch())
                    rowHeights << qRound(op.rect.height());
            }
        QCOMPARE(groupHeader, groupColumn);
        QCOMPARE(rowHeights.size(), 1);
        // The text file: the same columns, each line within the width of the file's rules.
        QCOMPARE(!text.filter(QRegularExpression(QStringLiteral("\\bGroup\\b"))).isEmpty(), groupColumn);
        for (const QString& line : text)
            QVERIFY2(line.size() <= 78, qPrintable(line));
    }

    // The group column shows what the heading does not: for the groups of one company, which the
    // heading names, the group alone; for several companies, company and group.
    void rosterGroupColumnAddsToTheHeading_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("companyInRows");
        const QString acme = QStringLiteral("CompanyG.Company = \"Acme\"");
        QTest::newRow("one company") << "MBTI Results by Last Name C" << acme << QStringList{"Sales", "Board"} << false;
        QTest::newRow("one company, by type") << "MMBTI Results by Type C" << acme << QStringList{"Sales", "Board"} << false;
        QTest::newRow("one company, cut-off roster") << "CutOff Last Name C" << acme << QStringList{"Sales", "Board"} << false;
        QTest::newRow("one company, grouped") << "Dominant C" << acme << QStringList{"Sales", "Board"} << false;
        QTest::newRow("two companies") << "MBTI Results by Last Name E" << "PrintGroup = .T." << QStringList{"Acme - Sales"}
                                       << true;
    }
    void rosterGroupColumnAddsToTheHeading()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QStringList, cells);
        QFETCH(bool, companyInRows);
        QStringList text;
        const PagedDocument doc = run(name, 2, filter, &text);
        QVERIFY(!doc.pages.isEmpty());
        QSet<QString> printed;
        for (const Page& page : doc.pages)
            for (const DrawOp& op : page.ops)
                if (op.kind == DrawOp::Text)
                    printed << op.text;
        for (const QString& cell : cells)
            QVERIFY2(printed.contains(cell), qPrintable(cell));
        const QStringList withCompany = QStringList(printed.begin(), printed.end()).filter(QRegularExpression(QStringLiteral("^Acme - ")));
        QCOMPARE(!withCompany.isEmpty(), companyInRows);
        // The text file's rows end in the same cells.
        for (const QString& cell : cells)
            QVERIFY2(!text.filter(QRegularExpression(QStringLiteral("\\s%1\\s*$").arg(QRegularExpression::escape(cell)))).isEmpty(),
                     qPrintable(cell + QStringLiteral("\n") + text.join(QLatin1Char('\n'))));
    }

    // The report form explains the number beside each letter as the person's group keeps it: the
    // points of the side reported on Form M, the clarity index of a PCI group, the preference
    // score on Form G. Both variants of the form do; no form explains another kind's number. The
    // Form M variant names the form kind under its heading.
    void reportFormExplainsItsGroupsNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("explained");  // 0 Form M, 1 PCI, 2 Form G
        QTest::addColumn<QString>("formName");
        for (const char* name : {"Report Form", "MReport Form"}) {
            QTest::addRow("%s, Form M", name) << QString::fromLatin1(name) << 1 << 0 << "Form M";
            QTest::addRow("%s, PCI", name) << QString::fromLatin1(name) << 2 << 1 << "PCI";
            QTest::addRow("%s, PCI of another letter", name) << QString::fromLatin1(name) << 3 << 1 << "PCI";
            QTest::addRow("%s, Form G", name) << QString::fromLatin1(name) << 4 << 2 << "Form G";
        }
    }
    void reportFormExplainsItsGroupsNumbers()
    {
        QFETCH(QString, name);
        QFETCH(int, group);
        QFETCH(int, explained);
        QFETCH(QString, formName);
        const QString file = QDir(m_env->folder()).filePath(QStringLiteral("forms.db"));
        if (!QFile::exists(file))
            QCOMPARE(createDataFile(file,
                                    {GroupSpec{1, QStringLiteral("Acme"), QStringLiteral("Points"), QStringLiteral("M")},
                                     GroupSpec{2, QStringLiteral("Acme"), QStringLiteral("Clarity"), QStringLiteral("C")},
                                     GroupSpec{3, QStringLiteral("Acme"), QStringLiteral("Typed"), QStringLiteral("m")},
                                     GroupSpec{4, QStringLiteral("Acme"), QStringLiteral("Earlier"), QStringLiteral("G")}},
                                    {PersonSpec{1, QStringLiteral("Ann"), QStringLiteral("Marsh"), QStringLiteral("ISTJ"), QStringLiteral("F")},
                                     PersonSpec{2, QStringLiteral("Ben"), QStringLiteral("Pike"), QStringLiteral("ENFP"), QStringLiteral("M")},
                                     PersonSpec{3, QStringLiteral("Cy"), QStringLiteral("Reed"), QStringLiteral("INTP"), QStringLiteral("M")},
                                     PersonSpec{4, QStringLiteral("Di"), QStringLiteral("Gale"), QStringLiteral("ESFJ"), QStringLiteral("F")}}),
                     QString());
        db::overrideDataSource(db::kFrontEndSource, file);
        QStringList text;
        const PagedDocument doc = run(name, 2, QStringLiteral("MBTI.GroupID=%1").arg(group), &text);
        db::overrideDataSource(db::kFrontEndSource, QDir(m_env->folder()).filePath(QStringLiteral("people.db")));
        QCOMPARE(doc.pages.size(), 1);
        // What only the explanation of each kind says.
        const QStringList explanations{QStringLiteral("E or I 11 to 21"), QStringLiteral("1 to 5 slight"),
                                       QStringLiteral("an odd number from 1 upward")};
        QCOMPARE(pageText(doc, 0).split(QLatin1Char('\n')).contains(formName), name.startsWith(QLatin1Char('M')));
        const QString page = pageText(doc, 0).simplified();
        const QString all = text.join(QLatin1Char(' ')).simplified();
        for (int k = 0; k < explanations.size(); ++k) {
            QVERIFY2(page.contains(explanations[k]) == (k == explained), qPrintable(explanations[k] + QStringLiteral("\n") + page));
            QVERIFY2(all.contains(explanations[k]) == (k == explained), qPrintable(explanations[k] + QStringLiteral("\n") + all));
        }
    }

    // Every person's profile on one page of its own that names the person and is numbered for
    // that person alone; the eighteen people of group 3 take eighteen pages.
    void profilesOnePagePerPerson_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Profile", "CProfile At Work", "Profile Velmora E", "Types Under Stress",
                                 "IndiGroup Communication", "MReport Form"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void profilesOnePagePerPerson()
    {
        QFETCH(QString, name);
        QStringList text;
        const PagedDocument doc = run(name, 2, QStringLiteral("MBTI.GroupID=3"), &text);
        QCOMPARE(doc.pages.size(), 18);
        // The pages as printed: in the PDF, each page's footer names its person.
        const QString pdf = QDir(m_env->folder()).filePath(QStringLiteral("profiles.pdf"));
        QString error;
        QVERIFY2(writePdf(pdf, {&doc}, &error), qPrintable(error));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished());
        const QStringList printed = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(printed.size(), 18);
        static const QRegularExpression person(QStringLiteral("\\b(Robin Type[A-P]|Sam Untyped|Sky Unknown)\\b"));
        QSet<QString> named;
        for (const QString& page : printed) {
            QStringList lines = page.split(QLatin1Char('\n'));
            lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
            const QString footer = lines.mid(lines.size() - 4).join(QLatin1Char('\n'));
            QVERIFY2(footer.contains(QStringLiteral("Page 1 of 1")), qPrintable(page));
            const QRegularExpressionMatch m = person.match(footer);
            QVERIFY2(m.hasMatch(), qPrintable(footer));
            named << m.captured(1);
        }
        QCOMPARE(named.size(), 18);
        for (const QString& line : text)
            QVERIFY2(line.size() <= 78, qPrintable(line));
    }

    // The type table and the team profile as text: the grid within the rule's width.
    void typeTablesWithinTheRule_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Type Table", "Type Table Gender", "Team Profile", "Temperament Profile"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void typeTablesWithinTheRule()
    {
        QFETCH(QString, name);
        QStringList text;
        run(name, 0, QString(), &text);
        QVERIFY(text.size() > 10);
        for (const QString& line : text)
            QVERIFY2(line.size() <= 78, qPrintable(line));
    }
};

QTEST_MAIN(TestPrintedReports)
#include "tst_printedreports.moc"
