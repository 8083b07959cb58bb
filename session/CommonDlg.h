#pragma once
// The open-file dialog object: make one per use, set its members, call ShowOpen and read the
// chosen file's full path from Filename. Filename unchanged (empty for every caller) = cancelled.

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>
#include <exception>

// A failure of the dialog itself, raised by ShowOpen.
class CommonDlgError : public std::exception {
public:
    CommonDlgError(qint32 number, QString description);
    qint32 number() const { return m_number; }
    QString description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    qint32 m_number;
    QString m_description;
    QByteArray m_what;
};

class CommonDlg {
public:
    // The dialog's "must exist" option: a typed name of a missing file is refused.
    static constexpr qint32 kFileMustExist = 4096;
    static constexpr qint32 kBufferTooSmall = 20476;

    qint32 FileNameBufferSize = 20000;  // characters, the terminating NUL included
    QString DefaultExt;
    QString DialogTitle;
    QString Filename;
    QString Filter;                     // "description|pattern|description|pattern..."
    qint32 FilterIndex = 0;             // 1-based
    QString InitDir;
    qint32 hWndOwner = 0;               // no owner window on this platform
    qint32 Flags = 0;
    qint32 OpenFlags = 0;

    // Shows the dialog; on a choice sets Filename. Throws CommonDlgError when the dialog fails.
    void ShowOpen();

    // The filter text as (description, pattern) pairs: blanks around the whole text dropped, an
    // unfinished last pair ignored.
    static QList<QPair<QString, QString>> filterPairs(const QString& filter);
};
