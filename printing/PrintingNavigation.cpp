#include "printing/PrintingWindows.h"

#include "platform/ui/Ui.h"
#include "session/Navigator.h"
#include "session/PrintRequest.h"

// The windows of other subsystems that printing opens. Each is one function, so that the road
// can be rewired when the window arrives.

namespace printing {

std::unique_ptr<QWidget> makeBoard(const db::Connection& connection)
{
    std::unique_ptr<QWidget> board = nav::make(nav::Window::DragDrop, connection);
    // A board that could not open has said why; the request ends, so the next report prints normally.
    if (!board)
        printRequest().cancelWhoPrint();
    return board;
}

std::unique_ptr<QWidget> makeChooserAgain(int chooserKind)
{
    switch (chooserKind) {
    case kindReportChooser:
        return nav::make(nav::Window::MultipleChooser);
    case kindHandoutChooser:
        return nav::make(nav::Window::HandoutChooser);
    case kindTipChooser:
        return nav::make(nav::Window::TipChooser);
    case kindWorkshopChooser:
        return nav::make(nav::Window::WorkshopChooser);
    case kindCouples:
        return nav::make(nav::Window::CounsellingChooser);
    case kindWorkplace:
        return nav::make(nav::Window::WorkRelationshipsChooser);
    case kindStudy:
        return nav::make(nav::Window::StudyChooser);
    default:
        return nullptr;
    }
}

}  // namespace printing
