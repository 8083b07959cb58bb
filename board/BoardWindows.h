#pragma once
// The workshop board as other windows reach it.

#include "platform/db/DataSource.h"
#include "session/PrintRequest.h"

#include <QWidget>
#include <memory>

namespace board {

// frmDragDrop for the board request (request source 8), after its print scope was chosen: lays out
// the people of that scope (for one group, of the request's group) over `connection` (a new one to
// the front end when that is not open). None when the data file cannot be opened (the person was
// told why).
std::unique_ptr<QWidget> makeDragDropWindow(const session::PrintRequest& request,
                                            const db::Connection& connection = {});

// The board's last step: the board request (source 8, no report number) goes to the printing
// options dialog, shown in the board's place.
void handOverToPrinting(QWidget* board, session::PrintRequest request);

}  // namespace board
