#pragma once
// The embedded web view, with what the web window needs on top: whether a page is still loading,
// and printing a page a number of times to a chosen printer, one copy after the other, without
// touching the system's default printer. The page itself comes from the web engine plugin, loaded
// at the first view; without the plugin the view stays empty and does nothing.

#include "platform/web/WebEngine.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class QPrinter;

namespace web {

// Loads the web engine plugin from the program folder, once per process. False, with the reason
// in `error`, when it is missing or cannot be loaded.
bool loadEngine(QString* error = nullptr);
// The plugin's file name, as it lies in the program folder.
QString engineFileName();

class WebView : public QWidget, private EngineEvents {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    bool hasEngine() const { return m_page != nullptr; }

    // Visits an address; the view counts as busy from here until the page has loaded or stopped.
    void visit(const QUrl& url);
    bool isBusy() const { return m_busy; }
    // The page's name, or its address when it has none.
    QString locationName() const;
    QUrl url() const;
    QString title() const;

    void back();
    void forward();
    void reload();
    void stop();

    // Prints the current page `copies` times on the printer named `printerName` (empty: the
    // system's default printer). `prepare` may adjust each copy's printer before it prints (tests
    // send copies to PDF files). Emits copiesPrinted when done.
    void printCopies(const QString& printerName, int copies,
                     std::function<void(QPrinter&, int copy)> prepare = {});
    bool isPrinting() const { return m_printer != nullptr; }

signals:
    void loadStarted();
    void loadFinished(bool ok);
    void urlChanged(const QUrl& url);
    void copiesPrinted(int printed, bool ok);

private:
    void engineLoadStarted() override;
    void engineLoadFinished(bool ok) override;
    void engineUrlChanged(const QUrl& url) override;
    void enginePrintFinished(bool ok) override;
    void printNext();

    EnginePage* m_page = nullptr;
    bool m_busy = false;
    std::unique_ptr<QPrinter> m_printer;
    QString m_printerName;
    std::function<void(QPrinter&, int)> m_prepare;
    int m_copies = 0;
    int m_printed = 0;
};

}  // namespace web
