#pragma once
// Making a file the current data file: the open-file dialog, the refusal of the program's own
// files, the named copy of the default file, the relinking of the front end and the recent list.
// The current data file is recorded only in the front end's links (db::relinkFrontEnd).

#include <QString>

namespace session {

// Lets the person pick a data file (initial folder gDataPath) and, unless cancelled, links it.
void ChooseDataFile();
// Makes `path` the current data file and records it, exactly as given, at the top of the recent
// list ("MRU0".."MRU3"). The program's own files are refused; the default file gDataPath +
// "Sample.mdb" is first copied under a name the person gives. A file that is not a usable data
// file of ours is refused with the reason, and then the current data file and the recent list
// stay as they were.
void LinkDataFile(const QString& path);
// First-match test of a directory listing (wildcards allowed; folders and hidden files do not count).
bool FileExists(const QString& path);

}  // namespace session
