#pragma once
// The windows of the printing subsystem that other subsystems open, and what printing itself
// opens of other subsystems (one function per window, so the roads are in one place).

#include "platform/db/DataSource.h"
#include "session/PrintRequest.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace printing {

// frmHowManyPrint, "Printing Options": prints `request`. Closing it by any means ends the request.
std::unique_ptr<QWidget> makeHowManyPrintWindow(const session::PrintRequest& request,
                                                const db::Connection& connection = {});
// frmWhoPrint, "Print this report for...": asks whom `request` covers and hands it on.
std::unique_ptr<QWidget> makeWhoPrintWindow(const session::PrintRequest& request,
                                            const db::Connection& connection = {});
// The pickers of whom-to-print: frmPrintIndividual, frmPrintGroup, frmAdHocGroup and frmAdHocIndi.
// Each reads its list over `connection` (a new one to the front end when that is not open) and
// hands `request`, completed, on to the printing options dialog or the board; none, after saying
// why, when the list cannot be read.
std::unique_ptr<QWidget> makePrintIndividualWindow(const session::PrintRequest& request,
                                                   const db::Connection& connection = {});
std::unique_ptr<QWidget> makePrintGroupWindow(const session::PrintRequest& request,
                                              const db::Connection& connection = {});
std::unique_ptr<QWidget> makeAdHocGroupWindow(const session::PrintRequest& request,
                                              const db::Connection& connection = {});
std::unique_ptr<QWidget> makeAdHocIndiWindow(const session::PrintRequest& request,
                                             const db::Connection& connection = {});

// The workshop group board (frmDragDrop) for `request` over the caller's connection; none when it
// cannot open (the person was told).
std::unique_ptr<QWidget> makeBoard(const session::PrintRequest& request, const db::Connection& connection = {});
// The window after whom-to-print or a picker: the board for a board request, else the printing
// options dialog.
std::unique_ptr<QWidget> makePrintingOptionsOrBoard(const session::PrintRequest& request,
                                                    const db::Connection& connection = {});

}  // namespace printing
