#include "reportengine/TextOutput.h"

#include <QIODevice>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace reportengine {

namespace {

constexpr int kWidth = 78;

QStringList wrap(const QString& text, int width)
{
    QStringList out;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            out << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty() || out.isEmpty())
        out << line;
    return out;
}

// A name for a square of the type table: "Carsten G." when the whole name does not fit, cut
// with a full stop only when even that is too long, so that no name runs into the border.
QString fitName(const QString& name, int width)
{
    if (name.size() <= width)
        return name;
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() > 1) {
        const QString shorter = words.mid(0, words.size() - 1).join(QLatin1Char(' ')) + QLatin1Char(' ')
            + words.last().left(1) + QLatin1Char('.');
        if (shorter.size() <= width)
            return shorter;
    }
    return name.left(width - 1) + QLatin1Char('.');
}

QString placed(const QString& s, int width, Qt::Alignment a)
{
    if (s.size() >= width)
        return s;
    if (a & Qt::AlignRight)
        return s.rightJustified(width);
    if (a & Qt::AlignHCenter)
        return QString((width - s.size()) / 2, QLatin1Char(' ')) + s;
    return s;
}

// A text file is one page and has no sections: the footer, written once, names no person.
QString noPageNumbers(QString s)
{
    s.replace(QChar(kPageMark), QLatin1String("1"));
    s.replace(QChar(kPagesMark), QLatin1String("1"));
    s.remove(QChar(kSectionMark));
    return s;
}

bool isMarked(const Block& b, int r, int c) { return r < b.marked.size() && b.marked[r].value(c); }

// A table cell as text: a highlighted one carries a "*".
QString cell(const Block& b, int r, int c)
{
    const QString v = b.rows[r].value(c);
    return isMarked(b, r, c) ? v + QLatin1Char('*') : v;
}

// Its length, without making the text.
qsizetype cellLength(const Block& b, int r, int c)
{
    const QStringList& row = b.rows[r];
    return (c < row.size() ? row[c].size() : 0) + (isMarked(b, r, c) ? 1 : 0);
}

// Widths of a table's columns: its headers, and its cells up to 40 characters.
void widen(const Block& b, QList<int>* w)
{
    const int cols = b.headers.size();
    if (w->size() != cols) {
        w->clear();
        for (int c = 0; c < cols; ++c)
            *w << b.headers[c].size();
    }
    for (int r = 0; r < b.rows.size(); ++r)
        if (!b.groupRow.value(r))
            for (int c = 0; c < cols; ++c)
                (*w)[c] = qMax((*w)[c], qMin(40, int(cellLength(b, r, c))));
}

// A table stays within the width of the file's rules: the widest columns give up room first, down
// to a few characters each; their longer cells are cut.
void fitWidths(QList<int>* w)
{
    constexpr int kNarrowest = 6;
    auto total = [&] {
        int sum = 2 * (int(w->size()) - 1);
        for (int x : *w)
            sum += x;
        return sum;
    };
    while (total() > kWidth) {
        auto widest = std::max_element(w->begin(), w->end());
        if (widest == w->end() || *widest <= kNarrowest)
            break;
        --*widest;
    }
}

// A cell cut to its column's width, its end marked so that the cut shows.
QString fitted(const QString& s, int width)
{
    return s.size() <= width || width < 2 ? s : s.left(width - 1) + QChar(0x2026);
}

void paragraph(const Block& b, QStringList& out)
{
    const QString t = noPageNumbers(b.text);
    if (b.style == Style::Heading || b.style == Style::Subheading || b.style == Style::Title)
        out << QString();
    if (b.style == Style::Bullet) {
        const QStringList lines = wrap(t, kWidth - 4);
        for (int i = 0; i < lines.size(); ++i)
            out << (i == 0 ? QStringLiteral("  * ") : QStringLiteral("    ")) + lines[i];
    } else {
        for (const QString& l : wrap(t, kWidth))
            out << placed(l, kWidth, b.align);
    }
    if (b.style == Style::Title || b.style == Style::Heading)
        out << placed(QString(qMin(kWidth, t.size()), b.style == Style::Title ? QLatin1Char('=') : QLatin1Char('-')),
                      kWidth, b.align);
    if (b.style == Style::Body || b.style == Style::Title)
        out << QString();
}

void table(const Block& b, QStringList& out, const QList<int>& tableWidths)
{
    const int cols = b.headers.size();
    QList<int> w = tableWidths;
    if (w.size() != cols) {
        widen(b, &w);
        fitWidths(&w);
    }
    // Cells padded to their columns' widths, two blanks apart; blanks at the end dropped.
    auto line = [&](auto&& cellAt) {
        QString joined;
        joined.reserve(kWidth + 2 * cols + 16);
        auto blanks = [&](qsizetype n) {
            if (n > 0)
                joined.resize(joined.size() + n, QLatin1Char(' '));
        };
        for (int c = 0; c < cols; ++c) {
            if (c > 0)
                joined += QLatin1String("  ");
            const QString v = fitted(cellAt(c), w[c]);
            const Qt::Alignment a = b.aligns.value(c);
            if (a & Qt::AlignRight) {
                blanks(w[c] - v.size());
                joined += v;
            } else if (a & Qt::AlignHCenter) {
                const qsizetype lead = qMax<qsizetype>(0, (w[c] - v.size()) / 2);
                blanks(lead);
                joined += v;
                blanks(w[c] - lead - v.size());
            } else {
                joined += v;
                blanks(w[c] - v.size());
            }
        }
        qsizetype end = joined.size();
        while (end > 0 && joined[end - 1].isSpace())
            --end;
        joined.truncate(end);
        return joined;
    };
    if (!b.continued) {
        out << QString();
        out << line([&](int c) { return b.headers.value(c); });
        QStringList dashes;
        for (int c = 0; c < cols; ++c)
            dashes << QString(w[c], QLatin1Char('-'));
        out << dashes.join(QStringLiteral("  "));
    }
    for (int r = 0; r < b.rows.size(); ++r) {
        if (b.groupRow.value(r))
            out << QString() << b.rows[r].value(0);
        else
            out << line([&](int c) { return cell(b, r, c); });
    }
    if (!b.continues)
        out << QString();
}

void typeGrid(const Block& b, QStringList& out)
{
    constexpr int cw = 17;  // four squares and the row heads within the rule's width
    const QString sep = QStringLiteral("+") + QString(cw, QLatin1Char('-')).append(QLatin1Char('+')).repeated(4);
    // Column heads centred over their squares.
    QString heads = QStringLiteral("     ");
    for (const char* h : {"ST", "SF", "NF", "NT"})
        heads += (QString((cw - 2) / 2, QLatin1Char(' ')) + QString::fromLatin1(h)).leftJustified(cw + 1);
    while (heads.endsWith(QLatin1Char(' ')))
        heads.chop(1);
    out << heads;
    static const char* rowHead[4] = {"IJ", "IP", "EP", "EJ"};
    out << QStringLiteral("    ") + sep;
    for (int r = 0; r < 4; ++r) {
        QList<QStringList> cellLines;
        int height = 0;
        for (int c = 0; c < 4; ++c) {
            const TypeCell& cell = b.cells.value(r * 4 + c);
            QStringList l;
            if (b.blank) {
                // Room to write in: the code, then empty lines.
                l << cell.code << QString() << QString() << QString();
                cellLines << l;
                height = qMax(height, int(l.size()));
                continue;
            }
            l << QStringLiteral("%1  N=%2").arg(cell.code).arg(cell.count);
            if (b.showPercents)
                l << QStringLiteral("%1%").arg(b.total ? 100.0 * cell.count / b.total : 0.0, 0, 'f', 1);
            if (b.showGender)
                l << QStringLiteral("M %1  F %2").arg(cell.male).arg(cell.female);
            if (b.showNames) {
                for (int k = 0; k < cell.names.size() && k < 12; ++k)
                    l << fitName(cell.names[k], cw - 2);
                const int shown = qMin(12, int(cell.names.size()));
                if (cell.count > shown)
                    l << QStringLiteral("and %1 more").arg(cell.count - shown);
            }
            height = qMax(height, int(l.size()));
            cellLines << l;
        }
        for (int k = 0; k < height; ++k) {
            QString s = (k == 0 ? QString::fromLatin1(rowHead[r]) : QString()).leftJustified(4) + QLatin1Char('|');
            for (int c = 0; c < 4; ++c)
                s += (QLatin1Char(' ') + cellLines[c].value(k)).leftJustified(cw) + QLatin1Char('|');
            out << s;
        }
        out << QStringLiteral("    ") + sep;
    }
    out << (b.blank ? QStringLiteral("Total  N = ______") : QStringLiteral("Total  N = %1").arg(b.total)).rightJustified(4 + sep.size());
    if (b.showGender)
        out << QStringLiteral("M = male, F = female");
    out << QString();
}

void preferences(const Block& b, QStringList& out)
{
    QStringList parts;
    for (int p = 0; p < 4; ++p) {
        QStringList pair;
        for (int k = 0; k < 2; ++k) {
            const auto& pr = b.preferences.value(p * 2 + k);
            pair << QStringLiteral("%1 %2 (%3%)").arg(pr.first).arg(pr.second).arg(b.total ? 100.0 * pr.second / b.total : 0.0, 0, 'f', 1);
        }
        out << QStringLiteral("  ") + pair.join(QStringLiteral("    "));
    }
    out << QString();
}

// "E  ########|          I   E 16": each side of the bar is a pair's half, filled from the middle
// toward the letter chosen.
void scoreBars(const Block& b, QStringList& out)
{
    constexpr int half = 20;
    for (const Block::Bar& bar : b.bars) {
        const int n = bar.chosen.isNull() ? 0 : qBound(0, (bar.score * half + b.scoreMax / 2) / b.scoreMax, half);
        const bool left = bar.chosen == bar.left;
        const QString leftSide = left ? QString(half - n, QLatin1Char(' ')) + QString(n, QLatin1Char('#')) : QString(half, QLatin1Char(' '));
        const QString rightSide = !left && !bar.chosen.isNull() ? QString(n, QLatin1Char('#')) + QString(half - n, QLatin1Char(' '))
                                                                 : QString(half, QLatin1Char(' '));
        const QString value = bar.chosen.isNull() ? QStringLiteral("not recorded") : QStringLiteral("%1 %2").arg(bar.chosen).arg(bar.score);
        out << QStringLiteral("  %1 %2|%3 %4   %5").arg(QString(bar.left), leftSide, rightSide, QString(bar.right), value);
    }
    out << QString();
}

void fields(const Block& b, QStringList& out)
{
    int w = 0;
    for (const auto& f : b.fields)
        w = qMax(w, int(f.first.size()));
    // A long value goes on under itself, within the rule's width; one with a word too long to
    // stand beside its label (a line to write on) goes under the label.
    const int indent = qMin(w + 3, kWidth / 2);
    for (const auto& f : b.fields) {
        const QString label = (f.first + QLatin1Char(':')).leftJustified(indent);
        const QStringList words = f.second.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool under = std::any_of(words.begin(), words.end(), [&](const QString& word) { return word.size() > kWidth - indent; });
        if (under) {
            out << label.trimmed();
            for (const QString& l : wrap(f.second, kWidth - 4))
                out << QStringLiteral("    ") + l;
            continue;
        }
        const QStringList lines = wrap(f.second, kWidth - indent);
        for (int i = 0; i < lines.size(); ++i)
            out << (i == 0 ? label : QString(indent, QLatin1Char(' '))) + lines[i];
    }
    out << QString();
}

void labels(const Block& b, QStringList& out)
{
    for (const QStringList& label : b.labels) {
        for (const QString& l : label)
            out << l;
        out << QString();
    }
}

// `tableWidths`: the widths of the table that a table block begins or goes on with.
void block(const Block& b, QStringList& out, const QList<int>& tableWidths = {})
{
    switch (b.kind) {
    case Block::Paragraph: paragraph(b, out); break;
    case Block::Rule: out << QString(kWidth, QLatin1Char('-')); break;
    case Block::Space: out << QString(); break;
    case Block::PageBreak:
    case Block::Section: out << QString() << QString(); break;
    case Block::Table: table(b, out, tableWidths); break;
    case Block::TypeGrid: typeGrid(b, out); break;
    case Block::Preferences: preferences(b, out); break;
    case Block::ScoreBars: scoreBars(b, out); break;
    case Block::Fields: fields(b, out); break;
    case Block::Labels: labels(b, out); break;
    }
}

}  // namespace

namespace {

// Blocks to lines, without runs of blank lines, blank lines at the start or at the end; a line of
// blanks is an empty line.
class LineWriter {
public:
    explicit LineWriter(const std::function<bool(const QString&)>& sink) : m_sink(sink) {}

    bool add(const QStringList& lines)
    {
        for (const QString& l : lines) {
            if (l.trimmed().isEmpty()) {
                m_blank = m_any;
                continue;
            }
            if (m_blank && !m_sink(QString()))
                return false;
            m_blank = false;
            m_any = true;
            if (!m_sink(l))
                return false;
        }
        return true;
    }
    bool finish() { return m_any || m_sink(QString()); }

private:
    std::function<bool(const QString&)> m_sink;
    bool m_any = false;
    bool m_blank = false;
};

// Runs of a table read ahead for its widths are kept for the writing, up to this many rows, so
// that a short table is composed once; a longer one is composed again as it is written, and
// memory stays flat however many people it lists.
constexpr int kKeptTableRows = 4096;

// The runs of the table that `first` starts, read ahead to widen `widths`. When they are few
// enough, `kept` has them and `after` is where the body goes on after the table.
void readTableAhead(const Document& document, BodyPosition first, QList<int>* widths, std::vector<Block>* kept,
                    std::optional<BodyPosition>* after)
{
    BlockReader ahead(document);
    ahead.seek(first);
    ahead.next();
    int rows = 0;
    bool keeping = true;
    while (const Block* more = ahead.peek()) {
        if (more->kind != Block::Table || !more->continued)
            break;
        widen(*more, widths);
        rows += int(more->rows.size());
        keeping = keeping && rows <= kKeptTableRows;
        if (keeping)
            kept->push_back(*more);
        else
            kept->clear();
        if (!more->continues) {
            ahead.next();
            if (keeping)
                *after = ahead.position();
            break;
        }
        ahead.next();
    }
    if (!after->has_value())
        kept->clear();
}

bool writeLines(const Document& document, const std::function<bool(const QString&)>& sink)
{
    LineWriter writer(sink);
    QStringList lines;
    for (const Block& b : document.header) {
        lines.clear();
        block(b, lines);
        if (!writer.add(lines))
            return false;
    }
    BlockReader reader(document);
    QList<int> widths;
    while (const Block* b = reader.peek()) {
        std::vector<Block> kept;
        std::optional<BodyPosition> after;
        if (b->kind == Block::Table && !b->continued) {
            // A long table comes in runs of rows; its columns are as wide as all of them need.
            widths.clear();
            widen(*b, &widths);
            if (b->continues)
                readTableAhead(document, reader.position(), &widths, &kept, &after);
            fitWidths(&widths);
        }
        lines.clear();
        block(*b, lines, widths);
        if (!writer.add(lines))
            return false;
        for (const Block& run : kept) {
            lines.clear();
            block(run, lines, widths);
            if (!writer.add(lines))
                return false;
        }
        if (after)
            reader.seek(*after);
        else
            reader.next();
    }
    // A text file is one long page: its footer (the trainer's credit among it) closes it once.
    for (const Block& b : document.footer) {
        lines.clear();
        block(b, lines);
        if (!writer.add(lines))
            return false;
    }
    return writer.finish();
}

}  // namespace

QString renderText(const Document& document)
{
    QString out;
    writeLines(document, [&](const QString& line) {
        out += line;
        out += QLatin1Char('\n');
        return true;
    });
    return out;
}

bool writeText(const Document& document, QIODevice* device)
{
    QByteArray buffer;
    buffer.reserve(65536 + 1024);
    auto flush = [&]() {
        const bool ok = buffer.isEmpty() || device->write(buffer) == buffer.size();
        buffer.resize(0);  // keeps its room for the next lines
        return ok;
    };
    return writeLines(document,
                      [&](const QString& line) {
                          buffer += line.toUtf8();
                          buffer += '\n';
                          return buffer.size() < 65536 || flush();
                      })
        && flush();
}

}  // namespace reportengine
