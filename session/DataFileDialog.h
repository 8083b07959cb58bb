#pragma once
// Asking the person for a data file in the open-file dialog.

#include <QString>
#include <optional>

namespace session {

// The open-file dialog in the data folder (gDataPath), offering "*.mdb files" and "All Files"; a
// typed name must be that of an existing file. The chosen file's full path, or nothing when the
// person cancelled. A path too long to be used is refused with a message titled `failureTitle`
// (empty: the program's title), and then nothing is returned either.
std::optional<QString> askForDataFile(const QString& failureTitle = {});

}  // namespace session
