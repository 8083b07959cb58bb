/*
 * Walks a report template's JSON from the top down and stops at the first part that is wrong,
 * giving a sentence that names the path to it. Checks return true to go on; one that fails stores
 * its sentence in m_fault and returns false, which the callers hand up to fault(). The template's
 * view and parameters are read before the walk, because placeholders deep in the body are judged
 * against them. Splitting a placeholder into its parts is a free function that keeps no state, and
 * the walk uses it too.
 */
#include "reportengine/TemplateCheck.h"

#include "reportengine/DataViews.h"
#include "reportengine/ReportError.h"

#include <QJsonArray>

namespace reportengine {

namespace {

// What a part of a template must be.
enum class Want { Text, Number, Flag, Object, List };

// Ends the sentence "... where %3 is needed", so each wording must read well there.
QString wanted(Want w)
{
    switch (w) {
    case Want::Text: return QStringLiteral("text");
    case Want::Number: return QStringLiteral("a number");
    case Want::Flag: return QStringLiteral("true or false");
    case Want::Object: return QStringLiteral("an object ({...})");
    case Want::List: return QStringLiteral("a list ([...])");
    }
    // Reached only if w holds none of the enumerators; a new one needs a case both here and in
    // is().
    return {};
}

QString found(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String: return QStringLiteral("text");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::Bool: return QStringLiteral("true or false");
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::Array: return QStringLiteral("a list");
    // Callers test for a missing key first, so what arrives here is a JSON null.
    default: return QStringLiteral("null");
    }
}

// Only the JSON type counts: 3 and 2.5 are both numbers, the text "3" is not.
bool is(const QJsonValue& v, Want w)
{
    switch (w) {
    case Want::Text: return v.isString();
    case Want::Number: return v.isDouble();
    case Want::Flag: return v.isBool();
    case Want::Object: return v.isObject();
    case Want::List: return v.isArray();
    }
    return false;
}

// The names {#...} stands for, in lower case.
const QStringList& filledInNames()
{
    // placeholders() lowers the written name and then compares exactly, so {#groupCount} finds
    // "groupcount"; an entry with a capital letter here would never match.
    static const QStringList names = {QStringLiteral("page"),  QStringLiteral("pages"), QStringLiteral("section"),
                                      QStringLiteral("date"),  QStringLiteral("count"), QStringLiteral("groupcount"),
                                      QStringLiteral("form"),  QStringLiteral("scope"), QStringLiteral("report")};
    return names;
}

// The order matters: element() takes the first of these keys that an object has, so one with both
// "text" and "space" is checked as a text. A kind added here without a branch in element() is
// accepted with its value unchecked.
const char* const kElementKinds[] = {"text",   "static", "memo",   "table", "typeTable", "preferences", "scoreBars",
                                     "fields", "labels", "detail", "rule",  "space",     "pageBreak"};

// Where a part stands: the keys and list entries leading to it ("body > element 2 > table").
QString step(const QString& at, const QString& next) { return at.isEmpty() ? next : at + QStringLiteral(" > ") + next; }

// Serves one template and one call of fault(). A check that returns false must have gone through
// wrong(), directly or in a check it called; otherwise fault() would return an empty text, which
// means that nothing is wrong.
class Checker {
public:
    explicit Checker(const QJsonObject& t) : m_template(t)
    {
        // These reads come before any type check. A value of the wrong type just becomes an empty
        // text or list here, and fault() reports it later.
        m_view = t.value(QLatin1String("view")).toString();
        m_fields = viewFields(m_view);
        for (const QJsonValue& p : t.value(QLatin1String("parameters")).toArray())
            m_parameters << p.toString();
    }

    // "view" and "parameters" are checked ahead of the header, footer and body, so that a broken
    // list of parameters is reported itself and not as a placeholder that names an unlisted one.
    QString fault()
    {
        const QJsonObject& t = m_template;
        for (const char* key : {"title", "view", "selection"})
            if (!kind(t, key, Want::Text, {}))
                return m_fault;
        for (const char* key : {"variant", "page"})
            if (!kind(t, key, Want::Object, {}))
                return m_fault;
        for (const char* key : {"sort", "parameters"})
            if (!textList(t, key, {}, false))
                return m_fault;
        // A missing part is allowed, but elements() refuses whatever is not a list, a missing
        // value included, hence the test with contains().
        for (const char* key : {"pageHeader", "pageFooter", "body"})
            if (t.contains(QLatin1String(key)) && !elements(t.value(QLatin1String(key)), QLatin1String(key)))
                return m_fault;
        if (!exportColumns(t))
            return m_fault;
        return {};
    }

private:
    // Returns false so that a check can record its fault and fail in one return statement.
    bool wrong(const QString& what)
    {
        m_fault = what;
        return false;
    }

    // `key` of `o`, when it is there, is of the kind wanted.
    bool kind(const QJsonObject& o, const char* key, Want w, const QString& at)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        // Only a missing key is undefined. A key written as null is a value of its own and is
        // refused: "title is null, where text is needed".
        if (v.isUndefined() || is(v, w))
            return true;
        // The three texts go to one arg() call, which fills them in together; chained calls could
        // take a "%2" inside an earlier text for a place to fill.
        return wrong(QStringLiteral("%1 is %2, where %3 is needed").arg(step(at, QLatin1String(key)), found(v), wanted(w)));
    }

    // A text that is printed: its placeholders must be ones the report fills in.
    bool text(const QJsonObject& o, const char* key, const QString& at)
    {
        // The kind is checked first, because toString() turns a number or a list into an empty
        // text, which would pass as having no placeholders. A missing key passes both halves.
        return kind(o, key, Want::Text, at) && placeholders(o.value(QLatin1String(key)).toString(), step(at, QLatin1String(key)));
    }

    // ["{Field}", "text"]: two texts, the first filled in from the record.
    bool textPair(const QJsonObject& o, const char* key, const QString& at)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        // A list of the wrong length or with an entry that is not text fails here as well, and is
        // then described as "a list".
        if (!v.isArray() || v.toArray().size() != 2 || !v.toArray().at(0).isString() || !v.toArray().at(1).isString())
            return wrong(QStringLiteral("%1 is %2, where two texts ([\"{Field}\", \"text\"]) are needed")
                             .arg(step(at, QLatin1String(key)), found(v)));
        return placeholders(v.toArray().at(0).toString(), step(at, QLatin1String(key)));
    }

    // A list of texts, printed or not.
    bool textList(const QJsonObject& o, const char* key, const QString& at, bool printed)
    {
        if (!kind(o, key, Want::List, at))
            return false;
        // A missing key gives an empty list, so the loop does not run and the check passes.
        const QJsonArray list = o.value(QLatin1String(key)).toArray();
        for (int i = 0; i < list.size(); ++i) {
            // Entries are counted from 1 for the reader: list[1] of "sort" is "sort > entry 2".
            const QString where = step(step(at, QLatin1String(key)), QStringLiteral("entry %1").arg(i + 1));
            if (!list[i].isString())
                return wrong(QStringLiteral("%1 is %2, where text is needed").arg(where, found(list[i])));
            if (printed && !placeholders(list[i].toString(), where))
                return false;
        }
        return true;
    }

    // Calls element() for each entry, and element() comes back here for a "detail", so the
    // recursion goes as deep as the template nests. An empty list passes.
    bool elements(const QJsonValue& v, const QString& at)
    {
        if (!v.isArray())
            return wrong(QStringLiteral("%1 is %2, where a list of elements ([...]) is needed").arg(at, found(v)));
        const QJsonArray list = v.toArray();
        for (int i = 0; i < list.size(); ++i) {
            const QString where = step(at, QStringLiteral("element %1").arg(i + 1));
            if (!list[i].isObject())
                return wrong(QStringLiteral("%1 is %2, where an element ({...}) is needed").arg(where, found(list[i])));
            if (!element(list[i].toObject(), where))
                return false;
        }
        return true;
    }

    // Checks one element by its kind. Keys that the kind's branch does not look at are passed over
    // without a fault.
    bool element(const QJsonObject& o, const QString& at)
    {
        // These conditions are checked before the kind is known, so they follow the same rules on
        // every kind of element.
        if (!text(o, "when", at) || !text(o, "whenEmpty", at) || !textPair(o, "whenEquals", at))
            return false;
        const char* kindKey = nullptr;
        for (const char* k : kElementKinds)
            if (!kindKey && o.contains(QLatin1String(k)))
                kindKey = k;
        // The message shows the object's first key as the kind. QJsonObject keeps its keys sorted,
        // so this is the first by order of sorting, not the first written; an object without keys
        // shows "(empty)".
        if (!kindKey)
            return wrong(QStringLiteral("%1 is an element of kind %2, which is not known")
                             .arg(at, shownInput(o.keys().value(0, QStringLiteral("(empty)")))));
        const QString k = QLatin1String(kindKey);
        if (k == QLatin1String("text"))
            return text(o, "text", at) && kind(o, "style", Want::Text, at) && kind(o, "align", Want::Text, at);
        // Either one text or a list of them; both forms are printed, so both have their
        // placeholders checked.
        if (k == QLatin1String("static"))
            return o.value(k).isArray() ? textList(o, "static", at, true) : text(o, "static", at);
        if (k == QLatin1String("memo"))
            return kind(o, "memo", Want::Text, at) && text(o, "pattern", at);
        // The kind check must come first: toObject() on anything else gives an empty object, in
        // which table() would find nothing wrong.
        if (k == QLatin1String("table"))
            return kind(o, "table", Want::Object, at) && table(o.value(k).toObject(), step(at, k));
        if (k == QLatin1String("typeTable")) {
            if (!kind(o, "typeTable", Want::Object, at))
                return false;
            const QJsonObject t = o.value(k).toObject();
            for (const char* flag : {"names", "percents", "gender", "blank"})
                if (!kind(t, flag, Want::Flag, step(at, k)))
                    return false;
            return true;
        }
        if (k == QLatin1String("scoreBars"))
            return kind(o, "scoreBars", Want::Object, at) && kind(o.value(k).toObject(), "max", Want::Number, step(at, k))
                && kind(o.value(k).toObject(), "formMMax", Want::Number, step(at, k));
        if (k == QLatin1String("fields"))
            return fieldPairs(o, at) && kind(o, "columns", Want::Number, at);
        if (k == QLatin1String("labels")) {
            if (!kind(o, "labels", Want::Object, at))
                return false;
            const QJsonObject l = o.value(k).toObject();
            return kind(l, "columns", Want::Number, step(at, k)) && kind(l, "rows", Want::Number, step(at, k))
                && textList(l, "lines", step(at, k), true);
        }
        // No kind() is needed for the value, since elements() refuses what is not a list. Paths
        // grow with the nesting: "body > element 2 > detail > element 1".
        if (k == QLatin1String("detail"))
            return elements(o.value(k), step(at, k)) && text(o, "section", at) && kind(o, "newPage", Want::Flag, at);
        if (k == QLatin1String("space"))
            return kind(o, "space", Want::Number, at);
        return true;  // rule, pageBreak, preferences: there or not
    }

    bool table(const QJsonObject& t, const QString& at)
    {
        if (!kind(t, "columns", Want::List, at) || !kind(t, "oneLine", Want::Flag, at) || !kind(t, "groupBy", Want::Text, at))
            return false;
        // "groupBy" is a bare field name without braces, so it goes straight to field() and not
        // through placeholders(). An empty one is treated like a missing one.
        const QString groupBy = t.value(QLatin1String("groupBy")).toString();
        if (!groupBy.isEmpty() && !field(groupBy, step(at, QStringLiteral("groupBy")), groupBy))
            return false;
        if (!text(t, "groupTitle", at) || !text(t, "emptyGroupTitle", at))
            return false;
        const QJsonArray columns = t.value(QLatin1String("columns")).toArray();
        for (int i = 0; i < columns.size(); ++i) {
            const QString where = step(step(at, QStringLiteral("columns")), QStringLiteral("column %1").arg(i + 1));
            if (!columns[i].isObject())
                return wrong(QStringLiteral("%1 is %2, where a column ({...}) is needed").arg(where, found(columns[i])));
            const QJsonObject c = columns[i].toObject();
            if (!text(c, "title", where) || !text(c, "value", where) || !kind(c, "width", Want::Number, where)
                || !kind(c, "align", Want::Text, where) || !kind(c, "omitWhenSame", Want::Flag, where)
                || !kind(c, "mark", Want::Object, where))
                return false;
            // Without a "mark" this is an empty object, and text() accepts both missing keys, so
            // no test for its presence is needed.
            const QJsonObject mark = c.value(QLatin1String("mark")).toObject();
            if (!text(mark, "value", step(where, QStringLiteral("mark"))) || !text(mark, "atLeast", step(where, QStringLiteral("mark"))))
                return false;
            if (!kind(c, "shortWhenSame", Want::Object, where))
                return false;
            // Unlike "mark", this object must have both its keys, so a column without it has to
            // leave here or it would be refused for lacking them.
            if (!c.contains(QLatin1String("shortWhenSame")))
                continue;
            const QJsonObject shorter = c.value(QLatin1String("shortWhenSame")).toObject();
            const QString shorterAt = step(where, QStringLiteral("shortWhenSame"));
            if (!shorter.contains(QLatin1String("same")) || !shorter.contains(QLatin1String("value")))
                return wrong(QStringLiteral("%1 needs both \"same\" and \"value\"").arg(shorterAt));
            if (!text(shorter, "same", shorterAt) || !text(shorter, "value", shorterAt))
                return false;
        }
        return true;
    }

    // "fields": [["Label", "{Field}"], ...]
    bool fieldPairs(const QJsonObject& o, const QString& at)
    {
        if (!kind(o, "fields", Want::List, at))
            return false;
        const QJsonArray pairs = o.value(QLatin1String("fields")).toArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const QString where = step(step(at, QStringLiteral("fields")), QStringLiteral("entry %1").arg(i + 1));
            // An entry that is not a list becomes an empty one here, and the test below refuses
            // it.
            const QJsonArray pair = pairs[i].toArray();
            if (!pairs[i].isArray() || pair.size() != 2 || !pair[0].isString() || !pair[1].isString())
                return wrong(QStringLiteral("%1 is not a label and a value (two texts in a list)").arg(where));
            // The label is a printed text too, so it may hold placeholders and is checked like the
            // value.
            if (!placeholders(pair[0].toString(), where) || !placeholders(pair[1].toString(), where))
                return false;
        }
        return true;
    }

    bool exportColumns(const QJsonObject& t)
    {
        if (!kind(t, "export", Want::List, {}))
            return false;
        const QJsonArray columns = t.value(QLatin1String("export")).toArray();
        for (int i = 0; i < columns.size(); ++i) {
            const QString where = QStringLiteral("export > column %1").arg(i + 1);
            if (!columns[i].isObject())
                return wrong(QStringLiteral("%1 is %2, where a column ({...}) is needed").arg(where, found(columns[i])));
            const QJsonObject c = columns[i].toObject();
            for (const char* key : {"name", "field", "type"})
                if (!kind(c, key, Want::Text, where))
                    return false;
            if (!kind(c, "width", Want::Number, where))
                return false;
            // "field" falls back to "name" only when it is missing: {"name": "Age"} is checked as
            // the field Age. With "field": "" the name stays empty and no field is looked up. A
            // fault is placed at "field" even when the name came from "name".
            const QString name = c.value(QLatin1String("field")).toString(c.value(QLatin1String("name")).toString());
            if (!name.isEmpty() && !field(name, step(where, QStringLiteral("field")), name))
                return false;
        }
        return true;
    }

    // A record field named at `at` (shown as `shown`) that the template's records have.
    bool field(const QString& name, const QString& at, const QString& shown)
    {
        // Must stay ahead of the test for an empty field list, which lets any name through:
        // without a view there is no record to take a field from.
        if (m_view.isEmpty())
            return wrong(QStringLiteral("%1 names the field %2, but the template reads no records (it has no \"view\")")
                             .arg(at, shownInput(shown)));
        // The board's fields are those of its export, known when it is read.
        if (m_fields.isEmpty() || m_fields.contains(name, Qt::CaseInsensitive))
            return true;
        return wrong(QStringLiteral("%1 names the field %2, which the data view %3 does not have")
                         .arg(at, shownInput(shown), m_view));
    }

    // Goes through the text from left to right, one {...} at a time. A "{" has no escape and
    // always opens a placeholder; a "}" outside of one is plain text.
    bool placeholders(const QString& text, const QString& at)
    {
        for (qsizetype open = text.indexOf(QLatin1Char('{')); open >= 0;) {
            // The first "}" closes, so braces do not nest: in "{a{b}" the inner text is "a{b",
            // which parsePlaceholder() refuses.
            const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
            if (close < 0)
                return wrong(QStringLiteral("%1 opens a placeholder that is never closed: %2")
                                 .arg(at, shownInput(text.mid(open), 40)));
            // With its braces, for the messages. In "A {Name:upper}" open is 2 and close is 13, so
            // this takes 12 characters and the inner text below takes 10.
            const QString written = text.mid(open, close - open + 1);
            // Views into `text`, with no copies made. The name is set only when parsePlaceholder()
            // returns true, so it must not be read before that.
            QStringView k, name, caseWord;
            if (!parsePlaceholder(QStringView(text).mid(open + 1, close - open - 1), &k, &name, &caseWord))
                return wrong(QStringLiteral("%1 holds %2, which is not a placeholder").arg(at, shownInput(written)));
            const QString n = name.toString();
            // Parameters match whatever their case, as fields do: {$year} is accepted when "Year"
            // is listed.
            if (k == QLatin1String("$") && !m_parameters.contains(n, Qt::CaseInsensitive))
                return wrong(QStringLiteral("%1 holds %2, but the template's \"parameters\" do not list %3")
                                 .arg(at, shownInput(written), n));
            if (k == QLatin1String("#") && !filledInNames().contains(n.toLower()))
                return wrong(QStringLiteral("%1 holds %2, which is not one of the names the program fills in "
                                            "({#page}, {#pages}, {#section}, {#date}, {#count}, {#groupCount}, "
                                            "{#form}, {#scope}, {#report})")
                                 .arg(at, shownInput(written)));
            // An empty kind means a record field. The whole placeholder is passed along to be
            // shown, so that the message has it as the template writes it.
            if (k.isEmpty() && !field(n, at, written))
                return false;
            // Goes on behind the closing brace; indexOf() gives -1 when no "{" is left, which ends
            // the loop.
            open = text.indexOf(QLatin1Char('{'), close + 1);
        }
        return true;
    }

    // A reference, not a copy: the template must outlive the Checker.
    const QJsonObject& m_template;
    QString m_view;
    // Empty means that the fields are not known yet, and then field() accepts any name.
    QStringList m_fields;
    QStringList m_parameters;
    // Holds the first fault only, as the checks stop there.
    QString m_fault;
};

}  // namespace

// Takes the text between the braces: "$Year:upper" gives "$", "Year" and "upper". The results are
// views into the caller's text and last only as long as it does. On false *name is left as it was,
// and *caseWord may hold the refused word.
bool parsePlaceholder(QStringView inner, QStringView* kind, QStringView* name, QStringView* caseWord)
{
    *kind = {};
    *caseWord = {};
    if (!inner.isEmpty() && (inner[0] == QLatin1Char('$') || inner[0] == QLatin1Char('#'))) {
        *kind = inner.left(1);
        inner = inner.mid(1);
    }
    // The first colon splits, so "a:b:upper" has the case word "b:upper" and is refused. So is
    // "Name:", whose case word is empty, and "Name:Upper", as the comparison is exact.
    const qsizetype colon = inner.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        *caseWord = inner.mid(colon + 1);
        inner = inner.left(colon);
        if (*caseWord != QLatin1String("upper") && *caseWord != QLatin1String("lower"))
            return false;
    }
    // "$" alone or ":upper" leaves no name, and the test for that must come before inner[0] is
    // read. Letters of any script count, not just A to Z.
    if (inner.isEmpty() || !(inner[0].isLetter() || inner[0] == QLatin1Char('_')))
        return false;
    // Digits may follow the first character: "Q2" is a name, "2Q" is not. Blanks are refused
    // anywhere, so "First Name" and " Name" are no placeholders.
    for (QChar c : inner)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    *name = inner;
    return true;
}

// The Checker lives until the end of this expression, within the life of tmpl, and the fault is
// returned as a text of its own.
QString templateFault(const QJsonObject& tmpl) { return Checker(tmpl).fault(); }

}  // namespace reportengine
