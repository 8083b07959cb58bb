#include "platform/web/WebView.h"

#include <QCoreApplication>
#include <QPrinter>

namespace {

// Qt WebEngine shares OpenGL contexts with the widgets; the attribute has to be set before the
// application object exists, so it is set when the program (or a test) loads.
void shareOpenGLContexts() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }
Q_CONSTRUCTOR_FUNCTION(shareOpenGLContexts)

}  // namespace

namespace web {

WebView::WebView(QWidget* parent) : QWebEngineView(parent)
{
    connect(this, &QWebEngineView::loadStarted, this, [this] { m_busy = true; });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool) { m_busy = false; });
    connect(this, &QWebEngineView::printFinished, this, [this](bool ok) {
        if (!m_printer)
            return;
        if (!ok) {
            const int printed = m_printed;
            m_printer.reset();
            emit copiesPrinted(printed, false);
            return;
        }
        ++m_printed;
        printNext();
    });
}

WebView::~WebView() = default;

void WebView::visit(const QUrl& url)
{
    m_busy = true;
    load(url);
}

QString WebView::locationName() const
{
    const QString t = title();
    return t.isEmpty() ? url().toString() : t;
}

void WebView::printCopies(const QString& printerName, int copies,
                          std::function<void(QPrinter&, int)> prepare)
{
    if (m_printer || copies < 1)
        return;
    m_printerName = printerName;
    m_prepare = std::move(prepare);
    m_copies = copies;
    m_printed = 0;
    printNext();
}

void WebView::printNext()
{
    if (m_printed >= m_copies) {
        m_printer.reset();
        emit copiesPrinted(m_printed, true);
        return;
    }
    // A printer of its own for each copy: the chosen printer by name, one copy each time.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!m_printerName.isEmpty())
        m_printer->setPrinterName(m_printerName);
    m_printer->setCopyCount(1);
    if (m_prepare)
        m_prepare(*m_printer, m_printed + 1);
    print(m_printer.get());
}

}  // namespace web
