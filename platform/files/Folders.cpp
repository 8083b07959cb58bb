#include "platform/files/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace files {

namespace {
QString g_programFolder;
QString g_dataFolder;

QString cleanFolder(QString folder)
{
    folder = QDir::cleanPath(folder);
    return QDir::toNativeSeparators(folder);
}
}  // namespace

QChar separator() { return QDir::separator(); }

QString programFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    const QString env = qEnvironmentVariable("QZRM_PROGRAM_DIR");
    if (!env.isEmpty())
        return cleanFolder(env);
    return cleanFolder(QCoreApplication::applicationDirPath());
}

void setProgramFolder(const QString& folder)
{
    g_programFolder = folder.isEmpty() ? QString() : cleanFolder(folder);
}

QString dataFolder()
{
    QString folder = g_dataFolder;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("QZRM_DATA_DIR");
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (folder.isEmpty())
            folder = QDir::homePath() + QStringLiteral("/.local/share");
        folder += QStringLiteral("/QZRM32");
    }
    folder = cleanFolder(folder);
    QDir().mkpath(folder);
    return folder;
}

void setDataFolder(const QString& folder)
{
    g_dataFolder = folder.isEmpty() ? QString() : cleanFolder(folder);
}

QString outputFolder()
{
    const QString folder = join(dataFolder(), QStringLiteral("Output"));
    QDir().mkpath(folder);
    // Reports name people with their type results: the folder is its owner's alone, also when an
    // earlier version made it open to all.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString join(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return withTrailingSeparator(folder) + name;
}

QString withTrailingSeparator(const QString& folder)
{
    if (folder.endsWith(separator()) || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + separator();
}

QString findNoCase(const QString& baseFolder, const QString& relativePath)
{
    QString rel = relativePath;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = baseFolder;
    for (const QString& part : parts) {
        QDir dir(current);
        if (!dir.exists())
            return {};
        if (QFileInfo::exists(dir.filePath(part))) {
            current = dir.filePath(part);
            continue;
        }
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QString match;
        for (const QString& e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                match = e;
                break;
            }
        if (match.isEmpty())
            return {};
        current = dir.filePath(match);
    }
    return QDir::toNativeSeparators(current);
}

QString findShipped(const QString& relativePath)
{
    return findNoCase(programFolder(), relativePath);
}

bool fileExists(const QString& pattern)
{
    QString p = pattern;
    const bool endsInSeparator = p.endsWith(QLatin1Char('/')) || p.endsWith(separator());
    QString folder, name;
    if (endsInSeparator) {
        folder = p;
        name = QStringLiteral("*");
    } else {
        const QFileInfo fi(p);
        folder = fi.path();
        name = fi.fileName();
    }
    const QDir dir(folder);
    const bool wildcard = name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
    if (!wildcard) {
        const QFileInfo fi(dir.filePath(name));
        return fi.exists() && fi.isFile() && !fi.isHidden();
    }
    // No hidden or system entries, no folders: files only, as a directory listing's first match.
    return !dir.entryList(QStringList{name}, QDir::Files).isEmpty();
}

bool makeOwnerOnly(const QString& path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool copyFile(const QString& from, const QString& to, bool ownerOnly, QString* error)
{
    if (QFileInfo::exists(to)) {
        if (error)
            *error = QStringLiteral("The file %1 already exists.").arg(to);
        return false;
    }
    QFile source(from);
    if (!source.copy(to)) {
        if (error)
            *error = QStringLiteral("Could not copy %1 to %2: %3").arg(from, to, source.errorString());
        return false;
    }
    if (ownerOnly)
        makeOwnerOnly(to);
    else
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

QString canonical(const QString& path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    if (!c.isEmpty())
        return c;
    // Not there (yet): canonicalise the folder and keep the name.
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? fi.absolutePath() : folder) + QLatin1Char('/') + fi.fileName());
}

bool sameFile(const QString& a, const QString& b)
{
    return canonical(a) == canonical(b);
}

}  // namespace files
