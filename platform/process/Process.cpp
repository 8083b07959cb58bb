/*
 * Resolves a program to a full path, checks that it is an executable file, and starts it detached,
 * so that a missing program and a failed start give different messages.
 */
#include "platform/process/Process.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace process {

bool startDetached(const QString& program, const QStringList& arguments,
                   const QString& workingFolder, QString* error)
{
    const QFileInfo fi(program);
    // An absolute path is taken as given; other names go through the search path.
    const QString resolved = fi.isAbsolute() ? program : findProgram(program);
    if (resolved.isEmpty() || !QFileInfo(resolved).isFile() || !QFileInfo(resolved).isExecutable()) {
        if (error)
            *error = QStringLiteral("The program %1 was not found.").arg(program);
        return false;
    }
    // Letting `p` go at return does not end the program, which runs on detached.
    QProcess p;
    p.setProgram(resolved);
    p.setArguments(arguments);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    qint64 pid = 0;
    if (!p.startDetached(&pid)) {
        if (error)
            *error = QStringLiteral("The program %1 could not be started.").arg(program);
        return false;
    }
    return true;
}

QString findProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

}  // namespace process
