/*
 * Turns the text of two kinds of answer file into plain records. Publisher files go through
 * parseAnswerFile, which splits each line into fields, refuses short lines by number and decodes
 * the rest; scanner lines go one at a time through parseScanLine, which cuts fixed columns for the
 * chosen layout. Either way the answers come out as one string in item order, which answerColumnOf
 * or scanAnswerColumn spreads over slots numbered like the items. On a Form G column decodeItem17
 * has to run before scoring, because key rows compare letters, not digit codes.
 */
#include "scoring/AnswerImports.h"

#include "platform/files/Folders.h"
#include "session/Settings.h"

#include <QDir>


namespace scoring {

QString scannerFilePath()
{
    // A setting of nothing but blanks counts as unset, since the trim comes before the empty test;
    // the file base below is treated the same way.
    QString folder = session::readSetting(QStringLiteral("ScanFolder")).trimmed();
    if (folder.isEmpty())
        folder = files::dataFolder();
    QString base = session::readSetting(QStringLiteral("ScanFileBase")).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("scanner");
    return files::join(QDir::cleanPath(folder), base + QStringLiteral(".out"));
}

namespace {

bool isNameCharacter(QChar c)
{
    // Only ASCII letters, the apostrophe and the hyphen belong to a name: "O'BRIEN-LEE" is one
    // run, while a blank, a digit or an accented letter ends it.
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '\'' || u == '-';
}

// The run of name characters that begins at `from` (empty when that is no name character).
QString nameRun(const QString& text, qsizetype from)
{
    // A start at or past the end never enters the loop and gives an empty string;
    // parseAnswerRecord relies on this when the separator is the field's last character.
    qsizetype end = from;
    while (end < text.size() && isNameCharacter(text.at(end)))
        ++end;
    return text.mid(from, end - from);
}

QString trimRight(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return s.left(end);
}

QString finishName(const QString& name) { return nameCase(trimRight(name)); }

}  // namespace

QStringList readAnswerFileFields(const QString& line)
{
    QStringList fields;
    qsizetype pos = 0;
    const qsizetype n = line.size();
    bool afterComma = false;
    while (true) {
        while (pos < n && (line.at(pos) == QLatin1Char(' ') || line.at(pos) == QLatin1Char('\t')))
            ++pos;
        // Reached at the end of the line only: an empty or blank line gives no field at all, while
        // a comma just before it still owes one.
        if (pos >= n) {
            if (afterComma)
                fields << QString();  // "a,b," ends with an empty field
            break;
        }
        if (line.at(pos) == QLatin1Char('"')) {
            // Without a closing quote the field runs to the line end, and the comma search from
            // there finds nothing, which ends the loop.
            const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
            const qsizetype end = close < 0 ? n : close;
            fields << line.mid(pos + 1, end - pos - 1);
            // The search starts at the closing quote, so commas inside the quotes do not split,
            // and text between the quote and the next comma is dropped: "Doe, J"x,5 gives the
            // fields Doe, J and 5.
            const qsizetype comma = line.indexOf(QLatin1Char(','), end);
            if (comma < 0)
                break;
            pos = comma + 1;
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
            fields << line.mid(pos, (comma < 0 ? n : comma) - pos);
            if (comma < 0)
                break;
            pos = comma + 1;
        }
        afterComma = true;
    }
    return fields;
}

AnswerFileRecord parseAnswerRecord(const QStringList& fields)
{
    AnswerFileRecord r;
    // value() gives an empty string past the end of the list, so too few fields lead to empty
    // members, not to an invalid access.
    const QString name = fields.value(3);
    r.lastName = nameRun(name, 0);
    // The character that ends the last name is passed over.
    r.firstName = r.lastName.size() < name.size() ? nameRun(name, r.lastName.size() + 1) : QString();
    r.gender = name.mid(25, 1).toUpper();
    const QString taken = fields.value(4);
    // With 031599 in characters 7 to 12 the result is 03/15/99; a short field leaves parts empty
    // but keeps both slashes.
    r.takeDate = taken.mid(6, 2) + QLatin1Char('/') + taken.mid(8, 2) + QLatin1Char('/') + taken.mid(10, 2);
    QString answers = (fields.value(7) + fields.value(8)).left(93);
    answers.replace(QLatin1Char('1'), QLatin1Char('a'));
    answers.replace(QLatin1Char('2'), QLatin1Char('b'));
    r.answers = answers;
    return r;
}

ParsedAnswerFile parseAnswerFile(const QString& text)
{
    ParsedAnswerFile parsed;
    QString normalised = text;
    // Pairs go first: replacing lone carriage returns before them would make two line ends of each
    // pair and double the line numbers reported below.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QStringList fields = readAnswerFileFields(lines[i]);
        // Only too few fields are refused; a line with more than 30 is read and its extra fields
        // are ignored.
        if (fields.size() < 30) {
            parsed.refused << AnswerFileRefusal{
                i + 1, QStringLiteral("it has %1 fields; a record has 30").arg(fields.size())};
            continue;
        }
        AnswerFileRecord record = parseAnswerRecord(fields);
        record.line = i + 1;
        parsed.records << record;
    }
    return parsed;
}

AnswerColumn answerColumnOf(const QString& answers)
{
    AnswerColumn column;
    // Item n goes to slot n, so slot 0 stays unused; a text shorter than 93 leaves the remaining
    // slots empty.
    for (int item = 1; item <= 93 && item <= answers.size(); ++item)
        column[std::size_t(item)] = answers.at(item - 1);
    return column;
}

// Scanner files -----------------------------------------------------------------------------------

QString scanLayoutCode(ScanLayout layout)
{
    switch (layout) {
    case ScanLayout::GP: return QStringLiteral("GP");
    case ScanLayout::GR: return QStringLiteral("GR");
    case ScanLayout::M: return QStringLiteral("M");
    case ScanLayout::None: break;
    }
    return {};
}

ScanLayout scanLayoutOfCode(const QString& code)
{
    // Searching through scanLayoutCode keeps the codes in one place. The comparison is exact, so
    // "gp" or an empty code gives None.
    for (ScanLayout l : {ScanLayout::GP, ScanLayout::GR, ScanLayout::M})
        if (scanLayoutCode(l) == code)
            return l;
    return ScanLayout::None;
}

QString nameCase(const QString& name)
{
    if (name.isEmpty())
        return name;
    // Only the very first character keeps its case: "O'BRIEN" becomes "O'brien" and "VAN DYKE"
    // becomes "Van dyke".
    return name.left(1) + name.mid(1).toLower();
}

ScanSheet parseScanLine(ScanLayout layout, const QString& line)
{
    ScanSheet sheet;
    QString first;
    QString last;
    switch (layout) {
    case ScanLayout::GP: {
        sheet.answers = line.left(126).toLower();
        const QString field = line.mid(126, 24);  // columns 127 to 150
        // Splitting at the rightmost blank keeps a last name of several words whole: a field
        // ending in "VAN DYKE ANN" gives "VAN DYKE" and "ANN".
        const qsizetype blank = field.lastIndexOf(QLatin1Char(' '));
        // Without a blank the whole name field is both names (not the whole line, which holds the
        // answers and the gender too).
        last = blank < 0 ? field : field.left(blank);
        first = blank < 0 ? field : field.mid(blank + 1);
        sheet.gender = line.mid(150, 1).toUpper();
        break;
    }
    case ScanLayout::GR: {
        // Answers are counted from the line's right end here, names and gender from its left, so a
        // line of the wrong length shifts one against the other.
        sheet.answers = line.right(126).toLower();
        const QString field = line.left(18);
        const qsizetype blank = field.indexOf(QLatin1Char(' '));
        last = blank < 0 ? field : field.left(blank);
        first = blank < 0 ? QString() : field.mid(blank + 1);
        if (first.isEmpty())
            last = field;
        sheet.gender = line.mid(18, 1).toUpper();
        break;
    }
    case ScanLayout::M:
        sheet.answers = line.left(93).toLower();
        first = line.mid(93, 8);
        last = line.mid(101, 15);
        sheet.gender = line.mid(116, 1).toUpper();
        break;
    case ScanLayout::None:
        break;
    }
    sheet.firstName = finishName(first);
    sheet.lastName = finishName(last);
    return sheet;
}

AnswerColumn scanAnswerColumn(const QString& answers)
{
    AnswerColumn column;
    for (int item = 1; item <= 126 && item <= answers.size(); ++item)
        column[std::size_t(item)] = answers.at(item - 1);
    return column;
}

QStringList keptAnswers(const QString& answers)
{
    QStringList kept;
    // The list has 30 entries whatever the length of the text, so entry 0 is always Q97 and entry
    // 29 Q126.
    for (int item = 97; item <= 126; ++item)
        kept << answers.mid(item - 1, 1).toUpper();
    return kept;
}

void decodeItem17(AnswerColumn& answers)
{
    // A copy is needed, since set() overwrites slot 17. "5" leaves a in slot 17 and c in slot 97,
    // replacing what the sheet had there; a second call finds a letter and changes nothing.
    const QString code = answers[17];
    const auto set = [&](const char* item17, const char* box97) {
        answers[17] = QLatin1String(item17);
        answers[97] = QLatin1String(box97);
    };
    if (code == QLatin1String("1") || code == QLatin1String("3"))
        set("a", "");
    else if (code == QLatin1String("2"))
        set("", "");
    else if (code == QLatin1String("4") || code == QLatin1String("6"))
        set("", "c");
    else if (code == QLatin1String("5") || code == QLatin1String("7"))
        set("a", "c");
}

}  // namespace scoring
