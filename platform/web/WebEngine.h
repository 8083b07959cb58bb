#pragma once
// What the web engine plugin offers the program. The engine (Qt WebEngine and the hundred shared
// libraries under it) is loaded only when the web window first opens, so the program neither links
// nor starts it otherwise. These classes are all the two sides share: plain interfaces, defined
// here only, so that nothing of the program has to be linked into the plugin.

#include <QtPlugin>

class QPrinter;
class QString;
class QUrl;
class QWidget;

namespace web {

// What a page tells its owner.
class EngineEvents {
public:
    virtual ~EngineEvents() = default;
    virtual void engineLoadStarted() = 0;
    virtual void engineLoadFinished(bool ok) = 0;
    virtual void engineUrlChanged(const QUrl& url) = 0;
    virtual void enginePrintFinished(bool ok) = 0;
};

// One page shown in a widget; deleting the widget ends the page.
class EnginePage {
public:
    virtual ~EnginePage() = default;
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    // Prints asynchronously; enginePrintFinished follows.
    virtual void print(QPrinter* printer) = 0;
};

class EngineFactory {
public:
    virtual ~EngineFactory() = default;
    // `events` outlives the page.
    virtual EnginePage* createPage(QWidget* parent, EngineEvents* events) = 0;
};

}  // namespace web

#define QZRM_WEB_ENGINE_IID "org.qzrm.WebEngineFactory/1.0"
Q_DECLARE_INTERFACE(web::EngineFactory, QZRM_WEB_ENGINE_IID)
