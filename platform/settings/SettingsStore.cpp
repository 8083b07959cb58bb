#include "platform/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace settings {

namespace {

QString g_storeFile;
bool g_failed = false;

// No settings file of the program comes near this size. QSettings reads its file whole as soon as
// it is opened, so a larger one is not opened at all: it is set aside as a malformed one is.
constexpr qint64 kLargestStore = qint64(4) << 20;

bool storeTooLarge()
{
#ifdef Q_OS_WIN
    if (g_storeFile.isEmpty())
        return false;  // the registry
#endif
    return QFileInfo(storeLocation()).size() > kLargestStore;
}

std::unique_ptr<QSettings> openStore()
{
#ifdef Q_OS_WIN
    if (g_storeFile.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("QZRM32"));
#endif
    return std::make_unique<QSettings>(storeLocation(), QSettings::IniFormat);
}

// Whether the store could be read. QSettings parses a file once and shares the result while the
// file stays as it is, reporting a parse failure only to the first reader; so the verdict is kept
// here for as long as the file does not change.
bool readable(QSettings& s)
{
    static QString path;
    static QDateTime modified;
    static qint64 size = -1;
    static bool ok = true;
    const QFileInfo file(s.fileName());
    if (file.absoluteFilePath() == path && file.lastModified() == modified && file.size() == size)
        return ok;
    (void)s.childGroups();  // the file is read on first access
    path = file.absoluteFilePath();
    modified = file.lastModified();
    size = file.size();
    ok = s.status() == QSettings::NoError;
    return ok;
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
    g_failed = storeTooLarge();
    if (g_failed)
        return QString("");
    auto s = openStore();
    g_failed = !readable(*s);
    s->beginGroup(groupOf(application, section));
    const QVariant v = s->value(storedKey(*s, key));
    return v.isValid() ? v.toString() : QString("");
}

void write(const QString& application, const QString& section, const QString& key,
           const QString& value)
{
    // A store that could not be read (a malformed, unreadable or oversized file) is left as it is:
    // writing would replace the person's file with only what could be made out of it.
    if (storeTooLarge()) {
        g_failed = true;
        return;
    }
    auto s = openStore();
    if (!readable(*s)) {
        g_failed = true;
        return;
    }
    s->beginGroup(groupOf(application, section));
    const QString stored = storedKey(*s, key);
    // A key that already holds the text is left alone: writing would rewrite the whole file,
    // dropping the person's comments and order.
    const QVariant old = s->value(stored);
    if (old.typeId() == QMetaType::QString && old.toString() == value) {
        g_failed = false;
        return;
    }
    s->setValue(stored, value);
    s->endGroup();
    s->sync();
    g_failed = s->status() != QSettings::NoError || !s->isWritable();
}

}  // namespace settings
