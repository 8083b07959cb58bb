#include "platform/db/JetOldDataReader.h"

#include "platform/files/Folders.h"
#include "platform/oldreader/OldDataStream.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

namespace db {

namespace {

// How the limits were chosen. A sound read of a 3 MB version 2 database (29 groups, 77 people)
// takes 0.05 s of processor time, 130 MB of address space (nearly all of it the libraries; each
// field read takes a 256 kB buffer, 36 MB for all 142 person fields) and gives 18 kB of rows;
// reading its people a thousand times over takes 0.8 s, some 10 microseconds a row. A large real
// file of 100,000 people thus takes a few seconds and gives about 100 MB; the largest file the
// older engine can hold (1 GB, some 500,000 people) about 15 s and 500 MB, with the memory about
// as it is. Damaged files that make libmdb run away grow by some 20 MB a second and end at the
// memory limit within about 25 s, or at the processor limit.
constexpr OldReaderLimits kLimits{
    30,                   // processor seconds
    qint64(512) << 20,    // address space
    qint64(1) << 30,      // output in all
    45,                   // seconds waited in all
};

// How long one wait for output lasts before the person's Cancel is looked at again.
constexpr int kWaitSliceMs = 50;

struct Override {
    QString program;
    OldReaderLimits limits;
};

Override& override()
{
    static Override o;
    return o;
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString damaged(const QString& path, const QString& why)
{
    return QStringLiteral("The file %1 is damaged or cannot be read: %2. If you have another copy of it (a "
                          "backup), try that copy.").arg(path, why);
}

// One run of the reader program, and the bytes it writes.
class ReaderProcess {
public:
    enum class Stop { None, Ended, TimedOut, TooMuchOutput, Cancelled };

    ReaderProcess(const OldReaderLimits& limits, std::function<bool()> keepGoing)
        : m_limits(limits), m_keepGoing(std::move(keepGoing))
    {
    }
    ~ReaderProcess() { stop(); }

    bool start(const QString& program, const QStringList& arguments, QString* error)
    {
        const QFileInfo info(program);
        if (!info.isFile() || !info.isExecutable())
            return fail(error, QStringLiteral("The program qzrm-oldreader, which reads version 2 databases, is "
                                              "missing from the program folder %1. Please install the program "
                                              "again.").arg(info.absolutePath()));
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setWorkingDirectory(QStringLiteral("/"));
        m_process.setStandardInputFile(QProcess::nullDevice());
        // libmdb writes warnings without end on some damaged files; nobody reads them.
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.setReadChannel(QProcess::StandardOutput);
        const OldReaderLimits limits = m_limits;
        // Runs in the child between fork and exec, so the limits hold from the reader's first step.
        m_process.setChildProcessModifier([limits] {
            auto limit = [](int resource, rlim_t soft, rlim_t hard) {
                struct rlimit r;
                r.rlim_cur = soft;
                r.rlim_max = hard;
                setrlimit(resource, &r);
            };
            // At the soft limit the reader gets SIGXCPU, which ends it; the hard one kills it.
            limit(RLIMIT_CPU, rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds) + 2);
#if !defined(QZRM_SANITIZE)
            // Not in the sanitized build: AddressSanitizer reserves terabytes of address space for
            // its shadow memory, and the reader could not start under this limit.
            limit(RLIMIT_AS, rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes));
#endif
            // It writes no file of any kind, and leaves no core file when it crashes.
            limit(RLIMIT_FSIZE, 0, 0);
            limit(RLIMIT_CORE, 0, 0);
        });
        m_process.start(QIODevice::ReadOnly);
        if (!m_process.waitForStarted())
            return fail(error, QStringLiteral("The program %1, which reads version 2 databases, could not be started: "
                                              "%2").arg(program, m_process.errorString()));
        return true;
    }

    // Appends at least `needed` bytes of the reader's output to `buffer`; false when they do not
    // come (see stopped()).
    bool fill(QByteArray& buffer, qsizetype needed)
    {
        qsizetype got = 0;
        while (got < needed) {
            const qint64 available = m_process.bytesAvailable();
            if (available > 0) {
                if (m_received + available > m_limits.outputBytes)
                    return halt(Stop::TooMuchOutput);
                const QByteArray chunk = m_process.read(available);
                m_received += chunk.size();
                got += chunk.size();
                buffer.append(chunk);
                continue;
            }
            if (m_process.state() == QProcess::NotRunning)
                return halt(Stop::Ended);
            if (m_keepGoing && !m_keepGoing())
                return halt(Stop::Cancelled);
            if (m_waitedMs >= qint64(m_limits.waitSeconds) * 1000)
                return halt(Stop::TimedOut);
            QElapsedTimer clock;
            clock.start();
            m_process.waitForReadyRead(kWaitSliceMs);
            m_waitedMs += clock.elapsed();
        }
        return true;
    }

    Stop stopped() const { return m_stop; }

    // Ends the reader if it still runs.
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    bool halt(Stop why)
    {
        m_stop = why;
        if (why != Stop::Ended)
            stop();
        return false;
    }

    QProcess m_process;
    OldReaderLimits m_limits;
    std::function<bool()> m_keepGoing;
    qint64 m_received = 0;
    qint64 m_waitedMs = 0;
    Stop m_stop = Stop::None;
};

using oldreader::StreamRecord;
using oldreader::TableState;

class JetOldDataReader : public OldDataReader {
public:
    JetOldDataReader(const QString& path, const OldFileRequest& request)
        : m_path(path), m_request(request), m_process(oldReaderLimits(), [this] { return keepGoing(); }),
          m_stream([this](QByteArray& buffer, qsizetype needed) { return m_process.fill(buffer, needed); })
    {
    }

    // Starts the reader and reads what it found of each table. False with the reason (empty when
    // the person cancelled).
    bool open(QString* error)
    {
        QStringList arguments{m_path};
        for (const OldTableRequest& t : m_request.tables)
            arguments << t.table << t.wanted.join(QLatin1Char(','));
        if (!m_process.start(oldReaderProgram(), arguments, error))
            return false;
        if (m_stream.start() != oldreader::StreamReader::Result::Ok)
            return broken(error);
        for (const OldTableRequest& t : m_request.tables) {
            StreamRecord r;
            if (m_stream.next(&r) != oldreader::StreamReader::Result::Ok)
                return broken(error);
            if (r.kind == StreamRecord::Failure)
                return fail(error, r.message);
            if (r.kind != StreamRecord::Table)
                return garbage(error);
            Table table;
            table.request = t;
            table.state = r.state;
            table.columns = r.columns;
            table.rows = r.rows;
            if (r.state == TableState::Linked && !openLink(&table, r.database, r.foreignName))
                return fail(error, QString());
            m_tables.push_back(std::move(table));
        }
        return true;
    }

    QString kind() const override { return QStringLiteral("a version 2 database"); }

    bool hasTable(const QString& name, QString* error) override
    {
        const Table* t = find(name);
        if (!t || t->state == TableState::Missing)
            return fail(error, QStringLiteral("%1 has no table %2.").arg(m_path, name));
        if (t->state == TableState::Linked)
            return t->linked ? t->linked->hasTable(t->foreignName, error) : fail(error, t->linkError);
        return true;
    }

    QStringList columns(const QString& name) override
    {
        const Table* t = find(name);
        if (t && t->state == TableState::Linked)
            return t->linked ? t->linked->columns(t->foreignName) : QStringList();
        return t ? t->columns : QStringList();
    }

    qint64 rowCount(const QString& name) override
    {
        const Table* t = find(name);
        if (t && t->state == TableState::Linked)
            return t->linked ? t->linked->rowCount(t->foreignName) : -1;
        return t && t->state == TableState::There ? t->rows : -1;
    }

    bool readRows(const QString& name, const QStringList& wanted,
                  const std::function<bool(const oldreader::OldRow&)>& each, QString* error) override
    {
        if (!hasTable(name, error))
            return false;
        const int index = indexOf(name);
        Table& t = m_tables[size_t(index)];
        if (t.state == TableState::Linked)
            return t.linked->readRows(t.foreignName, wanted, each, error);
        if (m_stopped)
            return fail(error, m_stopReason);
        // The reader writes the tables in the order asked for, with the fields asked for.
        if (wanted != t.request.wanted || index < m_nextTable)
            return fail(error, QStringLiteral("The table %1 of %2 was asked for in another way than the reading of "
                                              "the file was set up for.").arg(name, m_path));
        for (; m_nextTable < index; ++m_nextTable)
            if (m_tables[size_t(m_nextTable)].state == TableState::There && !skipRows(error))
                return false;
        ++m_nextTable;
        qint64 got = 0;
        for (;;) {
            StreamRecord r;
            if (m_stream.next(&r) != oldreader::StreamReader::Result::Ok)
                return broken(error);
            switch (r.kind) {
            case StreamRecord::Row:
                if (r.row.size() != wanted.size())
                    return garbage(error);
                ++got;
                if (!each(r.row)) {
                    stopWith(QStringLiteral("The reading of %1 was stopped.").arg(m_path));
                    if (error)
                        error->clear();
                    return false;
                }
                break;
            case StreamRecord::TableEnd:
                if (r.read != got)
                    return garbage(error);
                if (!r.complete)
                    return fail(error, QStringLiteral("The table %1 of %2 could be read only in part (%3 of its %4 "
                                                      "rows); the file may be damaged.")
                                           .arg(name, m_path).arg(got).arg(t.rows));
                return true;
            case StreamRecord::Failure:
                stopWith(r.message);
                return fail(error, r.message);
            default:
                return garbage(error);
            }
        }
    }

private:
    struct Table {
        OldTableRequest request;
        TableState state = TableState::Missing;
        QStringList columns;
        qint64 rows = -1;
        QString foreignName;
        std::unique_ptr<OldDataReader> linked;
        QString linkError;
    };

    bool keepGoing()
    {
        if (!m_cancelled && m_request.keepGoing && !m_request.keepGoing())
            m_cancelled = true;
        return !m_cancelled;
    }

    int indexOf(const QString& name) const
    {
        for (size_t i = 0; i < m_tables.size(); ++i)
            if (m_tables[i].request.table.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    const Table* find(const QString& name) const
    {
        const int i = indexOf(name);
        return i < 0 ? nullptr : &m_tables[size_t(i)];
    }

    // A linked table is read from its own file by a reader of its own. False only when the person
    // cancelled; any other problem is the table's, told when it is asked for.
    bool openLink(Table* table, const QString& database, const QString& foreignName)
    {
        table->foreignName = foreignName;
        const QString cannotFollow = QStringLiteral("The table %1 of %2 is a link to a table of another database file")
                                         .arg(table->request.table, m_path);
        if (!m_request.followLinks) {
            table->linkError = cannotFollow + QStringLiteral(", which links on again; this program follows one link only.");
            return true;
        }
        const QString file = findLinkedFile(database, QFileInfo(m_path).absolutePath());
        if (file.isEmpty()) {
            table->linkError = cannotFollow + QStringLiteral(", %1, which was not found there nor beside %2. Copy that "
                                                             "file into the same folder and try again.")
                                                  .arg(database, m_path);
            return true;
        }
        OldFileRequest request;
        request.tables << OldTableRequest{foreignName, table->request.wanted};
        request.keepGoing = [this] { return keepGoing(); };
        request.followLinks = false;
        QString detail;
        table->linked = openOldDataFile(file, request, &detail);
        if (!table->linked)
            table->linkError = cannotFollow + QStringLiteral(", %1, which could not be read: %2").arg(file, detail);
        return !m_cancelled;
    }

    // Passes over the rows of a table that was not read.
    bool skipRows(QString* error)
    {
        for (;;) {
            StreamRecord r;
            if (m_stream.next(&r) != oldreader::StreamReader::Result::Ok)
                return broken(error);
            if (r.kind == StreamRecord::TableEnd)
                return true;
            if (r.kind == StreamRecord::Failure) {
                stopWith(r.message);
                return fail(error, r.message);
            }
            if (r.kind != StreamRecord::Row)
                return garbage(error);
        }
    }

    void stopWith(const QString& reason)
    {
        m_stopped = true;
        m_stopReason = reason;
        m_process.stop();
    }

    bool garbage(QString* error)
    {
        stopWith(damaged(m_path, QStringLiteral("its reading gave data that make no sense")));
        return fail(error, m_stopReason);
    }

    // The stream ended or was malformed: why, in words.
    bool broken(QString* error)
    {
        using Stop = ReaderProcess::Stop;
        QString why;
        switch (m_process.stopped()) {
        case Stop::Cancelled:
            stopWith(QStringLiteral("The reading of %1 was cancelled.").arg(m_path));
            return fail(error, QString());
        case Stop::TimedOut:
            why = QStringLiteral("reading it did not end within %1 seconds").arg(oldReaderLimits().waitSeconds);
            break;
        case Stop::TooMuchOutput:
            why = QStringLiteral("reading it gave far more data than a version 2 database holds");
            break;
        case Stop::Ended:
            why = QStringLiteral("reading it stopped unexpectedly");
            break;
        case Stop::None:
            why = QStringLiteral("its reading gave data that make no sense");
            break;
        }
        stopWith(damaged(m_path, why));
        return fail(error, m_stopReason);
    }

    QString m_path;
    OldFileRequest m_request;
    ReaderProcess m_process;
    oldreader::StreamReader m_stream;
    std::vector<Table> m_tables;
    int m_nextTable = 0;
    bool m_cancelled = false;
    bool m_stopped = false;
    QString m_stopReason;
};

}  // namespace

std::unique_ptr<OldDataReader> openJetDataFile(const QString& path, const OldFileRequest& request, QString* error)
{
    auto reader = std::make_unique<JetOldDataReader>(path, request);
    if (!reader->open(error))
        return nullptr;
    return reader;
}

OldReaderLimits oldReaderLimits() { return override().program.isEmpty() ? kLimits : override().limits; }

QString oldReaderProgram()
{
    if (!override().program.isEmpty())
        return override().program;
    return files::join(files::programFolder(), QStringLiteral("qzrm-oldreader"));
}

void setOldReader(const QString& program, const OldReaderLimits& limits) { override() = {program, limits}; }

}  // namespace db
