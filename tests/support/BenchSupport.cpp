/*
 * Points the program folder at the parent of the benchmark's own folder, unless the environment
 * variable already names one.
 */
#include "tests/support/BenchSupport.h"

#include "platform/files/Folders.h"

#include <QCoreApplication>
#include <QDir>

namespace testsupport {

void useProgramFolderAboveBenchmark()
{
    if (!qEnvironmentVariableIsEmpty("QZRM_PROGRAM_DIR"))
        return;
    QDir folder(QCoreApplication::applicationDirPath());
    folder.cdUp();
    files::setProgramFolder(folder.absolutePath());
}

}  // namespace testsupport
