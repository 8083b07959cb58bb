// Build-time tool: makes the data files that ship beside the program.
//   qzrm_datagen <program folder>
//     SAMPLE.MDB       the empty template (both tables, no rows, so no group with key 1)
//     demo/Sample.mdb  the demonstration data file
//     MBTI32.mdb       the front end, not linked yet (each person's copy is linked on first start)
//     Velmora.mdb      the couples database with its one empty pair row
//   qzrm_datagen --people <count> <file>
//     a data file with <count> invented people (benchmarks)

#include "data/demo/DemoData.h"
#include "platform/db/DataSource.h"
#include "platform/db/FileFormat.h"
#include "printing/CouplesDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

bool makeDataFile(const QString& path, const demodata::Options* demo)
{
    QFile::remove(path);  // our own earlier output
    QString error;
    if (!db::createDataFile(path, &error)) {
        std::fprintf(stderr, "qzrm_datagen: %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    if (!demo)
        return true;
    QSqlDatabase database = db::openDataFile(path, &error);
    const bool ok = database.isOpen() && demodata::fill(database, *demo, &error);
    db::closeConnection(database);
    if (!ok)
        std::fprintf(stderr, "qzrm_datagen: %s: %s\n", qPrintable(path), qPrintable(error));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("--people")) {
        demodata::Options options;
        options.people = args[1].toInt();
        options.groups = std::max(14, options.people / 1000);
        return makeDataFile(args[2], &options) ? 0 : 1;
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: qzrm_datagen <program folder> | --people <count> <file>\n");
        return 2;
    }
    const QDir folder(args[0]);
    folder.mkpath(QStringLiteral("demo"));
    demodata::Options demo;
    const QString frontEnd = folder.filePath(QStringLiteral("MBTI32.mdb"));
    QFile::remove(frontEnd);
    QString error;
    if (!makeDataFile(folder.filePath(QStringLiteral("SAMPLE.MDB")), nullptr)
        || !makeDataFile(folder.filePath(QStringLiteral("demo/Sample.mdb")), &demo))
        return 1;
    if (!db::createFrontEnd(frontEnd, QString(), &error)) {
        std::fprintf(stderr, "qzrm_datagen: %s: %s\n", qPrintable(frontEnd), qPrintable(error));
        return 1;
    }
    const QString couples = folder.filePath(QStringLiteral("Velmora.mdb"));
    QFile::remove(couples);
    if (!printing::createCouplesDatabase(couples, &error)) {
        std::fprintf(stderr, "qzrm_datagen: %s: %s\n", qPrintable(couples), qPrintable(error));
        return 1;
    }
    return 0;
}
