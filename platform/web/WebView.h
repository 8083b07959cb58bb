#pragma once
// The embedded web view: Qt WebEngine with what the web window needs on top: whether a page is
// still loading, and printing a page a number of times to a chosen printer, one copy after the
// other, without touching the system's default printer.

#include <QWebEngineView>
#include <functional>
#include <memory>

class QPrinter;

namespace web {

class WebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // Visits an address; the view counts as busy from here until the page has loaded or stopped.
    void visit(const QUrl& url);
    bool isBusy() const { return m_busy; }
    // The page's name, or its address when it has none.
    QString locationName() const;

    // Prints the current page `copies` times on the printer named `printerName` (empty: the
    // system's default printer). `prepare` may adjust each copy's printer before it prints (tests
    // send copies to PDF files). Emits copiesPrinted when done.
    void printCopies(const QString& printerName, int copies,
                     std::function<void(QPrinter&, int copy)> prepare = {});
    bool isPrinting() const { return m_printer != nullptr; }

signals:
    void copiesPrinted(int printed, bool ok);

private:
    void printNext();

    bool m_busy = false;
    std::unique_ptr<QPrinter> m_printer;
    QString m_printerName;
    std::function<void(QPrinter&, int)> m_prepare;
    int m_copies = 0;
    int m_printed = 0;
};

}  // namespace web
