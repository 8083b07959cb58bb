#pragma once
// The old-data reader for databases of the older desktop engine (the version 2 program's data),
// read-only through libmdb.

#include "platform/db/OldDataReader.h"

namespace db {

std::unique_ptr<OldDataReader> openMdbDataFile(const QString& path, QString* error);

}  // namespace db
