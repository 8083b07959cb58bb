#pragma once
// The web window: a small browser with a toolbar, an address box with its history, and the web
// view. The only window the program shows modelessly. Its pages are settings of section "Browser":
// "StartPage", "SearchPage", "HomePage" and "HistoryEntry" (the history list's first entry); when
// empty they are the help pages shipped with the program, so it works without a network.

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QTimer;
class QToolBar;
namespace web { class WebView; }

namespace shell {

inline constexpr const char* kBrowserSection = "Browser";
QString browserStartPage();
QString browserSearchPage();
QString browserHomePage();
QString browserHistoryEntry();
// The address of a shipped help page ("start.html" -> file URL of Help/start.html).
QString shippedPage(const QString& fileName);

class frmBrowser : public QWidget {
    Q_OBJECT
public:
    explicit frmBrowser(QWidget* parent = nullptr);
    ~frmBrowser() override;

    QString StartingAddress;

    web::WebView* view() const { return brwWebBrowser; }
    QComboBox* addressBox() const { return cboAddress; }
    bool timerOn() const;
    // Tests point each printed copy somewhere of their own (a PDF file).
    std::function<void(QPrinter&, int copy)> preparePrinter;

signals:
    void printDone(int copies, bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void toolbarButton(const QString& key);
    void visit(const QString& address);
    void downloadComplete();
    void tick();
    void print();

    QToolBar* tbToolBar;
    QWidget* picAddress;
    QLabel* lblAddress;
    QComboBox* cboAddress;
    web::WebView* brwWebBrowser;
    QTimer* timTimer;
    bool m_maximizeAsked = false;
};

}  // namespace shell
