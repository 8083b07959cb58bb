#pragma once
// The windows of the printing subsystem that other subsystems open, and what printing itself
// opens of other subsystems (one function per window, so the roads are in one place).

#include "platform/db/DataSource.h"

#include <QString>
#include <QWidget>
#include <memory>

// frmHowManyPrint, "Printing Options": prints the print request. Closing it by any means ends
// the request.
std::unique_ptr<QWidget> makeHowManyPrintWindow();
// frmWhoPrint, "Print this report for...": asks whom the request covers.
std::unique_ptr<QWidget> makeWhoPrintWindow();
// The pickers of whom-to-print. Each reads its list over `connection` (a new one to the front end
// when that is not open) and hands it on to the board; none, after saying why, when the list
// cannot be read.
std::unique_ptr<QWidget> makePrintIndividualWindow(const db::Connection& connection = {});  // frmPrintIndividual
std::unique_ptr<QWidget> makePrintGroupWindow(const db::Connection& connection = {});       // frmPrintGroup
std::unique_ptr<QWidget> makeAdHocGroupWindow(const db::Connection& connection = {});       // frmAdHocGroup
std::unique_ptr<QWidget> makeAdHocIndiWindow(const db::Connection& connection = {});        // frmAdHocIndi

namespace printing {

// The workshop group board (frmDragDrop) over the caller's connection; none when it is not there
// yet (the person was told).
std::unique_ptr<QWidget> makeBoard(const db::Connection& connection = {});
// The chooser of a chooser kind, to be shown again; none for another kind, or when that chooser
// is not there yet (the person was told).
std::unique_ptr<QWidget> makeChooserAgain(int chooserKind);

}  // namespace printing
