// Makes the introductory overheads from overheads.txt: for each of the three styles, one
// presentation holding all of them and one presentation per overhead, as flat ODP files that
// LibreOffice Impress opens.
//
//   qzrm_slidegen SOURCE HANDOUTS_FOLDER
//
// The layout is computed here (text heights estimated from the font size), so a slide whose text
// would run off the page stops the build instead of shipping a cut-off overhead.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamWriter>
#include <cmath>
#include <cstdio>

namespace {

// Readers of the file match these URIs character by character; the prefixes given in document()
// are only shorthand for them. A changed letter here would make the elements unknown to Impress.
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kDraw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString kPresentation = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:presentation:1.0");
const QString kDc = QStringLiteral("http://purl.org/dc/elements/1.1/");

// One block of an overhead. The kind decides how page() measures and places it. There is at least
// one cell even for empty text, so page() can read cells[0] and divide the width by the number of
// cells.
struct Item {
    enum Kind { Paragraph, Point, Quote, TableHead, TableRow, Note } kind;
    QStringList cells;  // one cell except for table rows
};

// The base name serves as the page's name and as the file name of the single presentation, so it
// has to be unique and fit for a file name. The items keep the order of the source.
struct Overhead {
    QString baseName;
    QString title;
    QList<Item> items;
};

// The two optional fills also choose the drawing: without a band the title gets a rule under it,
// and without a heading fill the table heading does. Writer keeps a reference to its style, so the
// style must outlive it.
struct Style {
    QString folder;       // per-slide folder and the all-slides file's suffix
    double width, height;  // page, cm
    const char* orientation;
    double titlePt, bodyPt;
    const char* background;
    const char* titleColour;
    const char* textColour;
    const char* accent;      // bullets, rules, table headings
    const char* band;        // fill behind the title, or nullptr
    const char* headFill;    // fill behind table headings, or nullptr
};

// Black and white for copying, colour handouts for colour printers (portrait, light page),
// colour overheads for a projector (a dark page with light text).
const Style kStyles[] = {
    {QStringLiteral("BW"), 27.94, 21.59, "landscape", 36, 24, "#ffffff", "#000000", "#000000",
     "#000000", nullptr, nullptr},
    {QStringLiteral("ColorHandouts"), 21.59, 27.94, "portrait", 30, 20, "#ffffff", "#ffffff",
     "#1e1e1e", "#1f5f8b", "#1f5f8b", "#dbe9f4"},
    {QStringLiteral("ColorOverheads"), 25.4, 19.05, "landscape", 36, 22, "#15233f", "#ffc94a",
     "#ffffff", "#ffc94a", nullptr, "#24406b"},
};

constexpr double kMargin = 1.5;        // cm
// There are 72 points to the inch of 2.54 cm, so 24 pt is about 0.85 cm. Lengths in this program
// are in centimetres and font sizes in points; this factor joins them.
constexpr double kCmPerPoint = 2.54 / 72.0;
constexpr double kLineFactor = 1.25;   // line height per font size
// At 24 pt a character counts as 0.85 x 0.56, about 0.47 cm, so a frame 24.94 cm wide holds 52 of
// them. A smaller factor would let more text pass the page check than may really fit.
constexpr double kCharFactor = 0.56;   // average character width per font size (generous)
constexpr double kBoldCharFactor = 0.63;
constexpr double kGap = 0.2;           // between blocks, cm

// Returns false so that a caller can report and give up in a single return statement.
bool fail(const QString& message)
{
    std::fprintf(stderr, "qzrm_slidegen: %s\n", qPrintable(message));
    return false;
}

// Reads the source line by line: "== name" opens an overhead, the next line that counts is its
// title, and the lines after it become items by their first characters. It stops at the first
// error, and the list may then hold the overheads read so far.
bool parse(const QString& path, QList<Overhead>* out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1").arg(path));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    bool wantTitle = false;
    int lineNo = 0;
    while (!in.atEnd()) {
        // Trimming makes indentation meaningless. It also takes the space from a marker with
        // nothing after it, so a lone "-" is read as a paragraph.
        const QString line = in.readLine().trimmed();
        // Blank and comment lines are counted too, so that the number in an error message agrees
        // with the one an editor shows.
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Tested before the title, so a heading line opens a new overhead even where a title was
        // expected.
        if (line.startsWith(QLatin1String("== "))) {
            out->append({line.mid(3).trimmed(), {}, {}});
            wantTitle = true;
            continue;
        }
        if (out->isEmpty())
            return fail(QStringLiteral("%1:%2: text before the first overhead").arg(path).arg(lineNo));
        Overhead& o = out->last();
        // The title is taken whole, before the markers are looked at, so it may begin with "- " or
        // contain a bar without becoming an item.
        if (wantTitle) {
            o.title = line;
            wantTitle = false;
            continue;
        }
        auto rest = [&](int n) { return line.mid(n).trimmed(); };
        // The order of the tests matters. Markers come before the bar, so "- a | b" is one point
        // with a bar in its text, while "a | b" is a table row of two cells and "* a | b" a
        // heading of two.
        if (line.startsWith(QLatin1String("- ")))
            o.items.append({Item::Point, {rest(2)}});
        else if (line.startsWith(QLatin1String("> ")))
            o.items.append({Item::Quote, {rest(2)}});
        else if (line.startsWith(QLatin1String("~ ")))
            o.items.append({Item::Note, {rest(2)}});
        else if (line.startsWith(QLatin1String("* ")))
            o.items.append({Item::TableHead, rest(2).split(QLatin1Char('|'))});
        else if (line.contains(QLatin1Char('|')))
            o.items.append({Item::TableRow, line.split(QLatin1Char('|'))});
        else
            o.items.append({Item::Paragraph, {line}});
        // Removes the blanks around the bars, so "a | b" gives "a" and "b". page() relies on this
        // when it looks at a cell's first character.
        for (QString& cell : o.items.last().cells)
            cell = cell.trimmed();
    }
    return true;
}

// Two decimals, a tenth of a millimetre. QString::number writes a point whatever the locale, as
// the file format needs; 27.94 becomes "27.94cm".
QString cm(double v) { return QString::number(v, 'f', 2) + QStringLiteral("cm"); }

// Lines the text takes in a frame `width` cm wide at `points`.
int lineCount(const QString& text, double width, double points, bool bold)
{
    // The estimate rests on an average width, not on real font metrics, so it gives the same
    // result on a machine without the font.
    const double charWidth = points * kCmPerPoint * (bold ? kBoldCharFactor : kCharFactor);
    // At least one character per line: with zero, the loop that breaks long words would never end.
    const int perLine = std::max(1, int(width / charWidth));
    // Counting starts at one, so empty text still takes up a line.
    int lines = 1, used = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int len = int(word.size());
        // The 1 stands for the space before the word. With 10 characters to the line, "hello
        // world" needs 5 + 1 + 5 = 11, so "world" starts a second line and used becomes 5.
        if (used > 0 && used + 1 + len > perLine) {
            ++lines;
            used = len;
        } else {
            used += (used > 0 ? 1 : 0) + len;
        }
        // With 10 to the line, a first word of 25 characters leaves 15 and then 5, which makes
        // three lines; the next word goes on after those 5.
        while (used > perLine) {  // a word longer than the line breaks
            ++lines;
            used -= perLine;
        }
    }
    return lines;
}

// The 0.1 equals the top and bottom padding of 0.05 cm each set in graphicStyle(), so the two must
// change together. One line at 24 pt gives 0.85 x 1.25 + 0.1, about 1.16 cm.
double textHeight(const QString& text, double width, double points, bool bold = false)
{
    return lineCount(text, width, points, bold) * points * kCmPerPoint * kLineFactor + 0.1;
}

// Writes one presentation to a device that the caller owns and has opened. Call document() once,
// then look at ok. Styles are written before the pages that refer to them by name, so a name used
// in page() must also be made in styles().
class Writer {
public:
    Writer(QIODevice* device, const Style& style) : x(device), s(style) { x.setAutoFormatting(true); }

    // The parts follow the order the format lays down: meta, fonts, styles, automatic styles,
    // master styles, body. When a page fails, the method returns with elements still open, and the
    // output is then not usable; write() throws it away.
    void document(const QString& title, const QList<const Overhead*>& overheads)
    {
        x.writeStartDocument();
        // Declared before the root element is started, so the declarations land on the root and
        // hold for the whole document. Otherwise the stream writer would make up prefixes of its
        // own.
        x.writeNamespace(kOffice, QStringLiteral("office"));
        x.writeNamespace(kStyle, QStringLiteral("style"));
        x.writeNamespace(kText, QStringLiteral("text"));
        x.writeNamespace(kDraw, QStringLiteral("draw"));
        x.writeNamespace(kFo, QStringLiteral("fo"));
        x.writeNamespace(kSvg, QStringLiteral("svg"));
        x.writeNamespace(kPresentation, QStringLiteral("presentation"));
        x.writeNamespace(kDc, QStringLiteral("dc"));
        x.writeStartElement(kOffice, QStringLiteral("document"));
        x.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.3"));
        // A flat file has no package around it to tell its type, so the root element must carry
        // it.
        x.writeAttribute(kOffice, QStringLiteral("mimetype"),
                         QStringLiteral("application/vnd.oasis.opendocument.presentation"));
        x.writeStartElement(kOffice, QStringLiteral("meta"));
        x.writeTextElement(kDc, QStringLiteral("title"), title);
        x.writeEndElement();
        fontFaces();
        // Impress reads the master pages' page layouts only when the document has common styles.
        x.writeEmptyElement(kOffice, QStringLiteral("styles"));
        styles();
        x.writeStartElement(kOffice, QStringLiteral("master-styles"));
        // An empty element takes the attributes written right after it and closes by itself. The
        // end call below therefore closes master-styles, not the master page.
        x.writeEmptyElement(kStyle, QStringLiteral("master-page"));
        x.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("Overhead"));
        x.writeAttribute(kStyle, QStringLiteral("page-layout-name"), QStringLiteral("PM1"));
        x.writeAttribute(kDraw, QStringLiteral("style-name"), QStringLiteral("dp1"));
        x.writeEndElement();
        x.writeStartElement(kOffice, QStringLiteral("body"));
        x.writeStartElement(kOffice, QStringLiteral("presentation"));
        for (const Overhead* o : overheads)
            if (!page(*o))
                return;
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndDocument();
    }

    // Turns false when a page's text does not fit. It says nothing of device errors; those show
    // when write() commits the file.
    bool ok = true;

private:
    // Splits each name at its colon and turns the prefix into a namespace: "fo:color" is written
    // as color in kFo. A prefix not listed here falls to the style namespace, so a new one needs
    // its own branch.
    void props(const QString& ns, const char* element, const QList<QPair<QString, QString>>& attrs)
    {
        x.writeEmptyElement(ns, QLatin1String(element));
        for (const auto& a : attrs) {
            const int colon = int(a.first.indexOf(QLatin1Char(':')));
            const QString prefix = a.first.left(colon);
            const QString& uri = prefix == QLatin1String("fo")      ? kFo
                                 : prefix == QLatin1String("draw")  ? kDraw
                                 : prefix == QLatin1String("svg")   ? kSvg
                                 : prefix == QLatin1String("presentation") ? kPresentation
                                                                    : kStyle;
            x.writeAttribute(uri, a.first.mid(colon + 1), a.second);
        }
    }

    // Leaves the style element open for the caller to add properties and close.
    void beginStyle(const QString& name, const char* family)
    {
        x.writeStartElement(kStyle, QStringLiteral("style"));
        x.writeAttribute(kStyle, QStringLiteral("name"), name);
        x.writeAttribute(kStyle, QStringLiteral("family"), QLatin1String(family));
    }

    // Declares the family under the name that paragraphStyle() refers to. The inner quotes belong
    // to the value, because the family name contains a space.
    void fontFaces()
    {
        x.writeStartElement(kOffice, QStringLiteral("font-face-decls"));
        x.writeEmptyElement(kStyle, QStringLiteral("font-face"));
        x.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("DejaVu Sans"));
        x.writeAttribute(kSvg, QStringLiteral("font-family"), QStringLiteral("'DejaVu Sans'"));
        x.writeAttribute(kStyle, QStringLiteral("font-family-generic"), QStringLiteral("swiss"));
        x.writeEndElement();
    }

    // A null fill or stroke turns that part off. Growing is disabled so that a frame keeps the
    // height page() calculated, and wrapping is on because lineCount() assumes it.
    void graphicStyle(const QString& name, const char* fill, const char* stroke)
    {
        beginStyle(name, "graphic");
        QList<QPair<QString, QString>> p{
            {QStringLiteral("draw:fill"), fill ? QStringLiteral("solid") : QStringLiteral("none")},
            {QStringLiteral("draw:stroke"), stroke ? QStringLiteral("solid") : QStringLiteral("none")},
            {QStringLiteral("draw:textarea-vertical-align"), QStringLiteral("top")},
            {QStringLiteral("draw:auto-grow-height"), QStringLiteral("false")},
            {QStringLiteral("fo:padding-top"), QStringLiteral("0.05cm")},
            {QStringLiteral("fo:padding-bottom"), QStringLiteral("0.05cm")},
            {QStringLiteral("fo:padding-left"), QStringLiteral("0.1cm")},
            {QStringLiteral("fo:padding-right"), QStringLiteral("0.1cm")},
            {QStringLiteral("fo:wrap-option"), QStringLiteral("wrap")}};
        if (fill)
            p << QPair{QStringLiteral("draw:fill-color"), QString::fromLatin1(fill)};
        if (stroke)
            p << QPair{QStringLiteral("svg:stroke-color"), QString::fromLatin1(stroke)}
              << QPair{QStringLiteral("svg:stroke-width"), QStringLiteral("0.06cm")};
        props(kStyle, "graphic-properties", p);
        x.writeEndElement();
    }

    // The size given here decides how the text is drawn, while page() passes its own to
    // textHeight(). The two must agree, or the page check measures something other than what is
    // shown.
    void paragraphStyle(const QString& name, double points, const char* colour, bool bold,
                        bool italic, const char* align = "start")
    {
        beginStyle(name, "paragraph");
        props(kStyle, "paragraph-properties", {{QStringLiteral("fo:text-align"), QLatin1String(align)}});
        props(kStyle, "text-properties",
              {{QStringLiteral("style:font-name"), QStringLiteral("DejaVu Sans")},
               {QStringLiteral("fo:font-size"), QString::number(points) + QStringLiteral("pt")},
               {QStringLiteral("fo:color"), QLatin1String(colour)},
               {QStringLiteral("fo:font-weight"), bold ? QStringLiteral("bold") : QStringLiteral("normal")},
               {QStringLiteral("fo:font-style"), italic ? QStringLiteral("italic") : QStringLiteral("normal")}});
        x.writeEndElement();
    }

    void styles()
    {
        x.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
        x.writeStartElement(kStyle, QStringLiteral("page-layout"));
        x.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("PM1"));
        // The page margins are zero because page() adds kMargin itself. Coordinates therefore
        // start at the paper's edge, which lets the title band run across the full width.
        props(kStyle, "page-layout-properties",
              {{QStringLiteral("fo:margin-top"), QStringLiteral("0cm")},
               {QStringLiteral("fo:margin-bottom"), QStringLiteral("0cm")},
               {QStringLiteral("fo:margin-left"), QStringLiteral("0cm")},
               {QStringLiteral("fo:margin-right"), QStringLiteral("0cm")},
               {QStringLiteral("fo:page-width"), cm(s.width)},
               {QStringLiteral("fo:page-height"), cm(s.height)},
               {QStringLiteral("style:print-orientation"), QLatin1String(s.orientation)}});
        x.writeEndElement();
        // Both the master page and each single page name this style, which carries the background
        // colour.
        beginStyle(QStringLiteral("dp1"), "drawing-page");
        props(kStyle, "drawing-page-properties",
              {{QStringLiteral("draw:fill"), QStringLiteral("solid")},
               {QStringLiteral("draw:fill-color"), QLatin1String(s.background)},
               {QStringLiteral("draw:background-size"), QStringLiteral("full")},
               {QStringLiteral("presentation:background-visible"), QStringLiteral("true")},
               {QStringLiteral("presentation:background-objects-visible"), QStringLiteral("true")}});
        x.writeEndElement();
        // The four graphic styles are made for every style, even where a null colour leaves one
        // without fill; page() then does not draw with it.
        graphicStyle(QStringLiteral("grText"), nullptr, nullptr);
        graphicStyle(QStringLiteral("grBand"), s.band, nullptr);
        graphicStyle(QStringLiteral("grHead"), s.headFill, nullptr);
        graphicStyle(QStringLiteral("grRule"), nullptr, s.accent);
        paragraphStyle(QStringLiteral("pTitle"), s.titlePt, s.titleColour, true, false);
        paragraphStyle(QStringLiteral("pBody"), s.bodyPt, s.textColour, false, false);
        paragraphStyle(QStringLiteral("pBullet"), s.bodyPt, s.accent, true, false);
        // The +2 here and the -4 for notes are repeated in page() where the heights are measured;
        // change them in both places.
        paragraphStyle(QStringLiteral("pQuote"), s.bodyPt + 2, s.textColour, false, true);
        paragraphStyle(QStringLiteral("pHead"), s.bodyPt, s.accent, true, false);
        paragraphStyle(QStringLiteral("pCell"), s.bodyPt, s.textColour, false, false);
        paragraphStyle(QStringLiteral("pCentre"), s.bodyPt, s.textColour, false, false, "center");
        paragraphStyle(QStringLiteral("pNote"), s.bodyPt - 4, s.textColour, false, true);
        // Where the title has a band the footer is grey; elsewhere it takes the text colour, which
        // stays readable on the dark page.
        paragraphStyle(QStringLiteral("pFooter"), 9, s.band ? "#5a5a5a" : s.textColour, false, false);
        x.writeEndElement();
    }

    // Position and size are in centimetres from the page's top left corner. The text is escaped as
    // it is written, so "&" and "<" may stand in the source as they are.
    void frame(const char* graphic, const char* paragraph, double px, double py, double w, double h,
               const QString& text)
    {
        x.writeStartElement(kDraw, QStringLiteral("frame"));
        x.writeAttribute(kDraw, QStringLiteral("style-name"), QLatin1String(graphic));
        x.writeAttribute(kDraw, QStringLiteral("text-style-name"), QLatin1String(paragraph));
        x.writeAttribute(kSvg, QStringLiteral("x"), cm(px));
        x.writeAttribute(kSvg, QStringLiteral("y"), cm(py));
        x.writeAttribute(kSvg, QStringLiteral("width"), cm(w));
        x.writeAttribute(kSvg, QStringLiteral("height"), cm(h));
        x.writeStartElement(kDraw, QStringLiteral("text-box"));
        x.writeStartElement(kText, QStringLiteral("p"));
        x.writeAttribute(kText, QStringLiteral("style-name"), QLatin1String(paragraph));
        x.writeCharacters(text);
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
    }

    void rect(const char* graphic, double px, double py, double w, double h)
    {
        x.writeEmptyElement(kDraw, QStringLiteral("rect"));
        x.writeAttribute(kDraw, QStringLiteral("style-name"), QLatin1String(graphic));
        x.writeAttribute(kSvg, QStringLiteral("x"), cm(px));
        x.writeAttribute(kSvg, QStringLiteral("y"), cm(py));
        x.writeAttribute(kSvg, QStringLiteral("width"), cm(w));
        x.writeAttribute(kSvg, QStringLiteral("height"), cm(h));
    }

    void rule(double x1, double y, double x2)
    {
        x.writeEmptyElement(kDraw, QStringLiteral("line"));
        x.writeAttribute(kDraw, QStringLiteral("style-name"), QStringLiteral("grRule"));
        x.writeAttribute(kSvg, QStringLiteral("x1"), cm(x1));
        x.writeAttribute(kSvg, QStringLiteral("y1"), cm(y));
        x.writeAttribute(kSvg, QStringLiteral("x2"), cm(x2));
        x.writeAttribute(kSvg, QStringLiteral("y2"), cm(y));
    }

    // Works downwards with y as the top of the next free place: each block is measured, framed at
    // y, and y moves on by its height and a gap. Later shapes lie over earlier ones, so fills are
    // drawn before their text. The fit is checked only at the end, so the message can tell the
    // full overrun.
    bool page(const Overhead& o)
    {
        x.writeStartElement(kDraw, QStringLiteral("page"));
        x.writeAttribute(kDraw, QStringLiteral("name"), o.baseName);
        x.writeAttribute(kDraw, QStringLiteral("style-name"), QStringLiteral("dp1"));
        x.writeAttribute(kDraw, QStringLiteral("master-page-name"), QStringLiteral("Overhead"));

        const double inner = s.width - 2 * kMargin;
        // Measured as bold, like the pTitle style; bold letters count as wider and can bring the
        // title to one more line.
        const double titleH = textHeight(o.title, inner, s.titlePt, true);
        double y = kMargin;
        if (s.band) {
            // The band starts at the paper's edge and ends 0.6 cm below the margin plus the
            // title's height. For a one-line title at 30 pt, 1.42 cm high, that is 3.52 cm.
            rect("grBand", 0, 0, s.width, kMargin + titleH + 0.6);
            y = kMargin + 0.1;
        }
        frame("grText", "pTitle", kMargin, y, inner, titleH, o.title);
        y += titleH + 0.3;
        if (!s.band)
            rule(kMargin, y, s.width - kMargin);
        // With a band, y has to clear its lower edge: 1.6 + 1.42 + 0.3 + 0.9 gives 4.22 cm, 0.7
        // below the band in the example above. Without one, the text starts 0.6 cm under the rule.
        y += s.band ? 0.9 : 0.6;

        const double bodyLine = s.bodyPt * kCmPerPoint * kLineFactor;
        const double bulletW = 1.0;
        const double footerH = 0.6;
        // The lowest edge for text, above the footer's strip. On a page 21.59 cm high it is 21.59
        // - 1.5 - 0.6 = 19.49 cm.
        const double noteBottom = s.height - kMargin - footerH;
        // A note is held back until the other items are placed, since it stands at the foot of the
        // page wherever the source has it. With several notes the last one counts.
        QString note;
        for (qsizetype i = 0; i < o.items.size(); ++i) {
            const Item& item = o.items[i];
            switch (item.kind) {
            case Item::Paragraph: {
                const double h = textHeight(item.cells[0], inner, s.bodyPt);
                frame("grText", "pBody", kMargin, y, inner, h, item.cells[0]);
                y += h + kGap;
                break;
            }
            case Item::Point: {
                // The text is measured in the width left beside the bullet's column, the same
                // width its frame gets below.
                const double h = textHeight(item.cells[0], inner - bulletW, s.bodyPt);
                frame("grText", "pBullet", kMargin, y, bulletW, bodyLine + 0.2, QStringLiteral("•"));
                frame("grText", "pBody", kMargin + bulletW, y, inner - bulletW, h, item.cells[0]);
                y += h + kGap;
                break;
            }
            case Item::Quote: {
                // A quote is set in by 1 cm on both sides, hence the 2, and has a double gap after
                // it.
                const double h = textHeight(item.cells[0], inner - 2, s.bodyPt + 2);
                frame("grText", "pQuote", kMargin + 1, y, inner - 2, h, item.cells[0]);
                y += h + 2 * kGap;
                break;
            }
            case Item::TableHead:
            case Item::TableRow: {
                const bool head = item.kind == Item::TableHead;
                const int columns = int(item.cells.size());
                // Each row divides the width by its own number of cells, so columns line up only
                // between rows with equally many.
                const double colW = inner / columns;
                double rowH = 0;
                // The highest cell sets the height of the whole row. Measuring 0.4 cm narrower
                // than the frame makes the estimate lean towards more lines.
                for (const QString& cell : item.cells)
                    rowH = std::max(rowH, textHeight(cell, colW - 0.4, s.bodyPt, head));
                if (head && s.headFill)
                    rect("grHead", kMargin, y, inner, rowH);
                for (int c = 0; c < columns; ++c) {
                    // A cell that begins with this arrow is centred, except in a heading, where
                    // the heading style comes first.
                    const bool scale = item.cells[c].startsWith(QStringLiteral("◀"));
                    frame("grText", head ? "pHead" : scale ? "pCentre" : "pCell",
                          kMargin + c * colW, y, colW, rowH, item.cells[c]);
                }
                y += rowH;
                if (head && !s.headFill)
                    rule(kMargin, y + 0.05, s.width - kMargin);
                // A heading leaves more room than a row, since its rule may lie 0.05 cm below it.
                y += head ? 0.25 : 0.1;
                break;
            }
            case Item::Note:
                note = item.cells[0];
                break;
            }
        }
        double limit = noteBottom;
        // The note grows upwards from noteBottom and lowers the limit for the rest. A one-line
        // note at 20 pt is 0.98 cm high, so a limit of 19.49 becomes 19.49 - 0.98 - 0.2 = 18.31
        // cm.
        if (!note.isEmpty()) {
            const double h = textHeight(note, inner, s.bodyPt - 4);
            frame("grText", "pNote", kMargin, noteBottom - h, inner, h, note);
            limit = noteBottom - h - kGap;
        }
        // The strip begins 0.2 cm below noteBottom, so neither the body nor a note that fits can
        // touch it.
        frame("grText", "pFooter", kMargin, s.height - kMargin + 0.2 - footerH, inner, footerH,
              QStringLiteral("The Korvaning RaduRer  ·  Introductory overheads"));
        x.writeEndElement();
        // y already includes the gap after the last block, so that gap must fit as well. With y at
        // 19.99 and a limit of 19.49 the message says 0.5 cm.
        if (y > limit) {
            ok = fail(QStringLiteral("%1 (%2): the text runs %3 cm past the page")
                          .arg(o.baseName, s.folder, QString::number(y - limit, 'f', 1)));
            return false;
        }
        return true;
    }

    QXmlStreamWriter x;
    const Style& s;
};

// QSaveFile writes to a temporary file and puts it in place only at commit(). Each return before
// that drops the new content and leaves an existing file as it was, so a page that runs over does
// not replace a good presentation.
bool write(const QString& path, const Style& style, const QString& title,
           const QList<const Overhead*>& overheads)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1").arg(path));
    Writer w(&f, style);
    w.document(title, overheads);
    // The page has already printed its message, so nothing more is said here.
    if (!w.ok)
        return false;
    if (!f.commit())
        return fail(QStringLiteral("cannot write %1").arg(path));
    return true;
}

}  // namespace

// Exit codes: 2 for a wrong call, 1 for a failure that has been reported, 0 when every file is
// written. The first failure ends the run; files committed before it stay.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: qzrm_slidegen SOURCE HANDOUTS_FOLDER\n");
        return 2;
    }
    QList<Overhead> overheads;
    if (!parse(args[1], &overheads))
        return 1;
    // An exact count, so that an overhead lost or added by a slip in the source stops the run
    // before a file is written.
    if (overheads.size() != 19) {
        fail(QStringLiteral("%1 holds %2 overheads, not 19").arg(args[1]).arg(overheads.size()));
        return 1;
    }
    const QDir out(args[2]);
    for (const Style& style : kStyles) {
        // mkpath() also makes the missing parents, among them the output folder that the joint
        // file goes into, and succeeds if they exist. The comma drops the false from fail() and
        // makes 1 the exit code.
        if (!out.mkpath(style.folder))
            return fail(QStringLiteral("cannot make %1").arg(out.filePath(style.folder))), 1;
        // The list holds pointers into overheads, which must not change while they are in use.
        QList<const Overhead*> all;
        for (const Overhead& o : overheads)
            all << &o;
        if (!write(out.filePath(QStringLiteral("AllSlides%1.fodp").arg(style.folder)), style,
                   QStringLiteral("Introductory Overheads"), all))
            return 1;
        // One file per overhead, such as BW/name.fodp, with a list of just that one. Together with
        // the joint file this makes 20 files per style. Two overheads with the same base name
        // would write to the same file, and the later one would stay.
        for (const Overhead& o : overheads)
            if (!write(out.filePath(style.folder + QLatin1Char('/') + o.baseName + QStringLiteral(".fodp")),
                       style, o.title, {&o}))
                return 1;
    }
    return 0;
}
