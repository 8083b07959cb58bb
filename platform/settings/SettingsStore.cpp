#include "platform/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace settings {

namespace {

QString g_storeFile;
bool g_failed = false;

std::unique_ptr<QSettings> openStore()
{
#ifdef Q_OS_WIN
    if (g_storeFile.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("QZRM32"));
#endif
    return std::make_unique<QSettings>(storeLocation(), QSettings::IniFormat);
}

QString groupOf(const QString& application, const QString& section)
{
    return application + QLatin1Char('/') + section;
}

// The stored spelling of a key that matches without regard to case, or the key itself.
QString storedKey(QSettings& s, const QString& key)
{
    const QStringList keys = s.childKeys();
    for (const QString& k : keys)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return k;
    return key;
}

}  // namespace

QString storeLocation()
{
    if (!g_storeFile.isEmpty())
        return g_storeFile;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QStringLiteral("/QZRM32/settings.ini");
}

void useStoreFile(const QString& iniPath) { g_storeFile = iniPath; }

bool lastAccessFailed() { return g_failed; }

QString read(const QString& application, const QString& section, const QString& key)
{
    auto s = openStore();
    g_failed = s->status() != QSettings::NoError;
    s->beginGroup(groupOf(application, section));
    const QVariant v = s->value(storedKey(*s, key));
    return v.isValid() ? v.toString() : QString("");
}

void write(const QString& application, const QString& section, const QString& key,
           const QString& value)
{
    auto s = openStore();
    s->beginGroup(groupOf(application, section));
    s->setValue(storedKey(*s, key), value);
    s->endGroup();
    s->sync();
    g_failed = s->status() != QSettings::NoError || !s->isWritable();
}

}  // namespace settings
