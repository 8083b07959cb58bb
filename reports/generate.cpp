// Makes the Reports folder of the program folder from the sources of reports/.
//
//   qzrm_reportgen SOURCE_FOLDER REPORTS_FOLDER
//
// A source that is wrong, or a name the print procedures compose without its file, stops the build.

#include "reports/generator/Generator.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: qzrm_reportgen SOURCE_FOLDER REPORTS_FOLDER\n");
        return 2;
    }
    QString error;
    if (!reportgen::generate(args[1], args[2], &error)) {
        std::fprintf(stderr, "qzrm_reportgen: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
