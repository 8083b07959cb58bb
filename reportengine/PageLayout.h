#pragma once
// Lays a composed document out on pages and paints them. Layout works in units of 1/720 inch with
// fonts sized in the same units, so the preview, the PDF and the printer show the same pages.

#include "reportengine/Template.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>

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

struct PagedDocument {
    QString title;
    QSizeF size;  // layout units
    bool landscape = false;
    QList<Page> pages;
};

constexpr double kUnitsPerInch = 720.0;

PagedDocument layoutPages(const Document& document);

// Paints page `index`; the painter's scale must map 720 units to an inch (see beginPage()).
void paintPage(QPainter& painter, const PagedDocument& document, int index);
// Scales the painter for the device so that layout units land where they should.
void scaleForDevice(QPainter& painter, const QPaintDevice* device);
// Paints every page onto a printer or PDF writer that the painter is active on, `copies` times.
void paintAll(QPainter& painter, QPagedPaintDevice* device, const PagedDocument& document, int copies = 1);

}  // namespace reportengine
