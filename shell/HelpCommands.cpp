#include "shell/HelpCommands.h"

#include "platform/process/DocumentOpener.h"
#include "platform/ui/Ui.h"
#include "platform/web/WebView.h"
#include "printing/DocumentOpening.h"
#include "session/Settings.h"
#include "shell/frmAbout.h"
#include "shell/frmBrowser.h"
#include "shell/frmDefaults.h"

#include <QPointer>

namespace shell {

void showSettingsDialog()
{
    ui::current().showModal(std::make_unique<frmDefaults>());
}

void openUsersManual()
{
    const process::DocumentResult r = process::openDocuments({QStringLiteral("manual.doc")},
                                                     process::DocumentMode::Show, session::gUseWordViewer,
                                                     session::gWViewLocation);
    if (r.ok())
        return;
    // As every document opening says it: the program missing and the setting that chose it.
    ui::current().message(printing::documentFailureText(r), ui::Buttons::Ok, ui::Icon::None);
}

void showWebWindow()
{
    // One web window: opening it again brings the open one forward.
    static QPointer<frmBrowser> open;
    if (!open) {
        QString error;
        if (!web::loadEngine(&error)) {
            ui::current().message(error, ui::Buttons::Ok, ui::Icon::Exclamation);
            return;
        }
        open = new frmBrowser;
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    ui::current().showModeless(open);
}

void showAboutBox()
{
    ui::current().showModal(std::make_unique<frmAbout>());
}

}  // namespace shell
