#pragma once
// The windows of the groups subsystem that move and copy people and groups.

#include "platform/db/DataSource.h"

#include <QWidget>
#include <memory>

namespace groups {

// frmGroupChange, "Move/Copy People to Different Groups": the people mover, over the connection
// of the window that opens it (its own when that one is not open).
std::unique_ptr<QWidget> makeGroupChangeWindow(const db::Connection& connection = {});
// frmCopyGroup, "Copy/Move Group to Another File": the group copier (copies or moves the group
// session::gGroupID).
std::unique_ptr<QWidget> makeCopyGroupWindow();

}  // namespace groups
