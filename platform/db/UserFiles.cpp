#include "platform/db/UserFiles.h"

#include "platform/files/Folders.h"

namespace db {

QString frontEndPath() { return files::join(files::dataFolder(), QStringLiteral("MBTI32.mdb")); }

// Placeholder until the shipped data files exist.
bool prepareUserFiles(QString*) { return true; }

}  // namespace db
