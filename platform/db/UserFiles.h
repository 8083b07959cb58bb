#pragma once
// The per-user copies of the shipped data files, made on first start: the front-end file and the
// default data file. Nothing is ever written into the program folder.

#include <QString>

namespace db {

// Path of the per-user front-end file.
QString frontEndPath();
// Copies the shipped front end and default data file into the data folder when they are not there
// yet. False, with the reason in `error`, when that fails; the program still starts.
bool prepareUserFiles(QString* error);

}  // namespace db
