#include "board/BoardWindows.h"

#include "board/frmDragDrop.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Ui.h"
#include "session/CurrentGroup.h"
#include "session/Navigator.h"
#include "session/PrintRequest.h"

namespace board {

std::unique_ptr<QWidget> makeDragDropWindow(const db::Connection& connection)
{
    db::Connection front = db::Connection::reuseOrOpen(connection, db::kFrontEndSource);
    if (!front.isOpen()) {
        ui::current().message(
            QStringLiteral("The workshop board cannot be opened: %1").arg(front.error()), ui::Buttons::Ok,
            ui::Icon::Critical);
        return nullptr;
    }
    return std::make_unique<frmDragDrop>(std::move(front), gPrintScope, gGroupID);
}

void handOverToPrinting(QWidget* board)
{
    gRequestSource = reqBoard;
    gReportNumber = 0;
    ui::current().closeAndShow(board, nav::factory(nav::Window::HowManyPrint));
}

void endBoardRequest()
{
    gRequestSource = reqSingleReport;
    gPrintScope = scopeNone;
}

}  // namespace board
