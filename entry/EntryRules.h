#pragma once
// The record window's entry rules as one table: a row per rule, in the order they run, and the
// check of a person's record against it. Keeping the rules as data lets each row be read and
// checked on its own; the check works on values, so it runs without a window.

#include "session/PersonRecord.h"

#include <QString>
#include <optional>
#include <vector>

namespace entry {

// Which form kinds a row applies to: NotG is Form M and PCI.
enum class Forms { All, G, M, NotG, PCI };

// Whose gender a row depends on: the gender box ("M" man, "F" woman) or the hand-over variable
// gGender ("M", or anything else).
enum class Sex { Any, BoxMan, BoxWoman, HandoverMan, HandoverNotMan };

enum class Test {
    TextEmpty,        // the box's text is ""
    LetterEmpty,      // the box's text is "" or " "
    NotMOrF,          // the box's text is neither "M" nor "F" (exact)
    Even,             // the value is even (0 and -2 are even)
    EvenNotZero,      // the value is even and not 0
    Outside,          // the value is below `low` or above `high`
    BeyondPoleBound,  // below 0, or the letter is the first pole and the value above firstMax,
                      // or the letter is the second pole and the value above secondMax
};

// How BeyondPoleBound compares the letter box: upper-cased ("e" is E) or exactly as typed.
enum class LetterMatch { UpperCased, Exact };

struct Condition {
    Test test = Test::TextEmpty;
    double low = -1e300;   // Outside
    double high = 1e300;   // Outside
    session::Field letter = session::Field::EI;  // BeyondPoleBound
    LetterMatch match = LetterMatch::UpperCased;
    QString firstPole;
    double firstMax = 0;
    QString secondPole;
    double secondMax = 0;
};

// error: focus (and change) the box, then a critical "Data Entry Problem" box; stop.
// notice: an untitled-icon "Data Entry Problem." box, then focus and change the box; stop.
// question: message + " Continue anyway?" Yes/No; No focuses and changes the box and stops,
// Yes goes on with the next row.
enum class Kind { Error, Notice, Question };

// What happens to the box besides the focus (for a question: on No).
enum class Action { FocusOnly, Empty, SetZero };

struct EntryRule {
    QString id;             // "1" to "3" for names and gender, "A1" ... "E4" for the scales
    Forms forms = Forms::All;
    Sex sex = Sex::Any;
    bool onlyWithInconsistency = false;  // runs only when the box holds neither "" nor "0"
    session::Field box = session::Field::FirstName;  // the box tested, focused and changed
    Condition when;         // the row fails when this holds
    Kind kind = Kind::Error;
    QString message;
    Action action = Action::FocusOnly;
};

// Every rule in the order the chain runs.
const std::vector<EntryRule>& entryRules();

// The first rule, at index `from` or later, that the record breaks for its form kind;
// `handoverGender` is gGender, which the T/F inconsistency rows follow. Nothing is shown.
std::optional<std::size_t> firstBrokenRule(const session::PersonRecord& record, session::FormKind kind,
                                           const QString& handoverGender, std::size_t from = 0);

// The rules that a record kept in a group of form kind `from` breaks once a group of form kind `to`
// reads it: the rows of `to` that `from` does not apply, in chain order, each passed over when its
// box holds nothing. The T/F inconsistency rows take the gender from the record's gender field, as
// gGender follows the gender box. Empty when the record fits `to` as well, and always when the two
// kinds are the same. Nothing is shown.
std::vector<std::size_t> rulesBrokenInOtherKind(const session::PersonRecord& record, session::FormKind from,
                                                session::FormKind to);

// The text the rule's action leaves in its box ("" emptied, "0", or unchanged).
QString textAfterAction(const EntryRule& rule, const QString& typed);

}  // namespace entry
