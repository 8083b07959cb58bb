/*
 * Converts record selections between text and the Selection structure. parseSelection() has the
 * Lexer split the whole text into tokens, then walks them once, gathering conditions into AND
 * terms and starting a new term at each OR. Errors from both stages end up as a message in the
 * result, with ok left unset. selectionText() goes the other way and uses quoteText() so that
 * quotes inside a value survive being parsed again.
 */
#include "reportengine/Selection.h"

#include <QStringList>

namespace reportengine {

namespace {

constexpr int kMaxLength = 2000;
constexpr int kMaxConditions = 32;

// And and Or stand for both spellings, AND and .AND., so the parser need not tell them apart. End
// closes every list the Lexer completes.
enum class Tok { End, Name, Dot, Number, Text, Flag, And, Or, Compare, Bad };

struct Token {
    Tok kind = Tok::End;
    QString text;
    // Set for Number (a qlonglong), Text (a QString) and Flag (a bool); the other kinds leave it
    // invalid.
    QVariant value;
    int pos = 0;
};

// Good for one pass: m_i moves forward through the text and is not reset.
class Lexer {
public:
    explicit Lexer(const QString& s) : m_s(s) {}

    // On success the list ends with an End token. The parser relies on this: it steps only past
    // tokens of other kinds, so it can read toks[i] without a bounds check. On failure the list is
    // incomplete and *error is set.
    bool run(QList<Token>* out, QString* error)
    {
        while (true) {
            skipBlanks();
            Token t;
            t.pos = m_i;
            if (m_i >= m_s.size()) {
                t.kind = Tok::End;
                out->append(t);
                return true;
            }
            const QChar c = m_s[m_i];
            if (c == QLatin1Char('.')) {
                // .T. .F. .AND. .OR. or the dot between table and field.
                const int close = m_s.indexOf(QLatin1Char('.'), m_i + 1);
                // The word up to the next dot decides what this dot means. In "a.b = .T." the
                // first dot is followed by "B = ", which is no keyword, so it separates table and
                // field; the second gives "T" and becomes a flag. Without a later dot the word is
                // empty.
                const QString word = close > m_i ? m_s.mid(m_i + 1, close - m_i - 1).toUpper() : QString();
                if (word == QLatin1String("T") || word == QLatin1String("F")) {
                    t.kind = Tok::Flag;
                    t.value = (word == QLatin1String("T"));
                    t.text = m_s.mid(m_i, close - m_i + 1);
                    m_i = close + 1;
                } else if (word == QLatin1String("AND") || word == QLatin1String("OR")) {
                    t.kind = word == QLatin1String("AND") ? Tok::And : Tok::Or;
                    t.text = m_s.mid(m_i, close - m_i + 1);
                    m_i = close + 1;
                } else {
                    t.kind = Tok::Dot;
                    t.text = QStringLiteral(".");
                    ++m_i;
                }
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                int j = m_i;
                while (j < m_s.size() && (m_s[j].isLetterOrNumber() || m_s[j] == QLatin1Char('_')))
                    ++j;
                t.text = m_s.mid(m_i, j - m_i);
                const QString up = t.text.toUpper();
                // AND and OR are reserved in any case and cannot be field names. A bare T or F is
                // an ordinary name; only the dotted forms are flags.
                t.kind = up == QLatin1String("AND") ? Tok::And : up == QLatin1String("OR") ? Tok::Or : Tok::Name;
                m_i = j;
            } else if (c.isDigit() || (c == QLatin1Char('-') && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
                int j = m_i + 1;
                while (j < m_s.size() && m_s[j].isDigit())
                    ++j;
                t.text = m_s.mid(m_i, j - m_i);
                // Other scripts' digits (full-width, Arabic-Indic ...) are digits to QChar, but
                // not to the data file.
                for (QChar d : t.text)
                    if (d != QLatin1Char('-') && (d < QLatin1Char('0') || d > QLatin1Char('9'))) {
                        *error = QStringLiteral("%1 at position %2 is not a number (write the digits 0 to 9)").arg(t.text).arg(m_i + 1);
                        return false;
                    }
                bool ok = false;
                const qlonglong n = t.text.toLongLong(&ok);
                // The limit of 12 characters includes a minus sign and leading zeros: 999999999999
                // passes, -999999999999 does not.
                if (!ok || t.text.size() > 12) {
                    *error = QStringLiteral("the number %1 at position %2 is too large").arg(t.text).arg(m_i + 1);
                    return false;
                }
                // Rejects "12abc" here rather than reading a number followed by a name. A decimal
                // such as 12.5 gets through as number, dot, number and is refused by the parser,
                // which expects AND or OR after the 12.
                if (j < m_s.size() && (m_s[j].isLetter() || m_s[j] == QLatin1Char('_'))) {
                    *error = QStringLiteral("unexpected text at position %1").arg(j + 1);
                    return false;
                }
                t.kind = Tok::Number;
                t.value = n;
                m_i = j;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                QString value(QLatin1String(""));  // "" is empty text, never NULL
                int j = m_i + 1;
                bool closed = false;
                while (j < m_s.size()) {
                    if (m_s[j] == c) {
                        // A doubled quote stands for one quote of the kind that opened the text:
                        // "5""8" is read as 5"8. The other kind needs no doubling.
                        if (j + 1 < m_s.size() && m_s[j + 1] == c) {
                            value += c;
                            j += 2;
                            continue;
                        }
                        closed = true;
                        ++j;
                        break;
                    }
                    value += m_s[j++];
                }
                if (!closed) {
                    *error = QStringLiteral("the quoted text that starts at position %1 is not closed").arg(m_i + 1);
                    return false;
                }
                t.kind = Tok::Text;
                t.value = value;
                t.text = m_s.mid(m_i, j - m_i);
                m_i = j;
            } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) {
                // The two-character operators are tried first, or "<=" would be split into "<" and
                // "=".
                QString op(c);
                if (m_i + 1 < m_s.size()) {
                    const QChar d = m_s[m_i + 1];
                    if ((c == QLatin1Char('<') && (d == QLatin1Char('=') || d == QLatin1Char('>')))
                        || (c == QLatin1Char('>') && d == QLatin1Char('='))
                        || (c == QLatin1Char('!') && d == QLatin1Char('=')))
                        op += d;
                }
                if (op == QLatin1String("!")) {
                    *error = QStringLiteral("unexpected \"!\" at position %1").arg(m_i + 1);
                    return false;
                }
                t.kind = Tok::Compare;
                // Both spellings of "not equal" become <>, so later code has one form to handle.
                // m_i still advances by the length as typed.
                t.text = op == QLatin1String("!=") ? QStringLiteral("<>") : op;
                m_i += op.size();
            } else {
                *error = QStringLiteral("unexpected \"%1\" at position %2").arg(c).arg(m_i + 1);
                return false;
            }
            out->append(t);
        }
    }

private:
    void skipBlanks()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
    }
    // A reference, not a copy: the text must outlive the Lexer.
    const QString& m_s;
    int m_i = 0;
};

QString describe(const Token& t)
{
    if (t.kind == Tok::End)
        return QStringLiteral("the end of the selection");
    return QStringLiteral("\"%1\" at position %2").arg(t.text).arg(t.pos + 1);
}

}  // namespace

SelectionParse parseSelection(const QString& text)
{
    SelectionParse result;
    // Blank text is a valid selection without conditions, so anyOf stays empty.
    if (text.trimmed().isEmpty()) {
        result.ok = true;
        return result;
    }
    if (text.size() > kMaxLength) {
        result.error = QStringLiteral("it is longer than %1 characters").arg(kMaxLength);
        return result;
    }
    QList<Token> toks;
    if (!Lexer(text).run(&toks, &result.error))
        return result;

    int i = 0;
    int count = 0;
    QList<Condition> term;
    // Returns a copy of the result with ok unset. Its selection may already hold terms finished
    // before the error, so callers must check ok first.
    auto fail = [&](const QString& what) {
        result.error = what;
        return result;
    };
    // Each pass reads one condition and the word after it. A = 1 AND B = 2 OR C = 3 gives the
    // terms {A, B} and {C}. There are no parentheses; the Lexer rejects them.
    while (true) {
        Condition c;
        // field
        if (toks[i].kind != Tok::Name)
            return fail(QStringLiteral("a field name was expected, not %1").arg(describe(toks[i])));
        c.field = toks[i].text;
        ++i;
        // The first name was taken as the field; a dot shows it was the table. Only one dot is
        // accepted, so "a.b.c" fails at the comparison.
        if (toks[i].kind == Tok::Dot) {
            ++i;
            if (toks[i].kind != Tok::Name)
                return fail(QStringLiteral("a field name was expected after \"%1.\", not %2").arg(c.field, describe(toks[i])));
            c.table = c.field;
            c.field = toks[i].text;
            ++i;
        }
        if (toks[i].kind != Tok::Compare)
            return fail(QStringLiteral("a comparison (=, <>, <, <=, >, >=) was expected after %1, not %2")
                            .arg(c.field, describe(toks[i])));
        c.comparison = toks[i].text;
        ++i;
        switch (toks[i].kind) {
        case Tok::Number: c.kind = ValueKind::Number; break;
        case Tok::Text: c.kind = ValueKind::Text; break;
        case Tok::Flag: c.kind = ValueKind::Flag; break;
        default:
            return fail(QStringLiteral("a value (a number, quoted text, .T. or .F.) was expected for %1, not %2")
                            .arg(c.field, describe(toks[i])));
        }
        c.value = toks[i].value;
        if (c.kind == ValueKind::Flag && c.comparison != QLatin1String("=") && c.comparison != QLatin1String("<>"))
            return fail(QStringLiteral(".T. and .F. can only be compared with = or <>"));
        ++i;
        term.append(c);
        // Counts across all terms: the 32nd condition passes and the 33rd fails.
        if (++count > kMaxConditions)
            return fail(QStringLiteral("it has more than %1 conditions").arg(kMaxConditions));
        if (toks[i].kind == Tok::And) {
            ++i;
            continue;
        }
        if (toks[i].kind == Tok::Or) {
            result.selection.anyOf.append(term);
            term.clear();
            ++i;
            continue;
        }
        if (toks[i].kind == Tok::End)
            break;
        return fail(QStringLiteral("AND or OR was expected, not %1").arg(describe(toks[i])));
    }
    // The last term is never empty, because the loop ends only right after a condition; a trailing
    // OR fails earlier for want of a field name.
    result.selection.anyOf.append(term);
    result.ok = true;
    return result;
}

// The reverse of the Lexer's quote handling: 5"8 becomes "5""8".
QString quoteText(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// No parentheses are needed, since AND binds tighter than OR when the text is parsed. An empty
// selection gives empty text.
QString selectionText(const Selection& selection)
{
    QStringList terms;
    for (const auto& term : selection.anyOf) {
        QStringList parts;
        for (const Condition& c : term) {
            QString v;
            switch (c.kind) {
            case ValueKind::Number: v = QString::number(c.value.toLongLong()); break;
            case ValueKind::Text: v = quoteText(c.value.toString()); break;
            case ValueKind::Flag: v = c.value.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F."); break;
            }
            const QString field = c.table.isEmpty() ? c.field : c.table + QLatin1Char('.') + c.field;
            // The three-argument arg() fills all places in one pass, so a value that itself
            // contains "%1" is left intact.
            parts << QStringLiteral("%1 %2 %3").arg(field, c.comparison, v);
        }
        terms << parts.join(QStringLiteral(" AND "));
    }
    return terms.join(QStringLiteral(" OR "));
}

}  // namespace reportengine
