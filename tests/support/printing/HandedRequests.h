#pragma once
// The requests that reach whom-to-print and the printing options through the navigator, as the
// choosers, the catalogue entries, the groups editor and the board hand them on, for tests that
// check what a window handed over.
//
//   testsupport::HandedRequests handed;
//   ... press the chooser's OK ...
//   QCOMPARE(handed.to(session::Window::WhoPrint)->requestSource, session::RequestSource::ReportChooser);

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
        keepAt(session::Window::WhoPrint, printing::makeWhoPrintWindow);
        keepAt(session::Window::HowManyPrint, printing::makeHowManyPrintWindow);
    }
    ~HandedRequests()
    {
        using session::RequestWindowFactory;
        session::registerWindow(session::Window::WhoPrint, RequestWindowFactory(printing::makeWhoPrintWindow));
        session::registerWindow(session::Window::HowManyPrint, RequestWindowFactory(printing::makeHowManyPrintWindow));
    }
    HandedRequests(const HandedRequests&) = delete;
    HandedRequests& operator=(const HandedRequests&) = delete;

    // The request handed last to `window`; none when none was.
    std::optional<session::PrintRequest> to(session::Window window) const
    {
        const auto it = m_handed.constFind(int(window));
        return it == m_handed.cend() ? std::nullopt : std::optional<session::PrintRequest>(*it);
    }
    // The request handed last to either window.
    const std::optional<session::PrintRequest>& last() const { return m_last; }

private:
    void keepAt(session::Window window, const session::RequestWindowFactory& make)
    {
        auto keep = [this, window, make](const session::PrintRequest& request, const db::Connection& connection) {
            m_handed.insert(int(window), request);
            m_last = request;
            return make(request, connection);
        };
        session::registerWindow(window, session::RequestWindowFactory(keep));
    }

    QHash<int, session::PrintRequest> m_handed;
    std::optional<session::PrintRequest> m_last;
};

}  // namespace testsupport
