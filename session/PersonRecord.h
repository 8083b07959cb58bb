#pragma once
// The values the program's logic works on: a person's record (one row of MBTI as the record window
// shows and edits it) and the form kind a group's people took.

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace session {

// Which questionnaire a group took. Each kind has its own entry rules and scoring.
enum class FormKind { G, M, PCI };

// A group's Form letter: "M" Form M, "G" Form G, anything else PCI (compared exactly).
FormKind formKindOfLetter(const QString& formLetter);
// The record window's label: "Form G", "Form M", "PCI".
QString formKindCaption(FormKind kind);

// The fields of a person's record the record window edits. The first 23 are the person's own
// boxes, in the order the window locks them.
enum class Field {
    Title, Suffix, FirstName, LastName,
    EI, EIScore, EIDiscrep, SN, SNScore, SNDiscrep, TF, TFScore, TFDiscrep, JP, JPScore, JPDiscrep,
    TakeDate, Gender, BirthDate, Race, Education, Position, Notes,
    Form,
    // Raw points, record order E I S N T F J P; then the word-pair points in the same order.
    ERaw, IRaw, SRaw, NRaw, TRaw, FRaw, JRaw, PRaw,
    ERawDiscrep, IRawDiscrep, SRawDiscrep, NRawDiscrep, TRawDiscrep, FRawDiscrep, JRawDiscrep, PRawDiscrep,
};
inline constexpr int kFieldCount = int(Field::PRawDiscrep) + 1;
inline constexpr int kPersonFieldCount = int(Field::Notes) + 1;

// How a field is typed and stored.
enum class FieldKind {
    Text,    // as typed
    Name,    // letters, spaces and a little punctuation
    Number,  // whole numbers; empty is no value
    Date,    // shown in the person's date format, stored as ISO text
};

struct FieldInfo {
    const char* box;     // the record window's box ("txtFirstName")
    const char* column;  // the MBTI column ("FIRST_NAME")
    FieldKind kind;
};
const FieldInfo& fieldInfo(Field field);
QString boxName(Field field);
QString columnOf(Field field);
std::optional<Field> fieldOfBox(const QString& boxName);

// Scale order E/I, S/N, T/F, J/P: the letter, score and inconsistency fields of a scale.
Field letterField(int scale);
Field scoreField(int scale);
Field discrepField(int scale);
// Record order E I S N T F J P.
Field rawField(int pole);
Field rawDiscrepField(int pole);

// One person as text, exactly as typed or shown: the entry rules judge the typing, so "", " ",
// "0" and "00" stay apart. Numbers are their decimal text; dates are shown text.
class PersonRecord {
public:
    QString text(Field field) const { return m_text[std::size_t(field)]; }
    void setText(Field field, const QString& text) { m_text[std::size_t(field)] = text; }
    QString& operator[](Field field) { return m_text[std::size_t(field)]; }
    const QString& operator[](Field field) const { return m_text[std::size_t(field)]; }

    bool operator==(const PersonRecord&) const = default;

private:
    std::array<QString, kFieldCount> m_text;
};

}  // namespace session
