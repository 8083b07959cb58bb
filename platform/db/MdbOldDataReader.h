#pragma once
// The old-data reader for databases of the older desktop engine (the version 2 program's data),
// read-only through libmdb.

#include "platform/db/OldDataReader.h"

namespace db {

// Tables linked from another file of the engine are read from that file; with `followLinks`
// false (for a linked file itself) such links are refused, so that links never go round.
std::unique_ptr<OldDataReader> openMdbDataFile(const QString& path, QString* error, bool followLinks = true);

}  // namespace db
