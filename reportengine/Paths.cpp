#include "reportengine/Paths.h"

#include "platform/files/Folders.h"

#include <QDir>
#include <QFileInfo>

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

QString findPath(const QString& base, const QString& path)
{
    const QString p = normalisePath(path);
    if (p.isEmpty())
        return {};
    if (isAbsolutePath(p)) {
        if (!p.startsWith(QLatin1Char('/')))
            return {};  // a drive letter names nothing here
        if (QFileInfo::exists(p))
            return QDir::cleanPath(p);
        return files::findNoCase(QStringLiteral("/"), p.mid(1));
    }
    const QString folder = findPath(QString(), base).isEmpty() ? normalisePath(base) : findPath(QString(), base);
    if (folder.isEmpty())
        return {};
    return files::findNoCase(folder, p);
}

}  // namespace reportengine
