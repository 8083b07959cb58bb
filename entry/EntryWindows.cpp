#include "entry/EntryWindows.h"

#include "entry/frmDataEntry.h"

std::unique_ptr<QWidget> makeDataEntryWindow(const db::Connection& connection)
{
    return std::make_unique<frmDataEntry>(db::Connection::reuseOrOpen(connection, db::kFrontEndSource));
}
