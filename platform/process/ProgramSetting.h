#pragma once
// The name of an outside program kept as the setting "ViewerProgram" of a section of the settings
// store, with the platform's default when the setting is empty.

#include <QString>

namespace process {

QString storedProgramName(const QString& section, const QString& fallback);
// A program's file name alone: no folder in it (neither separator), not "." or "..". A setting
// that names a path could start a program anywhere.
bool isBareProgramName(const QString& name);
void storeProgramName(const QString& section, const QString& name);

}  // namespace process
