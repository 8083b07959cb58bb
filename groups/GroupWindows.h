#pragma once
// The windows of the groups subsystem that other subsystems open.

#include "platform/db/DataSource.h"

#include <QWidget>
#include <memory>

namespace groups {

// The windows work over the connection of the window that opens them; without an open one they
// open their own (the start of a chain).

// frmChooseGroup, "Pick a Group": chooses the current group for data entry. None when the list
// cannot be read (a data file refused, gone or spoilt), after telling the person why.
std::unique_ptr<QWidget> makeChooseGroupWindow(const db::Connection& connection = {});
// frmAddGroup, "Add/Delete/Modify Groups": the groups editor. None when the list cannot be read, after
// telling the person why.
std::unique_ptr<QWidget> makeAddGroupWindow(const db::Connection& connection = {});
// frmAllData, "Advanced Data Entry": the raw data grid. None (after saying why) when the people
// cannot be read.
std::unique_ptr<QWidget> makeAllDataWindow(const db::Connection& connection = {});

}  // namespace groups
