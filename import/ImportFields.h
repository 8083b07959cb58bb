#pragma once
// What the previous-version import copies: the fields of each table, in order, and how a value of
// the old file becomes a value of the new one.

#include <QString>
#include <QVariant>
#include <vector>

namespace importer {

// How the new data file keeps a field.
enum class FieldKind {
    Text,         // text as it stands
    WholeNumber,  // integer
    YesNo,        // 0 or 1
    Date,         // ISO text, yyyy-MM-dd
};

struct CopiedField {
    QString name;
    FieldKind kind;
};

// Table Groups: GroupID, Company, Group, PrintGroup, Form (Counter is not copied).
const std::vector<CopiedField>& groupFields();
// Table MBTI: the 142 fields from GroupID to Q96 (Field1 to Field5, Q17b and Q97 to Q126 are not
// copied and keep what the template gives a new row).
const std::vector<CopiedField>& personFields();

// Converts an old value (null, QString, a whole number, double, bool, QDate or QDateTime) for a
// field of `kind`. False when the new field cannot take it; the field is then left as the
// template has it.
bool convertValue(FieldKind kind, const QVariant& old, QVariant* converted);

}  // namespace importer
