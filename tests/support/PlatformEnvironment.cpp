/*
 * Redirects the process-wide data folder and settings file into a temporary directory, then
 * installs a scripted UI; the destructor undoes this in reverse order, before the member holding
 * the directory is destroyed.
 */
#include "tests/support/PlatformEnvironment.h"

#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>

#include <sys/time.h>

namespace testsupport {

PlatformEnvironment::PlatformEnvironment()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    files::setDataFolder(dataFolder());
    settings::useStoreFile(settingsFile());
    m_ui = std::make_unique<ui::ScopedScriptedUi>();
}

PlatformEnvironment::~PlatformEnvironment()
{
    m_ui.reset();
    settings::useStoreFile(QString());
    files::setDataFolder(QString());
}

QString PlatformEnvironment::dataFolder() const { return m_dir.filePath(QStringLiteral("data")); }
QString PlatformEnvironment::settingsFile() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

bool setBackInTime(const QString& path, int seconds)
{
    struct timeval times[2] {};
    ::gettimeofday(&times[0], nullptr);
    // Only whole seconds move: with seconds = 60, 1000.25 becomes 940.25, which both the access
    // and the modification time then receive.
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    return ::utimes(QFile::encodeName(path).constData(), times) == 0;
}

}  // namespace testsupport
