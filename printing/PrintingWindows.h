#pragma once
// The windows of the printing subsystem that other subsystems open, and what printing itself
// opens of other subsystems (one function per window, so the roads are in one place).

#include <QString>
#include <QWidget>
#include <memory>

// frmHowManyPrint, "Printing Options": prints the print request. Closing it by any means ends
// the request.
std::unique_ptr<QWidget> makeHowManyPrintWindow();
// frmWhoPrint, "Print this report for...": asks whom the request covers.
std::unique_ptr<QWidget> makeWhoPrintWindow();
// The pickers of whom-to-print.
std::unique_ptr<QWidget> makePrintIndividualWindow();  // frmPrintIndividual
std::unique_ptr<QWidget> makePrintGroupWindow();       // frmPrintGroup
std::unique_ptr<QWidget> makeAdHocGroupWindow();       // frmAdHocGroup
std::unique_ptr<QWidget> makeAdHocIndiWindow();        // frmAdHocIndi

namespace printing {

// Tells the person that a window or print procedure comes with a later version of the program.
void sayNotAvailableYet(const QString& what);

// The workshop group board (frmDragDrop); none when it is not there yet (the person was told).
std::unique_ptr<QWidget> makeBoard();
// The chooser of a chooser kind, to be shown again; none for another kind, or when that chooser
// is not there yet (the person was told).
std::unique_ptr<QWidget> makeChooserAgain(int chooserKind);

}  // namespace printing
