#pragma once
// The program's own default printer, chosen in the main window's printer set-up and kept in the
// settings store. The system's default printer is never changed.

#include <QString>

namespace session {

// The printer's name; empty means the system's default printer.
QString programDefaultPrinter();
void setProgramDefaultPrinter(const QString& printerName);
// The printer set-up dialog ("Printer Setup"): the printer chosen there becomes the program's
// default printer.
void chooseProgramDefaultPrinter();

}  // namespace session
