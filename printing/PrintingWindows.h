#pragma once
// The windows of the printing subsystem that other subsystems open.

#include <QWidget>
#include <memory>

// frmHowManyPrint, "Printing Options": prints the report of the print request (gReportNumber,
// gPrintScope). Closing it by any means ends the request (gReportNumber 0).
std::unique_ptr<QWidget> makeHowManyPrintWindow();
