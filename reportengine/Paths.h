#pragma once
// Paths as the callers write them: backslashes or slashes, any letter case in folder and file
// names, relative to a folder or absolute.

#include "platform/files/Folders.h"

#include <QString>

namespace reportengine {

// The path with "/" between its parts and no doubled separators.
QString normalisePath(const QString& path);
bool isAbsolutePath(const QString& path);
// An existing file or folder found without regard to case (files::findNoCase); `base` is used for
// a relative path. Empty when there is none.
QString findPath(const QString& base, const QString& path);

// The folder listings of a print job's lookups, kept while one lives (see platform/files).
using FolderListingCache = files::FolderListingCache;

}  // namespace reportengine
