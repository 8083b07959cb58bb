/*
 * Shows laid-out runs as a scrolling column of pages and sends the run on show to a printer or a
 * PDF file. Picking a row in the list leads to showRun(), which hands the view a pointer to that
 * run's document and then fits the zoom to the window. The view sizes itself from page size, page
 * count and zoom, and paints the pages that the exposed area touches. The current index ties these
 * together: while it is -1, fitting, printing and saving do nothing.
 */
#include "reportengine/PreviewWindow.h"

#include "platform/files/Folders.h"
#include "platform/ui/Ui.h"
#include "reportengine/Output.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QShortcut>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace reportengine {

namespace {
// Pixels around and between pages. The sizing, painting and width fitting all use it and must
// agree.
constexpr int kGap = 16;
}

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageView"));
    // Qt fills the grey before paintEvent() runs, so that method draws nothing but the pages.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(p);
}

// The document is not copied, so it must outlive its use here. Setting the same zoom again
// recomputes the widget's size for the new pages.
void PageView::setDocument(const PagedDocument* document)
{
    m_doc = document;
    setZoom(m_zoom);
}

void PageView::setZoom(double pixelsPerUnit)
{
    m_zoom = pixelsPerUnit;
    if (!m_doc) {
        resize(100, 100);
        return;
    }
    const int w = int(m_doc->size.width() * m_zoom) + 2 * kGap;
    // Each page brings one gap and a last one closes the column: three pages 1000 pixels high give
    // 3 * 1016 + 16 = 3064.
    const int h = int((m_doc->size.height() * m_zoom + kGap) * m_doc->pages.size()) + kGap;
    setFixedSize(w, h);
    // Two documents can come out at the same size, in which case resizing alone would not repaint.
    update();
}

void PageView::paintEvent(QPaintEvent* event)
{
    if (!m_doc)
        return;
    QPainter painter(this);
    const double pw = m_doc->size.width() * m_zoom, ph = m_doc->size.height() * m_zoom;
    // Only the pages in view are painted: a long roster has hundreds of pages.
    for (int i = 0; i < m_doc->pages.size(); ++i) {
        const QRectF r(kGap, kGap + i * (ph + kGap), pw, ph);
        if (!event->rect().intersects(r.toAlignedRect()))
            continue;
        painter.fillRect(r.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.fillRect(r, Qt::white);
        // paintPage() draws in layout units from the page's own corner. The restore brings back
        // widget pixels, which the next page's rectangle is given in.
        painter.save();
        painter.translate(r.topLeft());
        painter.scale(m_zoom, m_zoom);
        paintPage(painter, *m_doc, i);
        painter.restore();
    }
}

PreviewWindow::PreviewWindow(std::vector<PreviewRun> runs, QWidget* parent) : QWidget(parent), m_runs(std::move(runs))
{
    setObjectName(QStringLiteral("frmReportPreview"));
    // Closing only hides the window; the object stays with whoever owns it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* print = new QPushButton(QStringLiteral("&Print..."), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    auto* pdf = new QPushButton(QStringLiteral("&Save as PDF..."), this);
    pdf->setObjectName(QStringLiteral("cmdSavePdf"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    m_pages = new QLabel(this);
    m_pages->setObjectName(QStringLiteral("lblPages"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addStretch(1);
    bar->addWidget(m_pages);
    bar->addStretch(1);
    bar->addWidget(close);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstRuns"));
    for (const PreviewRun& r : m_runs)
        m_list->addItem(r.title);
    // Even when hidden, the list still selects the first run.
    m_list->setVisible(m_runs.size() > 1);
    // Long titles wrap onto a second line rather than hiding behind a scroll bar.
    m_list->setMaximumWidth(220);
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSpacing(2);

    m_view = new PageView;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    // The scroll area takes ownership of the view, which was created without a parent.
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* split = new QHBoxLayout;
    split->addWidget(m_list);
    split->addWidget(m_scroll, 1);

    auto* main = new QVBoxLayout(this);
    main->addLayout(bar);
    main->addLayout(split, 1);

    connect(print, &QPushButton::clicked, this, [this] { printCurrent(); });
    connect(pdf, &QPushButton::clicked, this, [this] { saveCurrentAsPdf(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { showRun(row); });

    const QSize screen = ui::current().screenSize();
    resize(qMin(900, screen.width()), qMin(1000, screen.height() - 40));
    // This has to come after the connections and the widgets above, because the row change is what
    // calls showRun() for the first run.
    if (!m_runs.empty())
        m_list->setCurrentRow(0);
}

void PreviewWindow::showRun(int index)
{
    if (index < 0 || index >= runCount() || index == m_current)
        return;
    // Set before the list is touched: setCurrentRow() below can call back into this method, and
    // the index test then ends that second call.
    m_current = index;
    const PreviewRun& r = m_runs[static_cast<std::size_t>(index)];
    setWindowTitle(r.caption.isEmpty() ? r.title : r.caption);
    m_view->setDocument(&r.pages);
    m_pages->setText(r.pages.pages.size() == 1 ? QStringLiteral("1 page")
                                               : QStringLiteral("%1 pages").arg(r.pages.pages.size()));
    if (m_list->currentRow() != index)
        m_list->setCurrentRow(index);
    fitWidth();
}

// The page fills the width of the view; the person scrolls down through the pages.
void PreviewWindow::fitWidth()
{
    if (m_current < 0)
        return;
    const PagedDocument& d = m_runs[static_cast<std::size_t>(m_current)].pages;
    // Room for the vertical bar is taken off whether or not it shows, so the zoom does not jump as
    // it comes and goes. With a width of 900, a bar of 16 and a frame of 1, 844 pixels remain.
    const int room = m_scroll->width() - m_scroll->verticalScrollBar()->sizeHint().width() - 2 * m_scroll->frameWidth()
        - 2 * kGap - 6;
    // For a page 6120 units wide, 844 pixels give about 0.138 pixels per unit. The limits keep the
    // zoom positive when there is no room and stop it at 200 pixels per inch.
    const double zoom = qBound(0.02, room / d.size.width(), 200.0 / kUnitsPerInch);
    m_view->setZoom(zoom);
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitWidth();
}

void PreviewWindow::printCurrent()
{
    if (m_current < 0)
        return;
    const PreviewRun& r = m_runs[static_cast<std::size_t>(m_current)];
    ui::PrinterRequest request;
    request.title = QStringLiteral("Print");
    const ui::PrinterChoice choice = ui::current().choosePrinter(request);
    if (!choice.accepted)
        return;
    QString error;
    // At least one copy is asked for, even if the dialog returned zero.
    if (!printPages(choice.printerName, r.pages, qMax(1, choice.copies), &error))
        ui::current().message(error, ui::Buttons::Ok, ui::Icon::Exclamation);
}

void PreviewWindow::saveCurrentAsPdf()
{
    if (m_current < 0)
        return;
    const PreviewRun& r = m_runs[static_cast<std::size_t>(m_current)];
    ui::OpenFileRequest request;
    request.title = QStringLiteral("Save as PDF");
    request.initialFolder = files::outputFolder();
    // A title may hold characters some disks refuse in a file name ("Opposite Groupings: ...").
    QString name = r.title;
    // This must precede the loop, which would turn the colon into a plain space: "Groups: A/B"
    // becomes "Groups - A B".
    name.replace(QStringLiteral(": "), QStringLiteral(" - "));
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        name.replace(c, QLatin1Char(' '));
    request.fileName = (name.isEmpty() ? QStringLiteral("Report") : name) + QStringLiteral(".pdf");
    request.defaultExtension = QStringLiteral("pdf");
    request.filters = {{QStringLiteral("PDF files"), QStringLiteral("*.pdf")}};
    request.forSaving = true;
    const auto path = ui::current().openFile(request);
    if (!path || path->isEmpty())
        return;
    // The question appears only for an existing file, and any answer but Yes leaves that file
    // untouched.
    if (QFileInfo::exists(*path)
        && ui::current().message(QStringLiteral("The file %1 already exists. Do you want to replace it?").arg(QDir::toNativeSeparators(*path)),
                                 ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Save as PDF"), 2)
            != ui::Answer::Yes)
        return;
    QString error;
    if (!writePdf(*path, {&r.pages}, &error))
        ui::current().message(QStringLiteral("The PDF file could not be saved: %1.").arg(error), ui::Buttons::Ok,
                              ui::Icon::Exclamation);
}

}  // namespace reportengine
