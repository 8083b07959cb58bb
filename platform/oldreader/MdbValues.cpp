/*
 * Turns one raw database field into a value, an empty value or a reason why it cannot be read.
 * mapField() settles yes/no, binary, empty and truncated fields in that order before it looks at
 * the remaining types, so the conversions below only meet whole, non-empty data.
 */
#include "platform/oldreader/MdbValues.h"

#include <mdbtools.h>

#include <cmath>

namespace oldreader {

namespace {

OldField value(const QVariant& v)
{
    OldField f;
    f.state = OldField::Value;
    f.value = v;
    return f;
}

OldField unreadable(const QString& why)
{
    OldField f;
    f.state = OldField::Unreadable;
    f.problem = why;
    return f;
}

}  // namespace

QDateTime dateTimeFromDays(double days)
{
    // 100-01-01 and 9999-12-31, the engine's own limits.
    if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0)
        return {};
    const double whole = std::trunc(days);
    qint64 seconds = qint64(std::llround(std::fabs(days - whole) * 86400.0));
    // Rounding can reach a full day: 0.999999 gives 86400 seconds, which addSecs() would wrap to
    // midnight at the start of the same day.
    if (seconds >= 86400)
        seconds = 86399;
    const QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
    return QDateTime(date, QTime(0, 0).addSecs(int(seconds)));
}

OldField mapField(const RawField& raw)
{
    // Yes/No fields live in the row's null mask, so they always have a value.
    if (raw.type == MDB_BOOL) {
        const QByteArray t = raw.text.trimmed().toUpper();
        if (t == "1" || t == "TRUE" || t == "-1")
            return value(true);
        if (t == "0" || t == "FALSE")
            return value(false);
        return unreadable(QStringLiteral("the yes/no value \"%1\" is neither yes nor no").arg(QString::fromUtf8(raw.text)));
    }
    // Tested before truncation, so a large binary field is reported as binary and not as too long.
    if (raw.type == MDB_BINARY || raw.type == MDB_OLE)
        return raw.empty ? value(QVariant()) : unreadable(QStringLiteral("it holds binary data"));
    // A null QVariant in the Value state: an empty field is a proper answer, not a problem.
    if (raw.empty)
        return value(QVariant());
    if (raw.truncated)
        return unreadable(QStringLiteral("it is too long to be read whole"));

    // A failed conversion leaves the switch by break and reaches the last return, which quotes the
    // text.
    bool ok = false;
    switch (raw.type) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX: {
        const qlonglong n = raw.text.trimmed().toLongLong(&ok);
        if (ok)
            return value(n);
        break;
    }
    case MDB_FLOAT:
    case MDB_DOUBLE:
        if (std::isfinite(raw.number))
            return value(raw.number);
        return unreadable(QStringLiteral("it is not a finite number"));
    case MDB_MONEY:
    case MDB_NUMERIC: {
        // libmdb writes currency and decimal digits itself, always with a point.
        const double d = raw.text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return value(d);
        break;
    }
    case MDB_DATETIME: {
        const QDateTime when = dateTimeFromDays(raw.number);
        if (!when.isValid())
            return unreadable(QStringLiteral("the date lies outside the years 100 to 9999"));
        // A time of exactly midnight is taken as no time: 2.0 becomes the plain date 1900-01-01,
        // 2.5 a date with 12:00.
        if (when.time() == QTime(0, 0))
            return value(when.date());
        return value(when);
    }
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID:
        return value(QString::fromUtf8(raw.text));
    default:
        return unreadable(QStringLiteral("its column type (%1) is not one this program reads").arg(raw.type));
    }
    return unreadable(QStringLiteral("\"%1\" is not a number").arg(QString::fromUtf8(raw.text)));
}

}  // namespace oldreader
