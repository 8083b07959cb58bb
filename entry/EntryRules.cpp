#include "entry/EntryRules.h"

namespace entry {

namespace {

Condition is(Test test)
{
    Condition c;
    c.test = test;
    return c;
}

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
Condition poleBound(const QString& letterBox, LetterMatch match, const QString& firstPole,
                    double firstMax, const QString& secondPole, double secondMax)
{
    Condition c;
    c.test = Test::BeyondPoleBound;
    c.letterBox = letterBox;
    c.match = match;
    c.firstPole = firstPole;
    c.firstMax = firstMax;
    c.secondPole = secondPole;
    c.secondMax = secondMax;
    return c;
}

constexpr LetterMatch Upper = LetterMatch::UpperCased;
constexpr LetterMatch Exact = LetterMatch::Exact;
constexpr bool Incons = true;  // the row runs only when an inconsistency was typed
constexpr bool Always = false;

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
        {"1", All, Any, Always, "txtFirstName", is(TextEmpty), Error, "No first name entered!", FocusOnly},
        {"2", All, Any, Always, "txtLastName", is(TextEmpty), Error, "No last name entered!", FocusOnly},
        {"3", All, Any, Always, "txtGender", is(NotMOrF), Error, "Gender (F/M) is required!", FocusOnly},

        // E/I: a Form G score is tested for oddness before its bounds.
        {"A1", All, Any, Always, "txtEI", is(LetterEmpty), Error, "No E/I preference entered!", FocusOnly},
        {"A2", All, Any, Always, "txtEIScore", is(TextEmpty), Error, "No E/I preference strength entered!", FocusOnly},
        {"A3", G, Any, Always, "txtEIScore", is(Even), Error, "E/I preference strength must be odd!", Empty},
        {"A4", G, Any, Always, "txtEIScore", poleBound("txtEI", Upper, "E", 51, "I", 57), Error,
         "E/I preference strength out of bounds! (Highest E=51, I=57)!", Empty},
        {"A5", M, Any, Always, "txtEIScore", above(21), Notice, "E/I preference clarity out of bounds! (Highest=21)!", Empty},
        {"A6", M, Any, Always, "txtEIScore", below(11), Question, "E/I preference clarity out of bounds! (Lowest=11)", SetZero},
        {"A7", G, Any, Incons, "txtEIDiscrep", poleBound("txtEI", Exact, "E", 13, "I", 11), Error,
         "E/I word pair inconsistency out of bounds!", Empty},
        {"A8", NotG, Any, Incons, "txtEIDiscrep", outside(0, 6), Error, "E/I word pair inconsistency out of bounds!", Empty},
        {"A9", G, Any, Incons, "txtEIDiscrep", is(EvenNotZero), Error, "E/I word pair inconsistency must be odd!", Empty},

        // S/N: oddness before bounds, as E/I.
        {"B1", All, Any, Always, "txtSN", is(LetterEmpty), Error, "No S/N preference entered!", FocusOnly},
        {"B2", All, Any, Always, "txtSNScore", is(TextEmpty), Error, "No S/N preference strength entered!", FocusOnly},
        {"B3", G, Any, Always, "txtSNScore", is(Even), Error, "S/N preference strength must be odd!", Empty},
        {"B4", G, Any, Always, "txtSNScore", poleBound("txtSN", Upper, "S", 67, "N", 51), Error,
         "S/N preference strength out of bounds! (Highest S=67, N=51)!", Empty},
        {"B5", M, Any, Always, "txtSNScore", above(26), Notice, "S/N preference clarity out of bounds! (Highest=26)!", Empty},
        {"B6", M, Any, Always, "txtSNScore", below(13), Question, "S/N preference clarity out of bounds! (Lowest=13)!", Empty},
        {"B7", G, Any, Incons, "txtSNDiscrep", poleBound("txtSN", Exact, "S", 25, "N", 39), Error,
         "S/N word pair inconsistency out of bounds!", Empty},
        {"B8", NotG, Any, Incons, "txtSNDiscrep", outside(0, 17), Question, "S/N word pair inconsistency out of bounds!", Empty},
        {"B9", G, Any, Incons, "txtSNDiscrep", is(EvenNotZero), Error, "S/N word pair inconsistency must be odd!", Empty},

        // T/F: bounds before oddness; the score bounds follow the gender box, the inconsistency
        // bounds and one message follow gGender.
        {"C1", All, Any, Always, "txtTF", is(LetterEmpty), Error, "No T/F preference entered!", FocusOnly},
        {"C2", All, Any, Always, "txtTFScore", is(TextEmpty), Error, "No T/F preference strength entered!", FocusOnly},
        {"C3", G, BoxMan, Always, "txtTFScore", poleBound("txtTF", Upper, "T", 65, "F", 37), Error,
         "T/F preference strength out of bounds! (Highest T=65, F=37)", Empty},
        {"C4", G, BoxWoman, Always, "txtTFScore", poleBound("txtTF", Upper, "T", 65, "F", 43), Error,
         "T/F preference strength out of bounds! (Highest T=65, F=43)", Empty},
        {"C5", M, BoxMan, Always, "txtTFScore", outside(12, 24), Question,
         "T/F preference clarity out of bounds! (Lowest=12; Highest=24)", Empty},
        {"C6", M, BoxWoman, Always, "txtTFScore", above(24), Notice, "T/F preference clarity out of bounds! (Highest=24)", Empty},
        {"C7", M, BoxWoman, Always, "txtTFScore", below(12), Question, "T/F preference clarity out of bounds! (Lowest=12)", Empty},
        {"C8", G, Any, Always, "txtTFScore", is(Even), Error, "T/F preference strength must be odd!", Empty},
        {"C9", G, HandoverMan, Incons, "txtTFDiscrep", poleBound("txtTF", Exact, "T", 27, "F", 49), Error,
         "T/F word pair inconsistency out of bounds!", Empty},
        {"C9", G, HandoverNotMan, Incons, "txtTFDiscrep", poleBound("txtTF", Exact, "T", 25, "F", 49), Error,
         "T/F word pair inconsistency out of bounds!", Empty},
        {"C10", G, HandoverMan, Incons, "txtTFDiscrep", is(EvenNotZero), Error, "T/F word pair inconsistency must be odd!", Empty},
        {"C10", G, HandoverNotMan, Incons, "txtTFDiscrep", is(EvenNotZero), Error, "T/F word pair inconsistency must be odd", Empty},
        {"C11", NotG, Any, Incons, "txtTFDiscrep", outside(0, 18), Question, "T/F word pair inconsistency out of bounds!", Empty},

        // J/P: bounds before oddness, as T/F.
        {"D1", All, Any, Always, "txtJP", is(LetterEmpty), Error, "No J/P preference entered!", FocusOnly},
        {"D2", All, Any, Always, "txtJPScore", is(TextEmpty), Error, "No J/P preference strength entered!", FocusOnly},
        {"D3", G, Any, Always, "txtJPScore", poleBound("txtJP", Upper, "J", 55, "P", 61), Error,
         "J/P preference strength out of bounds! (Highest J=55, P=61)", Empty},
        {"D4", M, Any, Always, "txtJPScore", above(22), Notice, "J/P preference clarity out of bounds! (Highest=22)", Empty},
        {"D5", M, Any, Always, "txtJPScore", below(11), Question, "J/P preference clarity out of bounds! (Lowest=11)", Empty},
        {"D6", G, Any, Always, "txtJPScore", is(Even), Error, "J/P preference strength must be odd!", Empty},
        {"D7", G, Any, Incons, "txtJPDiscrep", poleBound("txtJP", Exact, "J", 23, "P", 21), Error,
         "J/P word pair inconsistency out of bounds!", Empty},
        {"D8", NotG, Any, Incons, "txtJPDiscrep", outside(0, 6), Question, "J/P word pair inconsistency out of bounds!", Empty},
        {"D9", G, Any, Incons, "txtJPDiscrep", is(EvenNotZero), Error, "J/P word pair inconsistency must be odd!", Empty},

        // PCI ranges run after all four scales, so a missing letter or score is reported first.
        {"E1", PCI, Any, Always, "txtEIScore", outside(1, 30), Notice, "E/I preference clarity out of bounds! (Must be 1-30)!", Empty},
        {"E2", PCI, Any, Always, "txtSNScore", outside(1, 30), Notice, "S/N preference clarity out of bounds! (Must be 1-30)!", Empty},
        {"E3", PCI, Any, Always, "txtTFScore", outside(1, 30), Notice, "T/F preference clarity out of bounds! (Must be 1-30)!", Empty},
        {"E4", PCI, Any, Always, "txtJPScore", outside(1, 30), Notice, "J/P preference clarity out of bounds! (Must be 1-30)!", Empty},
    };
}

}  // namespace

const std::vector<EntryRule>& entryRules()
{
    static const std::vector<EntryRule> rules = makeRules();
    return rules;
}

}  // namespace entry
