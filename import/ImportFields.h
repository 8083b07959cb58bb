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

// What a field of a copied row holds beyond its kind, as the program writes it.
enum class Written {
    Anything,
    PoleLetter,  // letters of the scale the field is named after ("EI": E or I, either case)
    FormLetter,  // a form kind: one letter
};

struct CopiedField {
    QString name;
    FieldKind kind;
    Written written = Written::Anything;
};

// Table Groups: GroupID, Company, Group, PrintGroup, Form (Counter is not copied).
const std::vector<CopiedField>& groupFields();
// Table MBTI: the 142 fields from GroupID to Q96 (Field1 to Field5, Q17b and Q97 to Q126 are not
// copied and keep what the template gives a new row).
const std::vector<CopiedField>& personFields();

// Converts an old value (null, QString, a whole number, double, bool, QDate or QDateTime) for a
// field of `kind`. False when the new field cannot take it (bytes among them: no field of ours
// holds any); the field is then left as the template has it.
bool convertValue(FieldKind kind, const QVariant& old, QVariant* converted);

// Why a converted value is one that no version of the program could have written into the field,
// in words for the count of rows not copied; empty when it could have. Whole numbers go beyond
// what the older engine keeps (its Long Integer) only in a damaged or foreign file.
QString unwrittenReason(const CopiedField& field, const QVariant& converted);

}  // namespace importer
