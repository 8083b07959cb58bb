#include "import/Import.h"

#include "platform/ui/Ui.h"

void importVersion2Data()
{
    // Not built yet: say so rather than pretend.
    ui::current().message(QStringLiteral("Importing data from version 2 is not available in this build."),
                          ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Version Check"));
}
