/*
 * Picks the reader for an old data file by its first bytes, and finds the file a linked table
 * names. openOldDataFile makes sure the path is a file, reads its head, has oldFileKind judge it
 * and returns whatever the chosen reader gives. A refusal made here is a null reader, with a
 * message only if the caller passed `error`.
 */
#include "platform/db/OldDataReader.h"

#include "platform/db/FileFormat.h"
#include "platform/db/JetOldDataReader.h"
#include "platform/db/SqliteOldDataReader.h"
#include "platform/files/Folders.h"

#include <QFileInfo>

namespace db {

OldDataReader::~OldDataReader() = default;

OldFileKind oldFileKind(const QByteArray& firstBytes)
{
    // The older engine's files start with 00 01 00 00 and the engine's name; ours are SQLite files.
    static const QByteArray jetStart("\x00\x01\x00\x00", 4);
    if (firstBytes.startsWith(jetStart)) {
        // The 15 characters after the four start bytes; shorter input gives a shorter slice, which
        // equals neither name.
        const QByteArray engine = firstBytes.mid(4, 15);
        if (engine == "Standard Jet DB" || engine == "Standard ACE DB")
            return OldFileKind::Jet;
    }
    // The length is given because the signature's 16th byte is a zero, which a plain C string
    // would drop.
    if (firstBytes.startsWith(QByteArray("SQLite format 3\0", 16)))
        return OldFileKind::Sqlite;
    return OldFileKind::Unknown;
}

std::unique_ptr<OldDataReader> openOldDataFile(const QString& path, const OldFileRequest& request, QString* error)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (error)
            *error = QStringLiteral("The file %1 was not found.").arg(path);
        return nullptr;
    }
    // Through SQLite: the file may be a data file this program has open.
    qint64 size = 0;
    QByteArray head;
    // 32 bytes cover both signatures, which need 19 and 16.
    if (!db::readFileHead(path, 32, &size, &head)) {
        if (error)
            *error = QStringLiteral("The file %1 could not be opened.").arg(path);
        return nullptr;
    }

    switch (oldFileKind(head)) {
    case OldFileKind::Jet:
        return openJetDataFile(path, request, error);
    case OldFileKind::Sqlite:
        return openSqliteOldDataFile(path, error, request.followLinks);
    case OldFileKind::Unknown:
        break;
    }
    if (error)
        *error = QStringLiteral("%1 is neither a version 2 database nor a data file of The Korvaning RaduRer, "
                                "so it cannot be imported.").arg(path);
    return nullptr;
}

QString findLinkedFile(const QString& linkedPath, const QString& besideFolder)
{
    if (linkedPath.isEmpty())
        return {};
    if (QFileInfo(linkedPath).isFile())
        return linkedPath;
    // Only the name is taken from a path of another machine.
    QString name = linkedPath;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "C:\Data\Old.mdb" has become "C:/Data/Old.mdb" by now and gives "Old.mdb"; a path ending in
    // a slash gives an empty name.
    name = name.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    const QString found = files::findNoCase(besideFolder, name);
    // A folder of that name does not count as found.
    return !found.isEmpty() && QFileInfo(found).isFile() ? found : QString();
}

}  // namespace db
