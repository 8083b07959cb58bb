#pragma once
// Files the program reads but did not make (report templates, the scanner's output): only a
// regular file is opened, and only up to a size. A pipe waits for a writer that may never come, a
// device such as /dev/zero never ends, and a huge file would be read whole into memory; each is
// refused with the reason instead.

#include <QIODevice>
#include <QString>

class QFile;

namespace files {

// Opens `path` into `file` for reading (with `extraMode`, e.g. Text) when it is a regular file, links
// followed, of at most `maxBytes`. False, with the reason in `error` ("it is a pipe, not a file"),
// otherwise; `file` is then closed. `refused` tells a file that is there but not one to read from
// one that could not be opened at all. The file keeps no name: callers keep `path`.
bool openRegularFile(const QString& path, qint64 maxBytes, QFile* file, QString* error,
                     QIODevice::OpenMode extraMode = {}, bool* refused = nullptr);

// The whole of such a file. One that grew past `maxBytes` after it was opened is refused too.
bool readRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error,
                     bool* refused = nullptr);

}  // namespace files
