#include "session/DefaultPrinter.h"

#include "session/Settings.h"

namespace {
const QString kKey = QStringLiteral("DefaultPrinter");
}

QString programDefaultPrinter() { return appsettings::readKey(kKey); }

void setProgramDefaultPrinter(const QString& printerName) { appsettings::writeKey(kKey, printerName); }
