#pragma once
// Making a file the current data file: the open-file dialog, the refusal of the program's own
// files, the named copy of the default file, the relinking of the front end and the recent list.

#include <QString>

// Lets the person pick a data file and, unless cancelled, links it.
void ChooseDataFile();
// Makes `path` the current data file and records it at the top of the recent list.
void LinkDataFile(const QString& path);
// First-match test of a directory listing (wildcards allowed; folders and hidden files do not count).
bool FileExists(const QString& path);
