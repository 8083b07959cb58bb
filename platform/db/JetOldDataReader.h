#pragma once
// The old-data reader for databases of the older desktop engine. libmdb is not safe on damaged
// files (it crashes, or loops and grows without end), so such a file is read by the program
// qzrm-oldreader beside this one, in a child process with limits on its processor time, memory
// and output, and the rows come back as the old-rows stream. A crash, a limit reached or a
// malformed stream make a file that "is damaged or cannot be read".

#include "platform/db/OldDataReader.h"

namespace db {

struct OldReaderLimits {
    int cpuSeconds = 0;      // processor time of one reader process
    qint64 memoryBytes = 0;  // address space of one reader process
    qint64 outputBytes = 0;  // what the program takes from one reader process in all
    int waitSeconds = 0;     // how long the program waits on one reader process in all
};

OldReaderLimits oldReaderLimits();
// The reader program: qzrm-oldreader in the program folder.
QString oldReaderProgram();
// Tests: another reader program and other limits; an empty program restores both.
void setOldReader(const QString& program, const OldReaderLimits& limits);

// Reads the tables of `request` from `path` in a reader process; see openOldDataFile.
std::unique_ptr<OldDataReader> openJetDataFile(const QString& path, const OldFileRequest& request, QString* error);

}  // namespace db
