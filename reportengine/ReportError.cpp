/*
 * Makes outside text fit to stand in a message, and words the error for a file that could not be
 * written.
 */
#include "reportengine/ReportError.h"

#include <QDir>
#include <QList>

namespace reportengine {

QString shownInput(const QString& text, int limit)
{
    // Code points rather than UTF-16 units are counted, so a cut never splits a surrogate pair.
    const QList<uint> points = text.toUcs4();
    QString out;
    for (qsizetype i = 0; i < points.size(); ++i) {
        // The limit counts input characters, not the longer escapes: 81 letters at limit 80 give
        // the first 80, then "... (81 characters in all)".
        if (i >= limit)
            return out + QStringLiteral("... (%1 characters in all)").arg(points.size());
        const char32_t c = points[i];
        // Escapes, bells, bidirectional overrides and the like could change what the person sees.
        const QChar::Category kind = QChar::category(c);
        if (c == U'\n')
            out += QStringLiteral("\\n");
        else if (c == U'\t')
            out += QStringLiteral("\\t");
        else if (c == U'\r')
            out += QStringLiteral("\\r");
        else if (kind == QChar::Other_Control || kind == QChar::Other_Format || kind == QChar::Other_NotAssigned
                 || kind == QChar::Separator_Line || kind == QChar::Separator_Paragraph)
            out += QStringLiteral("\\u") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

ReportError outputFailed(const QString& file, const QString& reason)
{
    return ReportError::make(ErrorCode::OutputFailed,
                             QStringLiteral("The file \"%1\" could not be written: %2.").arg(QDir::toNativeSeparators(file), reason));
}

}  // namespace reportengine
