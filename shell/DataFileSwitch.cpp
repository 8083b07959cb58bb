#include "shell/DataFileSwitch.h"

#include "platform/files/Folders.h"

// Placeholder until the data-file switch is built.
void ChooseDataFile() {}
void LinkDataFile(const QString&) {}
bool FileExists(const QString& path) { return files::fileExists(path); }
