/*
 * Loads report templates from JSON files and composes them, with a set of records, into the blocks
 * that a document is made of. loadTemplate() reads and checks a template, and compose() then makes
 * the header, the footer and the body parts that need no records, and leaves detail sections,
 * tables and labels to be composed in units on demand. BlockReader walks those units and hands out
 * their blocks one after another. Composer does the actual work for both stages, filling
 * placeholders from the records, and ComposeCaches carries what one unit worked out over to the
 * next. The records given to compose() must stay alive and unchanged for as long as the document
 * is read, because later units still read them.
 */
#include "reportengine/Template.h"

#include "platform/files/InputFile.h"
#include "reportengine/DataViews.h"
#include "reportengine/Paths.h"
#include "reportengine/TemplateCheck.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace reportengine {

namespace {

// Names the file without its folder. Both texts go into a single arg() call, so a "%2" that
// happens to stand in a file name is printed as it is and not taken for a place to fill.
ReportError invalid(const QString& path, const QString& why)
{
    return ReportError::make(ErrorCode::TemplateInvalid,
                             QStringLiteral("The report template \"%1\" cannot be used: %2.").arg(QFileInfo(path).fileName(), why));
}

// The largest shipped template is some 20 KB: a file far larger is no template, and is not read.
constexpr qint64 kTemplateLimit = qint64(1) << 20;

// Each detail section repeats what it holds for every record, so nested ones multiply: two
// sections deep over a thousand people is already a million passes. The shipped templates use one.
constexpr int kDetailNestingLimit = 2;

// How deep detail sections nest in `elements` (0: none). The JSON reader bounds the recursion.
int detailNesting(const QJsonArray& elements)
{
    int deepest = 0;
    for (const QJsonValue& v : elements) {
        const QJsonObject o = v.toObject();
        // Sections side by side do not add up, only those inside one another: two neighbours give
        // 1, a detail within a detail gives 2. An entry that is no JSON object reads as an empty
        // one and counts as 0.
        if (o.contains(QLatin1String("detail")))
            deepest = qMax(deepest, 1 + detailNesting(o.value(QLatin1String("detail")).toArray()));
    }
    return deepest;
}

// A value that is no array gives an empty list, and an entry that is no string gives an empty text
// in its place, so positions in the list stay those of the array.
QStringList stringList(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

struct ComposeCaches;

// What the placeholders of a text can see.
struct Context {
    // Must be set wherever a "$" or "#" placeholder may occur, since those branches read through
    // it without a test.
    const ComposeInput* in = nullptr;
    // Null when the report runs without records; record fields then come out empty and {#count} is
    // 0.
    const RecordSet* records = nullptr;
    // The record whose fields are printed, or -1 for text that stands outside the records, such as
    // page headers and column titles: record fields are empty there.
    int row = -1;
    // Printed by {#groupcount}. Only a table's group headings set it; elsewhere it stays 0.
    int groupCount = 0;
    // When null, nothing is remembered between texts and {#scope} comes out empty.
    ComposeCaches* caches = nullptr;
};

QString printedFor(const Context& ctx);

// Page marks are single characters put into the text for {#page}, {#pages} and {#section}, and
// replaced later. A mark that came in with a record or a parameter would be replaced as well, so
// the marks are taken out of such values before they are inserted.
QString withoutPageMarks(QString value)
{
    // Looking first leaves the usual value, which holds no mark, shared and uncopied.
    const bool marked = std::any_of(value.cbegin(), value.cend(), [](QChar c) {
        return c.unicode() >= kPageMark && c.unicode() <= kSectionMark;
    });
    if (marked)
        value.remove(QChar(kPageMark)).remove(QChar(kPagesMark)).remove(QChar(kSectionMark));
    return value;
}

// A placeholder of a text, worked out once per run: where it stands and, for a record field, the
// field's position in the records.
struct Placeholder {
    qsizetype open = 0, close = 0;  // its braces
    QChar kind;                     // null, '$' or '#'
    QString name;                   // '#': in lower case
    int caseWord = 0;               // 1 upper, 2 lower
    // Valid only for the record set it was looked up in, so a cached list must not be used with
    // other records.
    int column = -1;                // a record field's position; -1 when there is none
};

// Returns the placeholders in the order they stand in the text, without overlaps, which
// substituteFound() relies on when it copies the pieces between them. Braces that do not parse as
// a placeholder are not listed and so are printed as they stand.
QList<Placeholder> findPlaceholders(const QString& text, const RecordSet* records)
{
    QList<Placeholder> found;
    qsizetype open = text.indexOf(QLatin1Char('{'));
    while (open >= 0) {
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        // An opening brace with no closing one after it ends the search: the rest is plain text.
        if (close < 0)
            break;
        QStringView kind, name, caseWord;
        if (!parsePlaceholder(QStringView(text).mid(open + 1, close - open - 1), &kind, &name, &caseWord)) {
            // The search goes on just behind the refused opening brace, not behind the closing
            // one, so a proper placeholder that starts between the two is still found.
            open = text.indexOf(QLatin1Char('{'), open + 1);
            continue;
        }
        Placeholder p;
        p.open = open;
        p.close = close;
        p.kind = kind.isEmpty() ? QChar() : kind[0];
        // Built-in names are compared in lower case later, so they are lowered here once. Other
        // names keep their spelling, because the field lookup and the parameter comparison do
        // their own matching.
        p.name = kind == QLatin1String("#") ? name.toString().toLower() : name.toString();
        p.caseWord = caseWord == QLatin1String("upper") ? 1 : caseWord == QLatin1String("lower") ? 2 : 0;
        if (p.kind.isNull() && records)
            p.column = records->indexOf(p.name);
        found << p;
        open = text.indexOf(QLatin1Char('{'), close + 1);
    }
    return found;
}

// The placeholders of a text; kept for the run when it has caches.
const QList<Placeholder>& placeholdersOf(const QString& text, const Context& ctx, QList<Placeholder>* uncached);

QString substituteFound(const QString& text, const QList<Placeholder>& found, const Context& ctx);

QString substitute(const QString& text, const Context& ctx)
{
    if (!text.contains(QLatin1Char('{')))
        return text;
    QList<Placeholder> uncached;
    // Taken by value on purpose: the list may live in the run's hash, where a later insertion can
    // move entries and leave a reference dangling. Qt lists share their data, so this costs no
    // deep copy.
    const QList<Placeholder> found = placeholdersOf(text, ctx, &uncached);  // shared, not copied
    return substituteFound(text, found, ctx);
}

// `found`: the text's placeholders, as placeholdersOf() gives them.
QString substituteFound(const QString& text, const QList<Placeholder>& found, const Context& ctx)
{
    if (found.isEmpty())
        return text;
    // A text that is one record field and nothing else (a table cell) is that field's value.
    const Placeholder& only = found.first();
    // Closing at the last character and opening at the first means there is no text around the
    // field. A case word rules the short way out, since the value would still have to be
    // converted.
    if (found.size() == 1 && only.kind.isNull() && only.caseWord == 0 && only.open == 0 && only.close == text.size() - 1)
        return ctx.records && ctx.row >= 0 ? withoutPageMarks(ctx.records->rows.value(static_cast<std::size_t>(ctx.row), only.column))
                                           : QString();
    QString out;
    qsizetype last = 0;
    for (const Placeholder& p : found) {
        // Copies the plain text between the previous placeholder and this one. In "A {x} b" the
        // braces are at 2 and 4: "A " is copied, `last` becomes 5, and the tail " b" is added
        // after the loop.
        out += QStringView(text).mid(last, p.open - last);
        last = p.close + 1;
        const QString& n = p.name;
        QString value;
        if (p.kind == QLatin1Char('$')) {
            // Parameters are text: printed as given, never read as an expression.
            const Template* t = ctx.in->tmpl;
            // A parameter is printed only if the template declares it; a value given for an
            // undeclared name leaves the placeholder empty. Names match without regard to case,
            // and if several given names match, the last one in map order wins.
            if (t->parameters.contains(n, Qt::CaseInsensitive))
                for (auto it = ctx.in->parameters.begin(); it != ctx.in->parameters.end(); ++it)
                    if (it.key().compare(n, Qt::CaseInsensitive) == 0)
                        value = withoutPageMarks(it.value());
        } else if (p.kind == QLatin1Char('#')) {
            // Page numbers cannot be known while text is composed, so a mark character stands in
            // for them. For {#count}, a database summary's own row count goes before the number of
            // rows held, as the summary has counted them already.
            if (n == QLatin1String("page") || n == QLatin1String("pages"))
                value = QChar(n == QLatin1String("page") ? kPageMark : kPagesMark);  // filled in when the pages are known
            else if (n == QLatin1String("section"))
                value = QChar(kSectionMark);
            else if (n == QLatin1String("date"))
                value = QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("MMMM d, yyyy"));
            else if (n == QLatin1String("count"))
                value = QString::number(!ctx.records ? 0
                                        : ctx.records->summary ? static_cast<int>(ctx.records->summary->rows)
                                                               : static_cast<int>(ctx.records->rows.size()));
            else if (n == QLatin1String("groupcount"))
                value = QString::number(ctx.groupCount);
            else if (n == QLatin1String("form"))
                value = ctx.in->tmpl->formM ? QStringLiteral("Form M") : QString();
            else if (n == QLatin1String("scope"))
                value = withoutPageMarks(printedFor(ctx));
            else if (n == QLatin1String("report"))
                value = withoutPageMarks(ctx.in->reportName);
        } else if (ctx.records && ctx.row >= 0) {
            // Here the placeholder is a record field. Outside a record the value stays empty and
            // no error is raised, which lets one text be used with and without a row.
            value = withoutPageMarks(ctx.records->rows.value(static_cast<std::size_t>(ctx.row), p.column));
        }
        // Case is changed on the finished value, so the words apply to parameters and built-in
        // names as well as to fields.
        if (p.caseWord == 1)
            value = value.toUpper();
        else if (p.caseWord == 2)
            value = value.toLower();
        out += value;
    }
    out += QStringView(text).mid(last);
    return out;
}

// Names are matched exactly, in lower case; an unknown or absent style falls back to Body.
Style styleOf(const QString& s)
{
    if (s == QLatin1String("title"))
        return Style::Title;
    if (s == QLatin1String("subtitle"))
        return Style::Subtitle;
    if (s == QLatin1String("heading"))
        return Style::Heading;
    if (s == QLatin1String("subheading"))
        return Style::Subheading;
    if (s == QLatin1String("small"))
        return Style::Small;
    if (s == QLatin1String("caption"))
        return Style::Caption;
    return Style::Body;
}

// Both spellings of centre are taken. Any other text, including none, is left-aligned.
Qt::Alignment alignOf(const QString& s)
{
    if (s == QLatin1String("center") || s == QLatin1String("centre"))
        return Qt::AlignHCenter;
    if (s == QLatin1String("right"))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

Block paragraph(const QString& text, Style style, Qt::Alignment align = Qt::AlignLeft)
{
    Block b;
    b.kind = Block::Paragraph;
    b.text = text;
    b.style = style;
    b.align = align;
    return b;
}

// "# Heading", "## Subheading", "- bullet", paragraphs split by blank lines.
void appendMarkup(const QString& text, QList<Block>* out)
{
    // Lines of the paragraph being gathered. They are joined with single spaces, so line breaks in
    // the source do not survive into the printed paragraph.
    QStringList para;
    // Must run before each heading, bullet or blank line takes effect; otherwise the gathered
    // paragraph would come out after the element that follows it.
    auto flush = [&]() {
        if (!para.isEmpty())
            out->append(paragraph(para.join(QLatin1Char(' ')), Style::Body));
        para.clear();
    };
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        // Trimming comes before the tests, so an indented "- item" is still a bullet and a line of
        // blanks alone ends a paragraph. The space after the marker is required: "#Heading" is
        // ordinary text.
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            flush();
        } else if (line.startsWith(QLatin1String("## "))) {
            flush();
            out->append(paragraph(line.mid(3), Style::Subheading));
        } else if (line.startsWith(QLatin1String("# "))) {
            flush();
            out->append(paragraph(line.mid(2), Style::Heading));
        } else if (line.startsWith(QLatin1String("- ")) || line.startsWith(QLatin1String("* "))) {
            flush();
            out->append(paragraph(line.mid(2), Style::Bullet));
        } else {
            para << line;
        }
    }
    // The last paragraph usually has no blank line behind it and would be lost without this.
    flush();
}

// Why the text read from a memo file is no text at all (a program, a picture, a database); empty
// when it is text. Tabs, line and page breaks are text; other control characters are not.
QString notText(const QString& text)
{
    // Tested apart from the loop so that NUL gets a message of its own, wherever it stands and
    // whatever other control character comes before it.
    if (text.contains(QChar(0)))
        return QStringLiteral("it is not text (it holds NUL bytes)");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Only codes below 0x20 are judged. The message pads to two digits: code 1 is shown as
        // 0x01.
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\v' && u != u'\f' && u != u'\r')
            return QStringLiteral("it is not text (it holds the control character 0x%1)")
                .arg(QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    }
    return {};
}

// A memo text file read whole, bounded as templates are: a shipped memo text is a page or two, so
// a file far larger, or one that is not text, would only print pages of noise. Empty, with the
// text in `text`; else why the file cannot be one.
QString readMemoText(const QString& path, QString* text)
{
    QByteArray bytes;
    QString why;
    if (!files::readRegularFile(path, kTemplateLimit, &bytes, &why))
        return why;
    // Memo texts are UTF-8; older ones may be Windows-1252, where five bytes stand for nothing.
    QString s = QString::fromUtf8(bytes);
    // The decoder puts U+FFFD where bytes are not valid UTF-8. A lone byte 0xE9, for instance, is
    // invalid there but is "é" in Windows-1252, so the bytes are decoded a second time. UTF-8 has
    // to come first, as nearly any UTF-8 text would also pass as Windows-1252 and print as garbled
    // letters.
    if (s.contains(QChar(0xFFFD))) {
        s = fromWindows1252(bytes);
        if (s.contains(QChar(0xFFFD)))
            return QStringLiteral("it is not text (it is neither UTF-8 nor Windows-1252)");
    }
    if (QString fault = notText(s); !fault.isEmpty())
        return fault;
    *text = s;
    return {};
}

// The folder in which pattern names are looked up. The memo name may be a folder itself, or a file
// whose folder is meant: "texts/a.txt" gives "texts". With no memo name it is the template's own
// folder.
QString memoFolder(const ComposeInput& in)
{
    const QString memo = normalisePath(in.memoFileName);
    if (!memo.isEmpty()) {
        const QString found = findPath(QString(), memo);
        if (!found.isEmpty() && QFileInfo(found).isDir())
            return found;
        // A trailing slash marks a folder even when none was found there. Keeping the name whole
        // means the later error concerns the folder that was asked for.
        if (memo.endsWith(QLatin1Char('/')))
            return memo;
        return QFileInfo(memo).path();
    }
    return QFileInfo(in.tmpl->path).path();
}

// What a run keeps between the units it composes: memo texts and where they were found, the
// size of each group of a grouped table, whom the rows cover, and which columns read the same on
// every row.
struct ComposeCaches {
    // Holds only texts that were read and accepted. compose() fills it for the detail sections
    // ahead of time, so their later units need not open the files again.
    QHash<QString, QString> memoText;  // by path
    // Holds an empty path for a name that was looked for and not found, so absence is remembered
    // too.
    QHash<QString, QString> memoPath;  // by the name the template gives
    // Kept across units because a group's size takes in rows beyond the unit in which its heading
    // stands.
    QHash<int, int> groupCounts;       // by the group's first row
    // Unset means not yet worked out; an empty text is a finished answer, for example for a run
    // without rows.
    std::optional<QString> printedFor;
    QHash<QString, bool> sameOnEveryRow;  // by the column's value text
    QHash<QString, QList<Placeholder>> placeholders;  // by the text they stand in
};

// Without caches the list is put into `uncached`, which the caller must keep alive while it uses
// the result. With caches the reference points into the hash and holds only until the next
// insertion, so callers copy the list straight away.
const QList<Placeholder>& placeholdersOf(const QString& text, const Context& ctx, QList<Placeholder>* uncached)
{
    if (!ctx.caches) {
        *uncached = findPlaceholders(text, ctx.records);
        return *uncached;
    }
    auto it = ctx.caches->placeholders.find(text);
    if (it == ctx.caches->placeholders.end())
        it = ctx.caches->placeholders.insert(text, findPlaceholders(text, ctx.records));
    return *it;
}

// The heading's words for rows of one company and group, one company, or several.
QString coverText(const QString& company, const QString& group, bool oneCompany, bool oneGroup, const ComposeInput& in)
{
    // Once several companies are covered their names are no longer used, and the words tell only
    // how the records were chosen. This test comes first, so `oneGroup` need not be exact in that
    // case.
    if (!oneCompany)
        return in.everyRow        ? QStringLiteral("All groups")
               : in.chosenByQuery ? QStringLiteral("Chosen by query")
                                  : QStringLiteral("Selected groups");
    // One company with several groups prints the company alone. With a single group, "A" and "B"
    // give "A - B", and an empty company leaves just "B".
    if (!oneGroup || group.isEmpty())
        return company;
    return company.isEmpty() ? group : company + QStringLiteral(" - ") + group;
}

// Whom the rows of the run cover, as {#scope} names it; worked out once per run.
QString printedFor(const Context& ctx)
{
    // Scanning all rows for each text that names the scope would be slow, so nothing is worked out
    // where it cannot be kept.
    if (!ctx.caches)
        return {};
    if (ctx.caches->printedFor)
        return *ctx.caches->printedFor;
    QString text;
    const RecordSet* r = ctx.records;
    // A summary already holds the distinct pairs, so it is preferred to going through the rows.
    // The comparison still trims, since pairs that differ only in blanks at the ends count as the
    // same.
    if (r && r->summary && !r->summary->companyGroups.isEmpty()) {
        // Counted by the database: each company and group once.
        const auto& pairs = r->summary->companyGroups;
        const QString company = pairs.first().first.trimmed();
        const QString group = pairs.first().second.trimmed();
        bool oneCompany = true, oneGroup = true;
        for (const auto& p : pairs) {
            oneCompany = oneCompany && p.first.trimmed() == company;
            oneGroup = oneGroup && p.second.trimmed() == group;
        }
        text = coverText(company, group, oneCompany, oneGroup, *ctx.in);
    } else if (r && !r->rows.empty()) {
        const int ci = r->indexOf(QStringLiteral("Company"));
        const int gi = r->indexOf(QStringLiteral("Group"));
        const QString company = r->rows.value(0, ci).trimmed();
        const QString group = r->rows.value(0, gi).trimmed();
        bool oneCompany = true, oneGroup = true;
        // Stops at the first row of another company: coverText() ignores the group then, so the
        // remaining rows cannot change the words. Row 0 is the one compared with, hence the start
        // at 1.
        for (std::size_t k = 1; k < r->rows.size() && oneCompany; ++k) {
            oneCompany = r->rows.value(k, ci).trimmed() == company;
            oneGroup = oneGroup && r->rows.value(k, gi).trimmed() == group;
        }
        text = coverText(company, group, oneCompany, oneGroup, *ctx.in);
    }
    ctx.caches->printedFor = text;
    return text;
}

// A table of 150 rows makes three units, of 64, 64 and 22 rows. table() must therefore give the
// same columns and group headings whichever range it is asked for.
constexpr int kTableRun = 64;   // table rows composed at a time
constexpr int kLabelRun = 60;   // labels composed at a time

class Composer {
public:
    // `checkOnly`: only what can fail is done (memo texts are looked for), and no block is made.
    Composer(const ComposeInput& in, ComposeCaches* caches, bool checkOnly = false)
        : m_in(in), m_caches(caches), m_checkOnly(checkOnly)
    {
    }

    // Stops at the first failure. Blocks made before it stay in `into`, so a caller must not use
    // the list after an error. `row` is handed on unchanged to each element.
    ReportError run(const QJsonArray& elements, QList<Block>* into, int row)
    {
        for (const QJsonValue& v : elements) {
            ReportError e = element(v.toObject(), into, row);
            if (!e.ok())
                return e;
        }
        return {};
    }

    // "when": an element shown only when its text comes out non-empty ("{$WhoAmI}"); "whenEmpty":
    // only when it comes out empty; "whenEquals": only when its first text comes out as its second.
    bool shown(const QJsonObject& o, int row) const
    {
        // The conditions add up: an element that carries several is shown only if all of them
        // hold. Blanks alone count as empty.
        if (o.contains(QLatin1String("when")) && sub(o.value(QLatin1String("when")).toString(), row).trimmed().isEmpty())
            return false;
        if (o.contains(QLatin1String("whenEmpty")) && !sub(o.value(QLatin1String("whenEmpty")).toString(), row).trimmed().isEmpty())
            return false;
        if (o.contains(QLatin1String("whenEquals"))) {
            const QJsonArray pair = o.value(QLatin1String("whenEquals")).toArray();
            // Only the first text of the pair is filled in and trimmed; the second is compared as
            // written, with regard to case.
            if (sub(pair.at(0).toString(), row).trimmed() != pair.at(1).toString())
                return false;
        }
        return true;
    }

    ReportError element(const QJsonObject& o, QList<Block>* into, int row)
    {
        // Asked before the kind is looked at, and in the checking pass too, so a memo file that is
        // missing is no error for a record that would not show it.
        if (!shown(o, row))
            return {};
        if (m_checkOnly) {
            if (o.contains(QLatin1String("memo")))
                return memo(o, nullptr, row);
            if (o.contains(QLatin1String("detail"))) {
                // Each record is tried, because the pattern of a memo can name a different file
                // for each. The record number given by an outer section is not used: a nested
                // detail runs through all the records again.
                for (int r = 0; r < rowCount(); ++r) {
                    ReportError e = run(o.value(QLatin1String("detail")).toArray(), nullptr, r);
                    if (!e.ok())
                        return e;
                }
                return {};
            }
            return {};  // the other kinds read nothing here; every kind was checked as the template loaded
        }
        if (o.contains(QLatin1String("text"))) {
            into->append(paragraph(sub(o.value(QLatin1String("text")).toString(), row),
                                   styleOf(o.value(QLatin1String("style")).toString()),
                                   alignOf(o.value(QLatin1String("align")).toString())));
        } else if (o.contains(QLatin1String("static"))) {
            const QJsonValue s = o.value(QLatin1String("static"));
            // Lines given as an array are joined with line breaks, so an empty entry splits
            // paragraphs. Placeholders are filled before the markup is read, so a line break or
            // bullet marker inside a value acts as markup.
            const QString text = s.isArray() ? stringList(s).join(QLatin1Char('\n')) : s.toString();
            appendMarkup(sub(text, row), into);
        } else if (o.contains(QLatin1String("memo"))) {
            return memo(o, into, row);
        } else if (o.contains(QLatin1String("table"))) {
            // Takes all rows in one block. Tables at the top level of a body with records do not
            // come this way: ComposedBody asks for them in units. This serves tables inside a
            // header, a footer or a detail.
            into->append(table(o.value(QLatin1String("table")).toObject(), 0, rowCount()));
        } else if (o.contains(QLatin1String("typeTable"))) {
            typeGrid(o.value(QLatin1String("typeTable")).toObject(), into);
        } else if (o.contains(QLatin1String("preferences"))) {
            preferences(into);
        } else if (o.contains(QLatin1String("scoreBars"))) {
            scoreBars(o.value(QLatin1String("scoreBars")).toObject(), into, row);
        } else if (o.contains(QLatin1String("fields"))) {
            Block b;
            b.kind = Block::Fields;
            // A single column of name and value pairs unless the template says otherwise.
            b.fieldColumns = o.value(QLatin1String("columns")).toInt(1);
            for (const QJsonValue& pair : o.value(QLatin1String("fields")).toArray()) {
                const QJsonArray a = pair.toArray();
                b.fields.append({sub(a.at(0).toString(), row), sub(a.at(1).toString(), row)});
            }
            into->append(b);
        } else if (o.contains(QLatin1String("labels"))) {
            into->append(labels(o.value(QLatin1String("labels")).toObject(), 0, rowCount()));
        } else if (o.contains(QLatin1String("detail"))) {
            for (int r = 0; r < rowCount(); ++r) {
                ReportError e = detail(o, r, into);
                if (!e.ok())
                    return e;
            }
        } else if (o.contains(QLatin1String("rule"))) {
            Block b;
            b.kind = Block::Rule;
            into->append(b);
        } else if (o.contains(QLatin1String("space"))) {
            Block b;
            b.kind = Block::Space;
            b.points = o.value(QLatin1String("space")).toDouble(12);
            into->append(b);
        } else if (o.contains(QLatin1String("pageBreak"))) {
            Block b;
            b.kind = Block::PageBreak;
            into->append(b);
        } else {
            return unknown(o);
        }
        return {};
    }

    // The blocks of a detail element for record `row`.
    ReportError detail(const QJsonObject& o, int row, QList<Block>* into)
    {
        // A section heading and a new page exclude each other, and the section wins when both are
        // given. Its text is simplified to one line, with runs of blanks reduced to one.
        if (o.contains(QLatin1String("section"))) {
            Block b;
            b.kind = Block::Section;
            b.text = sub(o.value(QLatin1String("section")).toString(), row).simplified();
            // In the other case the break is put before each record but the first, so the report
            // does not open with an empty page.
            into->append(b);
        } else if (o.value(QLatin1String("newPage")).toBool() && row > 0) {
            Block b;
            b.kind = Block::PageBreak;
            into->append(b);
        }
        return run(o.value(QLatin1String("detail")).toArray(), into, row);
    }

    // Rows [first, last) of a table element, with the group headings before them.
    Block table(const QJsonObject& t, int first, int last)
    {
        // Column choices are made from all rows of the run, never from [first, last) alone. If a
        // unit judged by its own rows, a column could be dropped in one unit and present in the
        // next, and the pieces would not fit together.
        Block b;
        b.kind = Block::Table;
        QStringList values;
        QList<QJsonObject> marks;
        bool anyMark = false;
        b.oneLine = t.value(QLatin1String("oneLine")).toBool();
        for (const QJsonValue& cv : t.value(QLatin1String("columns")).toArray()) {
            const QJsonObject c = cv.toObject();
            // With no rows at all no column counts as the same, so an empty table still shows its
            // full header.
            if (c.value(QLatin1String("omitWhenSame")).toBool() && sameOnEveryRow(c.value(QLatin1String("value")).toString()))
                continue;
            // Titles stand outside the records, so fields in them are empty, while parameters and
            // built-in names are filled in.
            b.headers << sub(c.value(QLatin1String("title")).toString(), -1);
            b.widths << c.value(QLatin1String("width")).toDouble(1);
            b.aligns << alignOf(c.value(QLatin1String("align")).toString());
            const QJsonObject shorter = c.value(QLatin1String("shortWhenSame")).toObject();
            // Which text is tested and which is printed are separate: when "same" reads alike on
            // all rows, the column prints the shorter "value" in place of its usual one, for
            // example a name without a company that never changes.
            if (!shorter.isEmpty() && sameOnEveryRow(shorter.value(QLatin1String("same")).toString()))
                values << shorter.value(QLatin1String("value")).toString();
            else
                values << c.value(QLatin1String("value")).toString();
            marks << c.value(QLatin1String("mark")).toObject();
            anyMark = anyMark || !marks.last().isEmpty();
        }
        // Each column's placeholders are looked up once for all the rows.
        QList<QList<Placeholder>> valuePlaceholders;
        // `values` and `valuePlaceholders` run side by side, one entry for each kept column, as do
        // the headers, widths, alignments and marks. A column that is skipped must be skipped in
        // all of them.
        for (const QString& v : values) {
            QList<Placeholder> uncached;
            valuePlaceholders << placeholdersOf(v, ctx(-1), &uncached);
        }
        const QString groupBy = t.value(QLatin1String("groupBy")).toString();
        const QString groupTitle = t.value(QLatin1String("groupTitle")).toString(QStringLiteral("{%1}").arg(groupBy));
        const QString emptyGroupTitle = t.value(QLatin1String("emptyGroupTitle")).toString(groupTitle);
        const int n = rowCount();
        // The heading falls back to the grouping field's own placeholder, and the heading for an
        // empty group falls back to the ordinary one.
        const int groupAt = groupBy.isEmpty() ? -1 : m_in.records->indexOf(groupBy);
        auto groupOf = [&](int r) { return m_in.records->rows.value(static_cast<std::size_t>(r), groupAt); };
        for (int r = first; r < last; ++r) {
            if (!groupBy.isEmpty()) {
                const QString g = groupOf(r);
                // Looks back across the edge of the unit: row 64 opens the second unit but gets a
                // heading only if its group differs from that of row 63. Only neighbours are
                // compared, so records not sorted by this field repeat a heading each time the
                // group comes back.
                if (r == 0 || g != groupOf(r - 1)) {
                    auto counted = m_caches->groupCounts.constFind(r);
                    int count = 0;
                    if (counted != m_caches->groupCounts.constEnd()) {
                        count = *counted;
                    } else {
                        // Counts to the end of the records, not of the unit. A group on rows 60 to
                        // 69 counts 10, although the first unit holds only four of its rows.
                        for (int k = r; k < n && groupOf(k) == g; ++k)
                            ++count;
                        m_caches->groupCounts.insert(r, count);
                    }
                    b.rows << QStringList{substitute(g.isEmpty() ? emptyGroupTitle : groupTitle, ctx(r, count))};
                    b.groupRow << true;
                    // Keeps `marked` in step with `rows`: a heading takes an entry too, an empty
                    // one, or the marks of the rows after it would be read one line off.
                    if (anyMark)
                        b.marked << QList<bool>();
                }
            }
            QStringList cells;
            cells.reserve(values.size());
            const Context rowContext = ctx(r);
            for (int k = 0; k < values.size(); ++k)
                cells << substituteFound(values[k], valuePlaceholders[k], rowContext);
            b.rows << cells;
            b.groupRow << false;
            if (anyMark) {
                QList<bool> marked;
                // A column without a mark adds false, so the positions match those of the cells.
                for (const QJsonObject& m : marks)
                    marked << (!m.isEmpty() && atLeast(m, r));
                b.marked << marked;
            }
        }
        return b;
    }

    // Labels [first, last) of a labels element.
    Block labels(const QJsonObject& l, int first, int last)
    {
        Block b;
        b.kind = Block::Labels;
        // A template cannot ask for fewer than one or more than six columns, nor more than thirty
        // rows; values outside are drawn to the nearest bound. The defaults are 3 by 10.
        b.labelColumns = qBound(1, l.value(QLatin1String("columns")).toInt(3), 6);
        b.labelRows = qBound(1, l.value(QLatin1String("rows")).toInt(10), 30);
        // Tells where in the whole run this piece starts, which is 120 for the third unit of 60
        // labels. Without it each unit would look like the start of a fresh sheet.
        b.firstLabel = first;
        const QStringList lines = stringList(l.value(QLatin1String("lines")));
        for (int r = first; r < last; ++r) {
            QStringList label;
            // Lines that come out empty are kept, so each label has as many lines as the template
            // lists.
            for (const QString& line : lines)
                label << sub(line, r);
            b.labels.append(label);
        }
        return b;
    }

    int rowCount() const { return m_in.records ? static_cast<int>(m_in.records->rows.size()) : 0; }

private:
    // A mark's test: its value a whole number at or above its bound. A bound that is empty or not a
    // number (a cut-off left blank or mistyped) marks nothing.
    bool atLeast(const QJsonObject& mark, int row) const
    {
        // Both texts are read as numbers and not compared as text, by which "9" would come after
        // "10". The bound may itself hold placeholders, so a cut-off can come from a parameter.
        bool valueOk = false, boundOk = false;
        const double value = sub(mark.value(QLatin1String("value")).toString(), row).trimmed().toDouble(&valueOk);
        const double bound = sub(mark.value(QLatin1String("atLeast")).toString(), row).trimmed().toDouble(&boundOk);
        return valueOk && boundOk && value >= bound;
    }

    // Whether a column's value reads the same on every row; asked once per run.
    bool sameOnEveryRow(const QString& value) const
    {
        const auto known = m_caches->sameOnEveryRow.constFind(value);
        if (known != m_caches->sameOnEveryRow.constEnd())
            return *known;
        const int n = rowCount();
        // Each row is compared with the first one, and the loop ends at the first difference. A
        // single row counts as the same; no rows do not.
        const QString first = n > 0 ? sub(value, 0) : QString();
        bool same = n > 0;
        for (int r = 1; r < n && same; ++r)
            same = sub(value, r) == first;
        // The answer is kept under the column's text, so columns with the same text share it and
        // later units need not go through the rows again.
        m_caches->sameOnEveryRow.insert(value, same);
        return same;
    }

    // Points at the composer's own input and caches, so a context must not outlive them.
    Context ctx(int row, int groupCount = 0) const { return Context{&m_in, m_in.records, row, groupCount, m_caches}; }
    QString sub(const QString& text, int row) const { return substitute(text, ctx(row)); }

    ReportError unknown(const QJsonObject& o) const
    {
        // Qt gives the keys in alphabetical order, so the kind named is the first by name and not
        // the first written in the template.
        return invalid(m_in.tmpl->path, QStringLiteral("an element of kind %1 is not known")
                                            .arg(o.keys().value(0, QStringLiteral("(empty)"))));
    }

    // Two ways to find the file: "pattern" builds a name for each record and looks in the memo
    // folder, and any other word uses the memo file of the run. `into` is null in the checking
    // pass, which still reads the file and so fills the cache for later units.
    ReportError memo(const QJsonObject& o, QList<Block>* into, int row)
    {
        const QString how = o.value(QLatin1String("memo")).toString();
        QString path;
        QString named;
        if (how == QLatin1String("pattern")) {
            named = sub(o.value(QLatin1String("pattern")).toString(), row);
            // The pattern names a file beside the memo file, never a path of its own.
            if (named.contains(QLatin1Char('/')) || named.contains(QLatin1Char('\\')) || named.startsWith(QLatin1Char('.')))
                named.clear();
            if (!named.isEmpty()) {
                // Per-record memo texts repeat (one per type): each is looked for once per run.
                const auto found = m_caches->memoPath.constFind(named);
                if (found != m_caches->memoPath.constEnd()) {
                    path = *found;
                } else {
                    // The result is stored even when it is empty, so a name that is missing is
                    // searched for once and not again for each record.
                    path = findPath(memoFolder(m_in), named);
                    m_caches->memoPath.insert(named, path);
                }
            }
            if (named.isEmpty())
                named = QStringLiteral("(no file for this record)");
        } else {
            named = m_in.memoFileName;
            // Whatever stands there is read, so that a folder, a pipe or a device is named as such.
            path = findPath(QString(), m_in.memoFileName);
        }
        // Each file is read once per run.
        QString text;
        const auto cached = m_caches->memoText.constFind(path);
        // The test for an empty path belongs here: a file that was not found has to reach the
        // error below and never match a cache entry.
        if (!path.isEmpty() && cached != m_caches->memoText.constEnd()) {
            text = *cached;
        } else {
            if (path.isEmpty())
                return ReportError::make(ErrorCode::MemoMissing,
                                         QStringLiteral("The memo text file \"%1\" was not found.").arg(named));
            if (const QString why = readMemoText(path, &text); !why.isEmpty())
                return ReportError::make(ErrorCode::MemoMissing,
                                         QStringLiteral("The memo text file \"%1\" cannot be used: %2.").arg(path, why));
            m_caches->memoText.insert(path, text);
        }
        // The text goes out with its markup read but its placeholders left alone: braces in a memo
        // file are printed as written.
        if (into)
            appendMarkup(text, into);
        return {};
    }

    void typeGrid(const QJsonObject& t, QList<Block>* into)
    {
        Block b;
        b.kind = Block::TypeGrid;
        b.showNames = t.value(QLatin1String("names")).toBool();
        b.showPercents = t.value(QLatin1String("percents")).toBool();
        b.showGender = t.value(QLatin1String("gender")).toBool();
        // Without records the grid can only be an empty form. The early return below depends on
        // this, as the code after it reads the records without a test.
        b.blank = t.value(QLatin1String("blank")).toBool() || !m_in.records;
        QHash<QString, int> at;
        // The cells are laid down in grid order before anything is counted, so a type nobody has
        // still gets its cell. `at` finds a cell's position by its code, so no list has to be
        // searched for each record.
        for (const QString& code : gridOrder()) {
            at.insert(code, b.cells.size());
            b.cells.append(TypeCell{code, 0, 0, 0, {}});
        }
        if (b.blank) {
            into->append(b);
            return;
        }
        if (const auto& summary = m_in.records->summary) {
            for (auto t = summary->types.begin(); t != summary->types.end(); ++t) {
                const auto it = at.constFind(t.key());
                // Codes outside the sixteen are left out of the total as well, so the total equals
                // the sum of the cells and percentages are taken of those shown.
                if (it == at.constEnd())
                    continue;
                TypeCell& c = b.cells[*it];
                c.count = t->count;
                c.male = t->male;
                c.female = t->female;
                if (b.showNames)
                    c.names = t->names.mid(0, kTypeTableNames);
                b.total += t->count;
            }
            into->append(b);
            return;
        }
        // If the type field is not among the records its position is -1, each row then gives an
        // empty code, and the grid comes out with zeros.
        const int ti = m_in.records->indexOf(QStringLiteral("TypeCode"));
        const int gi = m_in.records->indexOf(QStringLiteral("GENDER"));
        const int ni = m_in.records->indexOf(QStringLiteral("FullName"));
        for (const QStringList& row : m_in.records->rows) {
            const auto it = at.constFind(row.value(ti));
            if (it == at.constEnd())
                continue;  // no complete type: not in the table
            TypeCell& c = b.cells[*it];
            ++c.count;
            ++b.total;
            const QString g = row.value(gi);
            // Only the first letter counts, and only as a capital. Anyone else is in the cell's
            // count but in neither part, so the two parts may add up to less than the count.
            if (g.startsWith(QLatin1Char('M')))
                ++c.male;
            else if (g.startsWith(QLatin1Char('F')))
                ++c.female;
            // The page holds a few dozen names a cell; the rest are counted, not listed.
            if (b.showNames && c.names.size() < kTypeTableNames)
                c.names << row.value(ni);
        }
        into->append(b);
    }

    // The four pairs of the record's type with their scores; a pair whose letter is not recorded
    // has no bar.
    void scoreBars(const QJsonObject& o, QList<Block>* into, int row)
    {
        Block b;
        b.kind = Block::ScoreBars;
        // The scale is held at 1 or more whatever the template says, so a bar's length can be
        // divided by it.
        b.scoreMax = qMax(1, o.value(QLatin1String("max")).toInt(60));
        // The scores follow the group's form kind: Form M points and PCI clarity indexes reach 30
        // at most, a Form G score 67. A group's letter "G" is Form G, any other Form M or PCI.
        if (m_in.records && row >= 0 && o.contains(QLatin1String("formMMax"))
            && m_in.records->value(std::size_t(row), QStringLiteral("GroupForm")) != QLatin1String("G"))
            b.scoreMax = qMax(1, o.value(QLatin1String("formMMax")).toInt(30));
        // Each line holds the two letters of a bar, the field with the person's letter and the
        // field with the score. The first letter is the left end.
        static const char* pairs[4][3] = {{"EI", "EI", "EISCORE"}, {"SN", "SN", "SNSCORE"},
                                          {"TF", "TF", "TFSCORE"}, {"JP", "JP", "JPSCORE"}};
        for (const auto& p : pairs) {
            Block::Bar bar;
            bar.left = QLatin1Char(p[0][0]);
            bar.right = QLatin1Char(p[0][1]);
            if (m_in.records && row >= 0) {
                const QString letter = m_in.records->value(std::size_t(row), QLatin1String(p[1])).trimmed().toUpper();
                // Only one of the pair's own letters is accepted: " n " is trimmed and raised to
                // "N" and fits the SN bar, while "X" or an empty field leaves `chosen` unset.
                if (letter.size() == 1 && (letter[0] == bar.left || letter[0] == bar.right))
                    bar.chosen = letter[0];
                // Text that is no number reads as 0, and a negative score is raised to 0. Which
                // side a bar goes to is told by the letter and not by the sign.
                bar.score = qMax(0, m_in.records->value(std::size_t(row), QLatin1String(p[2])).trimmed().toInt());
            }
            b.bars << bar;
        }
        if (into)
            into->append(b);
    }

    // Each person is counted once in the total and once for each of four letters: INTJ adds one to
    // I, N, T and J. Codes that are not four characters long are left out of both.
    void preferences(QList<Block>* into)
    {
        Block b;
        b.kind = Block::Preferences;
        const int ti = m_in.records->indexOf(QStringLiteral("TypeCode"));
        int counts[8] = {};
        const QString letters = QStringLiteral("EISNTFJP");
        if (const auto& summary = m_in.records->summary) {
            for (auto t = summary->types.begin(); t != summary->types.end(); ++t) {
                if (t.key().size() != 4)
                    continue;
                b.total += t->count;
                for (int k = 0; k < 4; ++k)
                    counts[letters.indexOf(t.key()[k])] += t->count;
            }
        }
        for (std::size_t r = 0; r < m_in.records->rows.size(); ++r) {
            const QString code = m_in.records->rows.value(r, ti);
            if (code.size() != 4)
                continue;
            ++b.total;
            for (int k = 0; k < 4; ++k)
                ++counts[letters.indexOf(code[k])];
        }
        for (int k = 0; k < 8; ++k)
            b.preferences.append({QString(letters[k]), counts[k]});
        into->append(b);
    }

    // A reference, not a copy: the input must outlive the composer. compose() and unit() pass the
    // copy that belongs to the body.
    const ComposeInput& m_in;
    ComposeCaches* m_caches;
    bool m_checkOnly;
};

// The body of a composed report: what reads no records is composed at once, the detail, tables
// and labels over the records when an output asks for them.
class ComposedBody : public BodySource {
public:
    // A Fixed part holds finished blocks. The other kinds keep only the template's element and are
    // composed from the records each time a unit is asked for, so a long report is never held
    // whole.
    struct Part {
        enum Kind { Fixed, Detail, Table, Labels } kind = Fixed;
        QList<Block> blocks;  // Fixed
        QJsonObject element;  // the others
    };

    // Keeps its own copy of the template and turns the input's pointer to it, so the caller's
    // template may go away while the document is still in use. A copy of this object would still
    // point into the first one's template, so it is to be shared and not copied. The records are
    // not copied.
    explicit ComposedBody(const ComposeInput& in) : m_template(*in.tmpl), m_in(in) { m_in.tmpl = &m_template; }

    const ComposeInput& input() const { return m_in; }
    ComposeCaches* caches() const { return &m_caches; }
    QList<Part> parts;

    int partCount() const override { return static_cast<int>(parts.size()); }

    // Row counts are rounded up to whole units: 64 table rows are one unit, 65 are two. A detail
    // without records has no units and prints nothing, while tables and labels keep one.
    int unitCount(int part) const override
    {
        const Part& p = parts.at(part);
        const int rows = m_in.records ? static_cast<int>(m_in.records->rows.size()) : 0;
        switch (p.kind) {
        case Part::Fixed: return 1;
        case Part::Detail: return rows;
        case Part::Table: return qMax(1, (rows + kTableRun - 1) / kTableRun);  // the header even without rows
        case Part::Labels: return qMax(1, (rows + kLabelRun - 1) / kLabelRun);
        }
        return 0;
    }

    // May be asked for any unit in any order and more than once, because a unit depends only on
    // the records and the caches. The caches are filled from this const method without a lock, so
    // calls on one body must not overlap.
    QList<Block> unit(int part, int unit) const override
    {
        const Part& p = parts.at(part);
        if (p.kind == Part::Fixed)
            return p.blocks;
        Composer c(m_in, &m_caches);
        QList<Block> out;
        const int last = unitCount(part) - 1;
        switch (p.kind) {
        case Part::Detail: c.detail(p.element, unit, &out); break;  // cannot fail: compose() found every memo text
        case Part::Table: {
            // The last unit is cut to the rows there are: with 100 rows, unit 1 covers 64 to 99.
            // For a table without rows the range is empty and only the header is made.
            Block b = c.table(p.element.value(QLatin1String("table")).toObject(), unit * kTableRun,
                              qMin(c.rowCount(), (unit + 1) * kTableRun));
            // Tell whoever lays out the pages that this block is a piece of one table, so that the
            // pieces can be joined. A table of one unit has neither flag.
            b.continued = unit > 0;
            b.continues = unit < last;
            out << b;
            break;
        }
        case Part::Labels:
            out << c.labels(p.element.value(QLatin1String("labels")).toObject(), unit * kLabelRun,
                            qMin(c.rowCount(), (unit + 1) * kLabelRun));
            break;
        case Part::Fixed: break;
        }
        return out;
    }

private:
    Template m_template;
    ComposeInput m_in;
    // Mutable because units are composed through const methods and what they find out must last
    // until the next one.
    mutable ComposeCaches m_caches;
};

// The body of a document made by hand: one part of one unit.
class ListedBody : public BodySource {
public:
    // Lets BlockReader treat a document with a plain list of blocks like a composed one. Even an
    // empty list has its one unit, which simply holds no block.
    explicit ListedBody(const QList<Block>& blocks) : m_blocks(blocks) {}
    int partCount() const override { return 1; }
    int unitCount(int) const override { return 1; }
    QList<Block> unit(int, int) const override { return m_blocks; }

private:
    QList<Block> m_blocks;
};

}  // namespace

// The order is that of the cells in a type grid, so changing it moves the cells on the page. The
// list is built once and the reference stays valid for the rest of the program.
const QStringList& gridOrder()
{
    static const QStringList order = {
        QStringLiteral("ISTJ"), QStringLiteral("ISFJ"), QStringLiteral("INFJ"), QStringLiteral("INTJ"),
        QStringLiteral("ISTP"), QStringLiteral("ISFP"), QStringLiteral("INFP"), QStringLiteral("INTP"),
        QStringLiteral("ESTP"), QStringLiteral("ESFP"), QStringLiteral("ENFP"), QStringLiteral("ENTP"),
        QStringLiteral("ESTJ"), QStringLiteral("ESFJ"), QStringLiteral("ENFJ"), QStringLiteral("ENTJ")};
    return order;
}

// The second letter decides what is looked at next: with N it is the third, otherwise the fourth.
// INFP has N and then F and gets the first colour; ISTJ has no N and is judged by its J. A code
// that is not four characters long is grey.
QColor temperamentColour(const QString& type)
{
    if (type.size() != 4)
        return QColor(0xee, 0xee, 0xee);
    if (type[1] == QLatin1Char('N'))
        return type[2] == QLatin1Char('F') ? QColor(0xdc, 0xef, 0xdc) : QColor(0xd9, 0xe6, 0xf5);
    return type[3] == QLatin1Char('J') ? QColor(0xf3, 0xe9, 0xd2) : QColor(0xf8, 0xdf, 0xd0);
}

// Splits at the first equals sign only, so "a=b=c" gives the name "a" and the value "b=c". The
// name is trimmed and the value kept with its blanks. Entries without a sign or with nothing
// before it are skipped, and a repeated name takes the later value.
QMap<QString, QString> parseParameters(const QStringList& parameters)
{
    QMap<QString, QString> out;
    for (const QString& p : parameters) {
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        out.insert(p.left(eq).trimmed(), p.mid(eq + 1));
    }
    return out;
}

namespace {

// Templates as last loaded, each with the bytes it was read from. A report run again (the same
// roster for the next group, a batch) is not parsed and checked again; a file whose bytes differ in
// any way is, whatever its size or times say.
class LoadedTemplates {
public:
    // Leaves `out` alone when the answer is false. The copy is made while the lock is held, since
    // another thread may clear the table at any time.
    bool find(const QString& path, const QByteArray& bytes, Template* out)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_loaded.constFind(path);
        if (it == m_loaded.constEnd() || it->bytes != bytes)
            return false;
        *out = it->loaded;
        return true;
    }

    // Meant for templates that have passed all checks, because find() hands them out without
    // checking again. An entry with the same path is replaced.
    void keep(const QByteArray& bytes, const Template& loaded)
    {
        QMutexLocker lock(&m_mutex);
        // A few dozen templates at most: a session that runs through the whole catalogue starts over.
        if (m_loaded.size() >= 32)
            m_loaded.clear();
        m_loaded.insert(loaded.path, Entry{bytes, loaded});
    }

private:
    struct Entry {
        QByteArray bytes;
        Template loaded;
    };
    QMutex m_mutex;
    QHash<QString, Entry> m_loaded;
};

// Created on first use and shared by all threads; the language makes sure that it is built only
// once, and the mutex inside guards it after that.
LoadedTemplates& loadedTemplates()
{
    static LoadedTemplates templates;
    return templates;
}

}  // namespace

// The checks run from cheap to particular, and `out` is written only when all have passed, so a
// failed load leaves the caller's template as it was.
ReportError loadTemplate(const QString& path, Template* out)
{
    QByteArray bytes;
    QString why;
    bool refused = false;
    // The file is read even when the template is already known, as its bytes are what the stored
    // copy is compared with. A file that was refused is reported as an unusable template with the
    // reason; other failures are reported as a template not found.
    if (!files::readRegularFile(path, kTemplateLimit, &bytes, &why, &refused))
        return refused ? invalid(path, why)
                       : ReportError::make(ErrorCode::TemplateNotFound,
                                           QStringLiteral("The report template \"%1\" could not be opened.").arg(path));
    if (loadedTemplates().find(path, bytes, out))
        return {};
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (pe.error != QJsonParseError::NoError)
        return invalid(path, QStringLiteral("%1 at character %2").arg(pe.errorString()).arg(pe.offset));
    // JSON that is an array at the top gives an empty object here, and the format test below then
    // turns it away.
    const QJsonObject o = doc.object();
    if (o.value(QLatin1String("format")).toString() != QLatin1String("qzrm-report 1"))
        return invalid(path, QStringLiteral("it is not a report template of this program"));
    if (const QString fault = templateFault(o); !fault.isEmpty())
        return invalid(path, fault);
    Template t;
    t.path = path;
    t.text = QString::fromUtf8(bytes);
    t.title = o.value(QLatin1String("title")).toString();
    t.view = o.value(QLatin1String("view")).toString();
    // A template may go without a view; one that is named must exist, in any mix of capitals.
    if (!t.view.isEmpty() && !viewNames().contains(t.view, Qt::CaseInsensitive))
        return invalid(path, QStringLiteral("the data view %1 does not exist").arg(t.view));
    t.selection = o.value(QLatin1String("selection")).toString();
    t.sort = stringList(o.value(QLatin1String("sort")));
    t.parameters = stringList(o.value(QLatin1String("parameters")));
    const QJsonObject variant = o.value(QLatin1String("variant")).toObject();
    t.colour = variant.value(QLatin1String("colour")).toBool();
    t.formM = variant.value(QLatin1String("formM")).toBool();
    t.scope = variant.value(QLatin1String("scope")).toString();
    t.landscape = o.value(QLatin1String("page")).toObject().value(QLatin1String("orientation")).toString()
        == QLatin1String("landscape");
    t.pageHeader = o.value(QLatin1String("pageHeader")).toArray();
    t.pageFooter = o.value(QLatin1String("pageFooter")).toArray();
    t.body = o.value(QLatin1String("body")).toArray();
    // Headers and footers are measured too, since compose() runs them through the same code as the
    // body.
    for (const QJsonArray* part : {&t.pageHeader, &t.pageFooter, &t.body})
        if (const int nesting = detailNesting(*part); nesting > kDetailNestingLimit)
            return invalid(path, QStringLiteral("its detail sections are nested %1 deep, and at most %2 are allowed")
                                     .arg(nesting)
                                     .arg(kDetailNestingLimit));
    for (const QJsonValue& v : o.value(QLatin1String("export")).toArray()) {
        const QJsonObject c = v.toObject();
        DbfColumn col;
        col.name = c.value(QLatin1String("name")).toString();
        // The field defaults to the column's own name, so a template need give it only when the
        // two differ. Any type but "N" becomes a text column.
        col.field = c.value(QLatin1String("field")).toString(col.name);
        col.type = c.value(QLatin1String("type")).toString(QStringLiteral("C")) == QLatin1String("N") ? 'N' : 'C';
        // Widths are drawn into the range a DBF character column can have, while a bad name is
        // refused: shortening it could make two columns alike.
        col.width = qBound(1, c.value(QLatin1String("width")).toInt(20), 254);
        if (col.name.isEmpty() || col.name.size() > 10)
            return invalid(path, QStringLiteral("the export column \"%1\" needs a name of 1 to 10 characters").arg(col.name));
        t.exportColumns << col;
    }
    loadedTemplates().keep(bytes, t);
    *out = t;
    return {};
}

// On failure `out` has no source and is not to be printed, though it may already hold a title and
// a header. The document keeps the body alive but not the records, which the caller must hold
// until the last block has been read.
ReportError compose(const ComposeInput& in, Document* out)
{
    *out = Document();
    out->title = in.reportName;
    out->colour = in.tmpl->colour;
    out->landscape = in.tmpl->landscape;
    auto body = std::make_shared<ComposedBody>(in);
    // Uses the body's copy of the input and its caches, so what is learned here, above all the
    // memo texts, is there when the units are composed later.
    Composer c(body->input(), body->caches());
    // Header and footer belong to no record, so record fields in them are empty. They are composed
    // in full now, as each page needs them.
    ReportError e = c.run(body->input().tmpl->pageHeader, &out->header, -1);
    if (e.ok())
        e = c.run(body->input().tmpl->pageFooter, &out->footer, -1);
    // A unit has no way to report an error once output has begun. Failures must therefore be found
    // here, by going through the detail sections for all records without making blocks.
    Composer check(body->input(), body->caches(), true);
    for (const QJsonValue& v : body->input().tmpl->body) {
        if (!e.ok())
            return e;
        const QJsonObject o = v.toObject();
        ComposedBody::Part part;
        part.element = o;
        // An element that is not shown, or a report without records, stays a Fixed part. element()
        // then settles it at once, and for a hidden element the part is simply empty.
        if (in.records && c.shown(o, -1)) {
            if (o.contains(QLatin1String("detail"))) {
                part.kind = ComposedBody::Part::Detail;
                e = check.element(o, nullptr, -1);
            } else if (o.contains(QLatin1String("table"))) {
                part.kind = ComposedBody::Part::Table;
            } else if (o.contains(QLatin1String("labels"))) {
                part.kind = ComposedBody::Part::Labels;
            }
        }
        if (part.kind == ComposedBody::Part::Fixed)
            e = c.element(o, &part.blocks, -1);
        body->parts << part;
    }
    // The test at the head of the loop does not see the result of the last element, nor of the
    // footer when the body is empty; this one does.
    if (!e.ok())
        return e;
    out->source = body;
    return e;
}

// Shares ownership of the source, so the blocks can be read after the document object itself is
// gone.
BlockReader::BlockReader(const Document& document)
    : m_source(document.source ? document.source : std::make_shared<ListedBody>(document.body))
{
}

// Makes sure that `count` blocks are waiting and composes units only as far as needed. When the
// body ends first the answer is false, but the blocks already fetched stay in the queue and can
// still be read.
bool BlockReader::load(std::size_t count)
{
    while (m_ahead.size() < count) {
        if (!m_loaded) {
            if (m_next.part >= m_source->partCount())
                return false;
            if (m_next.unit >= m_source->unitCount(m_next.part)) {
                // Starts again at the first unit of the next part. A part without units, such as a
                // detail with no records, is passed over in this way.
                m_next = BodyPosition{m_next.part + 1, 0, 0};
                continue;
            }
            m_unit = m_source->unit(m_next.part, m_next.unit);
            m_loaded = true;
        }
        if (m_next.item < m_unit.size()) {
            // Each block is kept with its own position, so position() can give the place of the
            // front block although `m_next` has already run ahead of it.
            m_ahead.emplace_back(m_next, m_unit.at(m_next.item));
            ++m_next.item;
        } else {
            // An empty unit comes here straight away, so the loop goes on to the next and callers
            // never see a gap.
            m_loaded = false;
            m_next = BodyPosition{m_next.part, m_next.unit + 1, 0};
        }
    }
    return true;
}

// 0 is the current block and 1 the one after it; negative numbers are not allowed. The pointer
// holds until next() or seek() drops the block. Null means that the body has no block that far
// ahead.
const Block* BlockReader::peek(int ahead)
{
    if (!load(std::size_t(ahead) + 1))
        return nullptr;
    return &m_ahead[std::size_t(ahead)].second;
}

// At the end of the body this does nothing, so a caller may call it once too often.
void BlockReader::next()
{
    if (load(1))
        m_ahead.pop_front();
}

// Skips empty units first, so the answer is the place of a real block. After the last block it is
// the number of parts with 0 and 0, a place that seek() accepts and that reads as the end.
BodyPosition BlockReader::position()
{
    return load(1) ? m_ahead.front().first : BodyPosition{m_source->partCount(), 0, 0};
}

// Only notes the place; the unit is composed again when a block is next asked for, even if it was
// the one at hand. Blocks looked at ahead are dropped, and pointers from peek() with them.
void BlockReader::seek(const BodyPosition& at)
{
    m_ahead.clear();
    m_loaded = false;
    m_next = at;
}

}  // namespace reportengine
