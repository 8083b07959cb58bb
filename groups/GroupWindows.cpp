#include "groups/GroupWindows.h"

#include "groups/frmAddGroup.h"
#include "groups/frmAllData.h"
#include "groups/frmChooseGroup.h"
#include "platform/ui/Ui.h"

namespace groups {

std::unique_ptr<QWidget> makeChooseGroupWindow(const db::Connection& connection)
{
    return std::make_unique<frmChooseGroup>(db::Connection::reuseOrOpen(connection, db::kFrontEndSource));
}

std::unique_ptr<QWidget> makeAddGroupWindow(const db::Connection& connection)
{
    auto window = std::make_unique<frmAddGroup>(db::Connection::reuseOrOpen(connection, db::kFrontEndSource));
    // A list that cannot be read closes the editor at once.
    if (!window->loaded())
        return nullptr;
    return window;
}

std::unique_ptr<QWidget> makeAllDataWindow(const db::Connection& connection)
{
    auto window = std::make_unique<frmAllData>(db::Connection::reuseOrOpen(connection, db::kFrontEndSource));
    if (!window->loadError().isEmpty()) {
        ui::current().message(QStringLiteral("The participants could not be read. %1").arg(window->loadError()),
                              ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Advanced Data Entry"));
        return nullptr;
    }
    return window;
}

}  // namespace groups
