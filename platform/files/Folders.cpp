/*
 * Works out where the program reads shipped files and writes its own, and answers questions about
 * names on disk. Each folder getter tries the value its setter stored, then an environment
 * variable, then a platform default, and cleans the result. Shipped files are found by walking a
 * relative path part by part below the program folder, matching capitals loosely and reusing
 * folder listings while a cache object lives on the thread. New files go through copyFile, which
 * leaves writing and naming to OutputFile; that class in turn relies on nameTaken and canonical
 * here.
 */
#include "platform/files/Folders.h"

#include "platform/files/OutputFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>

namespace files {

namespace {
// Empty means not set: the getters then go on to the environment variable and the default.
QString g_programFolder;
QString g_dataFolder;

QString cleanFolder(QString folder)
{
    // Works on the text alone, without looking at the disk: "/opt/app/../data/" becomes
    // "/opt/data".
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
        // Added to the platform's location only; a folder that was set or came from the
        // environment is used as it is.
        folder += QStringLiteral("/QZRM32");
    }
    folder = cleanFolder(folder);
    // The path is returned even when the folder could not be made; prepareUserFiles tests whether
    // it can be written.
    QDir().mkpath(folder);
    return folder;
}

void setDataFolder(const QString& folder)
{
    g_dataFolder = folder.isEmpty() ? QString() : cleanFolder(folder);
}

QString reportsFolder()
{
    const QString name = QStringLiteral("Reports");
    const QString found = findShipped(name);
    return found.isEmpty() ? join(programFolder(), name) : found;
}

QString outputFolder()
{
    const QString folder = join(dataFolder(), QStringLiteral("Output"));
    QDir().mkpath(folder);
    // Reports name people with their type results: the folder is its owner's alone, also when an
    // earlier version made it open to all. A link is left alone (outputs below it are refused):
    // the change would reach the folder it leads to.
    if (!QFileInfo(folder).isSymLink())
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString join(const QString& folder, const QString& name)
{
    // Without this an empty folder would turn a relative name into one below the root: "a.txt"
    // into "/a.txt".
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

namespace {

// The listings kept while a FolderListingCache lives, by folder; the last one to go clears them.
thread_local int t_cacheUsers = 0;
// Keyed by the path as spelled, so one folder reached by two spellings is listed twice.
thread_local QHash<QString, QStringList> t_listings;

QStringList listing(const QDir& dir)
{
    if (t_cacheUsers == 0)
        return dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QString key = dir.path();
    auto it = t_listings.constFind(key);
    if (it == t_listings.constEnd())
        it = t_listings.insert(key, dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // Returned by value: resolveParts goes deeper while it still walks its list, and those calls
    // may insert into the hash and move its entries.
    return *it;
}

// Depth-first search that backs up from dead ends; an empty result means no match. For
// "Reports/a.txt" with the file only in "reports", "Reports" is entered first, yields nothing, and
// "reports" is tried next.
QString resolveParts(const QString& folder, const QStringList& parts, int index)
{
    if (index == parts.size())
        return folder;
    const QDir dir(folder);
    const QString& part = parts[index];
    if (part == QLatin1String(".."))
        return {};
    if (part == QLatin1String("."))
        return resolveParts(folder, parts, index + 1);
    // The name as written comes first; the folder is listed only when it leads nowhere, since a
    // listing costs more than the rest of a lookup.
    const auto descend = [&](const QString& c) {
        const QString next = dir.filePath(c);
        // Only the last part may be a file; anything before it has to be a folder to be searched.
        if (index + 1 < parts.size() && !QFileInfo(next).isDir())
            return QString();
        return resolveParts(next, parts, index + 1);
    };
    if (QFileInfo::exists(dir.filePath(part))) {
        const QString found = descend(part);
        if (!found.isEmpty())
            return found;
    }
    QStringList candidates;
    const QStringList entries = listing(dir);
    for (const QString& e : entries)
        if (e != part && e.compare(part, Qt::CaseInsensitive) == 0)
            candidates << e;
    for (const QString& c : candidates) {
        const QString found = descend(c);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

}  // namespace

QString findNoCase(const QString& baseFolder, const QString& relativePath)
{
    // Empty parts are dropped, so "\Reports\\a.rsw" is still searched below the base folder, and
    // an empty path finds the base folder itself.
    QString rel = relativePath;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QDir(baseFolder).exists())
        return {};
    const QString found = resolveParts(baseFolder, rel.split(QLatin1Char('/'), Qt::SkipEmptyParts), 0);
    return found.isEmpty() ? QString() : QDir::toNativeSeparators(found);
}

// Caches may nest: the count goes 1, 2, 1, and the listings stay until it reaches 0. The count
// belongs to the thread, so a cache must be destroyed on the thread that made it.
FolderListingCache::FolderListingCache() { ++t_cacheUsers; }

FolderListingCache::~FolderListingCache()
{
    if (--t_cacheUsers == 0)
        t_listings.clear();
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
        // A plain name is looked up directly, so its capitals must fit the disk's; the wildcard
        // filter below ignores case.
        const QFileInfo fi(dir.filePath(name));
        return fi.exists() && fi.isFile() && !fi.isHidden();
    }
    // No hidden or system entries, no folders: files only, as a directory listing's first match.
    return !dir.entryList(QStringList{name}, QDir::Files).isEmpty();
}

bool nameTaken(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for one that leads nowhere, hence the second test.
    if (info.exists() || info.isSymLink())
        return true;
    const QString name = info.fileName();
    if (name.isEmpty())
        return false;
    QString pattern;
    // Other characters are escaped and the whole name must match: "a?.mdb" takes "A1.MDB", but
    // neither "a1xmdb" nor "a1.mdb.bak".
    for (const QChar c : name)
        pattern += c == QLatin1Char('*') ? QStringLiteral(".*")
                   : c == QLatin1Char('?') ? QStringLiteral(".")
                                            : QRegularExpression::escape(QString(c));
    const QRegularExpression match(QRegularExpression::anchoredPattern(pattern), QRegularExpression::CaseInsensitiveOption);
    const QStringList entries = info.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (match.match(entry).hasMatch())
            return true;
    return false;
}

bool makeOwnerOnly(const QString& path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool copyFile(const QString& from, const QString& to, bool ownerOnly, QString* error)
{
    auto failed = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("Could not copy %1 to %2: %3").arg(from, to, reason);
        return false;
    };
    // An early answer before anything is written; commitNew tests the name again when the copy is
    // finished.
    if (QFileInfo::exists(to)) {
        if (error)
            *error = QStringLiteral("The file %1 already exists.").arg(to);
        return false;
    }
    // Written as every output is: never through a link, never into the program folder.
    OutputFile copy(to);
    QString reason;
    // append reports only failures to open or read the source. A failed write, such as on a full
    // disk, is kept by the device and comes out of commitNew.
    if (!copy.open(&reason) || !copy.append(from, &reason))
        return failed(reason);
    // The new file starts as owner-only, so just the wider mode needs setting. It has to happen
    // before commitNew, which closes the handle and gives the file its name.
    if (!ownerOnly)
        ::fchmod(copy.handle(), 0644);
    // On failure the unfinished file is removed when `copy` goes out of scope.
    if (!copy.commitNew(&reason))
        return failed(reason);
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
    // If /data links to /mnt/d, a missing "/data/new.mdb" gives "/mnt/d/new.mdb". When the folder
    // is missing too, the absolute path is only cleaned.
    return QDir::cleanPath((folder.isEmpty() ? fi.absolutePath() : folder) + QLatin1Char('/') + fi.fileName());
}

bool sameFile(const QString& a, const QString& b)
{
    // Compares paths, so it also works for files that do not exist yet.
    return canonical(a) == canonical(b);
}

}  // namespace files
