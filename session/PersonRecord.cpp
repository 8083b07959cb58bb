/*
 * Ties each field of a person's record to its box, database column and kind through one constant
 * table indexed by Field. Lookups by field read that table directly, the lookup by box name
 * searches it, and the scale and pole helpers compute a Field from the enum's order. The enum, the
 * table rows and that arithmetic must therefore change together: a row out of place still compiles
 * but pairs a field with another field's box and column.
 */
#include "session/PersonRecord.h"

namespace session {

namespace {

using enum FieldKind;

// In the order of Field.
constexpr FieldInfo kFields[kFieldCount] = {
    {"txtTitle", "Field6", Text},
    {"txtSuffix", "Field7", Text},
    {"txtFirstName", "FIRST_NAME", Name},
    {"txtLastName", "LAST_NAME", Name},
    {"txtEI", "EI", Text},
    {"txtEIScore", "EISCORE", Number},
    {"txtEIDiscrep", "EIDISCREP", Number},
    {"txtSN", "SN", Text},
    {"txtSNScore", "SNSCORE", Number},
    {"txtSNDiscrep", "SNDISCREP", Number},
    {"txtTF", "TF", Text},
    {"txtTFScore", "TFSCORE", Number},
    {"txtTFDiscrep", "TFDISCREP", Number},
    {"txtJP", "JP", Text},
    {"txtJPScore", "JPSCORE", Number},
    {"txtJPDiscrep", "JPDISCREP", Number},
    {"txtTakeDate", "TAKE_DATE", Date},
    {"txtGender", "GENDER", Text},
    {"txtBirthDate", "BIRTH_DATE", Date},
    {"txtRace", "RACE", Text},
    {"txtEducation", "EDUCATION", Text},
    {"txtPosition", "POSITION", Text},
    {"txtNotes", "NOTES", Text},
    {"txtForm", "Form", Text},
    {"txtERaw", "ERaw", Number},
    {"txtIRaw", "IRaw", Number},
    {"txtSRaw", "SRaw", Number},
    {"txtNRaw", "NRaw", Number},
    {"txtTRaw", "TRaw", Number},
    {"txtFRaw", "FRaw", Number},
    {"txtJRaw", "JRaw", Number},
    {"txtPRaw", "PRaw", Number},
    {"txtERawDiscrep", "ERawDiscrep", Number},
    {"txtIRawDiscrep", "IRawDiscrep", Number},
    {"txtSRawDiscrep", "SRawDiscrep", Number},
    {"txtNRawDiscrep", "NRawDiscrep", Number},
    {"txtTRawDiscrep", "TRawDiscrep", Number},
    {"txtFRawDiscrep", "FRawDiscrep", Number},
    {"txtJRawDiscrep", "JRawDiscrep", Number},
    {"txtPRawDiscrep", "PRawDiscrep", Number},
};

}  // namespace

FormKind formKindOfLetter(const QString& formLetter)
{
    if (formLetter == QLatin1String("M"))
        return FormKind::M;
    if (formLetter == QLatin1String("G"))
        return FormKind::G;
    // An empty or lower-case letter ends here too: "m" gives PCI, not Form M.
    return FormKind::PCI;
}

QString formKindCaption(FormKind kind)
{
    switch (kind) {
    case FormKind::G: return QStringLiteral("Form G");
    case FormKind::M: return QStringLiteral("Form M");
    case FormKind::PCI: return QStringLiteral("PCI");
    }
    // Reached only by a value that is no enumerator. The switch has no default, so a compiler can
    // warn when a new kind lacks a caption.
    return {};
}

// The reference points into the constant table, so it stays valid for the whole run.
const FieldInfo& fieldInfo(Field field) { return kFields[int(field)]; }
QString boxName(Field field) { return QLatin1String(fieldInfo(field).box); }
QString columnOf(Field field) { return QLatin1String(fieldInfo(field).column); }

std::optional<Field> fieldOfBox(const QString& name)
{
    // The match is case-sensitive: "txtSN" gives SN, "txtsn" gives nothing.
    for (int i = 0; i < kFieldCount; ++i)
        if (name == QLatin1String(kFields[i].box))
            return Field(i);
    return std::nullopt;
}

// Each scale's letter, score and inconsistency fields stand together, hence the step of 3. EI is
// 4, so scale 2 gives 4 + 3 * 2 = 10, which is TF. `scale` must be 0 to 3; 4 would land on
// TakeDate.
Field letterField(int scale) { return Field(int(Field::EI) + 3 * scale); }
Field scoreField(int scale) { return Field(int(Field::EIScore) + 3 * scale); }
Field discrepField(int scale) { return Field(int(Field::EIDiscrep) + 3 * scale); }
// `pole` runs from 0 to 7: ERaw is 24, so 5 gives 29, which is FRaw, while 8 would already be
// ERawDiscrep.
Field rawField(int pole) { return Field(int(Field::ERaw) + pole); }
Field rawDiscrepField(int pole) { return Field(int(Field::ERawDiscrep) + pole); }

}  // namespace session
