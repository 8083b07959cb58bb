/*
 * Lists the fields the import copies and turns one old value at a time into what the new file
 * keeps. The row copier walks a field list, passes each value to convertValue, then hands the
 * result to unwrittenReason. convertValue sorts the value into a ValueClass and finds the
 * conversion for that class and the field's kind in kRules. The two calls fail differently: false
 * from convertValue costs the row that one field, while a reason from unwrittenReason costs the
 * whole row.
 */
#include "import/ImportFields.h"

#include "platform/text/MonthDayYear.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace importer {

namespace {

// What an old value is, whatever the old file's own type for it.
enum class ValueClass { Empty, Text, Whole, Fraction, Flag, Moment, Bytes };

// Reduces Qt's many value types to the few classes kRules has rows for, so a conversion is chosen
// by class and not by exact type.
ValueClass classOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return ValueClass::Empty;
    switch (v.typeId()) {
    case QMetaType::QString:
        return ValueClass::Text;
    case QMetaType::Bool:
        return ValueClass::Flag;
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueClass::Fraction;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ValueClass::Moment;
    case QMetaType::QByteArray:
        return ValueClass::Bytes;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return ValueClass::Whole;
    // A type not listed above is treated as its toString() text and must then parse like any other
    // text.
    default:
        return ValueClass::Text;
    }
}

using Conversion = bool (*)(const QVariant& in, QVariant* out);

// True with a null value differs from refuse: the column is part of the insert and null is
// written, whereas a refused field is left out of the insert and keeps what the template gives it.
bool toNull(const QVariant&, QVariant* out) { *out = QVariant(); return true; }
bool toNo(const QVariant&, QVariant* out) { *out = 0; return true; }
bool refuse(const QVariant&, QVariant*) { return false; }

bool keepText(const QVariant& in, QVariant* out) { *out = in.toString(); return true; }
bool wholeAsText(const QVariant& in, QVariant* out) { *out = QString::number(in.toLongLong()); return true; }
// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 becomes "0.3", and 3.0 becomes
// "3".
bool fractionAsText(const QVariant& in, QVariant* out) { *out = QString::number(in.toDouble(), 'g', 15); return true; }
bool flagAsText(const QVariant& in, QVariant* out)
{
    *out = in.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return true;
}
bool momentAsText(const QVariant& in, QVariant* out)
{
    // A time of exactly midnight counts as no time: 1965-03-04 00:00:00 becomes "1965-03-04",
    // while 10:30 on that day becomes "1965-03-04 10:30:00".
    if (in.typeId() == QMetaType::QDate || in.toDateTime().time() == QTime(0, 0))
        *out = in.toDate().toString(Qt::ISODate);
    else
        *out = in.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return true;
}

// Blank text becomes null and counts as a success. Otherwise the whole trimmed text must be a
// decimal integer that fits 64 bits: " 007 " gives 7, while "12.0" and "12 a" are refused.
bool textAsWhole(const QVariant& in, QVariant* out)
{
    const QString t = in.toString().trimmed();
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok)
        *out = n;
    return ok;
}
bool keepWhole(const QVariant& in, QVariant* out) { *out = in.toLongLong(); return true; }
bool fractionAsWhole(const QVariant& in, QVariant* out)
{
    // Only a number without a fraction fits; a fraction is not rounded away.
    const double d = in.toDouble();
    // The limit lies just below 2^53 (about 9.007e15), up to which a double holds every integer
    // exactly, and it keeps the cast below within range. 3.0 gives 3; 3.5, infinity and NaN are
    // refused. A value such as 3e9 passes here and is caught later by the 32-bit check in
    // unwrittenReason.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15)
        return false;
    *out = qlonglong(d);
    return true;
}

// Accepts a closed list of words, in any letter case, and refuses the rest instead of guessing.
// Blank text means 0 here, not null as in the whole number and date conversions.
bool textAsYesNo(const QVariant& in, QVariant* out)
{
    const QString t = in.toString().trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("no") || t == QLatin1String("false")) {
        *out = 0;
        return true;
    }
    if (t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("yes") || t == QLatin1String("true")) {
        *out = 1;
        return true;
    }
    return false;
}
// Any number but zero is yes, so -1, 2 and 0.5 all give 1. This is wider than textAsYesNo, which
// refuses the text "2".
bool numberAsYesNo(const QVariant& in, QVariant* out) { *out = in.toDouble() != 0.0 ? 1 : 0; return true; }
bool flagAsYesNo(const QVariant& in, QVariant* out) { *out = in.toBool() ? 1 : 0; return true; }

// The date of a text that may go on with a time of day ("3/4/1965 10:30:00 AM",
// "1965-03-04T10:30:00"); the time is not kept, as for the old engine's own dates.
QString withoutTime(const QString& text)
{
    // The first group is lazy and the time group optional, so the match stops at the earliest
    // point after which the rest is a complete time: "3/4/1965 10:30:00 AM" gives "3/4/1965". When
    // the tail is no such time, the first group grows to the end and the text comes back whole,
    // for the date parsers to judge. Being static, the pattern is compiled once.
    static const QRegularExpression withTime(QStringLiteral(
        "^(.+?)(?:[T ] *[0-9]{1,2}:[0-9]{2}(?::[0-9]{2}(?:\\.[0-9]+)?)?(?: *[AaPp][Mm])?)?$"));
    const QRegularExpressionMatch m = withTime.match(text);
    return m.hasMatch() ? m.captured(1) : text;
}

bool textAsDate(const QVariant& in, QVariant* out)
{
    const QString t = in.toString().trimmed();
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    // ISO dates as our own files keep them, and month/day/year as the old program showed them,
    // the year with two digits read as the answer-file import reads it.
    const QString date = withoutTime(t);
    // ISO is tried first and month/day/year only when that fails. Either way the result is
    // rewritten as ISO, so "3/4/1965" is stored as "1965-03-04".
    QDate d = QDate::fromString(date, Qt::ISODate);
    if (!d.isValid())
        d = text::monthDayYear(date);
    if (!d.isValid())
        return false;
    *out = d.toString(Qt::ISODate);
    return true;
}
// Drops the time of day, as textAsDate does, so both sources give the same stored form.
bool momentAsDate(const QVariant& in, QVariant* out)
{
    const QDate d = in.toDate();
    if (!d.isValid())
        return false;
    *out = d.toString(Qt::ISODate);
    return true;
}

// One row of the conversion table. `convert` returns false when the value does not fit, and sets
// its output when it returns true. A new FieldKind or ValueClass needs a row for each pairing,
// because convertValue refuses a pair it does not find.
struct Rule {
    FieldKind to;
    ValueClass from;
    Conversion convert;
};

// Every conversion of the import in one place: new field kind, kind of old value, conversion.
const Rule kRules[] = {
    {FieldKind::Text, ValueClass::Empty, toNull},
    {FieldKind::Text, ValueClass::Text, keepText},
    {FieldKind::Text, ValueClass::Whole, wholeAsText},
    {FieldKind::Text, ValueClass::Fraction, fractionAsText},
    {FieldKind::Text, ValueClass::Flag, flagAsText},
    {FieldKind::Text, ValueClass::Moment, momentAsText},
    {FieldKind::Text, ValueClass::Bytes, refuse},

    {FieldKind::WholeNumber, ValueClass::Empty, toNull},
    {FieldKind::WholeNumber, ValueClass::Text, textAsWhole},
    {FieldKind::WholeNumber, ValueClass::Whole, keepWhole},
    {FieldKind::WholeNumber, ValueClass::Fraction, fractionAsWhole},
    {FieldKind::WholeNumber, ValueClass::Flag, refuse},
    {FieldKind::WholeNumber, ValueClass::Moment, refuse},
    {FieldKind::WholeNumber, ValueClass::Bytes, refuse},

    // Yes/no fields of the old engine are never empty; an empty one is read as no.
    {FieldKind::YesNo, ValueClass::Empty, toNo},
    {FieldKind::YesNo, ValueClass::Text, textAsYesNo},
    {FieldKind::YesNo, ValueClass::Whole, numberAsYesNo},
    {FieldKind::YesNo, ValueClass::Fraction, numberAsYesNo},
    {FieldKind::YesNo, ValueClass::Flag, flagAsYesNo},
    {FieldKind::YesNo, ValueClass::Moment, refuse},
    {FieldKind::YesNo, ValueClass::Bytes, refuse},

    {FieldKind::Date, ValueClass::Empty, toNull},
    {FieldKind::Date, ValueClass::Text, textAsDate},
    {FieldKind::Date, ValueClass::Whole, refuse},
    {FieldKind::Date, ValueClass::Fraction, refuse},
    {FieldKind::Date, ValueClass::Flag, refuse},
    {FieldKind::Date, ValueClass::Moment, momentAsDate},
    {FieldKind::Date, ValueClass::Bytes, refuse},
};

// Builds the list in the order rows are read: the copier asks the reader for these names and then
// matches row values to fields by index. GroupID and PartID are also looked up by exact name
// there, to check the keys.
std::vector<CopiedField> makePersonFields()
{
    using K = FieldKind;
    std::vector<CopiedField> fields = {
        {"GroupID", K::WholeNumber}, {"FIRST_NAME", K::Text}, {"PartID", K::WholeNumber},
        {"LAST_NAME", K::Text}, {"GENDER", K::Text}, {"BIRTH_DATE", K::Date}, {"TAKE_DATE", K::Date},
        {"RACE", K::Text}, {"POSITION", K::Text}, {"EDUCATION", K::Text}, {"NOTES", K::Text},
    };
    // Each scale gives three fields, for example "EI", "EISCORE" and "EIDISCREP". Only the first
    // is a PoleLetter field, whose name must begin with its two permitted letters because
    // unwrittenReason takes them from there.
    for (const char* pair : {"EI", "SN", "TF", "JP"}) {
        const QString p = QString::fromLatin1(pair);
        fields.push_back({p, K::Text, Written::PoleLetter});
        fields.push_back({p + QStringLiteral("SCORE"), K::WholeNumber});
        fields.push_back({p + QStringLiteral("DISCREP"), K::WholeNumber});
    }
    // Gives sixteen names, "ERaw" to "PRaw" and then "ERawDiscrep" to "PRawDiscrep".
    for (const char* suffix : {"Raw", "RawDiscrep"})
        for (const char pole : {'E', 'I', 'S', 'N', 'T', 'F', 'J', 'P'})
            fields.push_back({QChar::fromLatin1(pole) + QString::fromLatin1(suffix), K::WholeNumber});
    fields.push_back({QStringLiteral("Form"), K::Text, Written::FormLetter});
    for (const char* name : {"CPPScoring", "Field6", "Field7", "Field8", "Field9"})
        fields.push_back({QString::fromLatin1(name), K::Text});
    fields.push_back({QStringLiteral("PrintIndividual"), K::YesNo});
    // Numbers are padded to two digits, giving "Q01" to "Q96".
    for (int q = 1; q <= 96; ++q)
        fields.push_back({QStringLiteral("Q%1").arg(q, 2, 10, QLatin1Char('0')), K::Text});
    return fields;
}

}  // namespace

const std::vector<CopiedField>& groupFields()
{
    static const std::vector<CopiedField> fields = {
        {QStringLiteral("GroupID"), FieldKind::WholeNumber},
        {QStringLiteral("Company"), FieldKind::Text},
        {QStringLiteral("Group"), FieldKind::Text},
        {QStringLiteral("PrintGroup"), FieldKind::YesNo},
        {QStringLiteral("Form"), FieldKind::Text, Written::FormLetter},
    };
    return fields;
}

const std::vector<CopiedField>& personFields()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<CopiedField> fields = makePersonFields();
    return fields;
}

bool convertValue(FieldKind kind, const QVariant& old, QVariant* converted)
{
    const ValueClass from = classOf(old);
    for (const Rule& rule : kRules)
        if (rule.to == kind && rule.from == from) {
            // The conversion writes to a local value, so `*converted` stays untouched when it
            // fails.
            QVariant out;
            if (!rule.convert(old, &out))
                return false;
            *converted = out;
            return true;
        }
    return false;
}

// The copier counts refused rows under the returned text, so rows refused for the same cause must
// get the same words. That is why the text names the field or scale but not the offending value.
QString unwrittenReason(const CopiedField& field, const QVariant& converted)
{
    // Null passes for every field; a missing key is refused separately by the copier.
    if (converted.isNull())
        return {};
    switch (field.written) {
    case Written::PoleLetter: {
        // The record window's letter boxes take the scale's two letters only; a blank is an
        // empty box. The raw-points scoring writes one of the two.
        const QChar first = field.name.at(0);
        const QChar second = field.name.at(1);
        for (const QChar c : converted.toString()) {
            const QChar upper = c.toUpper();
            if (upper != first && upper != second && c != QLatin1Char(' '))
                return QStringLiteral("a letter other than %1 or %2 for %1/%2").arg(first).arg(second);
        }
        return {};
    }
    case Written::FormLetter: {
        // "G", "M" or "C" as the groups editor writes them; any other letter reads as PCI.
        const QString form = converted.toString().trimmed();
        // Empty or blank text passes, and so does " g "; "GM" and "7" are refused. The trimming
        // serves this test only, and the value is written as it was.
        if (form.size() > 1 || (form.size() == 1 && !form.at(0).isLetter()))
            return QStringLiteral("a form kind that is not a single letter");
        return {};
    }
    case Written::Anything:
        break;
    }
    // Reached only for fields marked Anything, since the other two cases return. Conversion allows
    // 64-bit numbers, so the 32-bit range is enforced here: 2147483647 passes and 2147483648
    // refuses the row.
    if (field.kind == FieldKind::WholeNumber) {
        const qlonglong n = converted.toLongLong();
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            return QStringLiteral("a number outside %1 to %2 in %3")
                .arg(std::numeric_limits<qint32>::min())
                .arg(std::numeric_limits<qint32>::max())
                .arg(field.name);
    }
    return {};
}

}  // namespace importer
