// qzrm-oldreader: reads tables of a database file of the older desktop engine and writes them to
// standard output as the program's old-rows stream (platform/oldreader/OldDataStream.h).
//
//   qzrm-oldreader FILE TABLE COLUMNS [TABLE COLUMNS]...
//
// COLUMNS names the fields wanted of the table, separated by commas. The program starts this
// reader in a child process with limits on its time, memory and output, because libmdb may crash
// or run away on a damaged file; the reader opens nothing but FILE, read-only, and writes nothing
// but its standard output. libmdb itself writes to standard output too (hex dumps of parts of a
// damaged file), so the stream goes out by a descriptor of its own and libmdb's writes go nowhere.

#include "platform/oldreader/JetFile.h"
#include "platform/oldreader/OldDataStream.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

using oldreader::StreamWriter;

// Where the stream goes: the standard output the reader was started with.
int g_stream = -1;

// Keeps the standard output the reader was started with for the stream alone, and points
// standard output at /dev/null for whatever else writes there. False when it cannot.
bool keepStreamApart()
{
    g_stream = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (g_stream < 0)
        return false;
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0)
        return false;
    const bool moved = ::dup2(nowhere, STDOUT_FILENO) == STDOUT_FILENO;
    ::close(nowhere);
    return moved;
}

// Sends everything written so far; ends the reader when the program no longer listens.
void send(StreamWriter& out)
{
    const QByteArray bytes = out.take();
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(g_stream, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ::_exit(2);
        p += n;
        left -= n;
    }
}

[[noreturn]] void finish(StreamWriter& out, int code)
{
    send(out);
    ::_exit(code);
}

struct Wanted {
    QString table;
    QStringList columns;
};

}  // namespace

int main(int argc, char* argv[])
{
    if (!keepStreamApart()) {
        std::fputs("qzrm-oldreader: standard output could not be kept for the rows\n", stderr);
        return 71;
    }
    if (argc < 4 || argc % 2 != 0) {
        std::fputs("usage: qzrm-oldreader FILE TABLE COLUMNS [TABLE COLUMNS]...\n", stderr);
        return 64;
    }
    const QString path = QFile::decodeName(argv[1]);
    QList<Wanted> wanted;
    for (int i = 2; i + 1 < argc; i += 2)
        wanted << Wanted{QString::fromUtf8(argv[i]), QString::fromUtf8(argv[i + 1]).split(QLatin1Char(','))};

    StreamWriter out;
    out.start();
    QString error;
    const std::unique_ptr<oldreader::JetFile> file = oldreader::JetFile::open(path, &error);
    if (!file) {
        out.failure(error);
        finish(out, 0);
    }

    // What there is of each table, before any row.
    QList<bool> own;
    for (const Wanted& w : wanted) {
        switch (file->find(w.table)) {
        case oldreader::JetFile::TableKind::Missing:
            out.missingTable();
            own << false;
            break;
        case oldreader::JetFile::TableKind::Linked: {
            QString database, foreign;
            if (!file->link(w.table, &database, &foreign)) {
                out.failure(QStringLiteral("The table %1 of %2 is a link to a table of another database file, and "
                                           "where that file is could not be read.").arg(w.table, path));
                finish(out, 0);
            }
            out.linkedTable(database, foreign);
            own << false;
            break;
        }
        case oldreader::JetFile::TableKind::Table: {
            QStringList columns;
            qint64 rows = -1;
            if (!file->describe(w.table, &columns, &rows)) {
                out.failure(QStringLiteral("The table %1 of %2 could not be read; the file may be damaged.")
                                .arg(w.table, path));
                finish(out, 0);
            }
            out.table(columns, rows);
            own << true;
            break;
        }
        }
    }
    send(out);

    // The rows of the file's own tables, in the order asked for.
    for (int t = 0; t < wanted.size(); ++t) {
        if (!own[t])
            continue;
        qint64 read = 0;
        bool complete = false;
        const bool ok = file->readRows(wanted[t].table, wanted[t].columns, [&](const oldreader::OldRow& row) {
            out.row(row);
            if (out.pending() >= 64 * 1024)
                send(out);
            return true;
        }, &read, &complete, &error);
        if (!ok) {
            out.failure(error);
            finish(out, 0);
        }
        out.tableEnd(complete, read);
    }
    out.end();
    finish(out, 0);
}
