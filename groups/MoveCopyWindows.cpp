/*
 * Neither factory returns null: each builds its window unconditionally, and only the people mover
 * is handed a connection to work over.
 */
#include "groups/MoveCopyWindows.h"

#include "groups/frmCopyGroup.h"
#include "groups/frmGroupChange.h"

namespace groups {

std::unique_ptr<QWidget> makeGroupChangeWindow(const db::Connection& connection)
{
    return std::make_unique<frmGroupChange>(db::Connection::reuseOrOpen(connection, db::kFrontEndSource));
}

std::unique_ptr<QWidget> makeCopyGroupWindow()
{
    return std::make_unique<frmCopyGroup>();
}

}  // namespace groups
