#pragma once
// Writing laid-out pages to a PDF file and to a printer.

#include "reportengine/PageLayout.h"

namespace reportengine {

// Writes the pages as one PDF file; an existing file is replaced only once the new one is complete,
// and a target that is a link, read-only or in the program folder is refused (files::OutputFile).
bool writePdf(const QString& path, const QList<const PagedDocument*>& documents, QString* error);
// Prints on the named printer; false with the reason when the printer is not there.
bool printPages(const QString& printerName, const PagedDocument& document, int copies, QString* error);

}  // namespace reportengine
