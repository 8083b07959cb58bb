#pragma once
// The windows of the groups subsystem that other subsystems open.

#include <QWidget>
#include <memory>

// frmChooseGroup, "Pick a Group": chooses the current group for data entry.
std::unique_ptr<QWidget> makeChooseGroupWindow();
// frmAllData, "Advanced Data Entry": the raw data grid.
std::unique_ptr<QWidget> makeAllDataWindow();
