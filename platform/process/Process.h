#pragma once
// Starting other programs: always with an argument list, never through a shell.

#include <QString>
#include <QStringList>

namespace process {

// Starts `program` with `arguments` without waiting. False, with the reason in `error`, when the
// program does not exist or cannot be started.
bool startDetached(const QString& program, const QStringList& arguments,
                   const QString& workingFolder = {}, QString* error = nullptr);

// The full path of a program found on the search path, or empty.
QString findProgram(const QString& name);

}  // namespace process
