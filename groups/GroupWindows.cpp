/*
 * Builds the group chooser, the groups editor and the raw data grid, and hands a window over only
 * if its data loaded. Each window reads its data in its constructor, so shownOrTold() can ask it
 * for the load error straight away.
 */
#include "groups/GroupWindows.h"

#include "groups/frmAddGroup.h"
#include "groups/frmAllData.h"
#include "groups/frmChooseGroup.h"
#include "platform/ui/Ui.h"

namespace groups {

namespace {

// A window whose data could not be read closes at once, saying why.
template <class Window>
std::unique_ptr<QWidget> shownOrTold(std::unique_ptr<Window> window, const QString& what, const QString& title)
{
    if (window->loadError().isEmpty())
        return window;
    // Both texts go in at one pass, so a percent sign in the error text is not taken for a
    // placeholder.
    ui::current().message(QStringLiteral("%1 could not be read. %2").arg(what, window->loadError()), ui::Buttons::Ok,
                          ui::Icon::Critical, title);
    // The window is still owned here, so returning null destroys it.
    return nullptr;
}

}  // namespace

std::unique_ptr<QWidget> makeChooseGroupWindow(const db::Connection& connection)
{
    return shownOrTold(std::make_unique<frmChooseGroup>(db::Connection::reuseOrOpen(connection, db::kFrontEndSource)),
                       QStringLiteral("The groups"), QStringLiteral("Pick a Group"));
}

std::unique_ptr<QWidget> makeAddGroupWindow(const db::Connection& connection)
{
    return shownOrTold(std::make_unique<frmAddGroup>(db::Connection::reuseOrOpen(connection, db::kFrontEndSource)),
                       QStringLiteral("The groups"), QStringLiteral("Add/Delete/Modify Groups"));
}

std::unique_ptr<QWidget> makeAllDataWindow(const db::Connection& connection)
{
    return shownOrTold(std::make_unique<frmAllData>(db::Connection::reuseOrOpen(connection, db::kFrontEndSource)),
                       QStringLiteral("The participants"), QStringLiteral("Advanced Data Entry"));
}

}  // namespace groups
