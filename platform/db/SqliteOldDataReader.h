#pragma once
// The old-data reader for data files of this program's own format. A front-end file of ours is
// followed to the data file its tables link to. Files are opened read-only.

#include "platform/db/OldDataReader.h"

namespace db {

// With `followLinks` false a front end is refused rather than followed.
std::unique_ptr<OldDataReader> openSqliteOldDataFile(const QString& path, QString* error, bool followLinks = true);

}  // namespace db
