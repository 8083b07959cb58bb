#include "platform/db/UserFiles.h"

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// Makes the folder and the folders above it that are missing: 0, or the system's error number.
int makeFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder)
        if (const int failed = makeFolder(parent))
            return failed;
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// The data folder, made when it is missing. False, saying why, when nothing can be written into
// it: every copy would fail, and the reason is the folder, not the copy.
bool checkDataFolder(QString* error)
{
    const QString folder = files::dataFolder();
    int failed = makeFolder(folder);
    if (!failed && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        failed = errno;
    if (!failed)
        return true;
    if (error)
        *error = QStringLiteral("The data folder %1 cannot be written: %2. The program keeps its front end and your "
                                "data files there; make the folder writable and start the program again.")
                     .arg(folder, QString::fromLocal8Bit(std::strerror(failed)));
    return false;
}

}  // namespace

QString frontEndPath() { return files::join(files::dataFolder(), QStringLiteral("MBTI32.mdb")); }

QString defaultDataFilePath() { return files::join(files::dataFolder(), QStringLiteral("Sample.mdb")); }

bool prepareUserFiles(QString* error)
{
    if (!checkDataFolder(error))
        return false;
    // The demonstration file first: a new front end is linked to it.
    const QString sample = defaultDataFilePath();
    if (!QFileInfo::exists(sample)) {
        const QString shipped = files::findShipped(QStringLiteral("demo/Sample.mdb"));
        if (shipped.isEmpty()) {
            if (error)
                *error = QStringLiteral("The demonstration data file demo/Sample.mdb is missing from the program folder.");
            return false;
        }
        if (!files::copyFile(shipped, sample, true, error))
            return false;
    }
    const QString frontEnd = frontEndPath();
    if (QFileInfo::exists(frontEnd)) {
        // A first start cut short between the copy and the link leaves a front end that links
        // nowhere: finish it. A front end linked anywhere, even to a missing file, is the
        // person's choice and stays.
        if (isUnlinkedFrontEnd(frontEnd))
            return relinkFrontEnd(frontEnd, sample, error);
        return true;
    }
    const QString shipped = files::findShipped(QStringLiteral("MBTI32.mdb"));
    if (shipped.isEmpty()) {
        if (error)
            *error = QStringLiteral("The front-end file MBTI32.mdb is missing from the program folder.");
        return false;
    }
    return files::copyFile(shipped, frontEnd, true, error) && relinkFrontEnd(frontEnd, sample, error);
}

}  // namespace db
