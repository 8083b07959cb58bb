#include "reportengine/Template.h"

#include "reportengine/DataViews.h"
#include "reportengine/Paths.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>

namespace reportengine {

namespace {

ReportError invalid(const QString& path, const QString& why)
{
    return ReportError::make(ErrorCode::TemplateInvalid,
                             QStringLiteral("The report template \"%1\" cannot be used: %2.").arg(QFileInfo(path).fileName(), why));
}

QStringList stringList(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

// What the placeholders of a text can see.
struct Context {
    const ComposeInput* in = nullptr;
    const RecordSet* records = nullptr;
    int row = -1;
    int groupCount = 0;
};

// A placeholder's parts: kind ("", "$" or "#"), name and case ("", "upper" or "lower").
bool parsePlaceholder(QStringView inner, QStringView* kind, QStringView* name, QStringView* caseWord)
{
    *kind = {};
    *caseWord = {};
    if (!inner.isEmpty() && (inner[0] == QLatin1Char('$') || inner[0] == QLatin1Char('#'))) {
        *kind = inner.left(1);
        inner = inner.mid(1);
    }
    const qsizetype colon = inner.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        *caseWord = inner.mid(colon + 1);
        inner = inner.left(colon);
        if (*caseWord != QLatin1String("upper") && *caseWord != QLatin1String("lower"))
            return false;
    }
    if (inner.isEmpty() || !(inner[0].isLetter() || inner[0] == QLatin1Char('_')))
        return false;
    for (QChar c : inner)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    *name = inner;
    return true;
}

QString withoutPageMarks(QString value)
{
    if (value.contains(QChar(kPageMark)) || value.contains(QChar(kPagesMark)))
        value.remove(QChar(kPageMark)).remove(QChar(kPagesMark));
    return value;
}

QString substitute(const QString& text, const Context& ctx)
{
    qsizetype open = text.indexOf(QLatin1Char('{'));
    if (open < 0)
        return text;
    QString out;
    qsizetype last = 0;
    while (open >= 0) {
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        if (close < 0)
            break;
        QStringView kind, name, caseWord;
        if (!parsePlaceholder(QStringView(text).mid(open + 1, close - open - 1), &kind, &name, &caseWord)) {
            open = text.indexOf(QLatin1Char('{'), open + 1);
            continue;
        }
        out += QStringView(text).mid(last, open - last);
        last = close + 1;
        QString value;
        if (kind == QLatin1String("$")) {
            // Parameters are text: printed as given, never read as an expression.
            const Template* t = ctx.in->tmpl;
            if (t->parameters.contains(name.toString(), Qt::CaseInsensitive))
                for (auto p = ctx.in->parameters.begin(); p != ctx.in->parameters.end(); ++p)
                    if (p.key().compare(name, Qt::CaseInsensitive) == 0)
                        value = withoutPageMarks(p.value());
        } else if (kind == QLatin1String("#")) {
            const QString n = name.toString().toLower();
            if (n == QLatin1String("page") || n == QLatin1String("pages"))
                value = QChar(n == QLatin1String("page") ? kPageMark : kPagesMark);  // filled in when the pages are known
            else if (n == QLatin1String("date"))
                value = QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("MMMM d, yyyy"));
            else if (n == QLatin1String("count"))
                value = QString::number(ctx.records ? static_cast<int>(ctx.records->rows.size()) : 0);
            else if (n == QLatin1String("groupcount"))
                value = QString::number(ctx.groupCount);
            else if (n == QLatin1String("form"))
                value = ctx.in->tmpl->formM ? QStringLiteral("Form M") : QString();
            else if (n == QLatin1String("scope"))
                value = ctx.in->tmpl->scope == QLatin1String("E") ? QStringLiteral("Everyone")
                        : ctx.in->tmpl->scope == QLatin1String("C") ? QStringLiteral("Company")
                                                                    : QString();
            else if (n == QLatin1String("report"))
                value = withoutPageMarks(ctx.in->reportName);
        } else if (ctx.records && ctx.row >= 0) {
            value = withoutPageMarks(ctx.records->value(static_cast<std::size_t>(ctx.row), name.toString()));
        }
        if (caseWord == QLatin1String("upper"))
            value = value.toUpper();
        else if (caseWord == QLatin1String("lower"))
            value = value.toLower();
        out += value;
        open = text.indexOf(QLatin1Char('{'), last);
    }
    out += QStringView(text).mid(last);
    return out;
}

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
    QStringList para;
    auto flush = [&]() {
        if (!para.isEmpty())
            out->append(paragraph(para.join(QLatin1Char(' ')), Style::Body));
        para.clear();
    };
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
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
    flush();
}

bool readText(const QString& path, QString* text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // Memo texts are UTF-8; older ones may be Windows-1252.
    QString s = QString::fromUtf8(bytes);
    if (s.contains(QChar(0xFFFD)))
        s = fromWindows1252(bytes);
    *text = s;
    return true;
}

QString memoFolder(const ComposeInput& in)
{
    const QString memo = normalisePath(in.memoFileName);
    if (!memo.isEmpty()) {
        const QString found = findPath(QString(), memo);
        if (!found.isEmpty() && QFileInfo(found).isDir())
            return found;
        if (memo.endsWith(QLatin1Char('/')))
            return memo;
        return QFileInfo(memo).path();
    }
    return QFileInfo(in.tmpl->path).path();
}

class Composer {
public:
    Composer(const ComposeInput& in, Document* out) : m_in(in), m_out(out) {}

    ReportError run(const QJsonArray& elements, QList<Block>* into, int row)
    {
        for (const QJsonValue& v : elements) {
            ReportError e = element(v.toObject(), into, row);
            if (!e.ok())
                return e;
        }
        return {};
    }

private:
    Context ctx(int row, int groupCount = 0) const { return Context{&m_in, m_in.records, row, groupCount}; }
    QString sub(const QString& text, int row) const { return substitute(text, ctx(row)); }
    int rowCount() const { return m_in.records ? static_cast<int>(m_in.records->rows.size()) : 0; }

    ReportError element(const QJsonObject& o, QList<Block>* into, int row)
    {
        // "when": an element shown only when its text comes out non-empty ("{$WhoAmI}").
        if (o.contains(QLatin1String("when")) && sub(o.value(QLatin1String("when")).toString(), row).trimmed().isEmpty())
            return {};
        if (o.contains(QLatin1String("whenEmpty")) && !sub(o.value(QLatin1String("whenEmpty")).toString(), row).trimmed().isEmpty())
            return {};
        if (o.contains(QLatin1String("text"))) {
            into->append(paragraph(sub(o.value(QLatin1String("text")).toString(), row),
                                   styleOf(o.value(QLatin1String("style")).toString()),
                                   alignOf(o.value(QLatin1String("align")).toString())));
        } else if (o.contains(QLatin1String("static"))) {
            const QJsonValue s = o.value(QLatin1String("static"));
            const QString text = s.isArray() ? stringList(s).join(QLatin1Char('\n')) : s.toString();
            appendMarkup(sub(text, row), into);
        } else if (o.contains(QLatin1String("memo"))) {
            return memo(o, into, row);
        } else if (o.contains(QLatin1String("table"))) {
            table(o.value(QLatin1String("table")).toObject(), into);
        } else if (o.contains(QLatin1String("typeTable"))) {
            typeGrid(o.value(QLatin1String("typeTable")).toObject(), into);
        } else if (o.contains(QLatin1String("preferences"))) {
            preferences(into);
        } else if (o.contains(QLatin1String("fields"))) {
            Block b;
            b.kind = Block::Fields;
            for (const QJsonValue& pair : o.value(QLatin1String("fields")).toArray()) {
                const QJsonArray a = pair.toArray();
                b.fields.append({sub(a.at(0).toString(), row), sub(a.at(1).toString(), row)});
            }
            into->append(b);
        } else if (o.contains(QLatin1String("labels"))) {
            const QJsonObject l = o.value(QLatin1String("labels")).toObject();
            Block b;
            b.kind = Block::Labels;
            b.labelColumns = qBound(1, l.value(QLatin1String("columns")).toInt(3), 6);
            b.labelRows = qBound(1, l.value(QLatin1String("rows")).toInt(10), 30);
            const QStringList lines = stringList(l.value(QLatin1String("lines")));
            for (int r = 0; r < rowCount(); ++r) {
                QStringList label;
                for (const QString& line : lines)
                    label << sub(line, r);
                b.labels.append(label);
            }
            into->append(b);
        } else if (o.contains(QLatin1String("detail"))) {
            const QJsonArray inner = o.value(QLatin1String("detail")).toArray();
            const bool newPage = o.value(QLatin1String("newPage")).toBool();
            for (int r = 0; r < rowCount(); ++r) {
                if (newPage && r > 0) {
                    Block b;
                    b.kind = Block::PageBreak;
                    into->append(b);
                }
                ReportError e = run(inner, into, r);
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
            return invalid(m_in.tmpl->path, QStringLiteral("an element of kind %1 is not known")
                                                .arg(o.keys().value(0, QStringLiteral("(empty)"))));
        }
        return {};
    }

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
            if (!named.isEmpty())
                path = findPath(memoFolder(m_in), named);
            if (named.isEmpty())
                named = QStringLiteral("(no file for this record)");
        } else {
            named = m_in.memoFileName;
            const QString found = findPath(QString(), m_in.memoFileName);
            if (!found.isEmpty() && QFileInfo(found).isFile())
                path = found;
        }
        // Per-record memo texts repeat (one per type); each file is read once per run.
        QString text;
        const auto cached = m_memoCache.constFind(path);
        if (!path.isEmpty() && cached != m_memoCache.constEnd())
            text = *cached;
        else if (!path.isEmpty() && readText(path, &text))
            m_memoCache.insert(path, text);
        else
            return ReportError::make(ErrorCode::MemoMissing,
                                     QStringLiteral("The memo text file \"%1\" was not found.").arg(named));
        appendMarkup(text, into);
        return {};
    }

    void table(const QJsonObject& t, QList<Block>* into)
    {
        Block b;
        b.kind = Block::Table;
        QStringList values;
        for (const QJsonValue& cv : t.value(QLatin1String("columns")).toArray()) {
            const QJsonObject c = cv.toObject();
            b.headers << sub(c.value(QLatin1String("title")).toString(), -1);
            b.widths << c.value(QLatin1String("width")).toDouble(1);
            b.aligns << alignOf(c.value(QLatin1String("align")).toString());
            values << c.value(QLatin1String("value")).toString();
        }
        const QString groupBy = t.value(QLatin1String("groupBy")).toString();
        const QString groupTitle = t.value(QLatin1String("groupTitle")).toString(QStringLiteral("{%1}").arg(groupBy));
        const QString emptyGroupTitle = t.value(QLatin1String("emptyGroupTitle")).toString(groupTitle);
        QString lastGroup;
        const int n = rowCount();
        for (int r = 0; r < n; ++r) {
            if (!groupBy.isEmpty()) {
                const QString g = m_in.records->value(static_cast<std::size_t>(r), groupBy);
                if (r == 0 || g != lastGroup) {
                    int count = 0;
                    for (int k = r; k < n && m_in.records->value(static_cast<std::size_t>(k), groupBy) == g; ++k)
                        ++count;
                    b.rows << QStringList{substitute(g.isEmpty() ? emptyGroupTitle : groupTitle, ctx(r, count))};
                    b.groupRow << true;
                    lastGroup = g;
                }
            }
            QStringList cells;
            cells.reserve(values.size());
            for (const QString& v : values)
                cells << sub(v, r);
            b.rows << cells;
            b.groupRow << false;
        }
        into->append(b);
    }

    void typeGrid(const QJsonObject& t, QList<Block>* into)
    {
        Block b;
        b.kind = Block::TypeGrid;
        b.showNames = t.value(QLatin1String("names")).toBool();
        b.showPercents = t.value(QLatin1String("percents")).toBool();
        b.showGender = t.value(QLatin1String("gender")).toBool();
        QHash<QString, int> at;
        for (const QString& code : gridOrder()) {
            at.insert(code, b.cells.size());
            b.cells.append(TypeCell{code, 0, 0, 0, {}});
        }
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
            if (g.startsWith(QLatin1Char('M')))
                ++c.male;
            else if (g.startsWith(QLatin1Char('F')))
                ++c.female;
            // The page holds a few dozen names a cell; the rest are counted, not listed.
            if (b.showNames && c.names.size() < 60)
                c.names << row.value(ni);
        }
        into->append(b);
    }

    void preferences(QList<Block>* into)
    {
        Block b;
        b.kind = Block::Preferences;
        const int ti = m_in.records->indexOf(QStringLiteral("TypeCode"));
        int counts[8] = {};
        const QString letters = QStringLiteral("EISNTFJP");
        for (const QStringList& row : m_in.records->rows) {
            const QString code = row.value(ti);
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

    const ComposeInput& m_in;
    Document* m_out;
    QHash<QString, QString> m_memoCache;
};

}  // namespace

const QStringList& gridOrder()
{
    static const QStringList order = {
        QStringLiteral("ISTJ"), QStringLiteral("ISFJ"), QStringLiteral("INFJ"), QStringLiteral("INTJ"),
        QStringLiteral("ISTP"), QStringLiteral("ISFP"), QStringLiteral("INFP"), QStringLiteral("INTP"),
        QStringLiteral("ESTP"), QStringLiteral("ESFP"), QStringLiteral("ENFP"), QStringLiteral("ENTP"),
        QStringLiteral("ESTJ"), QStringLiteral("ESFJ"), QStringLiteral("ENFJ"), QStringLiteral("ENTJ")};
    return order;
}

QColor temperamentColour(const QString& type)
{
    if (type.size() != 4)
        return QColor(0xee, 0xee, 0xee);
    if (type[1] == QLatin1Char('N'))
        return type[2] == QLatin1Char('F') ? QColor(0xdc, 0xef, 0xdc) : QColor(0xd9, 0xe6, 0xf5);
    return type[3] == QLatin1Char('J') ? QColor(0xf3, 0xe9, 0xd2) : QColor(0xf8, 0xdf, 0xd0);
}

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

ReportError loadTemplate(const QString& path, Template* out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ReportError::make(ErrorCode::TemplateNotFound,
                                 QStringLiteral("The report template \"%1\" could not be opened.").arg(path));
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (pe.error != QJsonParseError::NoError)
        return invalid(path, QStringLiteral("%1 at character %2").arg(pe.errorString()).arg(pe.offset));
    const QJsonObject o = doc.object();
    if (o.value(QLatin1String("format")).toString() != QLatin1String("qzrm-report 1"))
        return invalid(path, QStringLiteral("it is not a report template of this program"));
    Template t;
    t.path = path;
    t.title = o.value(QLatin1String("title")).toString();
    t.view = o.value(QLatin1String("view")).toString();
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
    for (const QJsonValue& v : o.value(QLatin1String("export")).toArray()) {
        const QJsonObject c = v.toObject();
        DbfColumn col;
        col.name = c.value(QLatin1String("name")).toString();
        col.field = c.value(QLatin1String("field")).toString(col.name);
        col.type = c.value(QLatin1String("type")).toString(QStringLiteral("C")) == QLatin1String("N") ? 'N' : 'C';
        col.width = qBound(1, c.value(QLatin1String("width")).toInt(20), 254);
        if (col.name.isEmpty() || col.name.size() > 10)
            return invalid(path, QStringLiteral("the export column \"%1\" needs a name of 1 to 10 characters").arg(col.name));
        t.exportColumns << col;
    }
    *out = t;
    return {};
}

ReportError compose(const ComposeInput& in, Document* out)
{
    *out = Document();
    out->title = in.reportName;
    out->colour = in.tmpl->colour;
    out->landscape = in.tmpl->landscape;
    Composer c(in, out);
    ReportError e = c.run(in.tmpl->pageHeader, &out->header, -1);
    if (e.ok())
        e = c.run(in.tmpl->pageFooter, &out->footer, -1);
    if (e.ok())
        e = c.run(in.tmpl->body, &out->body, -1);
    return e;
}

}  // namespace reportengine
