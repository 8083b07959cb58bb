/*
 * Keeps one printer name in the settings store and lets the printer dialog change it. The dialog
 * starts from the stored name, and its answer is written back only when it was accepted and names
 * a printer.
 */
#include "session/DefaultPrinter.h"

#include "platform/ui/Ui.h"
#include "session/Settings.h"

namespace session {

namespace {
const QString kKey = QStringLiteral("DefaultPrinter");
}

QString programDefaultPrinter() { return readSetting(kKey); }

// Storing an empty name puts the program back on the system's default printer.
void setProgramDefaultPrinter(const QString& printerName) { writeSetting(kKey, printerName); }

void chooseProgramDefaultPrinter()
{
    ui::PrinterRequest request;
    request.title = QStringLiteral("Printer Setup");
    request.setupOnly = true;
    request.printerName = programDefaultPrinter();
    const ui::PrinterChoice choice = ui::current().choosePrinter(request);
    // The program keeps its own default printer; the system's is left alone.
    if (choice.accepted && !choice.printerName.isEmpty())
        setProgramDefaultPrinter(choice.printerName);
}

}  // namespace session
