#pragma once
// The requests that reach whom-to-print and the printing options through the navigator, as the
// choosers, the catalogue entries, the groups editor and the board hand them on, for tests that
// check what a window handed over.
//
//   testsupport::HandedRequests handed;
//   ... press the chooser's OK ...
//   QCOMPARE(handed.to(nav::Window::WhoPrint)->requestSource, reqReportChooser);

#include "printing/PrintingWindows.h"
#include "session/Navigator.h"
#include "session/PrintRequest.h"

#include <QHash>
#include <optional>

namespace testsupport {

// While it lives, the navigator's whom-to-print and printing options keep the request each is
// handed, then open as in the program.
class HandedRequests {
public:
    HandedRequests()
    {
        keepAt(nav::Window::WhoPrint, makeWhoPrintWindow);
        keepAt(nav::Window::HowManyPrint, makeHowManyPrintWindow);
    }
    ~HandedRequests()
    {
        nav::registerWindow(nav::Window::WhoPrint, nav::RequestFactory(makeWhoPrintWindow));
        nav::registerWindow(nav::Window::HowManyPrint, nav::RequestFactory(makeHowManyPrintWindow));
    }
    HandedRequests(const HandedRequests&) = delete;
    HandedRequests& operator=(const HandedRequests&) = delete;

    // The request handed last to `window`; none when none was.
    std::optional<PrintRequest> to(nav::Window window) const
    {
        const auto it = m_handed.constFind(int(window));
        return it == m_handed.cend() ? std::nullopt : std::optional<PrintRequest>(*it);
    }
    // The request handed last to either window.
    const std::optional<PrintRequest>& last() const { return m_last; }

private:
    void keepAt(nav::Window window, const nav::RequestFactory& make)
    {
        nav::registerWindow(window, nav::RequestFactory([this, window, make](const PrintRequest& request,
                                                                             const db::Connection& connection) {
            m_handed.insert(int(window), request);
            m_last = request;
            return make(request, connection);
        }));
    }

    QHash<int, PrintRequest> m_handed;
    std::optional<PrintRequest> m_last;
};

}  // namespace testsupport
