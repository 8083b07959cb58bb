/*
 * Checks a typed person record against an ordered table of rules, working on text values alone.
 * makeRules fills the table through small Condition helpers, and entryRules hands out the one
 * shared copy. firstBrokenRule walks it and stops at the first failing row, while
 * rulesBrokenInOtherKind collects the failing rows that only the second form kind applies. Both go
 * through breaks, which drops a row by form kind, sex and inconsistency guard before fails tests
 * the box. Rules are passed around as table indices.
 */
#include "entry/EntryRules.h"

#include "entry/EntryForm.h"

#include <cmath>

namespace entry {

namespace {

Condition is(Test test)
{
    Condition c;
    c.test = test;
    return c;
}

// The low end stays at -1e300, so only large values fail. The bound itself passes: above(21)
// accepts 21 and fails 22.
Condition above(double high)
{
    Condition c;
    c.test = Test::Outside;
    c.high = high;
    return c;
}

Condition below(double low)
{
    Condition c;
    c.test = Test::Outside;
    c.low = low;
    return c;
}

Condition outside(double low, double high)
{
    Condition c;
    c.test = Test::Outside;
    c.low = low;
    c.high = high;
    return c;
}

// Below 0, or above the maximum of the pole the letter box names.
Condition poleBound(session::Field letter, LetterMatch match, const QString& firstPole,
                    double firstMax, const QString& secondPole, double secondMax)
{
    Condition c;
    c.test = Test::BeyondPoleBound;
    c.letter = letter;
    c.match = match;
    c.firstPole = firstPole;
    c.firstMax = firstMax;
    c.secondPole = secondPole;
    c.secondMax = secondMax;
    return c;
}

using F = session::Field;
constexpr LetterMatch Upper = LetterMatch::UpperCased;
// The strength rows use Upper and the inconsistency rows Exact. With a letter typed as "e", the
// Form G strength still has its maximum of 51, while row A7 only tests whether the inconsistency
// is below 0.
constexpr LetterMatch Exact = LetterMatch::Exact;
constexpr bool Incons = true;  // the row runs only when an inconsistency was typed
// This is the value for onlyWithInconsistency, so false means that the row has no guard and also
// runs on "" and "0".
constexpr bool Always = false;

// Row order decides which message appears. The TextEmpty row of a score has to come before its
// number rows: "" reads as 0, which is even, so A3 placed ahead of A2 would report an empty Form G
// score as not odd. Form M maxima and minima sit in separate rows where one is a Notice and the
// other a Question. An id is no unique key, since C9 and C10 each stand on two rows; the index
// identifies a row.
std::vector<EntryRule> makeRules()
{
    using enum Forms;
    using enum Sex;
    using enum Test;
    using enum Kind;
    using enum Action;
    // The messages are the program's own, irregular punctuation included.
    // id, forms, sex, guard, box, fails when, kind, message, action
    return {
        {"1", All, Any, Always, F::FirstName, is(TextEmpty), Error, "No first name entered!", FocusOnly},
        {"2", All, Any, Always, F::LastName, is(TextEmpty), Error, "No last name entered!", FocusOnly},
        {"3", All, Any, Always, F::Gender, is(NotMOrF), Error, "Gender (F/M) is required!", FocusOnly},

        // E/I: a Form G score is tested for oddness before its bounds.
        {"A1", All, Any, Always, F::EI, is(LetterEmpty), Error, "No E/I preference entered!", FocusOnly},
        {"A2", All, Any, Always, F::EIScore, is(TextEmpty), Error, "No E/I preference strength entered!", FocusOnly},
        {"A3", G, Any, Always, F::EIScore, is(Even), Error, "E/I preference strength must be odd!", Empty},
        {"A4", G, Any, Always, F::EIScore, poleBound(F::EI, Upper, "E", 51, "I", 57), Error,
         "E/I preference strength out of bounds! (Highest E=51, I=57)!", Empty},
        {"A5", M, Any, Always, F::EIScore, above(21), Notice, "E/I preference clarity out of bounds! (Highest=21)!", Empty},
        {"A6", M, Any, Always, F::EIScore, below(11), Question, "E/I preference clarity out of bounds! (Lowest=11)", SetZero},
        {"A7", G, Any, Incons, F::EIDiscrep, poleBound(F::EI, Exact, "E", 13, "I", 11), Error,
         "E/I word pair inconsistency out of bounds!", Empty},
        {"A8", NotG, Any, Incons, F::EIDiscrep, outside(0, 6), Error, "E/I word pair inconsistency out of bounds!", Empty},
        {"A9", G, Any, Incons, F::EIDiscrep, is(EvenNotZero), Error, "E/I word pair inconsistency must be odd!", Empty},

        // S/N: oddness before bounds, as E/I.
        {"B1", All, Any, Always, F::SN, is(LetterEmpty), Error, "No S/N preference entered!", FocusOnly},
        {"B2", All, Any, Always, F::SNScore, is(TextEmpty), Error, "No S/N preference strength entered!", FocusOnly},
        {"B3", G, Any, Always, F::SNScore, is(Even), Error, "S/N preference strength must be odd!", Empty},
        {"B4", G, Any, Always, F::SNScore, poleBound(F::SN, Upper, "S", 67, "N", 51), Error,
         "S/N preference strength out of bounds! (Highest S=67, N=51)!", Empty},
        {"B5", M, Any, Always, F::SNScore, above(26), Notice, "S/N preference clarity out of bounds! (Highest=26)!", Empty},
        {"B6", M, Any, Always, F::SNScore, below(13), Question, "S/N preference clarity out of bounds! (Lowest=13)!", Empty},
        {"B7", G, Any, Incons, F::SNDiscrep, poleBound(F::SN, Exact, "S", 25, "N", 39), Error,
         "S/N word pair inconsistency out of bounds!", Empty},
        {"B8", NotG, Any, Incons, F::SNDiscrep, outside(0, 17), Question, "S/N word pair inconsistency out of bounds!", Empty},
        {"B9", G, Any, Incons, F::SNDiscrep, is(EvenNotZero), Error, "S/N word pair inconsistency must be odd!", Empty},

        // T/F: bounds before oddness; the score bounds follow the gender box, the inconsistency
        // bounds and one message follow gGender.
        {"C1", All, Any, Always, F::TF, is(LetterEmpty), Error, "No T/F preference entered!", FocusOnly},
        {"C2", All, Any, Always, F::TFScore, is(TextEmpty), Error, "No T/F preference strength entered!", FocusOnly},
        {"C3", G, BoxMan, Always, F::TFScore, poleBound(F::TF, Upper, "T", 65, "F", 37), Error,
         "T/F preference strength out of bounds! (Highest T=65, F=37)", Empty},
        {"C4", G, BoxWoman, Always, F::TFScore, poleBound(F::TF, Upper, "T", 65, "F", 43), Error,
         "T/F preference strength out of bounds! (Highest T=65, F=43)", Empty},
        {"C5", M, BoxMan, Always, F::TFScore, outside(12, 24), Question,
         "T/F preference clarity out of bounds! (Lowest=12; Highest=24)", Empty},
        {"C6", M, BoxWoman, Always, F::TFScore, above(24), Notice, "T/F preference clarity out of bounds! (Highest=24)", Empty},
        {"C7", M, BoxWoman, Always, F::TFScore, below(12), Question, "T/F preference clarity out of bounds! (Lowest=12)", Empty},
        {"C8", G, Any, Always, F::TFScore, is(Even), Error, "T/F preference strength must be odd!", Empty},
        {"C9", G, HandoverMan, Incons, F::TFDiscrep, poleBound(F::TF, Exact, "T", 27, "F", 49), Error,
         "T/F word pair inconsistency out of bounds!", Empty},
        {"C9", G, HandoverNotMan, Incons, F::TFDiscrep, poleBound(F::TF, Exact, "T", 25, "F", 49), Error,
         "T/F word pair inconsistency out of bounds!", Empty},
        {"C10", G, HandoverMan, Incons, F::TFDiscrep, is(EvenNotZero), Error, "T/F word pair inconsistency must be odd!", Empty},
        {"C10", G, HandoverNotMan, Incons, F::TFDiscrep, is(EvenNotZero), Error, "T/F word pair inconsistency must be odd", Empty},
        {"C11", NotG, Any, Incons, F::TFDiscrep, outside(0, 18), Question, "T/F word pair inconsistency out of bounds!", Empty},

        // J/P: bounds before oddness, as T/F.
        {"D1", All, Any, Always, F::JP, is(LetterEmpty), Error, "No J/P preference entered!", FocusOnly},
        {"D2", All, Any, Always, F::JPScore, is(TextEmpty), Error, "No J/P preference strength entered!", FocusOnly},
        {"D3", G, Any, Always, F::JPScore, poleBound(F::JP, Upper, "J", 55, "P", 61), Error,
         "J/P preference strength out of bounds! (Highest J=55, P=61)", Empty},
        {"D4", M, Any, Always, F::JPScore, above(22), Notice, "J/P preference clarity out of bounds! (Highest=22)", Empty},
        {"D5", M, Any, Always, F::JPScore, below(11), Question, "J/P preference clarity out of bounds! (Lowest=11)", Empty},
        {"D6", G, Any, Always, F::JPScore, is(Even), Error, "J/P preference strength must be odd!", Empty},
        {"D7", G, Any, Incons, F::JPDiscrep, poleBound(F::JP, Exact, "J", 23, "P", 21), Error,
         "J/P word pair inconsistency out of bounds!", Empty},
        {"D8", NotG, Any, Incons, F::JPDiscrep, outside(0, 6), Question, "J/P word pair inconsistency out of bounds!", Empty},
        {"D9", G, Any, Incons, F::JPDiscrep, is(EvenNotZero), Error, "J/P word pair inconsistency must be odd!", Empty},

        // PCI ranges run after all four scales, so a missing letter or score is reported first.
        {"E1", PCI, Any, Always, F::EIScore, outside(1, 30), Notice, "E/I preference clarity out of bounds! (Must be 1-30)!", Empty},
        {"E2", PCI, Any, Always, F::SNScore, outside(1, 30), Notice, "S/N preference clarity out of bounds! (Must be 1-30)!", Empty},
        {"E3", PCI, Any, Always, F::TFScore, outside(1, 30), Notice, "T/F preference clarity out of bounds! (Must be 1-30)!", Empty},
        {"E4", PCI, Any, Always, F::JPScore, outside(1, 30), Notice, "J/P preference clarity out of bounds! (Must be 1-30)!", Empty},
    };
}

}  // namespace

const std::vector<EntryRule>& entryRules()
{
    // Built on the first call and never changed afterwards, so references and indices into it stay
    // valid while the program runs.
    static const std::vector<EntryRule> rules = makeRules();
    return rules;
}

namespace {

bool appliesTo(Forms forms, session::FormKind kind)
{
    switch (forms) {
    case Forms::All: return true;
    case Forms::G: return kind == session::FormKind::G;
    case Forms::M: return kind == session::FormKind::M;
    case Forms::NotG: return kind != session::FormKind::G;
    case Forms::PCI: return kind == session::FormKind::PCI;
    }
    return false;
}

// The two box cases leave a gap: a gender of "" or "m" matches neither, so C3 to C7 pass it over,
// and row 3 reports it earlier in the chain. The two hand-over cases cover every value between
// them, so exactly one row of each C9 and C10 pair matches.
bool sexMatches(Sex sex, const session::PersonRecord& record, const QString& handoverGender)
{
    switch (sex) {
    case Sex::Any: return true;
    case Sex::BoxMan: return record[session::Field::Gender] == QLatin1String("M");
    case Sex::BoxWoman: return record[session::Field::Gender] == QLatin1String("F");
    case Sex::HandoverMan: return handoverGender == QLatin1String("M");
    case Sex::HandoverNotMan: return handoverGender != QLatin1String("M");
    }
    return false;
}

// Half of it equals half of it rounded down: 0 and -2 are even, -1 is odd.
bool isEven(double v)
{
    return v / 2 == std::floor(v / 2);
}

// True means the rule is broken. The first three tests look at the raw text, the others at
// boxNumber's value, where text without a number is 0. A score of " " therefore gets past
// TextEmpty and is then caught in Form G as even, and in Form M by the minimum.
bool fails(const Condition& c, const QString& text, const session::PersonRecord& record)
{
    switch (c.test) {
    case Test::TextEmpty: return text.isEmpty();
    case Test::LetterEmpty: return text.isEmpty() || text == QLatin1String(" ");
    case Test::NotMOrF: return text != QLatin1String("M") && text != QLatin1String("F");
    case Test::Even: return isEven(boxNumber(text));
    case Test::EvenNotZero: {
        const double v = boxNumber(text);
        // Zero is let through here because the guard in breaks passes over only "" and "0"; text
        // such as "00" still arrives and reads as 0.
        return isEven(v) && v != 0;
    }
    case Test::Outside: {
        const double v = boxNumber(text);
        return v < c.low || v > c.high;
    }
    case Test::BeyondPoleBound: {
        const double v = boxNumber(text);
        QString letter = record[c.letter];
        if (c.match == LetterMatch::UpperCased)
            letter = letter.toUpper();
        // For A4, a strength of 55 breaks the rule with E (above 51) and passes with I (up to 57).
        // A letter that is neither pole leaves only the test below 0.
        return v < 0 || (letter == c.firstPole && v > c.firstMax)
               || (letter == c.secondPole && v > c.secondMax);
    }
    }
    return false;
}

// Whether the record breaks the rule when read as form kind `kind`.
bool breaks(const EntryRule& rule, const session::PersonRecord& record, session::FormKind kind,
            const QString& handoverGender)
{
    if (!appliesTo(rule.forms, kind) || !sexMatches(rule.sex, record, handoverGender))
        return false;
    const QString& typed = record[rule.box];
    // The guard compares exact text, so "00" still runs the row. The guarded rows in the table
    // accept 0 by themselves; a new one with a minimum above 0 would need this line to let an
    // empty box pass.
    if (rule.onlyWithInconsistency && (typed.isEmpty() || typed == QLatin1String("0")))
        return false;
    return fails(rule.when, typed, record);
}

}  // namespace

// Returns an index so that the caller can look up the row and, after a question answered Yes, go
// on from one past it; the same index would find the same row again. An otherwise complete Form G
// record with E and 52 breaks both A3 and A4, but only A3, index 5, is returned. A start beyond
// the table gives nullopt.
std::optional<std::size_t> firstBrokenRule(const session::PersonRecord& record, session::FormKind kind,
                                           const QString& handoverGender, std::size_t from)
{
    const std::vector<EntryRule>& rules = entryRules();
    for (std::size_t i = from; i < rules.size(); ++i)
        if (breaks(rules[i], record, kind, handoverGender))
            return i;
    return std::nullopt;
}

// Does not stop at the first hit and ignores Kind, so questions and notices are listed beside
// errors. A Form G record with E and a strength of 51 read as PCI yields E1, because 51 is above
// 30. From Form M to PCI the NotG rows are skipped as shared, which leaves E1 to E4 to test.
std::vector<std::size_t> rulesBrokenInOtherKind(const session::PersonRecord& record, session::FormKind from,
                                                session::FormKind to)
{
    std::vector<std::size_t> broken;
    const std::vector<EntryRule>& rules = entryRules();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const EntryRule& rule = rules[i];
        // A row that both kinds apply reads the value alike in both; a box that holds nothing has
        // no value to misread (the rows of every kind report a missing one).
        if (appliesTo(rule.forms, from) || record[rule.box].isEmpty())
            continue;
        if (breaks(rule, record, to, record[session::Field::Gender]))
            broken.push_back(i);
    }
    return broken;
}

// Only works out the text and leaves writing it to the caller. The "0" from SetZero counts as
// typed text, so the TextEmpty row lets it pass.
QString textAfterAction(const EntryRule& rule, const QString& typed)
{
    switch (rule.action) {
    case Action::FocusOnly: return typed;
    // A null QString equals "" and is empty, so an emptied score is next reported by its TextEmpty
    // row, while an emptied inconsistency is passed over by the guard.
    case Action::Empty: return QString();
    case Action::SetZero: return QStringLiteral("0");
    }
    return typed;
}

}  // namespace entry
