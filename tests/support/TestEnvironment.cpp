/*
 * Gives a test its own data folder, settings file and scripted UI, switching the settings store
 * before the settings mirrors are reset and registering the application's windows last.
 */
#include "tests/support/TestEnvironment.h"

#include "app/navigation/Navigation.h"
#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"
#include "session/Settings.h"

#include <QDir>

namespace testsupport {

TestEnvironment::TestEnvironment()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    files::setDataFolder(dataFolder());
    settings::useStoreFile(settingsFile());
    appsettings::resetSettingsMirrors();
    m_ui = std::make_unique<ui::ScopedScriptedUi>();
    app::registerWindows();
}

TestEnvironment::~TestEnvironment()
{
    // The scripted UI goes first, while the folder and settings overrides still hold.
    m_ui.reset();
    settings::useStoreFile(QString());
    files::setDataFolder(QString());
}

QString TestEnvironment::dataFolder() const { return m_dir.filePath(QStringLiteral("data")); }
QString TestEnvironment::settingsFile() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

}  // namespace testsupport
