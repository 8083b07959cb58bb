#pragma once
// The windows of the record-entry subsystem that other subsystems open.

#include "platform/db/DataSource.h"

#include <QWidget>
#include <memory>

namespace entry {

// frmDataEntry, "Data Entry and Editing": the people of the current group (session::gGroupID), over the
// connection of the window that opens it (its own when that one is not open).
std::unique_ptr<QWidget> makeDataEntryWindow(const db::Connection& connection = {});

}  // namespace entry
