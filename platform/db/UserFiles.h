#pragma once
// The per-user copies of the shipped data files, made on first start: the front-end file and the
// default data file. Nothing is ever written into the program folder.
//
// Where files live:
//   program folder   SAMPLE.MDB (empty template), MBTI32.mdb (shipped front end, not linked),
//                    demo/Sample.mdb (the demonstration data)
//   data folder      MBTI32.mdb (the person's front end), Sample.mdb (the default data file) and
//                    the person's own data files

#include <QString>

namespace db {

// Path of the per-user front-end file.
QString frontEndPath();
// Path of the per-user copy of the demonstration data file.
QString defaultDataFilePath();
// Copies the shipped front end and default data file into the data folder when they are not there
// yet (never overwriting), and links a new front end to the per-user Sample.mdb. False, with the
// reason in `error`, when that fails; the program still starts.
bool prepareUserFiles(QString* error);

}  // namespace db
