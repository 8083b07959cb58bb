#pragma once
// The name of an outside program kept as the setting "ViewerProgram" of a section of the settings
// store, with the platform's default when the setting is empty.

#include <QString>

namespace process {

QString storedProgramName(const QString& section, const QString& fallback);
void storeProgramName(const QString& section, const QString& name);

}  // namespace process
