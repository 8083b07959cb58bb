#include "session/CommonDlg.h"

#include "platform/ui/Ui.h"

CommonDlgError::CommonDlgError(qint32 number, QString description)
    : m_number(number), m_description(std::move(description)),
      m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toUtf8())
{
}

QList<QPair<QString, QString>> CommonDlg::filterPairs(const QString& filter)
{
    // Only blanks are trimmed, as the dialog's callers write them.
    int start = 0;
    int end = int(filter.size());
    while (start < end && filter[start] == QLatin1Char(' '))
        ++start;
    while (end > start && filter[end - 1] == QLatin1Char(' '))
        --end;
    const QString trimmed = filter.mid(start, end - start);
    QList<QPair<QString, QString>> pairs;
    if (trimmed.isEmpty())
        return pairs;
    const QStringList parts = trimmed.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // An empty description ends the list, as an empty string ends a NUL-separated list.
        if (parts[i].isEmpty())
            break;
        pairs.append(qMakePair(parts[i], parts[i + 1]));
    }
    return pairs;
}

void CommonDlg::ShowOpen()
{
    ui::OpenFileRequest request;
    request.title = DialogTitle;
    request.initialFolder = InitDir;
    request.fileName = Filename;
    request.defaultExtension = DefaultExt;
    request.filters = filterPairs(Filter);
    request.filterIndex = FilterIndex;
    request.mustExist = ((Flags | OpenFlags) & kFileMustExist) != 0;

    const std::optional<QString> chosen = ui::current().openFile(request);
    if (!chosen)
        return;  // cancelled: nothing changes
    // The path and its terminating NUL must fit the buffer the caller sized.
    if (qint64(chosen->size()) + 1 > qint64(FileNameBufferSize))
        throw CommonDlgError(kBufferTooSmall,
                             QStringLiteral("Filename buffer is too small for the selected files."));
    Filename = *chosen;
}
