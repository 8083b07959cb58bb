#pragma once
// The record window's entry rules as one table: a row per rule, in the order they run. The
// interpreter (ValidateEntry) walks it; keeping the rules as data lets each row be read and
// checked on its own.

#include <QString>
#include <vector>

namespace entry {

// Which form kinds a row applies to, by the form-kind label: G "Form G", M "Form M", NotG any
// label but "Form G" (Form M and PCI), PCI "PCI".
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
    QString letterBox;     // BeyondPoleBound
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
    QString box;            // the box tested, focused and changed
    Condition when;         // the row fails when this holds
    Kind kind = Kind::Error;
    QString message;
    Action action = Action::FocusOnly;
};

// Every rule in the order the chain runs.
const std::vector<EntryRule>& entryRules();

}  // namespace entry
