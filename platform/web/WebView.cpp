#include "platform/web/WebView.h"

#include "platform/files/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QPrinter>
#include <QVBoxLayout>

namespace web {

namespace {

EngineFactory*& loadedFactory()
{
    static EngineFactory* factory = nullptr;
    return factory;
}

QtMessageHandler previousHandler = nullptr;

void dropLateAttributeWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("AA_ShareOpenGLContexts must be set before")))
        return;
    if (previousHandler)  // Qt's own handler when no other was installed
        previousHandler(type, context, message);
}

}  // namespace

QString engineFileName() { return QStringLiteral(QZRM_WEB_ENGINE_FILE); }

bool loadEngine(QString* error)
{
    if (loadedFactory())
        return true;
    const QString path = files::join(files::programFolder(), engineFileName());
    QPluginLoader loader(path);
    // The engine shares OpenGL contexts with the widgets. Linked into the program, it would make
    // the shared context as the application object is made, at every start; the plugin makes it
    // as it loads, and the attribute tells the engine and the widgets to share it. Qt warns that
    // the attribute comes late, which is meant here: that warning is dropped.
    previousHandler = qInstallMessageHandler(dropLateAttributeWarning);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto* factory = qobject_cast<EngineFactory*>(loader.instance());
    qInstallMessageHandler(previousHandler);
    if (!factory) {
        if (error)
            *error = QStringLiteral("The web window cannot open: its part %1 is missing or cannot be loaded (%2).")
                         .arg(QDir::toNativeSeparators(path), loader.errorString());
        return false;
    }
    loadedFactory() = factory;
    return true;
}

WebView::WebView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!loadEngine())
        return;
    m_page = loadedFactory()->createPage(this, this);
    layout->addWidget(m_page->widget());
    setFocusProxy(m_page->widget());
}

WebView::~WebView()
{
    // The page goes first: it may still report while it closes.
    if (m_page) {
        QWidget* page = m_page->widget();
        m_page = nullptr;
        delete page;
    }
}

void WebView::engineLoadStarted()
{
    m_busy = true;
    emit loadStarted();
}

void WebView::engineLoadFinished(bool ok)
{
    m_busy = false;
    emit loadFinished(ok);
}

void WebView::engineUrlChanged(const QUrl& url) { emit urlChanged(url); }

void WebView::enginePrintFinished(bool ok)
{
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
}

void WebView::visit(const QUrl& url)
{
    if (!m_page)
        return;
    m_busy = true;
    m_page->load(url);
}

QUrl WebView::url() const { return m_page ? m_page->url() : QUrl(); }

QString WebView::title() const { return m_page ? m_page->title() : QString(); }

QString WebView::locationName() const
{
    const QString t = title();
    return t.isEmpty() ? url().toString() : t;
}

void WebView::back()
{
    if (m_page)
        m_page->back();
}

void WebView::forward()
{
    if (m_page)
        m_page->forward();
}

void WebView::reload()
{
    if (m_page)
        m_page->reload();
}

void WebView::stop()
{
    if (m_page)
        m_page->stop();
}

void WebView::printCopies(const QString& printerName, int copies,
                          std::function<void(QPrinter&, int)> prepare)
{
    if (!m_page || m_printer || copies < 1)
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
    m_page->print(m_printer.get());
}

}  // namespace web
