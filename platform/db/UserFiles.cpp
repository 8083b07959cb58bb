#include "platform/db/UserFiles.h"

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"

#include <QFileInfo>

namespace db {

QString frontEndPath() { return files::join(files::dataFolder(), QStringLiteral("MBTI32.mdb")); }

QString defaultDataFilePath() { return files::join(files::dataFolder(), QStringLiteral("Sample.mdb")); }

bool prepareUserFiles(QString* error)
{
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
