/*
 * Turns a record set into a dBASE file and back, leaving the table format to shapelib and doing
 * the file access here. Both directions first open the file, then construct a Hooks object on its
 * descriptor, and only then let shapelib open the table, because the open hook finds that
 * descriptor in a thread-local state. Read and write errors gather in the same state, since
 * shapelib's return values don't carry the system's reason. An export is committed only after the
 * table was closed without such an error; an import compares the header with the file's size
 * before shapelib sees it. Text passes through the Windows-1252 conversions on both ways.
 */
#include "reportengine/Dbf.h"

#include "platform/files/OutputFile.h"
#include "reportengine/DataViews.h"
#include "reportengine/ReportError.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <shapefil.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace reportengine {

namespace {
// Windows-1252 0x80..0x9F; 0 where the code is unused.
const char16_t kHigh[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
// shapelib reads and writes through these hooks, on a descriptor the caller opened: it never opens,
// creates or removes a file by name (it would look for, and remove, a ".cpg" file beside the
// target), and its complaints come back to the caller instead of going to the terminal.
struct HookFile {
    int fd;
    // Kept here rather than in the descriptor, whose own offset pread and pwrite neither use nor
    // move.
    qint64 position;
};

// The open and error hooks receive no pointer of the caller's, so what they need and what they
// report goes through this state.
struct HookState {
    int fd = -1;
    int systemError = 0;  // errno of the first failed read or write
    QString complaint;    // shapelib's first complaint
};
// Null while no Hooks object lives on this thread; hookOpen then refuses. Being per thread, it
// lets two threads work on different files at once.
thread_local HookState* t_hooks = nullptr;

SAFile hookOpen(const char* name, const char* access)
{
    const std::size_t n = std::strlen(name);
    // The length test comes first because name + n - 4 would point before a shorter name.
    // "export.dbf" passes, "export.cpg" yields null, which shapelib takes as a file that is not
    // there.
    if (!t_hooks || t_hooks->fd < 0 || n < 4 || (std::strcmp(name + n - 4, ".dbf") != 0 && std::strcmp(name + n - 4, ".DBF") != 0))
        return nullptr;  // only the one file, never a code page file beside it
    // The descriptor is already open, so the emptying that a "w" mode promises has to be done
    // here; "rb" leaves the content alone.
    if (access[0] == 'w' && ::ftruncate(t_hooks->fd, 0) != 0) {
        t_hooks->systemError = errno;
        return nullptr;
    }
    return reinterpret_cast<SAFile>(new HookFile{t_hooks->fd, 0});
}

// Like fread, returns the number of whole items, not bytes. The loop is needed because one pread
// may deliver less than was asked for.
SAOffset hookRead(void* p, SAOffset size, SAOffset count, SAFile file)
{
    auto* f = reinterpret_cast<HookFile*>(file);
    const std::size_t wanted = std::size_t(size) * std::size_t(count);
    std::size_t done = 0;
    while (done < wanted) {
        const ssize_t got = ::pread(f->fd, static_cast<char*>(p) + done, wanted - done, f->position + qint64(done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file: it ends the loop without a system error, so the caller's
        // fallback text can name the reason.
        if (got <= 0) {
            if (got < 0 && t_hooks && !t_hooks->systemError)
                t_hooks->systemError = errno;
            break;
        }
        done += std::size_t(got);
    }
    f->position += qint64(done);
    // With items of 32 bytes, 2 wanted and 40 bytes read, this returns 1 while the position has
    // moved by 40. The test of size avoids a division by zero.
    return size ? SAOffset(done / size) : 0;
}

SAOffset hookWrite(void* p, SAOffset size, SAOffset count, SAFile file)
{
    auto* f = reinterpret_cast<HookFile*>(file);
    const std::size_t wanted = std::size_t(size) * std::size_t(count);
    std::size_t done = 0;
    while (done < wanted) {
        const ssize_t put = ::pwrite(f->fd, static_cast<const char*>(p) + done, wanted - done, f->position + qint64(done));
        if (put < 0 && errno == EINTR)
            continue;
        // A write that puts nothing would repeat forever, so it counts as a failure; as errno is
        // not set then, it is recorded as a full disk.
        if (put <= 0) {
            if (t_hooks && !t_hooks->systemError)
                t_hooks->systemError = put < 0 ? errno : ENOSPC;
            break;
        }
        done += std::size_t(put);
    }
    f->position += qint64(done);
    return size ? SAOffset(done / size) : 0;
}

SAOffset hookSeek(SAFile file, SAOffset offset, int whence)
{
    auto* f = reinterpret_cast<HookFile*>(file);
    qint64 base = 0;
    if (whence == SEEK_CUR) {
        base = f->position;
    } else if (whence == SEEK_END) {
        // The size is asked for on every such seek, since writes may have extended the file in the
        // meantime.
        struct stat st {};
        if (::fstat(f->fd, &st) != 0)
            return SAOffset(-1);
        base = st.st_size;
    }
    f->position = base + qint64(offset);
    return 0;
}

SAOffset hookTell(SAFile file) { return SAOffset(reinterpret_cast<HookFile*>(file)->position); }
// Nothing is buffered in these hooks, so there is nothing to flush.
int hookFlush(SAFile) { return 0; }
int hookClose(SAFile file)
{
    // Frees only the position record. The descriptor belongs to the OutputFile or QFile and must
    // stay open, as writeDbf still commits after DBFClose.
    delete reinterpret_cast<HookFile*>(file);
    return 0;
}
int hookRemove(const char*) { return 0; }
void hookError(const char* message)
{
    if (t_hooks && t_hooks->complaint.isEmpty())
        t_hooks->complaint = QString::fromLocal8Bit(message).trimmed();
}

// Installs the hooks on `fd` for the lifetime of the object.
class Hooks {
public:
    explicit Hooks(int fd)
    {
        m_state.fd = fd;
        // Remembered so that a nested object can give the thread back to the outer one. This needs
        // destruction in reverse order, which local variables have. The object must also stay
        // where it is, because t_hooks points into it.
        m_previous = t_hooks;
        t_hooks = &m_state;
        // Fills the whole table first, so that entries not replaced below keep a working default.
        SASetupDefaultHooks(&m_hooks);
        m_hooks.FOpen = hookOpen;
        m_hooks.FRead = hookRead;
        m_hooks.FWrite = hookWrite;
        m_hooks.FSeek = hookSeek;
        m_hooks.FTell = hookTell;
        m_hooks.FFlush = hookFlush;
        m_hooks.FClose = hookClose;
        m_hooks.Remove = hookRemove;
        m_hooks.Error = hookError;
    }
    ~Hooks() { t_hooks = m_previous; }
    SAHooks* get() { return &m_hooks; }
    // The system's reason for the first failed read or write, else shapelib's complaint.
    QString reason(const QString& fallback) const
    {
        if (m_state.systemError)
            return QString::fromLocal8Bit(std::strerror(m_state.systemError));
        return m_state.complaint.isEmpty() ? fallback : m_state.complaint;
    }
    // A complaint alone does not count here; callers also have to look at what shapelib returns.
    bool failed() const { return m_state.systemError != 0; }

private:
    HookState m_state;
    HookState* m_previous = nullptr;
    SAHooks m_hooks{};
};

// The name shapelib is given; the hooks ignore it beyond its ending.
constexpr const char* kHookName = "export.dbf";

// A whole number as a dBASE number column holds it: digits only, no leading zeros, right-aligned.
bool numberText(const QString& value, QByteArray* digits)
{
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    if (!whole.match(value).hasMatch())
        return false;
    const bool negative = value.startsWith(QLatin1Char('-'));
    QString d = value.mid(negative ? 1 : 0);
    // Stops at the last digit, so "000" becomes "0" and "-007" becomes "-7"; "-0" loses its sign
    // below. The width check in writeDbf thus counts only digits that matter.
    while (d.size() > 1 && d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    *digits = ((negative && d != QLatin1String("0")) ? QStringLiteral("-") + d : d).toLatin1();
    return true;
}

}  // namespace

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char b = '?';
        // The place in the table gives the byte: the euro sign U+20AC is at 0 and becomes 0x80.
        // Unused places hold 0 and are passed over.
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] != 0 && kHigh[i] == u) {
                b = static_cast<char>(0x80 + i);
                break;
            }
        out.append(b);
    }
    return out;
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, 0xE9 would be -23 and miss the range test, hence the unsigned
        // copy.
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            out.append(kHigh[b - 0x80] ? QChar(kHigh[b - 0x80]) : QChar(0xFFFD));
        else
            out.append(QChar(b));
    }
    return out;
}

bool writeDbf(const QString& path, const QList<DbfColumn>& columns, const RecordSet& records, QString* error)
{
    // A new file beside the target, renamed over it at the end: a failed export keeps the last one.
    files::OutputFile out(path);
    if (!out.open(error))
        return false;
    Hooks hooks(out.handle());
    // A code page given as "LDID/" and a number is stored in the table's own header, so no code
    // page file is needed beside it.
    DBFHandle h = DBFCreateLL(kHookName, "LDID/87", hooks.get());
    if (!h) {
        *error = hooks.reason(QStringLiteral("the dBASE file could not be started"));
        return false;
    }
    const QDate today = QDate::currentDate();
    // shapelib counts years from 1900: 2024 is passed as 124.
    DBFSetLastModifiedDate(h, today.year() - 1900, today.month(), today.day());
    // Closes the table and returns false, so that a caller can return its result directly. The
    // output stays uncommitted.
    auto stop = [&](const QString& why) {
        DBFClose(h);
        *error = why;
        return false;
    };
    QList<int> source;
    for (const DbfColumn& c : columns) {
        // A dBASE field name holds at most 10 bytes; cutting to 10 units before the conversion
        // ensures that, as each unit gives one byte.
        const QByteArray name = toWindows1252(c.name.left(10));
        // Numbers are written as text of their own making, so that any whole number that fits the
        // column is kept exactly, also beyond 32 bits.
        if (DBFAddNativeFieldType(h, name.constData(), c.type == 'N' ? 'N' : 'C', c.width, 0) < 0)
            return stop(hooks.reason(QStringLiteral("the field %1 could not be added").arg(c.name)));
        // -1 for a field the records don't have; its column is then written blank instead of
        // failing the export.
        source << records.indexOf(c.field);
    }
    int r = 0;
    for (const QStringList& row : records.rows) {
        for (int i = 0; i < columns.size(); ++i) {
            const DbfColumn& c = columns[i];
            const QString v = source[i] >= 0 ? row.value(source[i]) : QString();
            bool ok = true;
            // A blank value is written as NULL, not as 0. In a column of width 3, "007" is stored
            // as two spaces and "7", while "1234" stops the export rather than being cut.
            if (c.type == 'N') {
                QByteArray digits;
                if (v.trimmed().isEmpty())
                    ok = DBFWriteNULLAttribute(h, r, i);
                else if (!numberText(v.trimmed(), &digits))
                    return stop(QStringLiteral("the value \"%1\" of %2 in row %3 is not a whole number")
                                    .arg(shownInput(v.trimmed()), c.name)
                                    .arg(r + 1));
                else if (digits.size() > c.width)
                    return stop(QStringLiteral("the number %1 of %2 in row %3 has %4 characters, but the column holds %5")
                                    .arg(QString::fromLatin1(digits), c.name)
                                    .arg(r + 1)
                                    .arg(digits.size())
                                    .arg(c.width));
                else
                    ok = DBFWriteAttributeDirectly(h, r, i, digits.rightJustified(c.width, ' ').data());
            } else {
                // Converted before measuring, because the width counts bytes in the file. Text
                // that is too long is an error, never shortened.
                const QByteArray bytes = toWindows1252(v);
                if (bytes.size() > c.width)
                    return stop(QStringLiteral("the value of %1 in row %2 has %3 characters, but the column holds %4")
                                    .arg(c.name)
                                    .arg(r + 1)
                                    .arg(bytes.size())
                                    .arg(c.width));
                ok = DBFWriteStringAttribute(h, r, i, bytes.constData());
            }
            // shapelib holds the current record in memory and writes it when it moves to another,
            // so a system error can surface while a later row is being filled.
            if (!ok || hooks.failed())
                return stop(hooks.reason(QStringLiteral("the value of %1 in row %2 could not be written").arg(c.name).arg(r + 1)));
        }
        ++r;
    }
    DBFClose(h);
    // Closing writes the last record and the final header, so this question can only be answered
    // after DBFClose.
    if (hooks.failed()) {
        *error = hooks.reason(QString());
        return false;
    }
    return out.commit(error);
}

namespace {

// Reads a number stored with its lowest byte first: the bytes 0x2C 0x01 give 1 * 256 + 44 = 300.
// At most 4 bytes fit the result.
quint32 little(const unsigned char* p, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The header's counts against the file's size: a record count that the file cannot hold would
// have the reader run on through records that are not there.
bool checkHeader(int fd, const QString& path, QString* error)
{
    struct stat st {};
    unsigned char header[32];
    if (::fstat(fd, &st) != 0) {
        *error = QStringLiteral("the file %1 could not be read: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const qint64 size = st.st_size;
    // 33 bytes are the least possible: the fixed header of 32 and the mark that ends the field
    // list.
    if (size < 33 || ::pread(fd, header, sizeof header, 0) != qint64(sizeof header)) {
        *error = QStringLiteral("the file %1 is not a dBASE file").arg(path);
        return false;
    }
    const quint64 count = little(header + 4, 4);
    const quint64 headerLength = little(header + 8, 2);
    const quint64 recordLength = little(header + 10, 2);
    // Computed in 64 bits, where a 32-bit count times a 16-bit length cannot overflow. A header of
    // 97 bytes and 10 records of 21 need 307, so a file of 307 or 308 bytes passes.
    const quint64 needed = headerLength + count * recordLength;
    if (headerLength < 33 || recordLength < 1 || qint64(headerLength) > size) {
        *error = QStringLiteral("the file %1 is damaged or not a dBASE file: its header does not add up").arg(path);
        return false;
    }
    // One byte more is the end-of-file mark.
    if (needed != quint64(size) && needed + 1 != quint64(size)) {
        *error = QStringLiteral("the file %1 is damaged: its header counts %2 records of %3 bytes, which take %4 bytes, "
                                "but the file has %5")
                     .arg(path)
                     .arg(count)
                     .arg(recordLength)
                     .arg(needed)
                     .arg(size);
        return false;
    }
    return true;
}

}  // namespace

bool readDbf(const QString& path, RecordSet* out, QString* error)
{
    // Emptied before the first check, so that a failed read does not leave the rows of an earlier
    // one.
    out->fields.clear();
    out->rows.clear();
    const QFileInfo fi(path);
    if (!fi.exists()) {
        *error = QStringLiteral("the file %1 was not found").arg(path);
        return false;
    }
    if (!fi.isFile()) {
        *error = QStringLiteral("%1 is not a file").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the file %1 could not be read: %2").arg(path, file.errorString());
        return false;
    }
    if (!checkHeader(file.handle(), path, error))
        return false;
    // Declared after the file and therefore destroyed before it, so the hooks never outlive the
    // open descriptor.
    Hooks hooks(file.handle());
    DBFHandle h = DBFOpenLL(kHookName, "rb", hooks.get());
    if (!h) {
        *error = QStringLiteral("the file %1 is not a dBASE file").arg(path);
        return false;
    }
    const int nf = DBFGetFieldCount(h);
    int width = 1;  // the deletion mark
    for (int i = 0; i < nf; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int w = 0;
        DBFGetFieldInfo(h, i, name, &w, nullptr);
        width += w;
        out->fields << fromWindows1252(QByteArray(name));
    }
    // Fields of width 8 and 12 need records of 1 + 8 + 12 = 21 bytes. With any other length the
    // values would be cut from the wrong places.
    if (nf < 1 || width != h->nRecordLength) {
        DBFClose(h);
        out->fields.clear();
        *error = QStringLiteral("the file %1 is damaged: its fields do not fill its records").arg(path);
        return false;
    }
    const int nr = DBFGetRecordCount(h);
    for (int r = 0; r < nr; ++r) {
        // Skipped records still advance r, so the number in an error message is the record's place
        // in the file, not among the rows returned.
        if (DBFIsRecordDeleted(h, r))
            continue;
        QStringList row;
        for (int i = 0; i < nf; ++i) {
            // A record that cannot be read is an error, never an empty row.
            const char* value = DBFReadStringAttribute(h, r, i);
            if (!value) {
                DBFClose(h);
                // Rows already read are dropped too: the caller gets the whole table or nothing.
                out->fields.clear();
                out->rows.clear();
                *error = QStringLiteral("record %1 of the file %2 could not be read: %3")
                             .arg(r + 1)
                             .arg(path, hooks.reason(QStringLiteral("the file ends too soon")));
                return false;
            }
            // NULL and blank both become an empty string. Trimming removes the spaces that pad a
            // value to its column's width, and with them any the text itself began or ended with.
            row << (DBFIsAttributeNULL(h, r, i) ? QString() : fromWindows1252(QByteArray(value)).trimmed());
        }
        out->rows.push_back(row);
    }
    DBFClose(h);
    return true;
}

}  // namespace reportengine
