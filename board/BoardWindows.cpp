/*
 * Opens the board over a usable connection and, at its end, replaces it with the printing options
 * dialog, both driven by a print request.
 */
#include "board/BoardWindows.h"

#include "board/frmDragDrop.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Ui.h"
#include "session/Navigator.h"
#include "session/PrintRequest.h"

namespace board {

std::unique_ptr<QWidget> makeDragDropWindow(const session::PrintRequest& request, const db::Connection& connection)
{
    db::Connection front = db::Connection::reuseOrOpen(connection, db::kFrontEndSource);
    if (!front.isOpen()) {
        ui::current().message(
            QStringLiteral("The workshop board cannot be opened: %1").arg(front.error()), ui::Buttons::Ok,
            ui::Icon::Critical);
        return nullptr;
    }
    // Moved, so the window holds the connection for as long as it lives.
    return std::make_unique<frmDragDrop>(std::move(front), request);
}

void handOverToPrinting(QWidget* board, session::PrintRequest request)
{
    // `request` is a by-value copy, so the caller's own keeps its source and report number.
    request.requestSource = session::RequestSource::Board;
    request.reportNumber = 0;
    ui::current().closeAndShow(board, session::windowFactory(session::Window::HowManyPrint, request));
}

}  // namespace board
