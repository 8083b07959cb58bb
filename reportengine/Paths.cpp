/*
 * Cleans up path spelling, tells absolute paths from relative ones and finds existing entries
 * whatever their letter case. A lookup normalises its input first, so the later tests need to know
 * only forward slashes. Anything absolute is then searched for from the root, while a relative
 * base is handed on as it stands.
 */
#include "reportengine/Paths.h"

#include "platform/files/Folders.h"

#include <QDir>

namespace reportengine {

QString normalisePath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One pass only halves a run of slashes: "a////b" becomes "a//b", then "a/b".
    while (p.contains(QStringLiteral("//")))
        p.replace(QStringLiteral("//"), QStringLiteral("/"));
    return p;
}

bool isAbsolutePath(const QString& path)
{
    const QString p = normalisePath(path);
    // "C:/x" counts as absolute, but "C:" and "C:x" do not.
    return p.startsWith(QLatin1Char('/')) || (p.size() > 2 && p[1] == QLatin1Char(':') && p[2] == QLatin1Char('/'));
}

namespace {

QString findUnder(const QString& folder, const QString& relative)
{
    return QDir::fromNativeSeparators(files::findNoCase(folder, relative));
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

}  // namespace reportengine
