/*
 * Opens the record window for callers that know it only as a QWidget.
 */
#include "entry/EntryWindows.h"

#include "entry/frmDataEntry.h"

namespace entry {

std::unique_ptr<QWidget> makeDataEntryWindow(const db::Connection& connection)
{
    return std::make_unique<frmDataEntry>(db::Connection::reuseOrOpen(connection, db::kFrontEndSource));
}

}  // namespace entry
