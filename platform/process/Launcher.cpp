/*
 * Supplies the one launcher that the program's other code starts programs through, normally the
 * system's, or a replacement put in with installLauncher().
 */
#include "platform/process/Launcher.h"

#include "platform/process/Process.h"

namespace process {

Launcher::~Launcher() = default;

namespace {

class SystemLauncher : public Launcher {
public:
    QString findProgram(const QString& name) const override { return process::findProgram(name); }
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder,
               QString* error) override
    {
        return startDetached(program, arguments, workingFolder, error);
    }
};

SystemLauncher g_system;
// Held but not owned: an installed launcher must outlive its use, and installing null brings
// g_system back.
Launcher* g_installed = nullptr;

}  // namespace

Launcher& launcher() { return g_installed ? *g_installed : g_system; }
void installLauncher(Launcher* l) { g_installed = l; }

bool RecordingLauncher::start(const QString& program, const QStringList& arguments,
                              const QString& workingFolder, QString* error)
{
    // A start told to fail is not recorded, so m_starts lists only the starts that reported
    // success.
    if (m_fail) {
        if (error)
            *error = QStringLiteral("The program %1 could not be started.").arg(program);
        return false;
    }
    m_starts << Start{program, arguments, workingFolder};
    return true;
}

}  // namespace process
