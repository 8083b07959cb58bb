#pragma once
// Lays a composed document out on pages and paints them. Layout works in units of 1/720 inch with
// fonts sized in the same units, so the preview, the PDF and the printer show the same pages.

#include "reportengine/Template.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <iterator>
#include <memory>

class QPainter;
class QPagedPaintDevice;
class QPaintDevice;

namespace reportengine {

struct DrawOp {
    enum Kind { Text, Line, Fill, Frame } kind = Text;
    QRectF rect;       // Line: from topLeft to bottomRight
    QString text;
    int px = 100;      // font size in layout units (10 = 1 point)
    bool bold = false;
    bool italic = false;
    int flags = 0;     // Qt alignment and wrap flags
    QColor color = Qt::black;
    double width = 6;  // lines and frames
};

struct Page {
    QList<DrawOp> ops;
};

// The pages of a laid-out document. Only where each page begins is kept: a page is laid out again
// when it is asked for (a few at a time, and the last few are kept), so that a report of many
// thousand pages can be previewed, printed and saved without holding all their painting. Pages
// are asked for on the thread that laid the document out.
class PageList {
public:
    int size() const;
    bool isEmpty() const { return size() == 0; }
    Page at(int index) const;
    // What page `index` shows for {#page}, {#pages} and {#section}: in a document of sections (one
    // person each) a page is numbered within its section.
    struct PageNumber {
        int page = 0;
        int pages = 0;
        QString section;
    };
    PageNumber numberOf(int index) const;
    Page operator[](int index) const { return at(index); }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Page;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Page;
        const_iterator(const PageList* l, int i) : m_l(l), m_i(i) {}
        Page operator*() const { return m_l->at(m_i); }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }

    private:
        const PageList* m_l;
        int m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    struct Engine;
    std::shared_ptr<Engine> engine;
};

struct PagedDocument {
    QString title;
    QSizeF size;  // layout units
    bool landscape = false;
    PageList pages;
};

constexpr double kUnitsPerInch = 720.0;

// Lays the document out once to find where its pages begin; the pages themselves are laid out again
// when they are painted.
PagedDocument layoutPages(const Document& document);

// Paints page `index`; the painter's scale must map 720 units to an inch (see beginPage()).
void paintPage(QPainter& painter, const PagedDocument& document, int index);
// Scales the painter for the device so that layout units land where they should.
void scaleForDevice(QPainter& painter, const QPaintDevice* device);
// Paints every page onto a printer or PDF writer that the painter is active on, `copies` times.
void paintAll(QPainter& painter, QPagedPaintDevice* device, const PagedDocument& document, int copies = 1);

}  // namespace reportengine
