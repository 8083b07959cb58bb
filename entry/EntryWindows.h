#pragma once
// The windows of the record-entry subsystem that other subsystems open.

#include <QWidget>
#include <memory>

// frmDataEntry, "Data Entry and Editing": the people of the current group (gGroupID).
std::unique_ptr<QWidget> makeDataEntryWindow();
