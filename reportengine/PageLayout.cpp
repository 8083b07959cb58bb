/*
 * Turns a document's blocks into pages of drawing operations and paints those pages on a device.
 * One layout class serves two passes: the first runs through the whole body, keeps no operations
 * and records for each page a state to restart from; the second replays from such a state when
 * pages are asked for. Both passes run the same code, so what moves the position or turns a page
 * must not depend on whether operations are kept. Page numbers and section names are put in while
 * painting, because the totals are known only after the first pass.
 */
#include "reportengine/PageLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPaintDevice>
#include <QHash>
#include <cmath>

namespace reportengine {

namespace {

const QColor kInk(0x22, 0x22, 0x22);
const QColor kGrey(0x66, 0x66, 0x66);
const QColor kLine(0xb0, 0xb0, 0xb0);
const QColor kAccent(0x2e, 0x5e, 0x8e);
const QColor kShade(0xf1, 0xf1, 0xf1);
const QColor kTint(0xe8, 0xf0, 0xf8);

// Sizes are in layout units, because the painter is scaled to the device before a page is drawn.
// Hinting is turned off so that glyph widths stay in proportion at each scale; otherwise a text
// measured here could wrap differently on paper.
QFont makeFont(int px, bool bold, bool italic)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Measuring is costly for long tables; the same texts come back often.
double textHeight(const QString& text, int px, bool bold, bool italic, double width)
{
    // One cache serves all layouts and has no lock, so text must not be measured on two threads at
    // once.
    static QHash<QString, double> cache;
    // The text is appended after the numbers are filled in, so a "%1" inside it is not taken for a
    // placeholder.
    const QString key = QStringLiteral("%1|%2|%3|%4|").arg(px).arg(bold).arg(italic).arg(int(width)) + text;
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const QFontMetricsF fm(makeFont(px, bold, italic));
    double h = fm.lineSpacing();
    if (!text.isEmpty() && fm.horizontalAdvance(text) > width)
        h = fm.boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap, text).height();
    if (cache.size() > 50000)
        cache.clear();
    cache.insert(key, h);
    return h;
}

// A text cut with an ellipsis where it is wider than `width`, so that it never runs past its box.
QString elided(const QString& text, int px, bool bold, bool italic, double width)
{
    const QFontMetricsF fm(makeFont(px, bold, italic));
    return fm.horizontalAdvance(text) <= width ? text : fm.elidedText(text, Qt::ElideRight, width);
}

double lineHeight(int px) { return QFontMetricsF(makeFont(px, false, false)).lineSpacing(); }

struct StyleSpec {
    int px;
    bool bold;
    bool italic;
    QColor color;
    double before;
    double after;
};

StyleSpec spec(Style s, bool colour)
{
    switch (s) {
    case Style::Title: return {200, true, false, colour ? kAccent : kInk, 0, 60};
    case Style::Subtitle: return {125, false, false, kGrey, 0, 50};
    case Style::Heading: return {140, true, false, colour ? kAccent : kInk, 130, 50};
    case Style::Subheading: return {115, true, false, kInk, 90, 30};
    case Style::Small: return {85, false, false, kGrey, 20, 20};
    case Style::Caption: return {90, false, true, kGrey, 30, 30};
    case Style::Bullet: return {105, false, false, kInk, 10, 30};
    case Style::Body: break;
    }
    return {105, false, false, kInk, 40, 60};
}

// The section a page belongs to: the page it begins on (-1: none) and its text.
struct PageSection {
    int first = -1;
    QString text;
};

// Where the layout stood when a block began: enough to lay out again from there.
struct LayoutState {
    BodyPosition at;
    double y = 0;
    int page = 0;
    int stripe = 0;  // rows of the table being laid out since its last heading
    bool pageHasBody = false;
};

// Keeps a reference to the document, which must therefore outlive it. Positions are in units of
// 1/720 inch from the sheet's top left corner, and m_y is the next free height on the page.
class Layout {
public:
    explicit Layout(const Document& d) : m_doc(d), m_reader(d)
    {
        // Letter paper at 720 units to the inch: 8.5 by 11 inches is 6120 by 7920. The side
        // margins of 540 are three quarters of an inch.
        m_w = d.landscape ? 7920 : 6120;
        m_h = d.landscape ? 6120 : 7920;
        m_left = 540;
        m_right = m_w - 540;
        // Header and footer are laid out once and repeated on every page.
        m_y = 480;
        // m_bottom is still 0 here, so without this flag ensure() would turn a page in the middle
        // of the header.
        m_noBreak = true;
        QList<DrawOp> scratch;
        m_target = &scratch;
        for (const Block& b : d.header)
            block(b);
        m_header = scratch;
        m_top = m_header.isEmpty() ? 480 : m_y + 100;
        scratch.clear();
        // The footer hangs from the bottom and its height is not known yet, so it is laid out from
        // 0 and moved down afterwards. With a height of 200 on a portrait page it moves by 7920 -
        // 420 - 200 = 7300, and the body ends at 7200, another 100 above it.
        m_y = 0;
        for (const Block& b : d.footer)
            block(b);
        const double footerH = m_y;
        m_footer = scratch;
        for (DrawOp& op : m_footer)
            op.rect.translate(0, m_h - 420 - footerH);
        m_bottom = m_footer.isEmpty() ? m_h - 420 : m_h - 420 - footerH - 100;
        m_noBreak = false;
        m_target = nullptr;
        m_inBody = true;
    }

    QSizeF size() const { return QSizeF(m_w, m_h); }

    // Lays the whole body out, painting nothing, and gives the state at which each page begins and
    // the section each page belongs to.
    std::vector<LayoutState> pageStarts(std::vector<PageSection>* sections)
    {
        // Page 0 starts at the beginning of the body; the other entries are added by newPage().
        // Both lists grow together and so have one entry for each page.
        std::vector<LayoutState> starts{LayoutState{BodyPosition{}, m_top, 0, 0, false}};
        *sections = {PageSection{}};
        m_starts = &starts;
        m_sections = sections;
        m_section = PageSection{};
        m_out = nullptr;
        runFrom(starts.front());
        m_starts = nullptr;
        m_sections = nullptr;
        return starts;
    }

    // Pages [first, last), laid out from `from`, the state where page `first` began.
    std::vector<Page> pages(const LayoutState& from, int first, int last)
    {
        std::vector<Page> out;
        m_out = &out;
        m_first = first;
        m_last = last;
        // The state may belong to an earlier page than `first`, since a page that begins within a
        // block is replayed from the start of that block. What falls before `first` is laid out
        // but dropped.
        runFrom(from);
        m_out = nullptr;
        m_target = nullptr;
        return out;
    }

private:
    double width() const { return m_right - m_left; }
    bool pageEmpty() const { return m_y <= m_top + 0.5; }
    // The body block `ahead` places after the one being laid out; none in the header and footer.
    const Block* following(int ahead) { return m_inBody ? m_reader.peek(ahead) : nullptr; }

    // All of the state is restored, since a replay must reach the same positions, page breaks and
    // row stripes as the counting pass.
    void runFrom(const LayoutState& s)
    {
        m_reader.seek(s.at);
        m_y = s.y;
        m_pageNo = s.page;
        m_stripe = s.stripe;
        m_pageHasBody = s.pageHasBody;
        m_stop = false;
        beginPage();
        while (!m_stop) {
            const Block* b = m_reader.peek();
            if (!b)
                break;
            // Saved before the block runs, because newPage() records it from inside the block. The
            // reader moves on only afterwards, so that following(1) means the block after this
            // one.
            m_blockStart = LayoutState{m_reader.position(), m_y, m_pageNo, m_stripe, m_pageHasBody};
            block(*b);
            m_reader.next();
        }
    }

    // Where the ops of the current page go: nowhere unless it is a page asked for.
    void beginPage()
    {
        m_target = nullptr;
        if (!m_out)
            return;
        if (m_pageNo >= m_last) {
            // The block under way still runs to its end, with its operations dropped; runFrom()
            // then leaves its loop.
            m_stop = true;
        } else if (m_pageNo >= m_first) {
            // Adding a page can move the earlier ones in memory, so the target is taken anew from
            // the last page each time. Header and footer come first in the list and are painted
            // before the body.
            m_out->push_back(Page{});
            m_out->back().ops = m_header + m_footer;
            m_target = &m_out->back().ops;
        }
    }

    void newPage()
    {
        ++m_pageNo;
        m_y = m_top;
        m_pageHasBody = false;
        // The start of the running block is stored, not the top of the new page. A table run that
        // begins on page 2 and reaches page 4 gives pages 3 and 4 the same state on page 2; asking
        // for page 4 lays the run out again and drops what lands before it.
        if (m_starts)
            m_starts->push_back(m_blockStart);
        // The new page is taken to continue the current section; a Section block that opens it
        // replaces this entry.
        if (m_sections)
            m_sections->push_back(m_section);
        beginPage();
    }

    // Turns the page when `h` units do not fit. An empty page is never turned: what is taller than
    // a page would not fit on the next one either and would leave a blank page behind.
    void ensure(double h)
    {
        if (!m_noBreak && m_y + h > m_bottom && !pageEmpty())
            newPage();
    }

    // True when what is drawn is kept; the layout goes on either way.
    bool drawing()
    {
        // Noted in both passes, even when nothing is kept, or labels() could break pages
        // differently in a replay.
        if (m_inBody)
            m_pageHasBody = true;
        return m_target != nullptr;
    }

    void text(const QRectF& r, const QString& t, int px, bool bold, bool italic, int flags, QColor color)
    {
        if (!drawing())
            return;
        DrawOp op;
        op.kind = DrawOp::Text;
        op.rect = r;
        op.text = t;
        op.px = px;
        op.bold = bold;
        op.italic = italic;
        op.flags = flags;
        op.color = color;
        m_target->append(op);
    }
    void line(double x1, double y1, double x2, double y2, QColor c, double w)
    {
        if (!drawing())
            return;
        DrawOp op;
        op.kind = DrawOp::Line;
        op.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
        op.color = c;
        op.width = w;
        m_target->append(op);
    }
    void fill(const QRectF& r, QColor c)
    {
        if (!drawing())
            return;
        DrawOp op;
        op.kind = DrawOp::Fill;
        op.rect = r;
        op.color = c;
        m_target->append(op);
    }
    void frame(const QRectF& r, QColor c, double w)
    {
        if (!drawing())
            return;
        DrawOp op;
        op.kind = DrawOp::Frame;
        op.rect = r;
        op.color = c;
        op.width = w;
        m_target->append(op);
    }

    void block(const Block& b)
    {
        switch (b.kind) {
        case Block::Paragraph: paragraph(b); break;
        case Block::Rule:
            ensure(80);
            line(m_left, m_y + 40, m_right, m_y + 40, m_doc.colour ? kAccent : kLine, m_doc.colour ? 12 : 6);
            m_y += 90;
            break;
        case Block::Space: m_y += b.points * 10; break;
        case Block::PageBreak:
            // A break at the top of a page does nothing, so two in a row leave no blank page.
            if (!pageEmpty())
                newPage();
            break;
        case Block::Section:
            if (!pageEmpty())
                newPage();
            // Set after the page is turned, so that m_pageNo is the page the section begins on. Of
            // two sections in a row on an empty page, the later one replaces the earlier.
            m_section = PageSection{m_pageNo, b.text};
            if (m_sections)
                m_sections->back() = m_section;
            break;
        case Block::Table: table(b); break;
        case Block::TypeGrid: typeGrid(b); break;
        case Block::Preferences: preferences(b); break;
        case Block::Fields: fields(b); break;
        case Block::Labels: labels(b); break;
        case Block::ScoreBars: scoreBars(b); break;
        }
    }

    void paragraph(const Block& b)
    {
        const StyleSpec s = spec(b.style, m_doc.colour);
        const double indent = b.style == Style::Bullet ? 260 : 0;
        const double w = width() - indent;
        const double h = textHeight(b.text, s.px, s.bold, s.italic, w);
        // The gap is added before ensure(): if the page turns there, m_y is reset and the new page
        // begins without a gap.
        if (!pageEmpty())
            m_y += s.before;
        // A heading is kept with what follows it: the whole of a following paragraph (paragraphs are
        // never split), else the first lines; never more than half a page.
        double keep = 0;
        if (b.style == Style::Heading || b.style == Style::Subheading) {
            keep = 3 * lineHeight(105);
            const Block* next = following(1);
            if (next && next->kind == Block::Paragraph) {
                const StyleSpec n = spec(next->style, m_doc.colour);
                const double nw = width() - (next->style == Style::Bullet ? 260 : 0);
                // A heading with 50 after it, followed by body text with 40 before it and 600
                // high, asks for 690 besides its own height.
                keep = s.after + n.before + textHeight(next->text, n.px, n.bold, n.italic, nw);
            }
            // Without header and footer the body runs from 480 to 7500 on a portrait page, so at
            // most 3510 is asked for. Without the limit a heading before a very long paragraph
            // could leave most of a page blank.
            keep = qMin(keep, (m_bottom - m_top) / 2);
        }
        ensure(h + keep);
        if (b.style == Style::Bullet)
            text(QRectF(m_left + 80, m_y, 180, h), QStringLiteral("\u2022"), s.px, false, false, Qt::AlignLeft, m_doc.colour ? kAccent : kInk);
        text(QRectF(m_left + indent, m_y, w, h), b.text, s.px, s.bold, s.italic, int(b.align) | Qt::TextWordWrap, s.color);
        m_y += h + s.after;
    }

    // A table, or one run of a long table's rows: the header is drawn where the table begins and
    // again at the top of every page it goes on to.
    void table(const Block& b)
    {
        const int cols = b.headers.size();
        if (cols == 0)
            return;
        double total = 0;
        // Widths are shares of the line: 1, 1 and 2 on the 5040 units of a portrait page give
        // 1260, 1260 and 2520. Each header needs a width and an alignment, and the widths must not
        // add up to 0.
        for (double w : b.widths)
            total += w;
        QList<double> xs{m_left};
        for (int c = 0; c < cols; ++c)
            xs << xs.last() + width() * b.widths[c] / total;
        const int px = 88;
        const double padX = 50, padY = 28;
        auto header = [&]() {
            double h = 0;
            for (int c = 0; c < cols; ++c)
                h = qMax(h, textHeight(b.headers[c], px, true, false, xs[c + 1] - xs[c] - 2 * padX));
            h += 2 * padY;
            fill(QRectF(m_left, m_y, width(), h), m_doc.colour ? kAccent : QColor(0x44, 0x44, 0x44));
            for (int c = 0; c < cols; ++c)
                text(QRectF(xs[c] + padX, m_y + padY, xs[c + 1] - xs[c] - 2 * padX, h - 2 * padY), b.headers[c], px, true,
                     false, int(b.aligns[c]) | Qt::TextWordWrap, Qt::white);
            m_y += h;
        };
        // A continued run draws no heading and leaves m_stripe alone, so the shading of alternate
        // rows carries on from the run before.
        if (!b.continued) {
            m_y += 60;
            ensure(3 * lineHeight(px) + 4 * padY);
            header();
            m_stripe = 0;
        }
        for (int r = 0; r < b.rows.size(); ++r) {
            const QStringList& row = b.rows[r];
            // value() gives false or an empty text where a list is shorter than the table, so
            // short rows and a missing groupRow are allowed.
            const bool group = b.groupRow.value(r);
            double h = 0;
            if (group) {
                h = textHeight(row.value(0), px + 8, true, false, width() - 2 * padX);
            } else if (b.oneLine) {
                h = lineHeight(px);
            } else {
                for (int c = 0; c < cols; ++c)
                    h = qMax(h, textHeight(row.value(c), px, false, false, xs[c + 1] - xs[c] - 2 * padX));
            }
            h += 2 * padY;
            // A group heading also asks for the height of a one-line row, to keep it from standing
            // alone at the foot of a page.
            const double need = group ? h + lineHeight(px) + 2 * padY : h;
            if (m_y + need > m_bottom) {
                newPage();
                header();
            }
            if (group) {
                m_y += 30;
                fill(QRectF(m_left, m_y, width(), h), m_doc.colour ? kTint : kShade);
                text(QRectF(m_left + padX, m_y + padY, width() - 2 * padX, h - 2 * padY), row.value(0), px + 8, true, false,
                     Qt::AlignLeft | Qt::TextWordWrap, m_doc.colour ? kAccent : kInk);
                m_stripe = 0;
            } else {
                if (m_stripe++ % 2 == 1)
                    fill(QRectF(m_left, m_y, width(), h), m_doc.colour ? QColor(0xf4, 0xf8, 0xfc) : QColor(0xf7, 0xf7, 0xf7));
                for (int c = 0; c < cols; ++c) {
                    // A highlighted cell: bold on a tint, so that it also shows in black and white.
                    const bool mark = b.marked.value(r).value(c);
                    if (mark)
                        fill(QRectF(xs[c] + 10, m_y + 8, xs[c + 1] - xs[c] - 20, h - 16),
                             m_doc.colour ? QColor(0xff, 0xe0, 0x8a) : QColor(0xdd, 0xdd, 0xdd));
                    const double cw = xs[c + 1] - xs[c] - 2 * padX;
                    // Such rows were given the height of one line without measuring, so the text
                    // must be cut here instead of wrapping into the next row.
                    if (b.oneLine)
                        text(QRectF(xs[c] + padX, m_y + padY, cw, h - 2 * padY), elided(row.value(c), px, mark, false, cw), px,
                             mark, false, int(b.aligns[c]), kInk);
                    else
                        text(QRectF(xs[c] + padX, m_y + padY, cw, h - 2 * padY), row.value(c), px, mark, false,
                             int(b.aligns[c]) | Qt::TextWordWrap, kInk);
                }
            }
            m_y += h;
            line(m_left, m_y, m_right, m_y, QColor(0xdd, 0xdd, 0xdd), 4);
        }
        if (!b.continues)
            m_y += 80;
    }

    // The sixteen squares are laid out without a page break between them and share one height:
    // what the longest list of names wants, limited by the room left on the page, but never less
    // than the fixed lines and one more.
    void typeGrid(const Block& b)
    {
        const double labelW = 300, labelH = 200;
        const double gridW = width() - labelW;
        const double cw = gridW / 4;
        const double codePx = 120, smallPx = 80;
        const double codeLine = lineHeight(int(codePx)) + 10;
        const double smallLine = lineHeight(int(smallPx));
        double fixed = codeLine + (b.showPercents ? smallLine : 0) + (b.showGender ? smallLine : 0) + 60;
        double want = fixed + (b.showNames ? 6 * smallLine : smallLine);
        if (b.blank)
            want = fixed + 7 * smallLine;  // room for a handful of names written in
        if (b.showNames)
            for (const TypeCell& c : b.cells)
                want = qMax(want, fixed + (c.names.size() + 1) * smallLine);
        // When the names do not all fit anyway, the squares give up a few more of them so that the
        // group's preferences and the note that follow stay on the page of the table.
        const double summary = followingSummaryHeight();
        const double reserve = 500 + (want * 4 > m_bottom - m_y - labelH - 500 ? summary : 0);
        double avail = m_bottom - m_y - labelH - reserve;
        // With less than three lines for names in a square the grid moves to a new page, unless
        // this one is empty and turning it would gain nothing.
        if (avail / 4 < fixed + 3 * smallLine && !pageEmpty()) {
            newPage();
            avail = m_bottom - m_y - labelH - reserve;
        }
        const double ch = qMax(fixed + smallLine, qMin(want, avail / 4));
        const double x0 = m_left + labelW, y0 = m_y + labelH;
        static const char* colHead[4] = {"ST", "SF", "NF", "NT"};
        static const char* rowHead[4] = {"IJ", "IP", "EP", "EJ"};
        static const char* colWords[4] = {"Sensing Thinking", "Sensing Feeling", "Intuition Feeling", "Intuition Thinking"};
        for (int c = 0; c < 4; ++c) {
            text(QRectF(x0 + c * cw, m_y, cw, labelH / 2), QString::fromLatin1(colHead[c]), 100, true, false, Qt::AlignHCenter | Qt::AlignBottom, kGrey);
            text(QRectF(x0 + c * cw, m_y + labelH / 2, cw, labelH / 2), QString::fromLatin1(colWords[c]), 70, false, false, Qt::AlignHCenter | Qt::AlignTop, kGrey);
        }
        for (int r = 0; r < 4; ++r)
            text(QRectF(m_left, y0 + r * ch, labelW - 60, ch), QString::fromLatin1(rowHead[r]), 100, true, false,
                 Qt::AlignRight | Qt::AlignVCenter, kGrey);
        // Cells come row by row: cell 6 goes to row 1, column 2, beside IP and under NF. Cells
        // after the sixteenth are ignored.
        for (int i = 0; i < 16 && i < b.cells.size(); ++i) {
            const TypeCell& cell = b.cells[i];
            const QRectF r(x0 + (i % 4) * cw, y0 + (i / 4) * ch, cw, ch);
            if (m_doc.colour)
                fill(r, temperamentColour(cell.code));
            frame(r, QColor(0x88, 0x88, 0x88), 6);
            const QRectF in = r.adjusted(60, 40, -60, -30);
            double y = in.top();
            text(QRectF(in.left(), y, in.width(), codeLine),
                 b.blank ? cell.code + QStringLiteral("    N = ____") : cell.code + QStringLiteral("    N = %1").arg(cell.count),
                 int(codePx), true, false, Qt::AlignLeft, kInk);
            y += codeLine;
            if (b.blank)
                continue;
            if (b.showPercents) {
                const double pct = b.total ? 100.0 * cell.count / b.total : 0;
                text(QRectF(in.left(), y, in.width(), smallLine), QStringLiteral("%1%").arg(pct, 0, 'f', 1), int(smallPx) + 10, true,
                     false, Qt::AlignLeft, m_doc.colour ? kAccent : kInk);
                y += smallLine;
            }
            if (b.showGender) {
                text(QRectF(in.left(), y, in.width(), smallLine),
                     QStringLiteral("Male %1    Female %2").arg(cell.male).arg(cell.female), int(smallPx), false, false,
                     Qt::AlignLeft, kInk);
                y += smallLine;
            }
            if (b.showNames && drawing()) {
                y += 20;
                const int room = qMax(0, int((in.bottom() - y) / smallLine));
                const int shownNames = cell.names.size();
                const bool all = shownNames <= room && shownNames == cell.count;
                // When the names do not all fit, the last line is kept for the count: with room
                // for 5 lines and 8 names of 8 people, 4 names are followed by "and 4 more".
                const int show = all ? shownNames : qMax(0, room - 1);
                for (int k = 0; k < show && k < shownNames; ++k) {
                    text(QRectF(in.left(), y, in.width(), smallLine),
                         elided(cell.names[k], int(smallPx), false, false, in.width()), int(smallPx), false, false,
                         Qt::AlignLeft, kInk);
                    y += smallLine;
                }
                if (!all && cell.count > show)
                    text(QRectF(in.left(), y, in.width(), smallLine), QStringLiteral("and %1 more").arg(cell.count - show),
                         int(smallPx), false, true, Qt::AlignLeft, kGrey);
            }
        }
        // The outer frame and the cross in the middle come after the squares, whose fills would
        // otherwise cover them.
        frame(QRectF(x0, y0, gridW, 4 * ch), kInk, 16);
        line(x0 + 2 * cw, y0, x0 + 2 * cw, y0 + 4 * ch, kInk, 12);
        line(x0, y0 + 2 * ch, x0 + gridW, y0 + 2 * ch, kInk, 12);
        m_y = y0 + 4 * ch + 60;
        text(QRectF(x0, m_y, gridW, lineHeight(100)),
             b.blank ? QStringLiteral("Total  N = ________") : QStringLiteral("Total  N = %1").arg(b.total), 100, true, false,
             Qt::AlignRight, kInk);
        m_y += lineHeight(100) + 60;
    }

    // Height of the preferences block that follows a type table, with the paragraphs next to it
    // (its heading before, a note after); 0 when no preferences block follows.
    double followingSummaryHeight()
    {
        double h = 0;
        bool found = false;
        for (int i = 1; i <= 3; ++i) {
            const Block* next = following(i);
            if (!next)
                break;
            const Block& b = *next;
            if (b.kind == Block::Preferences) {
                // Must stay in step with preferences(): two lines and 80 for the boxes, 80 for the
                // gap after them and the 40 more that it asks of ensure().
                h += 2 * lineHeight(95) + 80 + 80 + 40;
                found = true;
            } else if (b.kind == Block::Paragraph) {
                const StyleSpec s = spec(b.style, m_doc.colour);
                h += s.before + textHeight(b.text, s.px, s.bold, s.italic, width()) + s.after;
                if (found)
                    break;
            } else {
                break;
            }
        }
        return found ? h : 0;
    }

    void preferences(const Block& b)
    {
        const double boxW = width() / 4;
        const double lh = lineHeight(95);
        const double h = 2 * lh + 80;
        ensure(h + 40);
        for (int pair = 0; pair < 4; ++pair) {
            const QRectF r(m_left + pair * boxW + 30, m_y, boxW - 60, h);
            fill(r, m_doc.colour ? kTint : kShade);
            for (int k = 0; k < 2; ++k) {
                // The list runs pair by pair: entry 5 is the second line of the third box. A
                // missing entry falls back to default values.
                const auto& p = b.preferences.value(pair * 2 + k);
                const double pct = b.total ? 100.0 * p.second / b.total : 0;
                text(QRectF(r.left() + 60, r.top() + 40 + k * lh, r.width() - 120, lh),
                     QStringLiteral("%1   %2   (%3%)").arg(p.first).arg(p.second).arg(pct, 0, 'f', 1), 95, k == 0, false,
                     Qt::AlignLeft, kInk);
            }
        }
        m_y += h + 80;
    }

    // Each pair on a line: its two letters at the ends, a scale from the middle out to either
    // side, and a bar from the middle toward the letter chosen, as long as the score.
    void scoreBars(const Block& b)
    {
        const double rowH = 200, letterW = 300, valueW = 1000;
        const double barX = m_left + letterW, barW = width() - 2 * letterW - valueW;
        const double mid = barX + barW / 2;
        ensure(rowH * b.bars.size() + 200);
        m_y += 40;
        // The scale under the bars: the middle and the full length of either side.
        for (int k = 0; k <= 4; ++k) {
            const double x = barX + barW * k / 4;
            // With a scoreMax of 60 the scale reads 60, 30, 0, 30, 60.
            const int v = std::abs(k - 2) * b.scoreMax / 2;
            text(QRectF(x - 200, m_y, 400, 120), QString::number(v), 70, false, false, Qt::AlignHCenter, kGrey);
        }
        m_y += 130;
        for (const Block::Bar& bar : b.bars) {
            const QRectF track(barX, m_y + 60, barW, rowH - 120);
            fill(track, kShade);
            line(mid, m_y + 30, mid, m_y + rowH - 30, kGrey, 8);
            // A null letter means that no score was recorded: the track stays empty and the value
            // reads "not recorded".
            const bool chosen = !bar.chosen.isNull();
            // On a portrait page each side is 1720 units long, so a score of 30 out of 60 draws a
            // bar of 860. A score above scoreMax stops at the end of the track.
            const double len = chosen ? qMin(1.0, double(bar.score) / b.scoreMax) * barW / 2 : 0;
            if (len > 0) {
                const QRectF r = bar.chosen == bar.left ? QRectF(mid - len, track.top(), len, track.height())
                                                        : QRectF(mid, track.top(), len, track.height());
                fill(r, m_doc.colour ? kAccent : QColor(0x55, 0x55, 0x55));
            }
            text(QRectF(m_left, m_y, letterW - 60, rowH), QString(bar.left), 130, bar.chosen == bar.left, false,
                 Qt::AlignRight | Qt::AlignVCenter, bar.chosen == bar.left ? kInk : kGrey);
            text(QRectF(barX + barW + 60, m_y, letterW - 60, rowH), QString(bar.right), 130, bar.chosen == bar.right, false,
                 Qt::AlignLeft | Qt::AlignVCenter, bar.chosen == bar.right ? kInk : kGrey);
            text(QRectF(barX + barW + letterW, m_y, valueW, rowH),
                 chosen ? QStringLiteral("%1 %2").arg(bar.chosen).arg(bar.score) : QStringLiteral("not recorded"), 100,
                 chosen, !chosen, Qt::AlignLeft | Qt::AlignVCenter, kInk);
            m_y += rowH;
        }
        m_y += 80;
    }

    // Labelled values, in one column or side by side in several, filled row by row; the last field
    // of a row left short takes the rest of the row.
    void fields(const Block& b)
    {
        const int columns = qBound(1, b.fieldColumns, 3);
        const double gap = columns > 1 ? 200 : 0;
        const double cw = (width() - gap * (columns - 1)) / columns;
        const double lw = cw * (columns > 1 ? 0.42 : 0.32);
        const int n = b.fields.size();
        // The last field's value reaches to the right margin. With 4 fields in 3 columns the
        // fourth stands alone in the second row and its value takes the rest of it.
        auto valueWidth = [&](int k, int first) {
            const double x = m_left + (k - first) * (cw + gap);
            return k == n - 1 ? m_right - x - lw : cw - lw;
        };
        for (int first = 0; first < n; first += columns) {
            double h = 0;
            for (int k = first; k < first + columns && k < n; ++k) {
                const auto& f = b.fields[k];
                h = qMax(h, qMax(textHeight(f.first, 100, true, false, lw - 60), textHeight(f.second, 100, false, false, valueWidth(k, first))));
            }
            ensure(h);
            for (int k = first; k < first + columns && k < n; ++k) {
                const auto& f = b.fields[k];
                const double x = m_left + (k - first) * (cw + gap);
                text(QRectF(x, m_y, lw - 60, h), f.first, 100, true, false, Qt::AlignLeft | Qt::TextWordWrap, kGrey);
                text(QRectF(x + lw, m_y, valueWidth(k, first), h), f.second, 100, false, false, Qt::AlignLeft | Qt::TextWordWrap, kInk);
            }
            m_y += h + 30;
        }
        m_y += 40;
    }

    void labels(const Block& b)
    {
        if (b.labels.isEmpty())
            return;
        // Label stock is measured from the sheet's edges, not from the report's margins.
        const double side = 135, top = 360;
        // With 3 columns and 10 rows on a portrait sheet a label is (6120 - 270) / 3 = 1950 wide
        // and (7920 - 720) / 10 = 720 high. Both counts must be above 0.
        const double lw = (m_w - 2 * side) / b.labelColumns;
        const double lh = (m_h - 2 * top) / b.labelRows;
        const int perPage = b.labelColumns * b.labelRows;
        for (int j = 0; j < b.labels.size(); ++j) {
            // firstLabel places a run within the whole set. With 30 labels to a sheet, a run of 10
            // that begins at 25 fills five places and turns the page at 30.
            const int i = b.firstLabel + j;
            // Label 0 uses the current page if nothing stands on it; each later multiple of
            // perPage takes a new one.
            if (i % perPage == 0 && !(i == 0 && pageEmpty() && !m_pageHasBody))
                newPage();
            if (!drawing())
                continue;
            const int k = i % perPage;
            const QRectF r(side + (k % b.labelColumns) * lw, top + (k / b.labelColumns) * lh, lw, lh);
            const QStringList& lines = b.labels[j];
            const double l = lineHeight(100);
            double y = r.center().y() - lines.size() * l / 2;
            for (int n = 0; n < lines.size(); ++n) {
                const QRectF box(r.left() + 90, y, r.width() - 180, l);
                // A long line is set smaller, and cut with an ellipsis only when even that is too
                // wide: a label's text must never run past its edge.
                int px = n == 0 ? 110 : 95;
                const QString& line = lines[n];
                while (px > 70 && QFontMetricsF(makeFont(px, n == 0, false)).horizontalAdvance(line) > box.width())
                    px -= 5;
                text(box, elided(line, px, n == 0, false, box.width()), px, n == 0, false, Qt::AlignHCenter, n == 0 ? kInk : kGrey);
                y += l;
            }
        }
        // Marks the page as full, so that a block asking ensure() for room goes to a new one. A
        // following run of labels does not ask, and can go on filling the same sheet.
        m_y = m_bottom;
    }

    const Document& m_doc;
    BlockReader m_reader;
    QList<DrawOp> m_header, m_footer;
    double m_w = 0, m_h = 0, m_left = 0, m_right = 0, m_top = 0, m_bottom = 0, m_y = 0;
    bool m_noBreak = false;
    bool m_inBody = false;
    int m_pageNo = 0;
    int m_stripe = 0;
    bool m_pageHasBody = false;
    bool m_stop = false;
    LayoutState m_blockStart;
    QList<DrawOp>* m_target = nullptr;          // the ops of the page being drawn, if it is kept
    std::vector<LayoutState>* m_starts = nullptr;  // counting: where each page begins
    std::vector<PageSection>* m_sections = nullptr;  // counting: the section of each page
    PageSection m_section;                           // counting: the section being laid out
    std::vector<Page>* m_out = nullptr;            // drawing: the pages asked for
    int m_first = 0, m_last = 0;
};

}  // namespace

// Owns a copy of the document, and `layout` refers to that copy. `document` must be declared
// before `layout`, whose constructor already reads it, and an Engine must not be copied or moved,
// as the reference would still lead to the old one.
struct PageList::Engine {
    explicit Engine(const Document& d) : document(d), layout(document) {}
    Document document;
    Layout layout;
    std::vector<LayoutState> starts;
    std::vector<PageSection> sections;  // one per page
    std::vector<int> sectionPages;      // one per page: the pages of its section
    // The pages laid out last: painting goes through a document page after page.
    int cachedFirst = 0;
    std::vector<Page> cached;
};

namespace {
// Pages laid out on each miss of the cache: asking for page 10 lays out 10 to 17, so painting on
// to page 17 needs no further replay.
constexpr int kPagesAtATime = 8;
}

int PageList::size() const { return engine ? static_cast<int>(engine->starts.size()) : 0; }

PageList::PageNumber PageList::numberOf(int index) const
{
    if (index < 0 || index >= size())
        return {};
    const std::size_t k = std::size_t(index);
    const PageSection& s = engine->sections.at(k);
    if (s.first < 0)
        return {index + 1, size(), QString()};
    // If a section begins at index 3 and has 4 pages, index 5 is page 3 of 4.
    return {index - s.first + 1, engine->sectionPages.at(k), s.text};
}

Page PageList::at(int index) const
{
    if (index < 0 || index >= size())
        return {};
    // Although the method is const, it replaces the cache in the engine. Copies of the list share
    // that engine, so they must stay on one thread.
    Engine& e = *engine;
    if (index < e.cachedFirst || index >= e.cachedFirst + static_cast<int>(e.cached.size())) {
        e.cached = e.layout.pages(e.starts[std::size_t(index)], index, qMin(size(), index + kPagesAtATime));
        e.cachedFirst = index;
    }
    const std::size_t k = std::size_t(index - e.cachedFirst);
    return k < e.cached.size() ? e.cached[k] : Page{};
}

PagedDocument layoutPages(const Document& document)
{
    PagedDocument out;
    out.title = document.title;
    out.landscape = document.landscape;
    auto engine = std::make_shared<PageList::Engine>(document);
    out.size = engine->layout.size();
    engine->starts = engine->layout.pageStarts(&engine->sections);
    // Each page's section counts its own pages.
    std::vector<int>& counts = engine->sectionPages;
    counts.assign(engine->sections.size(), 0);
    // Runs backwards, because only the last page of a section knows its length. Sections beginning
    // at 0, 0, 2, 2, 2 get 4 - 2 + 1 = 3 for the last three pages and 1 - 0 + 1 = 2 for the first
    // two.
    for (std::size_t i = engine->sections.size(); i-- > 0;) {
        const bool lastOfSection = i + 1 == engine->sections.size() || engine->sections[i + 1].first != engine->sections[i].first;
        counts[i] = lastOfSection ? int(i) - engine->sections[i].first + 1 : counts[i + 1];
    }
    out.pages.engine = std::move(engine);
    return out;
}

// Multiplies the painter's present transform, so callers save and restore the painter around each
// page; otherwise the second page would be scaled twice.
void scaleForDevice(QPainter& painter, const QPaintDevice* device)
{
    painter.scale(device->logicalDpiX() / kUnitsPerInch, device->logicalDpiY() / kUnitsPerInch);
}

void paintPage(QPainter& painter, const PagedDocument& document, int index)
{
    const Page page = document.pages.at(index);
    const PageList::PageNumber number = document.pages.numberOf(index);
    const QString pageNo = QString::number(number.page);
    const QString pages = QString::number(number.pages);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const DrawOp& op : page.ops) {
        switch (op.kind) {
        case DrawOp::Fill: painter.fillRect(op.rect, op.color); break;
        case DrawOp::Line:
            painter.setPen(QPen(op.color, op.width));
            painter.drawLine(op.rect.topLeft(), op.rect.bottomRight());
            break;
        case DrawOp::Frame:
            painter.setPen(QPen(op.color, op.width));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(op.rect);
            break;
        case DrawOp::Text: {
            QString t = op.text;
            // Looked up before the marks are replaced, because the mark is gone afterwards.
            const bool section = t.contains(QChar(kSectionMark));
            // The section's text goes in last, so that characters in it are not taken for page
            // marks.
            if (section || t.contains(QChar(kPageMark)) || t.contains(QChar(kPagesMark)))
                t.replace(QChar(kPageMark), pageNo).replace(QChar(kPagesMark), pages).replace(QChar(kSectionMark), number.section);
            // The line was measured before the section's text was known: a long one is cut, not wrapped.
            if (section)
                t = elided(t, op.px, op.bold, op.italic, op.rect.width());
            painter.setFont(makeFont(op.px, op.bold, op.italic));
            painter.setPen(op.color);
            painter.drawText(op.rect, op.flags, t);
            break;
        }
        }
    }
}

// Copies come out complete, one after the other: pages 1, 2, 1, 2 for two copies of two pages. The
// device already has its first page open, so newPage() is called between pages only.
void paintAll(QPainter& painter, QPagedPaintDevice* device, const PagedDocument& document, int copies)
{
    bool first = true;
    for (int copy = 0; copy < copies; ++copy)
        for (int i = 0; i < document.pages.size(); ++i) {
            if (!first)
                device->newPage();
            first = false;
            painter.save();
            scaleForDevice(painter, device);
            paintPage(painter, document, i);
            painter.restore();
        }
}

}  // namespace reportengine
