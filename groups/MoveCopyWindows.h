#pragma once
// The windows of the groups subsystem that move and copy people and groups.

#include <QWidget>
#include <memory>

// frmGroupChange, "Move/Copy People to Different Groups": the people mover.
std::unique_ptr<QWidget> makeGroupChangeWindow();
// frmCopyGroup, "Copy/Move Group to Another File": the group copier (copies or moves the group
// gGroupID).
std::unique_ptr<QWidget> makeCopyGroupWindow();
