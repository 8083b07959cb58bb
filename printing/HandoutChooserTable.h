#pragma once
// The handouts of "Additional Handouts", each once: its box in the chooser and its run(s) in the
// handouts batch. The sixteen type boxes and their copy boxes are the chooser's own.

#include <vector>

namespace printing {

// Where a box stands in the window.
enum class HandoutStand {
    Lead,               // upper part, bold on a line of its own; selects all of the members after it
    Member,             // upper part, indented under the lead before it, one under the other
    MemberBeside,       // the same, side by side
    ProfileAll,         // lower panel, in the profile column `column`: that profile for every type
    ProfileIndividual,  // beside it: that profile of each picked type
    TemperamentAll,     // the temperament row: a handout of its own, and selects the temperaments
    Temperament,
};

// The memo text of a run.
enum class HandoutMemo {
    None,     // one run; the memo text stays as it stands
    File,     // one run fed the memo text `memoName` of the memo folder
    PerType,  // one run per picked type with that type's copies, fed "<type in lower case><memo>"
};

struct HandoutItem {
    const char* box;      // the box's object name
    const char* caption;
    int windowPlace;      // the box's place among the chooser's boxes, from 0
    HandoutStand stand;
    int column;           // upper part 0 to 2, profiles 0 to 3; 0 in the temperament row
    int flag;             // the handout's number in the ticked handouts; -1: a select-all box, which runs nothing
    const char* name;     // the template's base name; nullptr for a select-all box
    bool formM;           // the Form M box puts "M" in front of the name (before the colour "C")
    HandoutMemo memo;
    const char* memoName;  // the memo text's file name, or the ending of each type's
};

// Every box, in the order the batch runs the handouts; a select-all box stands before its members.
const std::vector<HandoutItem>& handoutChooserTable();

// The same boxes in the order the chooser makes them: the upper part column by column, then the
// profiles column by column, then the temperament row.
std::vector<const HandoutItem*> handoutWindowOrder();

// The profile columns of the lower panel, and the head of column `column`: the book or theme its
// "All" and "Individual" boxes print.
inline constexpr int kHandoutProfileColumns = 4;
const char* handoutProfileHead(int column);

}  // namespace printing
