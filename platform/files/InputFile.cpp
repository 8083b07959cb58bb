#include "platform/files/InputFile.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// A size as exactly as it is known: "1 MB", "64 KB", else the bytes ("1,048,577 bytes").
QString sizeText(qint64 bytes)
{
    constexpr qint64 kKB = 1024;
    constexpr qint64 kMB = kKB * kKB;
    if (bytes > 0 && bytes % kMB == 0)
        return QStringLiteral("%1 MB").arg(bytes / kMB);
    if (bytes > 0 && bytes % kKB == 0)
        return QStringLiteral("%1 KB").arg(bytes / kKB);
    return QStringLiteral("%1 bytes").arg(QLocale(QLocale::English).toString(bytes));
}

QString notAFile(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    return QStringLiteral("it is not an ordinary file");
}

// Why `st` may not be read; empty when it may.
QString refusal(const struct stat& st, qint64 maxBytes)
{
    if (!S_ISREG(st.st_mode))
        return notAFile(st.st_mode);
    if (qint64(st.st_size) > maxBytes)
        return QStringLiteral("it is %1 long, and no file of this kind is larger than %2")
            .arg(sizeText(qint64(st.st_size)), sizeText(maxBytes));
    return {};
}

bool failed(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

}  // namespace

bool openRegularFile(const QString& path, qint64 maxBytes, QFile* file, QString* error, QIODevice::OpenMode extraMode,
                     bool* refused)
{
    file->close();
    if (refused)
        *refused = false;
    auto refuse = [&](const QString& why) {
        if (refused)
            *refused = true;
        return failed(error, why);
    };
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a device can already do something.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return failed(error, qt_error_string(errno));
    if (const QString why = refusal(st, maxBytes); !why.isEmpty())
        return refuse(why);
    // Opened without waiting, and looked at again: the name may lead elsewhere by now.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(error, qt_error_string(errno));
    QString why;
    bool notToRead = false;
    if (::fstat(fd, &st) != 0)
        why = qt_error_string(errno);
    else if (why = refusal(st, maxBytes); !why.isEmpty())
        notToRead = true;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        why = qt_error_string(errno);
    else if (!file->open(fd, QIODevice::ReadOnly | extraMode, QFileDevice::AutoCloseHandle))
        why = file->errorString();
    if (why.isEmpty())
        return true;
    ::close(fd);
    return notToRead ? refuse(why) : failed(error, why);
}

bool readRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error, bool* refused)
{
    QFile file;
    if (!openRegularFile(path, maxBytes, &file, error, {}, refused))
        return false;
    // One byte past the bound tells a file that grew since it was looked at.
    QByteArray read = file.read(maxBytes + 1);
    if (read.size() > maxBytes) {
        if (refused)
            *refused = true;
        return failed(error, QStringLiteral("it is longer than %1, and no file of this kind is").arg(sizeText(maxBytes)));
    }
    if (file.error() != QFileDevice::NoError)
        return failed(error, file.errorString());
    *bytes = std::move(read);
    return true;
}

}  // namespace files
