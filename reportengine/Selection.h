#pragma once
// Record selection: the strict grammar of the Filter property and of a template's own selection.
//
//   selection  := term { OR term }
//   term       := condition { AND condition }
//   condition  := field comparison value
//   field      := [ table "." ] name          (table: MBTI, CompanyG, Groups, YouPartner, Board)
//   comparison := "=" | "<>" | "<" | "<=" | ">" | ">="
//   value      := whole number | quoted text | .T. | .F.
//
// AND and OR may also be written .AND. and .OR.; keywords are read without regard to case.
// Quoted text is enclosed in double quotes (or single quotes); a quote of the same kind inside it is
// written twice: "O""Brien". Anything else is refused with a message that says where. The parsed
// selection names fields only; the data view turns it into SQL of its own with bound values.
//
// An empty field is empty text in every view, whether the file holds NULL or "": it equals "",
// comes before every other text and differs from it. A number field left empty equals no number:
// only "<>" holds for it.

#include <QList>
#include <QString>
#include <QVariant>

namespace reportengine {

enum class ValueKind { Number, Text, Flag };

struct Condition {
    QString table;       // as written, may be empty
    QString field;       // as written
    QString comparison;  // = <> < <= > >=
    ValueKind kind = ValueKind::Number;
    QVariant value;      // qlonglong, QString or bool
};

// OR of AND-terms. Empty: every record.
struct Selection {
    QList<QList<Condition>> anyOf;
    bool isEmpty() const { return anyOf.isEmpty(); }
};

struct SelectionParse {
    bool ok = false;
    Selection selection;
    QString error;  // what is wrong and where, when not ok
};

SelectionParse parseSelection(const QString& text);

// The quoted-text form of a value for a selection: the company selection is built with it.
QString quoteText(const QString& value);

// The selection written back in the grammar (the query dialog shows it; tests compare it).
QString selectionText(const Selection& selection);

}  // namespace reportengine
