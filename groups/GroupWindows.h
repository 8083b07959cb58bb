#pragma once
// The windows of the groups subsystem that other subsystems open.

#include <QWidget>
#include <memory>

// frmChooseGroup, "Pick a Group": chooses the current group for data entry.
std::unique_ptr<QWidget> makeChooseGroupWindow();
// frmAddGroup, "Add/Delete/Modify Groups": the groups editor. None when the list cannot be read.
std::unique_ptr<QWidget> makeAddGroupWindow();
// frmAllData, "Advanced Data Entry": the raw data grid. None (after saying why) when the people
// cannot be read.
std::unique_ptr<QWidget> makeAllDataWindow();
