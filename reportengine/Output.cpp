/*
 * Sends laid-out pages to a PDF file or to a named printer. Both ways give the device the paper
 * size and orientation before painting starts, then scale the painter to the device and paint page
 * by page. The PDF way can join several documents into one file and changes the orientation
 * between them; the printer way hands one document and the number of copies to the shared painting
 * loop.
 */
#include "reportengine/Output.h"

#include "platform/files/OutputFile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace reportengine {

namespace {
QPageLayout layoutFor(const PagedDocument& d)
{
    return QPageLayout(QPageSize(QPageSize::Letter), d.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}
}  // namespace

bool writePdf(const QString& path, const QList<const PagedDocument*>& documents, QString* error)
{
    if (documents.isEmpty()) {
        *error = QStringLiteral("there is nothing to write");
        return false;
    }
    // Written beside the target and renamed over it: never through a link, never half a file.
    files::OutputFile file(path);
    if (!file.open(error))
        return false;
    {
        // Writer and painter live in this block so that both are gone, and the PDF is complete,
        // before the file is committed.
        QPdfWriter writer(file.device());
        writer.setResolution(720);
        writer.setCreator(QStringLiteral("The Korvaning RaduRer"));
        writer.setTitle(documents.first()->title);
        writer.setPageLayout(layoutFor(*documents.first()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *error = QStringLiteral("the PDF could not be started");
            return false;
        }
        bool first = true;
        for (const PagedDocument* d : documents)
            for (int i = 0; i < d->pages.size(); ++i) {
                // begin() has already opened the first page. The layout must be set before
                // newPage() to count for the page it opens.
                if (!first) {
                    writer.setPageLayout(layoutFor(*d));
                    writer.newPage();
                }
                first = false;
                painter.save();
                scaleForDevice(painter, &writer);
                paintPage(painter, *d, i);
                painter.restore();
            }
        painter.end();
    }
    return file.commit(error);
}

bool printPages(const QString& printerName, const PagedDocument& document, int copies, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    // The name is read back so that a report is refused rather than sent to another printer.
    if (!printer.isValid() || printer.printerName() != printerName) {
        *error = QStringLiteral("The printer \"%1\" is not available.").arg(printerName);
        return false;
    }
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(document));
    printer.setDocName(document.title);
    // Checked after the printer, so a missing one is reported even for 0 copies.
    if (copies <= 0)
        return true;  // no copies asked: nothing to print
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("The printer \"%1\" did not accept the report.").arg(printerName);
        return false;
    }
    paintAll(painter, &printer, document, copies);
    painter.end();
    return true;
}

}  // namespace reportengine
