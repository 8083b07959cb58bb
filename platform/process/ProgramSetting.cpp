/*
 * Reads, checks and writes the viewer program's name under one key shared by the sections. Reading
 * does not check the name, so callers test it with isBareProgramName() before joining it to a
 * folder.
 */
#include "platform/process/ProgramSetting.h"

#include "platform/settings/SettingsStore.h"
#include "platform/ui/Ui.h"

namespace process {

namespace {
const QString kKey = QStringLiteral("ViewerProgram");
}

QString storedProgramName(const QString& section, const QString& fallback)
{
    // A value of blanks alone counts as unset, so storing an empty name brings the fallback back.
    const QString stored = settings::read(ui::applicationTitle(), section, kKey).trimmed();
    return stored.isEmpty() ? fallback : stored;
}

bool isBareProgramName(const QString& name)
{
    // Both separators are refused on every platform.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

QString notAProgramNameText(const QString& section, const QString& name, const QString& example)
{
    return QStringLiteral("The viewer program setting \"%1\" names a folder; it must be a program's name only, "
                          "such as %2. Correct %3 in the %4 section of the settings file.")
        .arg(name, example, kKey, section);
}

void storeProgramName(const QString& section, const QString& name)
{
    settings::write(ui::applicationTitle(), section, kKey, name);
}

}  // namespace process
