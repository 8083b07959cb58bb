// The program: the real UI, the per-user data files, and the main window.

#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "platform/ui/QtUi.h"
#include "platform/ui/StartupProbe.h"
#include "app/navigation/Navigation.h"
#include "shell/frmReports.h"

#include <QApplication>
#include <QIcon>

#include <unistd.h>

int main(int argc, char* argv[])
{
    // The web window's renderer cannot sandbox itself under the root account; everywhere else the
    // sandbox stays on.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QZRM32"));
    // No display name: Qt would append it to every window's caption, and each window's caption is
    // its own exact text.
    const QString icon = files::findShipped(QStringLiteral("qzrm32.png"));
    if (!icon.isEmpty())
        QApplication::setWindowIcon(QIcon(icon));

    app::registerWindows();
    ui::QtUi qtUi;
    ui::install(&qtUi);

    // The program still starts without its per-user copies; the person is told why.
    QString error;
    if (!db::prepareUserFiles(&error))
        ui::current().message(error, ui::Buttons::Ok, ui::Icon::Exclamation);

    int result = 0;
    {
        shell::frmReports main;
        ui::probeStartup(&main);
        ui::current().showMain(&main);
        result = QApplication::exec();
    }
    ui::install(nullptr);
    return result;
}
