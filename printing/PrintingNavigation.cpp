#include "printing/PrintingWindows.h"

#include "session/Navigator.h"

// The windows of other subsystems that printing opens. Each is one function, so that the road
// can be rewired when the window arrives.

namespace printing {

std::unique_ptr<QWidget> makeBoard(const session::PrintRequest& request, const db::Connection& connection)
{
    return session::makeWindow(session::Window::DragDrop, request, connection);
}

std::unique_ptr<QWidget> makePrintingOptionsOrBoard(const session::PrintRequest& request,
                                                    const db::Connection& connection)
{
    return request.requestSource == session::RequestSource::Board ? makeBoard(request, connection)
                                                                  : makeHowManyPrintWindow(request);
}

}  // namespace printing
