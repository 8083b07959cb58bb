// Page layout as a reader meets it: no text runs past its box, a heading never ends a page apart
// from its paragraph, and the plain-text type table keeps its names inside the squares.

#include "reportengine/Output.h"
#include "reportengine/PageLayout.h"
#include "reportengine/TextOutput.h"

#include <QFont>
#include <QFontMetricsF>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace reportengine;

namespace {

double advance(const DrawOp& op)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(op.px);
    f.setBold(op.bold);
    f.setItalic(op.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(f).horizontalAdvance(op.text);
}

Block paragraph(const QString& text, Style style = Style::Body)
{
    Block b;
    b.kind = Block::Paragraph;
    b.text = text;
    b.style = style;
    return b;
}

// The page on which the first text op that contains `text` is drawn; -1 when none.
int pageOf(const PagedDocument& pages, const QString& text)
{
    for (int p = 0; p < pages.pages.size(); ++p)
        for (const DrawOp& op : pages.pages[p].ops)
            if (op.kind == DrawOp::Text && op.text.contains(text))
                return p;
    return -1;
}

}  // namespace

class TestPageLayout : public QObject {
    Q_OBJECT

private slots:
    // Long names and group names on a label sheet are set smaller or cut, never drawn past the label.
    void labelLinesStayOnTheirLabel_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("short") << "Tamsin Bay Council - Editors";
        QTest::newRow("a little long") << "Bramblewood Logistics - Design Studio";
        QTest::newRow("far too long") << "The Very Long Named Regional Health Authority of the North - Night Shift Nursing Staff";
    }
    void labelLinesStayOnTheirLabel()
    {
        QFETCH(QString, line);
        Document d;
        Block labels;
        labels.kind = Block::Labels;
        for (int i = 0; i < 31; ++i)
            labels.labels << QStringList{line, QStringLiteral("ENFP   E20 N21 F16 P16"), line};
        d.body << labels;
        const PagedDocument pages = layoutPages(d);
        QCOMPARE(pages.pages.size(), 2);  // 30 labels a sheet
        int texts = 0;
        for (const Page& page : pages.pages)
            for (const DrawOp& op : page.ops) {
                if (op.kind != DrawOp::Text)
                    continue;
                ++texts;
                QVERIFY2(advance(op) <= op.rect.width() + 0.5,
                         qPrintable(QStringLiteral("\"%1\" at %2 is %3 wide in a box of %4")
                                        .arg(op.text).arg(op.px).arg(advance(op)).arg(op.rect.width())));
                QVERIFY(op.px >= 70);
            }
        QCOMPARE(texts, 31 * 3);
    }

    // Wherever the page ends, a heading stands on the same page as the paragraph it introduces.
    void headingKeptWithItsParagraph_data()
    {
        QTest::addColumn<int>("filler");
        for (int n = 20; n <= 40; ++n)
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void headingKeptWithItsParagraph()
    {
        QFETCH(int, filler);
        Document d;
        for (int i = 0; i < filler; ++i)
            d.body << paragraph(QStringLiteral("Filler paragraph %1 that takes one line.").arg(i));
        d.body << paragraph(QStringLiteral("Checking the fit"), Style::Heading);
        d.body << paragraph(QStringLiteral("Read the descriptions of your type and of the types that differ from yours by one "
                                           "letter. If another description fits better, trust your own judgement. Many people "
                                           "find their best-fitting type only after some reflection and conversation, and that "
                                           "is as it should be. Take your time with it."));
        const PagedDocument pages = layoutPages(d);
        QCOMPARE(pageOf(pages, QStringLiteral("Checking the fit")), pageOf(pages, QStringLiteral("Read the descriptions")));
    }

    // A type table of a large group keeps the group's preferences and the note on its own page:
    // the squares list fewer names instead.
    void typeTableWithItsSummaryOnOnePage_data()
    {
        QTest::addColumn<int>("perType");
        QTest::newRow("small group") << 2;
        QTest::newRow("large group") << 40;
    }
    void typeTableWithItsSummaryOnOnePage()
    {
        QFETCH(int, perType);
        Document d;
        Block header = paragraph(QStringLiteral("Type Table"), Style::Title);
        d.header << header << paragraph(QStringLiteral("Spring workshop"), Style::Subtitle);
        d.footer << paragraph(QStringLiteral("Type Table - Page ") + QChar(kPageMark), Style::Small);
        Block grid;
        grid.kind = Block::TypeGrid;
        grid.showNames = true;
        for (int i = 0; i < 16; ++i) {
            TypeCell cell;
            cell.code = QStringLiteral("T%1").arg(i);
            cell.count = perType;
            for (int n = 0; n < perType; ++n)
                cell.names << QStringLiteral("Person %1-%2").arg(i).arg(n);
            grid.cells << cell;
        }
        grid.total = 16 * perType;
        d.body << grid << paragraph(QStringLiteral("Preferences of the group"), Style::Subheading);
        Block prefs;
        prefs.kind = Block::Preferences;
        prefs.total = grid.total;
        for (const char* p : {"E", "I", "S", "N", "T", "F", "J", "P"})
            prefs.preferences << qMakePair(QString::fromLatin1(p), grid.total / 2);
        d.body << prefs
               << paragraph(QStringLiteral("Each square shows a type, how many people reported it (N) and their names. People "
                                           "whose four letters are not all recorded are not counted."),
                            Style::Caption);
        const PagedDocument pages = layoutPages(d);
        QCOMPARE(pages.pages.size(), 1);
        QCOMPARE(pageOf(pages, QStringLiteral("Each square shows")), 0);
        QVERIFY(pageOf(pages, QStringLiteral("Person 15-0")) == 0);
        if (perType == 2)
            QCOMPARE(pageOf(pages, QStringLiteral("more")), -1);  // every name shown
        else
            QCOMPARE(pageOf(pages, QStringLiteral("more")), 0);
    }

    // A document of sections (one person each) numbers each section's pages on their own, and the
    // footer of every page names the section it belongs to, as painted on a PDF page. Pages ahead of
    // the first section are numbered in the whole document.
    void pagesNumberedPerSection()
    {
        Document d;
        d.footer << paragraph(QChar(kSectionMark) + QStringLiteral(" - Page ") + QChar(kPageMark) + QStringLiteral(" of ")
                                  + QChar(kPagesMark),
                              Style::Small);
        d.body << paragraph(QStringLiteral("Before any section"));
        auto section = [&](const QString& name, int paragraphs) {
            Block b;
            b.kind = Block::Section;
            b.text = name;
            d.body << b;
            for (int i = 0; i < paragraphs; ++i)
                d.body << paragraph(QStringLiteral("%1, paragraph %2 of a description that takes a line or two of the page.")
                                        .arg(name).arg(i));
        };
        section(QStringLiteral("Ann Ames"), 60);
        section(QStringLiteral("Bo Brill"), 3);
        section(QStringLiteral("Cy Cole"), 1);
        const PagedDocument pages = layoutPages(d);
        QStringList numbers;
        for (int p = 0; p < pages.pages.size(); ++p) {
            const PageList::PageNumber n = pages.pages.numberOf(p);
            numbers << QStringLiteral("%1 %2/%3").arg(n.section).arg(n.page).arg(n.pages);
        }
        QCOMPARE(numbers, (QStringList{" 1/5", "Ann Ames 1/2", "Ann Ames 2/2", "Bo Brill 1/1", "Cy Cole 1/1"}));
        QCOMPARE(pageOf(pages, QStringLiteral("Bo Brill, paragraph 0")), 3);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sections.pdf"));
        QString error;
        QVERIFY2(writePdf(pdf, {&pages}, &error), qPrintable(error));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        for (const char* footer : {"Ann Ames - Page 2 of 2", "Bo Brill - Page 1 of 1", "Cy Cole - Page 1 of 1"})
            QVERIFY2(printed.contains(QLatin1String(footer)), qPrintable(printed));
    }

    // The text file's type table: every line of the grid has its borders in the same columns, and
    // a name too long for its square is shortened visibly, not cut into the border.
    void textTypeTableNames()
    {
        Document d;
        Block grid;
        grid.kind = Block::TypeGrid;
        grid.showNames = true;
        const QStringList codes = {QStringLiteral("ISTJ"), QStringLiteral("ISFJ"), QStringLiteral("INFJ"), QStringLiteral("INTJ"),
                                   QStringLiteral("ISTP"), QStringLiteral("ISFP"), QStringLiteral("INFP"), QStringLiteral("INTP"),
                                   QStringLiteral("ESTP"), QStringLiteral("ESFP"), QStringLiteral("ENFP"), QStringLiteral("ENTP"),
                                   QStringLiteral("ESTJ"), QStringLiteral("ESFJ"), QStringLiteral("ENFJ"), QStringLiteral("ENTJ")};
        for (const QString& code : codes) {
            TypeCell cell;
            cell.code = code;
            cell.count = 3;
            cell.names = {QStringLiteral("Carsten Gallowmere"), QStringLiteral("Magnus Birchfield"),
                          QStringLiteral("Maximilianowitschus Lang")};
            grid.cells << cell;
        }
        grid.total = 48;
        d.body << grid;
        const QStringList lines = renderText(d).split(QLatin1Char('\n'));
        QVERIFY(lines.contains(QStringLiteral("IJ  | ISTJ  N=3       | ISFJ  N=3       | INFJ  N=3       | INTJ  N=3       |")));
        int rows = 0;
        for (const QString& l : lines) {
            if (l.size() < 5 || l.at(4) != QLatin1Char('|'))
                continue;
            ++rows;
            QVERIFY2(l.size() <= 78, qPrintable(l));  // within the width of the file's rules
            for (int c = 0; c <= 4; ++c)
                QCOMPARE(l.at(4 + 18 * c), QLatin1Char('|'));
            for (int c = 0; c < 4; ++c)
                QCOMPARE(l.at(4 + 18 * c + 17), QLatin1Char(' '));  // a blank before each border
        }
        QVERIFY(rows >= 4);
        const QString all = lines.join(QLatin1Char('\n'));
        QVERIFY(all.contains(QStringLiteral("| Carsten G.      |")));
        QVERIFY(all.contains(QStringLiteral("| Magnus Birchfield|")) == false);
        QVERIFY(all.contains(QStringLiteral("| Magnus B.       |")));
        QVERIFY(all.contains(QStringLiteral("| Maximilianowits.|")) == false);
        QVERIFY(all.contains(QStringLiteral("| Maximilianowit. |")));
        // The column heads stand over the middle of their squares.
        const QString heads = lines.value(lines.indexOf(QRegularExpression(QStringLiteral("\\s+ST\\s+SF.*"))));
        QCOMPARE(heads.indexOf(QLatin1String("ST")), 5 + 7);
        QCOMPARE(heads.indexOf(QLatin1String("NT")), 5 + 3 * 18 + 7);
    }
};

QTEST_MAIN(TestPageLayout)
#include "tst_pagelayout.moc"
