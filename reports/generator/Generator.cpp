/*
 * Turns a folder of text and form sources into finished report templates, memo files and RTF
 * documents, checking the result against a table of expected names. A run first writes the memo
 * texts and keeps them in memory, because manifest lines may print a whole family of them. It then
 * works through the manifest, where one line yields either a joined document or a template for
 * each pair of prefix and suffix. Small parsers below the run class cut sources into sections and
 * turn their "@" directives into JSON elements or RTF paragraphs. The names written along the way
 * are what the closing check relies on, so it has to come last.
 */
#include "reports/generator/Generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace reportgen {

namespace {

// The order sets the page order of a whole-family report. The lower-case spelling matters too:
// memo names built from these entries are looked up exactly as written, so the section keys of the
// family sources must match.
const QStringList kTypeOrder = {
    QStringLiteral("enfj"), QStringLiteral("enfp"), QStringLiteral("entj"), QStringLiteral("entp"),
    QStringLiteral("esfj"), QStringLiteral("esfp"), QStringLiteral("estj"), QStringLiteral("estp"),
    QStringLiteral("infj"), QStringLiteral("infp"), QStringLiteral("intj"), QStringLiteral("intp"),
    QStringLiteral("isfj"), QStringLiteral("isfp"), QStringLiteral("istj"), QStringLiteral("istp")};

const QString kWriteLine(78, QLatin1Char('_'));
const QString kFieldLine(50, QLatin1Char('_'));
// Joins elements inside a body and also the pages of a memo family, so both end up as items of one
// flat JSON list.
const QString kElementSeparator = QStringLiteral(",\n    ");

// The group opened by the first brace stays open here; document() closes it after the last text.
// The page is 12240 twips wide (8.5 inches at 1440 to the inch) and the margins leave 12240 - 2 *
// 1300 = 9640, just enough for the 9600 that tables in textToRtf() take.
const QString kRtfHeader = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}}"
    "{\\colortbl;\\red46\\green94\\blue142;}\n"
    "\\paperw12240\\paperh15840\\margl1300\\margr1300\\margt1200\\margb1200\\f0\n");

// Only the ASCII blanks count, so that a text's other characters stay as written.
bool isBlank(QChar c)
{
    // QChar::isSpace() would also count blanks such as the no-break space, and strip() would then
    // remove them from the ends of a text.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

// Both loops stop where the two ends meet, so a text of blanks alone comes out empty.
QString strip(const QString& s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return s.mid(from, to - from);
}

// Makes text fit between the quotes of a JSON string. Tabs are flattened to one blank, while line
// ends survive as \n.
QString jsonEscape(QString s)
{
    // The backslash goes first. Done after the quotes, it would double the backslashes just added,
    // and a\"b would become a\\"b, which ends the string early.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return s;
}

QString rtfEscape(QString s)
{
    // Backslashes first here as well, or those added before the braces would be escaped again.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('{'), QStringLiteral("\\{"));
    s.replace(QLatin1Char('}'), QStringLiteral("\\}"));
    return s;
}

// Whether a line carries the marker ("[M]" or "[G]") as a word of its own at its start.
bool hasMarker(const QString& line, const QString& marker)
{
    return line == marker || line.startsWith(marker + QLatin1Char(' '));
}

// The line without its leading marker and the one blank after it.
QString dropMarker(const QString& line, const QString& marker)
{
    QString rest = line.mid(marker.size());
    if (rest.startsWith(QLatin1Char(' ')))
        rest.remove(0, 1);
    return rest;
}

// The first capture of `pattern` when it matches `line`, else a null string.
QString capture(const QString& line, const QRegularExpression& pattern)
{
    // Callers chain their tests on isNull(), so a null result is what tells "no match" from a
    // match.
    const QRegularExpressionMatch m = pattern.match(line);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString withUnixLineEnds(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// State of a single generation: the two folders, the first error, and the record of what has been
// made. The records only grow, so each generation starts with a new object.
class Run {
public:
    Run(const QString& source, const QString& out) : m_src(source), m_out(out) {}

    // Runs the steps in the order they depend on each other: the manifest takes memo texts from
    // m_memos, and the names check reads m_made and m_written. The first failing step ends the
    // chain; files written before it stay in the folder.
    bool all()
    {
        if (!QDir().mkpath(m_out))
            return fail(QStringLiteral("cannot make the folder %1").arg(m_out));
        return memoTexts() && memoFamilies() && manifest() && namesHaveFiles();
    }

    // Set by fail() and meaningful only after all() has returned false.
    QString error;

private:
    // Returns false in every case, so that a caller can record the reason and leave in one
    // statement.
    bool fail(const QString& why)
    {
        error = why;
        return false;
    }

    // Decodes the whole file as UTF-8 and leaves line ends as they are. When the file can't be
    // opened, `text` is not touched.
    bool read(const QString& path, QString* text)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1").arg(path));
        *text = QString::fromUtf8(f.readAll());
        return true;
    }

    // Replaces a file of the same name. The name is recorded only after success, so m_written
    // never lists a file whose writing was reported as failed.
    bool write(const QString& name, const QString& text)
    {
        const QString path = QDir(m_out).filePath(name);
        QFile f(path);
        // The flush belongs to the test: QFile buffers, and an error such as a full disk may show
        // only when the buffer goes out.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0 || !f.flush())
            return fail(QStringLiteral("cannot write %1").arg(path));
        m_written.insert(name);
        return true;
    }

    // Sorted by name, and without subfolders, so reading "memo" does not pick up the files of
    // "memo/families". A folder that does not exist gives an empty list, not an error.
    QStringList sourceFiles(const QString& folder)
    {
        QStringList paths;
        const QDir dir(QDir(m_src).filePath(folder));
        for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
            paths << dir.filePath(name);
        return paths;
    }

    // Memo texts as they are.
    bool memoTexts()
    {
        for (const QString& path : sourceFiles(QStringLiteral("memo"))) {
            QString text;
            if (!read(path, &text))
                return false;
            const QString name = QFileInfo(path).fileName();
            if (!write(name, text))
                return false;
            // Kept under the full file name, which is how memoFamilyBody() asks for it, for
            // instance "NF.txt".
            m_memos.insert(name, text);
        }
        return true;
    }

    // memo/families/<family>.txt, one section per key, each written as "<key><family>.txt".
    bool memoFamilies()
    {
        for (const QString& path : sourceFiles(QStringLiteral("memo/families"))) {
            QString text;
            if (!read(path, &text))
                return false;
            // The family is the file name up to its first dot: section "enfj" of Abc.txt becomes
            // enfjAbc.txt.
            const QString family = QFileInfo(path).baseName();
            for (const Section& s : readSections(text)) {
                const QString name = s.key + family + QStringLiteral(".txt");
                // readSections() strips the text, so one line end is put back to close the last
                // line.
                const QString memo = s.text + QLatin1Char('\n');
                if (!write(name, memo))
                    return false;
                // A family section with the name of an earlier memo replaces it both on disk and
                // here, which keeps the two in step.
                m_memos.insert(name, memo);
            }
        }
        return true;
    }

    // Keys are compared exactly, case included, and the first of several equal keys wins. A key
    // that is not there is an error, so a misspelt name in the manifest stops the run.
    bool sectionText(const QString& relativePath, const QString& key, QString* text)
    {
        const QString path = QDir(m_src).filePath(relativePath);
        QString all;
        if (!read(path, &all))
            return false;
        for (const Section& s : readSections(all))
            if (s.key == key) {
                *text = s.text;
                return true;
            }
        return fail(QStringLiteral("%1: no section \"=== %2\"").arg(path, key));
    }

    // Lines that are blank or start with "#" are skipped; the first line that fails ends the run.
    bool manifest()
    {
        QString text;
        if (!read(QDir(m_src).filePath(QStringLiteral("manifest.txt")), &text))
            return false;
        for (const QString& raw : text.split(QLatin1Char('\n'))) {
            const QString line = strip(raw);
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            if (!manifestLine(line))
                return false;
        }
        return true;
    }

    // A line reads name | source | prefixes | suffixes, with options as a fifth part. "Foo |
    // text/a.txt | -,C | -,All" writes Foo.RSW, Foo All.RSW, CFoo.RSW and CFoo All.RSW. A part
    // with nothing between its bars is dropped by the split and shifts the others, so "-" has to
    // stand for "no prefix" or "no suffix".
    bool manifestLine(const QString& line)
    {
        const QStringList parts = line.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (parts.size() < 4 || parts.size() > 5)
            return fail(QStringLiteral("manifest.txt: a line needs four or five parts: %1").arg(line));
        const QString name = strip(parts[0]);
        const QString source = strip(parts[1]);
        // A document takes its name as written, extension included. The prefix and suffix parts
        // must still be there to pass the count above, but they are not used.
        if (source.startsWith(QLatin1String("doc:")))
            return document(name, source.mid(4));

        // Where the body comes from: a source form (src/*.json), a section of a text family
        // (text/<file>.txt), or a family of memo texts printed one after another (memo:<family>).
        QString section;
        QString memoFamily;
        QString form;
        const bool fromText = source.startsWith(QLatin1String("text/"));
        const bool fromMemos = source.startsWith(QLatin1String("memo:"));
        if (fromText && !sectionText(source, name, &section))
            return false;
        if (fromMemos)
            memoFamily = source.mid(5);
        // Text sections and memo families share one form, text.json, and differ only in the body
        // put into it. Any other source names its own form under src/.
        const QString formFile = fromText || fromMemos ? QStringLiteral("text.json") : source;
        if (!read(QDir(m_src).filePath(QStringLiteral("src/") + formFile), &form))
            return false;
        // Options "KEY=value ~ KEY=value" fill the source form's @KEY@ places.
        QString heading;
        bool titled = false;
        if (parts.size() == 5) {
            for (const QString& raw : parts[4].split(QLatin1Char('~'), Qt::SkipEmptyParts)) {
                const QString option = strip(raw);
                // Only the first "=" separates key and value, so a value may contain more of them.
                // It can't contain "~" or "|", which have already split the line.
                const qsizetype eq = option.indexOf(QLatin1Char('='));
                if (eq < 0)
                    return fail(QStringLiteral("manifest.txt: an option needs KEY=value: %1").arg(line));
                const QString key = option.left(eq);
                if (key == QLatin1String("HEADING"))
                    heading = option.mid(eq + 1);
                titled = titled || key == QLatin1String("TITLE");
                // The value goes in as written, without jsonEscape(), so the manifest must spell
                // it the way the form's JSON needs it.
                form.replace(QLatin1Char('@') + key + QLatin1Char('@'), option.mid(eq + 1));
            }
        }
        // The report is known by the heading its pages print (the preview's list, the PDF's name,
        // messages), not by its file name, unless TITLE says otherwise.
        if (fromText && heading.isEmpty())
            heading = textHeading(section, name);
        // @TITLE@ is filled by the first that applies: the TITLE option, then the heading, and
        // finally the report's name in the suffix loop below.
        if (!titled && !heading.isEmpty())
            form.replace(QStringLiteral("@TITLE@"), heading);

        for (const QString& rawPrefix : parts[2].split(QLatin1Char(','))) {
            QString prefix = strip(rawPrefix);
            if (prefix == QLatin1String("-"))
                prefix.clear();
            // The letters are looked for anywhere in the prefix and in upper case only, so "CM"
            // sets both flags.
            const bool colour = prefix.contains(QLatin1Char('C'));
            const bool formM = prefix.contains(QLatin1Char('M'));
            // Each prefix starts from the form with its places still open, because the [M] and [G]
            // lines give a different body with and without Form M.
            QString text = form;
            if (fromText) {
                // Finds nothing when a HEADING option was given, since the option loop has already
                // filled that place.
                text.replace(QStringLiteral("@HEADING@"), textHeading(section, name));
                // The quotes are part of what is replaced: the form holds the place as a JSON
                // string, and a list takes over the whole value.
                text.replace(QStringLiteral("\"@BODY@\""), bodyList(textToBody(section, formM)));
            } else if (fromMemos) {
                QString body;
                if (!memoFamilyBody(name, memoFamily, formM, &body))
                    return false;
                text.replace(QStringLiteral("@HEADING@"), name);
                text.replace(QStringLiteral("\"@BODY@\""), bodyList(body));
            }
            for (const QString& rawSuffix : parts[3].split(QLatin1Char(','))) {
                QString suffix = strip(rawSuffix);
                if (suffix == QLatin1String("-"))
                    suffix.clear();
                const QString fileName =
                    prefix + name + (suffix.isEmpty() ? QString() : QLatin1Char(' ') + suffix) + QStringLiteral(".RSW");
                QString out = text;
                out.replace(QStringLiteral("@TITLE@"), name);
                // Prefix "CM" with suffix "All" gives {"colour": true, "formM": true, "scope":
                // "All"}; without a suffix the scope is an empty string.
                out.replace(QStringLiteral("\"@VARIANT@\""),
                            QStringLiteral("{\"colour\": %1, \"formM\": %2, \"scope\": \"%3\"}")
                                .arg(QLatin1String(colour ? "true" : "false"), QLatin1String(formM ? "true" : "false"),
                                     suffix));
                if (!write(fileName, out))
                    return false;
                // Stored in lower case because namesHaveFiles() looks templates and documents up
                // without regard to case.
                m_made.insert(fileName.toLower());
            }
        }
        return true;
    }

    // Adds the brackets that textToBody() leaves off, which is what lets memoFamilyBody() join
    // several bodies before they become one list.
    static QString bodyList(const QString& body) { return QStringLiteral("[\n    ") + body + QStringLiteral("\n  ]"); }

    // The whole family (the sixteen types, or the four temperaments), one text to a page.
    bool memoFamilyBody(const QString& name, const QString& family, bool formM, QString* body)
    {
        QStringList files;
        if (family == QLatin1String("temperament")) {
            files = {QStringLiteral("NF.txt"), QStringLiteral("NT.txt"), QStringLiteral("SJ.txt"), QStringLiteral("SP.txt")};
        } else {
            for (const QString& type : kTypeOrder)
                files << type + family + QStringLiteral(".txt");
        }
        QStringList pages;
        for (const QString& f : files) {
            // The text must have come from memoTexts() or memoFamilies() in this same run; a file
            // left in the output folder by an earlier run does not count.
            if (!m_memos.contains(f))
                return fail(QStringLiteral("manifest.txt: %1 needs the memo text %2").arg(name, f));
            pages << textToBody(m_memos.value(f), formM);
        }
        *body = pages.join(kElementSeparator + QStringLiteral("{\"pageBreak\": true}") + kElementSeparator);
        return true;
    }

    // Documents of docs/ (or "text/<family>.txt#<section>") joined into one RTF file.
    bool document(const QString& name, const QString& list)
    {
        QString rtf = kRtfHeader;
        bool first = true;
        for (const QString& raw : list.split(QLatin1Char(','))) {
            const QString doc = strip(raw);
            QString text;
            // "text/a.txt#key" takes one section, with the path counted from the source folder; an
            // entry without "#" is a whole file under docs/. The last "#" divides, so a key can't
            // contain one.
            const qsizetype hash = doc.lastIndexOf(QLatin1Char('#'));
            if (hash >= 0) {
                if (!sectionText(doc.left(hash), doc.mid(hash + 1), &text))
                    return false;
            } else if (!read(QDir(m_src).filePath(QStringLiteral("docs/") + doc), &text)) {
                return false;
            }
            // The break goes before each text but the first, so the document has no empty page at
            // either end.
            if (!first)
                rtf += QStringLiteral("\\page\n");
            first = false;
            rtf += textToRtf(withUnixLineEnds(text));
        }
        // Closes the group that kRtfHeader opened.
        rtf += QStringLiteral("}\n");
        if (!write(name, rtf))
            return false;
        m_made.insert(name.toLower());
        return true;
    }

    // Every name the print procedures compose must have its file; the table then goes beside them.
    bool namesHaveFiles()
    {
        const QString path = QDir(m_src).filePath(QStringLiteral("names.tsv"));
        QString table;
        if (!read(path, &table))
            return false;
        // Missing names are collected rather than reported one at a time, so a single run shows
        // the full list.
        QStringList missing;
        for (const QString& row : table.split(QLatin1Char('\n'))) {
            if (row.isEmpty() || row.startsWith(QLatin1Char('#')) || row.startsWith(QLatin1String("procedure\t")))
                continue;
            // Columns are not stripped as the manifest's parts are: a blank beside a comma would
            // become part of the name looked for. Empty columns vanish in the split, so "-" marks
            // one without a value.
            const QStringList cols = row.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
            if (cols.size() != 7)
                return fail(QStringLiteral("names.tsv: a row needs seven columns: %1").arg(row));
            const QString& kind = cols[2];
            const QString& name = cols[3];
            const QString& memo = cols[6];
            // Documents have no variants, so only the name is checked.
            if (kind == QLatin1String("document")) {
                if (!m_made.contains(name.toLower()))
                    missing << name;
                continue;
            }
            for (QString prefix : cols[4].split(QLatin1Char(','))) {
                if (prefix == QLatin1String("-"))
                    prefix.clear();
                for (QString suffix : cols[5].split(QLatin1Char(','))) {
                    suffix = suffix == QLatin1String("-") ? QString() : QLatin1Char(' ') + suffix;
                    // Must compose names just as manifestLine() does, or files that exist would be
                    // reported as missing.
                    const QString file = prefix + name + suffix + QStringLiteral(".RSW");
                    if (!m_made.contains(file.toLower()))
                        missing << file;
                }
            }
            if (memo != QLatin1String("-")) {
                QStringList memoFiles{memo};
                // "<type>Abc.txt" stands for sixteen files, from enfjAbc.txt to istpAbc.txt.
                if (memo.contains(QLatin1String("<type>"))) {
                    memoFiles.clear();
                    for (const QString& type : kTypeOrder)
                        memoFiles << QString(memo).replace(QStringLiteral("<type>"), type);
                }
                for (const QString& f : memoFiles)
                    if (!m_written.contains(f))
                        missing << f;
            }
        }
        if (!missing.isEmpty())
            return fail(QStringLiteral("names.tsv names files that the manifest does not make:\n  ")
                        + missing.join(QStringLiteral("\n  ")));
        // The print procedures read the same table beside the templates.
        return write(QStringLiteral("names.tsv"), table);
    }

    const QString m_src;
    const QString m_out;
    QHash<QString, QString> m_memos;  // name -> text, as written
    QSet<QString> m_written;          // every file written, as named
    QSet<QString> m_made;             // templates and documents, in lower case
};

}  // namespace

// Cuts a source at its "=== key" lines: "=== a\nx\n\n=== b\ny" gives a with "x" and b with "y".
// Anything before the first marker is left out. Equal keys are both kept, and the caller decides
// which one counts.
QList<Section> readSections(const QString& source)
{
    const QString marker = QStringLiteral("\n=== ");
    // The line end put in front lets a marker on the very first line be found by the same search
    // as the rest.
    const QString all = QLatin1Char('\n') + withUnixLineEnds(source);
    QList<Section> sections;
    qsizetype at = all.indexOf(marker);
    while (at >= 0) {
        const qsizetype keyStart = at + marker.size();
        const qsizetype eol = all.indexOf(QLatin1Char('\n'), keyStart);
        // A marker on the last line with no line end after it is a section with an empty text.
        if (eol < 0) {
            sections.append({strip(all.mid(keyStart)), QString()});
            break;
        }
        // The search starts at the line end itself, not after it, because that character may
        // already begin the next marker. This is how a section without text, directly followed by
        // another, is recognised.
        const qsizetype next = all.indexOf(marker, eol);
        sections.append({strip(all.mid(keyStart, eol - keyStart)),
                         strip(next < 0 ? all.mid(eol) : all.mid(eol, next - eol))});
        at = next;
    }
    return sections;
}

// Gives the JSON elements without the surrounding brackets. Plain lines gather in `pending` until
// a directive needs an element of its own: "Hello", "@field Name", "Bye" become a static, a fields
// and a static element. Lines are not stripped, so a directive must start in the first column or
// right after its marker and blank.
QString textToBody(const QString& text, bool formM)
{
    static const QRegularExpression field(QStringLiteral("^@field (.*)$"));
    static const QRegularExpression lines(QStringLiteral("^@lines ([0-9]+)"));
    static const QRegularExpression space(QStringLiteral("^@space ([0-9]+)"));
    const QString onlyM = QStringLiteral("[M]");
    const QString onlyOthers = QStringLiteral("[G]");

    QStringList elements;
    QString pending;  // static text not yet made an element
    // Has to run before any other element is appended, or text would land behind the directive
    // that follows it. Blank text makes no element.
    const auto flush = [&] {
        const QString s = strip(pending);
        if (!s.isEmpty())
            elements << QStringLiteral("{\"static\": \"%1\"}").arg(jsonEscape(s));
        pending.clear();
    };
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Unmarked lines go into both variants. What remains after the marker is read like any
        // other line, so "[M] @page" breaks the page in the Form M variant only.
        if (hasMarker(line, onlyM)) {
            if (!formM)
                continue;
            line = dropMarker(line, onlyM);
        } else if (hasMarker(line, onlyOthers)) {
            if (formM)
                continue;
            line = dropMarker(line, onlyOthers);
        }
        QString n;
        // The heading is printed by the form through textHeading(), so it must not appear in the
        // body again.
        if (line.startsWith(QLatin1String("@title "))) {
            continue;
        } else if (!(n = capture(line, field)).isNull()) {
            // One block per field: the space after a block leaves room for handwriting.
            flush();
            elements << QStringLiteral("{\"fields\": [[\"%1\", \"%2\"]]}").arg(jsonEscape(n), kFieldLine);
        } else if (!(n = capture(line, lines)).isNull()) {
            for (int k = n.toInt(); k > 0; --k)
                pending += QStringLiteral("\n\n") + kWriteLine + QStringLiteral("\n\n");
        } else if (line.startsWith(QLatin1String("@typegrid"))) {
            flush();
            elements << QStringLiteral("{\"typeTable\": {\"blank\": true}}");
        } else if (line.startsWith(QLatin1String("@page"))) {
            flush();
            elements << QStringLiteral("{\"pageBreak\": true}");
        } else if (!(n = capture(line, space)).isNull()) {
            flush();
            elements << QStringLiteral("{\"space\": %1}").arg(n);
        } else {
            // A line with an unknown "@" word ends up here as text, whereas textToRtf() drops it.
            pending += line + QLatin1Char('\n');
        }
    }
    flush();
    return elements.join(kElementSeparator);
}

// Takes the first "@title" that starts a line, or `name` when there is none. The result is already
// escaped for JSON and must not go through jsonEscape() again.
QString textHeading(const QString& text, const QString& name)
{
    static const QRegularExpression title(QStringLiteral("(?:^|\n)@title ([^\n]*)"));
    const QRegularExpressionMatch m = title.match(text);
    return jsonEscape(strip(m.hasMatch() ? m.captured(1) : name));
}

// Builds only the inside of the RTF group; document() supplies header and end. Neighbouring plain
// lines run together into one paragraph, which ends at an empty line or at the next heading,
// bullet, table row or fill-in line.
QString textToRtf(const QString& text)
{
    static const QRegularExpression title(QStringLiteral("^@title (.*)$"));
    static const QRegularExpression field(QStringLiteral("^@field (.*)$"));
    static const QRegularExpression lines(QStringLiteral("^@lines ([0-9]+)"));
    const QString onlyOthers = QStringLiteral("[G]");

    QString out;
    QString para;
    bool inTable = false;
    const auto flush = [&] {
        const QString s = strip(para);
        if (!s.isEmpty())
            out += QStringLiteral("{\\pard\\sa140\\sl276\\slmult1\\fs22 %1\\par}\n").arg(rtfEscape(s));
        para.clear();
    };
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        QString line = strip(raw);
        // Documents have no Form M variant; fill-in lines become written lines.
        if (hasMarker(line, QStringLiteral("[M]")))
            continue;
        if (line.startsWith(onlyOthers))
            line = dropMarker(line, onlyOthers);
        QString n;
        if (!(n = capture(line, title)).isNull()) {
            // Rewritten as a "# " line and passed on, so a title gets the same look as a
            // first-level heading further down.
            line = QStringLiteral("# ") + n;
        } else if (!(n = capture(line, field)).isNull()) {
            flush();
            out += QStringLiteral("{\\pard\\sa200\\fs22 %1: ________________________________________\\par}\n")
                       .arg(rtfEscape(n));
            continue;
        } else if (!(n = capture(line, lines)).isNull()) {
            flush();
            for (int k = n.toInt(); k > 0; --k)
                out += QStringLiteral("{\\pard\\sa200\\fs22 "
                                      "________________________________________________________________________\\par}\n");
            continue;
        } else if (line.startsWith(QLatin1Char('@'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('|'))) {
            flush();
            QString row = line;
            // "|a|b|" loses its outer bars and splits into two cells. The size test keeps a lone
            // "|" from being taken for both bars at once.
            if (row.size() >= 2 && row.endsWith(QLatin1Char('|')))
                row = row.mid(1, row.size() - 2);
            const QStringList cells = row.split(QLatin1Char('|'));
            // The split gives at least one cell, so the division is never by zero. Two cells are
            // 4800 wide each, and \cellx wants right edges counted from the left: 4800, then 9600.
            const int width = 9600 / int(cells.size());
            QString r = QStringLiteral("\\trowd\\trgaph100\\trleft0");
            for (int i = 1; i <= cells.size(); ++i)
                r += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                                    "\\clbrdrr\\brdrs\\brdrw10\\cellx%1")
                         .arg(i * width);
            r += QLatin1Char('\n');
            for (const QString& cell : cells) {
                QString c = rtfEscape(strip(cell));
                // The first row of a table is its heading.
                if (!inTable)
                    c = QStringLiteral("\\b ") + c + QStringLiteral("\\b0");
                r += QStringLiteral("\\pard\\intbl\\sa60\\fs20 ") + c + QStringLiteral("\\cell\n");
            }
            out += r + QStringLiteral("\\row\n");
            inTable = true;
            continue;
        }
        // A plain paragraph ends the table before other content follows. Clearing the flag also
        // makes the first row of the next table bold again.
        if (inTable) {
            out += QStringLiteral("\\pard\\sa120\\par\n");
            inTable = false;
        }
        if (line.isEmpty()) {
            // An empty line does no more than end the paragraph; the spacing comes from the
            // paragraph's own settings.
            flush();
        } else if (line.startsWith(QLatin1String("# "))) {
            flush();
            out += QStringLiteral("{\\pard\\keepn\\sb240\\sa120\\b\\fs32\\cf1 %1\\par}\n").arg(rtfEscape(line.mid(2)));
        } else if (line.startsWith(QLatin1String("## "))) {
            flush();
            out += QStringLiteral("{\\pard\\keepn\\sb200\\sa80\\b\\fs26 %1\\par}\n").arg(rtfEscape(line.mid(3)));
        } else if (line.startsWith(QLatin1String("- "))) {
            flush();
            out += QStringLiteral("{\\pard\\li400\\fi-240\\sa80\\fs22 \\bullet\\tab %1\\par}\n").arg(rtfEscape(line.mid(2)));
        } else {
            // The blank separates joined lines; the one in front of the first is stripped when the
            // paragraph is flushed.
            para += QLatin1Char(' ') + line;
        }
    }
    // The last paragraph often has no empty line after it and would be lost without this.
    flush();
    return out;
}

// Returns false at the first problem, with the reason in `error`, which may be null when the
// caller does not want it. Files made up to then are not removed.
bool generate(const QString& sourceFolder, const QString& outFolder, QString* error)
{
    Run run(sourceFolder, outFolder);
    if (run.all())
        return true;
    if (error)
        *error = run.error;
    return false;
}

}  // namespace reportgen
