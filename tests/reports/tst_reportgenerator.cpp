// The generator of the Reports folder: the markup of texts and documents, and a whole run over a
// small source folder.

#include "reports/generator/Generator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Widths of the two underscore runs that textToBody_data expects: the blank beside an @field label
// and one ruled line from @lines. The RTF rows spell out their own rules literally, so these
// constants don't touch them.
const QString kFieldLine(50, '_');
const QString kWriteLine(78, '_');

// Creates the parent folders first, so nested names such as memo/families/Note.txt work. The file
// is opened without text translation, so "\r\n" reaches the disk unchanged. A failed open or a
// short write gives false.
bool put(const QDir& dir, const QString& name, const QByteArray& text)
{
    dir.mkpath(QFileInfo(dir.filePath(name)).path());
    QFile f(dir.filePath(name));
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// An unreadable file yields "(missing)" rather than an empty string, so a failed comparison shows
// whether the file was absent or just blank.
QString take(const QDir& dir, const QString& name)
{
    QFile f(dir.filePath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("(missing)");
}

// A source folder with one form, one text family, one memo family and one document.
void writeSources(const QDir& src)
{
    // QVERIFY expands to a plain return, which is why this helper returns void. names.tsv is left
    // out here because each test writes its own table.
    QVERIFY(put(src, "src/list.json", "{\"title\": \"@TITLE@\", \"sort\": [@SORT@], \"variant\": \"@VARIANT@\"}"));
    QVERIFY(put(src, "src/text.json", "{\"heading\": \"@HEADING@\", \"body\": \"@BODY@\", \"variant\": \"@VARIANT@\"}"));
    // Tip One holds one [M] and one [G] line, so the plain and the M-prefixed output must differ.
    // The quotes in its title test JSON escaping, and the notes above the first marker must not
    // reach any output.
    QVERIFY(put(src, "text/tips.txt", "Notes before the first section.\n=== Tip One\n@title The \"first\" tip\n"
                                      "[M] Form M words\n[G] Other words\n=== Tip Two\nSecond\n"));
    // The first section has plain newlines and the second has CRLF, so one family covers both line
    // endings. Each key becomes a file name prefix: enfjNote.txt and eNote.txt.
    QVERIFY(put(src, "memo/families/Note.txt", "=== enfj\nFor ENFJ\n=== e\r\nFor E\r\n"));
    QVERIFY(put(src, "memo/NF.txt", "Idealists\n"));
    QVERIFY(put(src, "memo/NT.txt", "Rationals\n"));
    QVERIFY(put(src, "memo/SJ.txt", "Guardians\n"));
    QVERIFY(put(src, "memo/SP.txt", "Artisans\n"));
    QVERIFY(put(src, "docs/intro.txt", "# Intro\nA {brace}.\n"));
    // A "-" in the prefix or suffix list stands for none. Roster therefore yields 2 x 2 = 4 files,
    // and its SORT option fills @SORT@ in list.json. "#Tip Two" picks a single section of a source
    // instead of the whole file.
    QVERIFY(put(src, "manifest.txt",
                "# name | source | prefixes | suffixes [| options]\n"
                "Roster | list.json | -,C | -,E | SORT=\"LAST\", \"FIRST\"\n"
                "Tip One | text/tips.txt | -,M | -\n"
                "Four Temperaments | memo:temperament | - | -\n"
                "Intro.doc | doc:intro.txt,text/tips.txt#Tip Two | - | -\n"));
}

// Without extraRow, every row names a file the manifest produces. "TIP ONE" and "intro.DOC" differ
// in case from the manifest, so the run succeeds only when names are matched without regard to
// case.
QByteArray namesTable(const QByteArray& extraRow = {})
{
    return "# comment\n"
           "procedure\tkey\tkind\tname\tprefixes\tsuffixes\tmemo\n"
           "batch\t1\ttemplate\tRoster\t-,C\t-,E\t-\n"
           "batch\t2\ttemplate\tTIP ONE\tM\t-\t-\n"
           "batch\t3\ttemplate\tFour Temperaments\t-\t-\tNF.txt\n"
           "tips\t4\tdocument\tintro.DOC\t-\t-\t-\n"
           + extraRow;
}

}  // namespace

// Qt Test runs the private slots in declaration order and calls each test once per row of the slot
// with the same name plus _data. Q_OBJECT in a .cpp file is also why the .moc file is included at
// the end.
class TestReportGenerator : public QObject {
    Q_OBJECT
private slots:
    void textToBody_data();
    void textToBody();
    void textHeading();
    void textToRtf_data();
    void textToRtf();
    void sections();
    void wholeRun();
    void nameWithoutFileStopsTheRun_data();
    void nameWithoutFileStopsTheRun();
};

void TestReportGenerator::textToBody_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("formM");
    QTest::addColumn<QString>("body");

    // Inside the raw string \n is two characters, the JSON escape, not a line break. The blank
    // line survives within the one block, while the final newline is dropped.
    QTest::newRow("paragraphs are one text") << "One\ntwo\n\nThree\n" << false
                                              << R"({"static": "One\ntwo\n\nThree"})";
    // "[M]x" has no space after the bracket, so it isn't a marker and stays as text for both
    // forms.
    const QString marked = "[M] only M\n[G] others\n[M]x\nboth";
    QTest::newRow("Form M keeps [M] lines") << marked << true << R"({"static": "only M\n[M]x\nboth"})";
    QTest::newRow("others keep [G] lines") << marked << false << R"({"static": "others\n[M]x\nboth"})";
    QTest::newRow("quotes, backslashes, tabs") << "Say \"hi\"\tC:\\dir" << false
                                               << R"({"static": "Say \"hi\" C:\\dir"})";
    QTest::newRow("the title line is left out") << "@title T\nBody" << false << R"({"static": "Body"})";
    QTest::newRow("a field, then ruled lines")
        << "Name:\n@field Your \"name\"\n@lines 2\nEnd" << false
        << QString(R"({"static": "Name:"},)" "\n    "
                   R"({"fields": [["Your \"name\"", "%1"]]},)" "\n    "
                   R"({"static": "%2\n\n\n\n%2\n\nEnd"})")
               .arg(kFieldLine, kWriteLine);
    QTest::newRow("page, space and type grid")
        << "a\n@page\nb\n@space 12\n@typegrid\n" << false
        << "{\"static\": \"a\"},\n    {\"pageBreak\": true},\n    {\"static\": \"b\"},\n    {\"space\": 12},\n"
           "    {\"typeTable\": {\"blank\": true}}";
    // Blank text gives an empty string, not a static block with nothing in it.
    QTest::newRow("nothing") << "\n\n" << true << "";
}

void TestReportGenerator::textToBody()
{
    QFETCH(QString, text);
    QFETCH(bool, formM);
    QFETCH(QString, body);
    QCOMPARE(reportgen::textToBody(text, formM), body);
}

void TestReportGenerator::textHeading()
{
    // The heading is found below the first line, trimmed, and returned already escaped for JSON.
    QCOMPARE(reportgen::textHeading("Intro\n@title  A \"quoted\" heading \nBody", "Name"), QString(R"(A \"quoted\" heading)"));
    // "@titles" is a different word from "@title", so the heading falls back to the given name,
    // trimmed.
    QCOMPARE(reportgen::textHeading("Intro\n@titles no\n", " Name "), QString("Name"));
}

void TestReportGenerator::textToRtf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rtf");

    // Lines are trimmed and joined with a space until a blank line ends the paragraph. Braces and
    // backslashes are RTF syntax, so each needs a backslash in front.
    QTest::newRow("paragraphs joined, braces escaped")
        << "  first line\nsecond {x} \\ y\n\nnext" << "{\\pard\\sa140\\sl276\\slmult1\\fs22 first line second \\{x\\} \\\\ y\\par}\n"
                                                     "{\\pard\\sa140\\sl276\\slmult1\\fs22 next\\par}\n";
    // textToRtf takes no form flag: [M] lines are dropped and [G] lines kept. The closing @page
    // adds nothing to the expected output.
    QTest::newRow("headings, bullets, title")
        << "@title Top\n## Sub\n- point\n[M] gone\n[G] kept\n@page"
        << "{\\pard\\keepn\\sb240\\sa120\\b\\fs32\\cf1 Top\\par}\n"
           "{\\pard\\keepn\\sb200\\sa80\\b\\fs26 Sub\\par}\n"
           "{\\pard\\li400\\fi-240\\sa80\\fs22 \\bullet\\tab point\\par}\n"
           "{\\pard\\sa140\\sl276\\slmult1\\fs22 kept\\par}\n";
    QTest::newRow("field and lines")
        << "@field Name\n@lines 1"
        << "{\\pard\\sa200\\fs22 Name: ________________________________________\\par}\n"
           "{\\pard\\sa200\\fs22 ________________________________________________________________________\\par}\n";
    // One cell's four borders, ending in \cellx, which still needs a number. That number is the
    // cell's right edge measured from the left, so two equal columns end at 4800 and 9600.
    const QString cell = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
                         "\\cellx";
    QTest::newRow("a table: the first row bold, a gap after")
        << "| A | B |\n| 1 | 2 |\nAfter"
        << "\\trowd\\trgaph100\\trleft0" + cell + "4800" + cell + "9600\n"
               "\\pard\\intbl\\sa60\\fs20 \\b A\\b0\\cell\n\\pard\\intbl\\sa60\\fs20 \\b B\\b0\\cell\n\\row\n"
               "\\trowd\\trgaph100\\trleft0" + cell + "4800" + cell + "9600\n"
               "\\pard\\intbl\\sa60\\fs20 1\\cell\n\\pard\\intbl\\sa60\\fs20 2\\cell\n\\row\n"
               "\\pard\\sa120\\par\n"
               "{\\pard\\sa140\\sl276\\slmult1\\fs22 After\\par}\n";
}

void TestReportGenerator::textToRtf()
{
    QFETCH(QString, text);
    QFETCH(QString, rtf);
    QCOMPARE(reportgen::textToRtf(text), rtf);
}

void TestReportGenerator::sections()
{
    // Covers text before the first marker, spaces around a key, a blank line after a marker, an
    // indented line, an empty section and a last marker without a newline. The indent of " one" is
    // kept, and the empty sections still count.
    const QList<reportgen::Section> s = reportgen::readSections("before\r\n===  One \r\n\r\nbody\r\n one\r\n=== Two\r\n=== Three");
    QCOMPARE(s.size(), 3);
    QCOMPARE(s[0].key, QString("One"));
    QCOMPARE(s[0].text, QString("body\n one"));
    QCOMPARE(s[1].key, QString("Two"));
    QCOMPARE(s[1].text, QString());
    QCOMPARE(s[2].key, QString("Three"));
}

void TestReportGenerator::wholeRun()
{
    QTemporaryDir dir;
    const QDir src(dir.filePath("src"));
    const QDir out(dir.filePath("out"));
    writeSources(src);
    QVERIFY(put(src, "names.tsv", namesTable()));
    QString error;
    QVERIFY2(reportgen::generate(src.path(), out.path(), &error), qPrintable(error));

    // The exact list also catches stray files. A prefix joins the name directly and a suffix
    // follows a space, as in "CRoster E.RSW".
    QStringList expected{"Roster.RSW", "Roster E.RSW", "CRoster.RSW", "CRoster E.RSW", "Tip One.RSW", "MTip One.RSW",
                         "Four Temperaments.RSW", "Intro.doc", "NF.txt", "NT.txt", "SJ.txt", "SP.txt",
                         "enfjNote.txt", "eNote.txt", "names.tsv"};
    // Sorted to match QDir::Name; both orders are case-sensitive, so "eNote.txt" comes after the
    // capitalised names.
    expected.sort();
    QCOMPARE(out.entryList(QDir::Files, QDir::Name), expected);

    // A form's options and variant.
    QCOMPARE(take(out, "CRoster E.RSW"),
             QString(R"({"title": "Roster", "sort": ["LAST", "FIRST"], "variant": {"colour": true, "formM": false, "scope": "E"}})"));
    // A text family's section, for Form M and for the others.
    QCOMPARE(take(out, "MTip One.RSW"),
             QString("{\"heading\": \"The \\\"first\\\" tip\", \"body\": [\n    {\"static\": \"Form M words\"}\n  ], "
                     "\"variant\": {\"colour\": false, \"formM\": true, \"scope\": \"\"}}"));
    QVERIFY(take(out, "Tip One.RSW").contains("{\"static\": \"Other words\"}"));
    // A family of memo texts: one file per section.
    QCOMPARE(take(out, "eNote.txt"), QString("For E\n"));
    // The four temperament texts, one to a page.
    QCOMPARE(take(out, "Four Temperaments.RSW"),
             QString("{\"heading\": \"Four Temperaments\", \"body\": [\n    {\"static\": \"Idealists\"},\n    "
                     "{\"pageBreak\": true},\n    {\"static\": \"Rationals\"},\n    {\"pageBreak\": true},\n    "
                     "{\"static\": \"Guardians\"},\n    {\"pageBreak\": true},\n    {\"static\": \"Artisans\"}\n  ], "
                     "\"variant\": {\"colour\": false, \"formM\": false, \"scope\": \"\"}}"));
    // A document joins its parts with a page break.
    const QString doc = take(out, "Intro.doc");
    // Only the start of the RTF header is checked, which leaves the rest of the preamble free to
    // change.
    QVERIFY2(doc.startsWith("{\\rtf1\\ansi\\ansicpg1252"), qPrintable(doc));
    // The "# Intro" line gets the same style as an @title line. The final brace closes the group
    // opened by the header.
    QVERIFY2(doc.endsWith("{\\pard\\keepn\\sb240\\sa120\\b\\fs32\\cf1 Intro\\par}\n"
                          "{\\pard\\sa140\\sl276\\slmult1\\fs22 A \\{brace\\}.\\par}\n"
                          "\\page\n{\\pard\\sa140\\sl276\\slmult1\\fs22 Second\\par}\n}\n"),
             qPrintable(doc));
    // The table is passed on unchanged, with its comment line and its own spelling of the names.
    QCOMPARE(take(out, "names.tsv"), QString::fromUtf8(namesTable()));
}

void TestReportGenerator::nameWithoutFileStopsTheRun_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("missing");
    // Each row adds one entry to a table that is otherwise complete, so the named file is the only
    // cause of failure. Roster has no M prefix or C suffix in the manifest.
    QTest::newRow("template variant") << QByteArray("batch\t5\ttemplate\tRoster\tM\tC\t-\n") << "MRoster C.RSW";
    QTest::newRow("document") << QByteArray("tips\t6\tdocument\tOther.doc\t-\t-\t-\n") << "Other.doc";
    // <type> stands for each type in turn. The memo family has a section for enfj but none for
    // enfp, so enfpNote.txt is among the files not found.
    QTest::newRow("per-type memo text") << QByteArray("batch\t7\ttemplate\tRoster\t-\t-\t<type>Note.txt\n") << "enfpNote.txt";
}

void TestReportGenerator::nameWithoutFileStopsTheRun()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, missing);
    QTemporaryDir dir;
    const QDir src(dir.filePath("src"));
    const QDir out(dir.filePath("out"));
    writeSources(src);
    QVERIFY(put(src, "names.tsv", namesTable(row)));
    QString error;
    QVERIFY(!reportgen::generate(src.path(), out.path(), &error));
    // The error lists missing files one per line with a two-space indent; matching the break and
    // indent ties the name to the start of an entry.
    QVERIFY2(error.contains("\n  " + missing), qPrintable(error));
    // The print procedures never see a table that names a file the folder lacks.
    QVERIFY(!QFile::exists(out.filePath("names.tsv")));
}

// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestReportGenerator)
#include "tst_reportgenerator.moc"
