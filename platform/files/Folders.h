#pragma once
// The program folder (shipped files, read-only), the per-user data folder, and the file rules
// the program relies on.

#include <QString>

namespace files {

// Folder that holds the program and its shipped files (pictures, templates, reports). The
// QZRM_PROGRAM_DIR environment variable overrides it (tests run from the build tree).
QString programFolder();
void setProgramFolder(const QString& folder);  // tests; empty restores the default

// The Reports folder of the program folder (report templates and memo texts), spelled as it is
// on disk; "Reports" there when it is missing.
QString reportsFolder();

// Per-user folder for everything the program writes (front-end file, data files, output).
// Created when asked for. QZRM_DATA_DIR overrides it.
QString dataFolder();
void setDataFolder(const QString& folder);  // tests; empty restores the default

// Folder for text and other output files the program writes when no folder was chosen; readable
// by its owner only.
QString outputFolder();

// `folder` joined with `name`, using the platform's separator between them.
QString join(const QString& folder, const QString& name);
// The folder with the platform's separator at its end.
QString withTrailingSeparator(const QString& folder);
QChar separator();

// A file of the program folder looked up without regard to case, path parts included
// ("Reports/Type Table.RSW" finds "reports/type table.rsw"). Empty when there is none.
QString findShipped(const QString& relativePath);
// The same search under any base folder (backslashes or slashes between parts). When a name
// exists in two spellings ("reports" and "Reports") every spelling is tried, the exact one first.
// A ".." part finds nothing: a lookup stays inside the folder it starts from.
QString findNoCase(const QString& baseFolder, const QString& relativePath);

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

// First-match test of a directory listing: the pattern's last part may hold * and ?; normal,
// read-only files count; folders, hidden and system files do not. A path ending in a separator
// is true when that folder holds at least one such file.
bool fileExists(const QString& pattern);

// Whether a new file may not take the name `path`: something stands there (a file, a folder, a
// link, one that leads nowhere, hidden or not), or its folder holds an entry of that name in other
// capitals; "*" and "?" in the name match any characters and any one character, as a directory
// listing's pattern does. The one test of a new file's name, wherever a name is chosen.
bool nameTaken(const QString& path);

// Copies without ever overwriting: false (with the reason in `error`) when the target exists.
// The copy is readable by its owner only when `ownerOnly` is set.
bool copyFile(const QString& from, const QString& to, bool ownerOnly, QString* error = nullptr);

// Canonical form of a path for comparisons: absolute, symbolic links resolved where the file
// exists, "." and ".." removed.
QString canonical(const QString& path);
// Whether two paths name the same file.
bool sameFile(const QString& a, const QString& b);

// Restricts a file to its owner (read and write).
bool makeOwnerOnly(const QString& path);

}  // namespace files
