#pragma once
// Paths as the callers write them: backslashes or slashes, any letter case in folder and file
// names, relative to a folder or absolute.

#include <QString>

namespace reportengine {

// The path with "/" between its parts and no doubled separators.
QString normalisePath(const QString& path);
bool isAbsolutePath(const QString& path);
// An existing file or folder found without regard to case; `base` is used for a relative path.
// Empty when there is none.
QString findPath(const QString& base, const QString& path);

// While one lives, the folder listings that lookups read are kept (on this thread): a print job
// looks up many templates and memo texts in a Reports folder of hundreds of files, and lists it
// once. Files added to a folder while one lives are found only under their exact name.
class FolderListingCache {
public:
    FolderListingCache();
    ~FolderListingCache();
    FolderListingCache(const FolderListingCache&) = delete;
    FolderListingCache& operator=(const FolderListingCache&) = delete;
};

}  // namespace reportengine
