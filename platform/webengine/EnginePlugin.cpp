// The web engine plugin: pages shown by Qt WebEngine. The program loads it when the web window
// first opens (see platform/web/WebView.h); it links nothing of the program.

#include "platform/web/WebEngine.h"

#include <QObject>
#include <QWebEngineView>

namespace QtWebEngineCore {
// The engine's own start: what it runs when the application object is made, if it is linked then.
// Loaded later, it must be run by hand before the first page.
Q_DECL_IMPORT void initialize();
}  // namespace QtWebEngineCore

namespace {

class EngineView : public QWebEngineView, public web::EnginePage {
public:
    EngineView(QWidget* parent, web::EngineEvents* events) : QWebEngineView(parent)
    {
        connect(this, &QWebEngineView::loadStarted, this, [events] { events->engineLoadStarted(); });
        connect(this, &QWebEngineView::loadFinished, this, [events](bool ok) { events->engineLoadFinished(ok); });
        connect(this, &QWebEngineView::urlChanged, this, [events](const QUrl& u) { events->engineUrlChanged(u); });
        connect(this, &QWebEngineView::printFinished, this, [events](bool ok) { events->enginePrintFinished(ok); });
    }

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override { QWebEngineView::load(url); }
    void back() override { QWebEngineView::back(); }
    void forward() override { QWebEngineView::forward(); }
    void reload() override { QWebEngineView::reload(); }
    void stop() override { QWebEngineView::stop(); }
    QUrl url() const override { return QWebEngineView::url(); }
    QString title() const override { return QWebEngineView::title(); }
    void print(QPrinter* printer) override { QWebEngineView::print(printer); }
};

class EnginePlugin : public QObject, public web::EngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZRM_WEB_ENGINE_IID)
    Q_INTERFACES(web::EngineFactory)
public:
    // Linked into a program, the engine runs its start as the application object is made; loaded
    // later, the same start runs here, before the first page.
    EnginePlugin() { QtWebEngineCore::initialize(); }

    web::EnginePage* createPage(QWidget* parent, web::EngineEvents* events) override
    {
        return new EngineView(parent, events);
    }
};

}  // namespace

#include "EnginePlugin.moc"
