#include "platform/files/OutputFile.h"

#include "platform/files/Folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QString systemReason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool insideProgramFolder(const QString& canonicalFolder)
{
    const QString program = canonical(programFolder());
    return canonicalFolder == program || canonicalFolder.startsWith(program + QLatin1Char('/'));
}

// A folder of the data folder that is a link would lead a write somewhere else (into the program
// folder, over another file): a target below the data folder is refused when any folder on its way
// down from there is a link. The data folder itself may be one.
bool checkDataSubfolders(const QString& target, QString* error)
{
    const QString path = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(target)).absoluteFilePath());
    const QString data = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(dataFolder())).absoluteFilePath());
    for (const QString& base : {data, canonical(data)}) {
        if (!path.startsWith(base + QLatin1Char('/')))
            continue;
        QStringList folders = path.mid(base.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        folders.removeLast();  // the target's own name
        QString at = base;
        for (const QString& folder : folders) {
            at += QLatin1Char('/') + folder;
            struct stat st {};
            if (::lstat(QFile::encodeName(at).constData(), &st) == 0 && S_ISLNK(st.st_mode))
                return fail(error, QStringLiteral("its folder %1 in the data folder is a symbolic link, and nothing is "
                                                  "written through links")
                                       .arg(QDir::toNativeSeparators(at)));
        }
        return true;
    }
    return true;
}

// The target's folder with every link resolved, and its name; false when there is no such folder.
bool splitTarget(const QString& target, QString* folder, QString* name, QString* error)
{
    const QString path = QDir::fromNativeSeparators(target);
    const QFileInfo fi(QDir::cleanPath(path));
    *name = fi.fileName();
    if (path.trimmed().isEmpty() || path.endsWith(QLatin1Char('/')) || name->isEmpty() || *name == QLatin1String(".") || *name == QLatin1String(".."))
        return fail(error, QStringLiteral("no file name was given"));
    const QFileInfo dir(fi.absolutePath());
    *folder = dir.canonicalFilePath();
    if (folder->isEmpty() || !dir.isDir())
        return fail(error, QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(fi.absolutePath())));
    return true;
}

// What stands at the name now; true when it may be replaced (or nothing is there).
bool checkEntry(const QByteArray& path, QString* error)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        return fail(error, systemReason(errno));
    }
    if (S_ISLNK(st.st_mode))
        return fail(error, QStringLiteral("it is a symbolic link, and outputs are never written through links"));
    if (S_ISDIR(st.st_mode))
        return fail(error, QStringLiteral("it is a folder"));
    if (!S_ISREG(st.st_mode))
        return fail(error, QStringLiteral("it is not an ordinary file"));
    if (st.st_nlink > 1)
        return fail(error, QStringLiteral("it has other names (hard links), and outputs are never written through links"));
    // The write bits, not only access(): the superuser may write anything, yet a file someone
    // made read-only stays so.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.constData(), W_OK) != 0)
        return fail(error, QStringLiteral("it is read-only"));
    return true;
}

// The new file of a target is named "." + the target's name + kPartMark + six characters.
const QString kPartMark = QStringLiteral(".part-");
constexpr int kPartNameLetters = 6;

// Whether `entry` is the new file of a write to a target whose name ends in `suffix`.
bool isNewFileOf(const QString& entry, const QString& suffix)
{
    const qsizetype mark = entry.size() - kPartNameLetters - kPartMark.size();
    if (!entry.startsWith(QLatin1Char('.')) || mark < 2 || QStringView(entry).mid(mark, kPartMark.size()) != kPartMark)
        return false;
    return QStringView(entry).mid(1, mark - 1).endsWith(suffix, Qt::CaseInsensitive);
}

// A write that was cut off changes nothing any more. One that goes on changes its new file (or
// SQLite's journal beside it) far more often than this.
constexpr qint64 kAbandonedAfterSeconds = 60 * 60;

bool changedLately(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.lastModified().secsTo(QDateTime::currentDateTime()) < kAbandonedAfterSeconds;
}

// What tests make the folders refuse (testing::refuseHardLinks and refuseRenameWithoutReplacing).
int g_refusedLink = 0;
int g_refusedNoReplace = 0;
std::function<void(const QString&)> g_beforeNaming;

int linkNew(const char* from, const char* to)
{
    if (g_refusedLink) {
        errno = g_refusedLink;
        return -1;
    }
    return ::link(from, to);
}

int renameNoReplace(const char* from, const char* to)
{
    if (g_refusedNoReplace) {
        errno = g_refusedNoReplace;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

bool unsupported(int code) { return code == EINVAL || code == ENOSYS || code == ENOTSUP || code == EOPNOTSUPP; }

// Gives the new file `from` the name `to` only while nothing stands there: 0, or the system's
// error (EEXIST: something stands there, and is left as it is).
// - link(), where the file system has hard links: atomic, and it never replaces anything.
// - Without them (FAT, many network shares) renameat2(RENAME_NOREPLACE), where the kernel and the
//   file system know it: atomic on a local file system (FAT among them); on a network share the
//   kernel looks the name up on the server just before the rename.
// - Where neither is known, the name is first claimed with an empty file made exclusively
//   (O_EXCL), and the new file is renamed over that claim once it is seen to be still the one
//   made. A file that appeared under the name before the claim, or
//   was renamed over the claim, stays; only a file put there in the instant between that look
//   and the rename could be replaced, which no rename without a no-replace flag can rule out.
int nameWithoutReplacing(const QByteArray& from, const QByteArray& to, bool* linked)
{
    *linked = linkNew(from.constData(), to.constData()) == 0;
    if (*linked)
        return 0;
    if (errno == EEXIST)
        return EEXIST;
    if (renameNoReplace(from.constData(), to.constData()) == 0)
        return 0;
    if (!unsupported(errno))
        return errno;
    const int claim = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (claim < 0)
        return errno;
    struct stat claimed {};
    const bool known = ::fstat(claim, &claimed) == 0;
    ::close(claim);
    const auto stillClaimed = [&] {
        struct stat now {};
        return known && ::lstat(to.constData(), &now) == 0 && now.st_dev == claimed.st_dev
               && now.st_ino == claimed.st_ino;
    };
    if (!stillClaimed())
        return EEXIST;
    if (::rename(from.constData(), to.constData()) != 0) {
        const int code = errno;
        if (stillClaimed())
            ::unlink(to.constData());
        return code;
    }
    return 0;
}

}  // namespace

int removeAbandoned(const QString& folder, const QString& suffix)
{
    int removed = 0;
    const QDir dir(folder);
    const QStringList entries = dir.entryList({QStringLiteral(".*") + kPartMark + QStringLiteral("*")},
                                              QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& entry : entries) {
        const QString path = dir.filePath(entry);
        const QString journal = path + QStringLiteral("-journal");
        if (!isNewFileOf(entry, suffix) || changedLately(path) || changedLately(journal))
            continue;
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Its writer holds the lock for as long as it runs; a lock that cannot be had (or a file
        // system without locks) keeps the file.
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.constData(), &named) == 0
            && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            // The journal first: a removal cut off in between leaves the file, to be removed later.
            ::unlink(QFile::encodeName(journal).constData());
            if (::unlink(name.constData()) == 0)
                ++removed;
        }
        ::close(fd);
    }
    return removed;
}

// The new file as a device. QFile reports a short write (a full disk, a size limit) as a success
// with fewer bytes, which writers such as QPdfWriter never look at; this one keeps the system's
// reason for commit().
class OutputFile::Device : public QIODevice {
public:
    explicit Device(int fd) : m_fd(fd) { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
    ~Device() override { close(); }

    bool isSequential() const override { return false; }
    qint64 size() const override
    {
        struct stat st {};
        return ::fstat(m_fd, &st) == 0 ? qMax<qint64>(st.st_size, m_position + m_buffer.size()) : -1;
    }
    bool seek(qint64 position) override
    {
        if (!flushBuffer() || ::lseek(m_fd, position, SEEK_SET) < 0) {
            remember(errno);
            return false;
        }
        m_position = position;
        return QIODevice::seek(position);
    }
    // Everything buffered written out; false with the first failure's reason.
    bool finish(QString* reason)
    {
        flushBuffer();
        if (m_failure == 0)
            return true;
        *reason = systemReason(m_failure);
        return false;
    }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        if (!flushBuffer())
            return -1;
        const ssize_t got = ::read(m_fd, data, size_t(size));
        if (got < 0) {
            remember(errno);
            return -1;
        }
        m_position += got;
        return got;
    }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failure)
            return -1;
        m_buffer.append(data, size);
        if (m_buffer.size() >= kChunk && !flushBuffer())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype kChunk = 256 * 1024;

    void remember(int code)
    {
        if (m_failure == 0)
            m_failure = code ? code : EIO;
        setErrorString(systemReason(m_failure));
    }
    bool flushBuffer()
    {
        qsizetype done = 0;
        while (done < m_buffer.size() && m_failure == 0) {
            const ssize_t put = ::write(m_fd, m_buffer.constData() + done, size_t(m_buffer.size() - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                remember(put < 0 ? errno : ENOSPC);
            else
                done += put;
        }
        m_position += done;
        m_buffer.clear();
        return m_failure == 0;
    }

    int m_fd;
    int m_failure = 0;
    qint64 m_position = 0;
    QByteArray m_buffer;
};

bool checkOutputTarget(const QString& target, QString* error)
{
    QString folder, name;
    if (!splitTarget(target, &folder, &name, error))
        return false;
    if (!checkDataSubfolders(target, error))
        return false;
    if (insideProgramFolder(folder))
        return fail(error, QStringLiteral("it is in the program folder, which is read-only"));
    return checkEntry(QFile::encodeName(folder + QLatin1Char('/') + name), error);
}

OutputFile::OutputFile(const QString& target) : m_target(target) {}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(QString* error)
{
    discard();
    QString folder, name;
    if (!splitTarget(m_target, &folder, &name, error) || !checkOutputTarget(m_target, error))
        return false;
    // Hidden and marked as unfinished, beside the target so that the rename stays on one disk.
    QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/.") + name + kPartMark + QString(kPartNameLetters, QLatin1Char('X')));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);  // owner-only (0600), never an existing name
    if (fd < 0)
        return fail(error, QStringLiteral("no new file could be made in the folder %1: %2")
                               .arg(QDir::toNativeSeparators(folder), systemReason(errno)));
    // Held while the file is written, so that removeAbandoned() leaves it alone.
    ::flock(fd, LOCK_EX | LOCK_NB);
    m_fd = fd;
    m_temporary = QFile::decodeName(pattern);
    m_device = std::make_unique<Device>(fd);
    return true;
}

QIODevice* OutputFile::device() { return m_device.get(); }

bool OutputFile::append(const QString& from, QString* error)
{
    if (!m_device)
        return fail(error, QStringLiteral("the file was not opened"));
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fail(error, source.errorString());
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty())
        m_device->write(chunk);
    if (source.error() != QFileDevice::NoError)
        return fail(error, source.errorString());
    return true;
}

bool OutputFile::flush(QString* error)
{
    if (!m_device)
        return fail(error, QStringLiteral("the file was not opened"));
    QString reason;
    if (!m_device->finish(&reason))
        return fail(error, reason);
    return true;
}

bool OutputFile::openCopy(const QString& from, QString* error)
{
    m_nameTaken = false;
    const QFileInfo target(m_target);
    if (!target.suffix().isEmpty())
        removeAbandoned(target.absolutePath(), QLatin1Char('.') + target.suffix());
    if (files::nameTaken(m_target)) {
        m_nameTaken = true;
        return fail(error, QStringLiteral("the file already exists"));
    }
    return open(error) && append(from, error) && flush(error);
}

bool OutputFile::commit(QString* error) { return place(true, error); }

bool OutputFile::commitNew(QString* error) { return place(false, error); }

Naming OutputFile::commitNewAsking(const AnotherName& another, QString* error)
{
    while (!commitNew(error)) {
        if (!m_nameTaken)
            return Naming::Failed;
        const QString name = another ? another(QFileInfo(m_target).fileName()) : QString();
        if (name.isEmpty()) {
            discard();
            return Naming::GaveUp;
        }
        // Beside the first name: the finished file only changes its name, on the same disk.
        if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String("..")) {
            discard();
            fail(error, QStringLiteral("%1 is no name of a file in the folder").arg(name));
            return Naming::Failed;
        }
        m_target = QFileInfo(m_target).path() + QLatin1Char('/') + name;
    }
    return Naming::Named;
}

bool OutputFile::place(bool replace, QString* error)
{
    m_nameTaken = false;
    if (m_fd < 0)
        return fail(error, QStringLiteral("the file was not opened"));
    if (m_device) {
        QString reason;
        if (!m_device->finish(&reason)) {
            discard();
            return fail(error, reason);
        }
        m_device.reset();
        if (::fsync(m_fd) != 0) {
            const int code = errno;
            discard();
            return fail(error, systemReason(code));
        }
    }
    // A journal SQLite left beside the new file belongs to its hidden name: under the target's
    // name the changes it holds could never be finished or undone.
    const QByteArray journal = QFile::encodeName(m_temporary + QStringLiteral("-journal"));
    struct stat st {};
    if (::lstat(journal.constData(), &st) == 0) {
        discard();
        return fail(error, QStringLiteral("its changes were not finished"));
    }
    if (!replace && files::nameTaken(m_target)) {
        m_nameTaken = true;
        return fail(error, QStringLiteral("the file already exists"));
    }
    // Checked again: a link put there while the file was written is refused all the same.
    QString folder, name;
    if (!splitTarget(m_target, &folder, &name, error) || !checkOutputTarget(m_target, error)) {
        discard();
        return false;
    }
    const QByteArray from = QFile::encodeName(m_temporary);
    const QByteArray to = QFile::encodeName(folder + QLatin1Char('/') + name);
    bool linked = false;
    if (g_beforeNaming)
        g_beforeNaming(m_target);
    const int code = replace ? (::rename(from.constData(), to.constData()) == 0 ? 0 : errno)
                             : nameWithoutReplacing(from, to, &linked);
    if (code == EEXIST && !replace) {
        m_nameTaken = true;
        return fail(error, QStringLiteral("the file already exists"));
    }
    if (code != 0) {
        discard();
        return fail(error, systemReason(code));
    }
    if (linked)
        ::unlink(from.constData());
    m_temporary.clear();
    // Held until now, so that removeAbandoned() leaves the new file alone for as long as it has
    // no name.
    ::close(m_fd);
    m_fd = -1;
    // The new name on disk too, so that a power cut does not bring the old file back.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void OutputFile::discard()
{
    m_device.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        // With the journal SQLite may have left beside it, which belongs to nothing else.
        ::unlink(QFile::encodeName(m_temporary + QStringLiteral("-journal")).constData());
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
}

namespace testing {

void refuseHardLinks(int error) { g_refusedLink = error; }

void refuseRenameWithoutReplacing(int error) { g_refusedNoReplace = error; }

void setBeforeNaming(std::function<void(const QString& target)> hook) { g_beforeNaming = std::move(hook); }

}  // namespace testing

}  // namespace files
