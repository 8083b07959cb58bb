#pragma once
// The name of an outside program kept as the setting "ViewerProgram" of a section of the settings
// store, with the platform's default when the setting is empty.

#include <QString>

namespace process {

QString storedProgramName(const QString& section, const QString& fallback);
// A program's file name alone: no folder in it (neither separator), not "." or "..". A setting
// that names a path could start a program anywhere.
bool isBareProgramName(const QString& name);
// What to say of a setting `name` of `section` that is no bare program name: the setting, what it
// must be (`example` is the default's name), and where to correct it.
QString notAProgramNameText(const QString& section, const QString& name, const QString& example);
void storeProgramName(const QString& section, const QString& name);

}  // namespace process
