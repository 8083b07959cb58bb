#include "reportengine/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace reportengine {

QString normalisePath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.contains(QStringLiteral("//")))
        p.replace(QStringLiteral("//"), QStringLiteral("/"));
    return p;
}

bool isAbsolutePath(const QString& path)
{
    const QString p = normalisePath(path);
    return p.startsWith(QLatin1Char('/')) || (p.size() > 2 && p[1] == QLatin1Char(':') && p[2] == QLatin1Char('/'));
}

namespace {

// The listings kept while a FolderListingCache lives, by folder; the last one to go clears them.
thread_local int t_cacheUsers = 0;
thread_local QHash<QString, QStringList> t_listings;

QStringList listing(const QDir& dir)
{
    if (t_cacheUsers == 0)
        return dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QString key = dir.path();
    auto it = t_listings.constFind(key);
    if (it == t_listings.constEnd())
        it = t_listings.insert(key, dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    return *it;
}

// Each part matched without regard to case; when a folder name exists in two spellings ("reports"
// and "Reports") every spelling is tried, exact first.
QString resolveParts(const QString& folder, const QStringList& parts, int index)
{
    if (index == parts.size())
        return folder;
    const QDir dir(folder);
    const QString& part = parts[index];
    if (part == QLatin1String(".."))
        return {};  // lookups stay inside the folder they start from
    if (part == QLatin1String("."))
        return resolveParts(folder, parts, index + 1);
    QStringList candidates;
    if (QFileInfo::exists(dir.filePath(part)))
        candidates << part;
    const QStringList entries = listing(dir);
    for (const QString& e : entries)
        if (e != part && e.compare(part, Qt::CaseInsensitive) == 0)
            candidates << e;
    for (const QString& c : candidates) {
        const QString next = dir.filePath(c);
        if (index + 1 < parts.size() && !QFileInfo(next).isDir())
            continue;
        const QString found = resolveParts(next, parts, index + 1);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString findUnder(const QString& folder, const QString& relative)
{
    return resolveParts(folder, relative.split(QLatin1Char('/'), Qt::SkipEmptyParts), 0);
}

}  // namespace

QString findPath(const QString& base, const QString& path)
{
    const QString p = normalisePath(path);
    if (p.isEmpty())
        return {};
    if (isAbsolutePath(p)) {
        if (!p.startsWith(QLatin1Char('/')))
            return {};  // a drive letter names nothing here
        return findUnder(QStringLiteral("/"), p.mid(1));
    }
    const QString b = normalisePath(base);
    if (b.isEmpty())
        return {};
    if (isAbsolutePath(b)) {
        // The folder itself may be spelled in other capitals; try every folder that matches.
        if (!b.startsWith(QLatin1Char('/')))
            return {};
        return findUnder(QStringLiteral("/"), b.mid(1) + QLatin1Char('/') + p);
    }
    return findUnder(b, p);
}

FolderListingCache::FolderListingCache() { ++t_cacheUsers; }

FolderListingCache::~FolderListingCache()
{
    if (--t_cacheUsers == 0)
        t_listings.clear();
}

}  // namespace reportengine
