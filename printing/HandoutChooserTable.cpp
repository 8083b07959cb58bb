/*
 * Holds the handouts as one constant table that serves both the window and the print batch. The
 * order of the rows is the order in which planHandoutBatch() prints the ticked ones, while each
 * row's place number gives its position in the window, and handoutWindowOrder() sorts by it. A
 * row's flag links its tick box to its report: the batch prints a row when the ticked handouts
 * contain that flag. Moving a row therefore changes the printing order only, and changing a place
 * changes the window only.
 */
#include "printing/HandoutChooserTable.h"

#include "printing/ChooserWindowOrder.h"

namespace printing {

namespace {

using S = HandoutStand;
using M = HandoutMemo;

// Makes a row for a box that has no report of its own: flag -1, no report name and no memo. The
// batch passes over it as long as -1 is not among the ticked handouts. The other rows spell out
// the same ten values: box name, caption, place, stand, column, flag, report name, whether the
// Form M letter applies, memo kind and memo file name. The places run from 0 to 49, each used
// once, so a new row needs a free place or a shift of those after it. Per-type rows also need a
// flag of their own, since profilesLeftOut() finds their runs by it.
#define SELECT_ALL(box, caption, place, column) {box, caption, place, S::Lead, column, -1, nullptr, false, M::None, nullptr}

// The window shows "Ten Commandments" above the temperament handouts and the blank report form in
// the third column; the batch runs them later. The temperament boxes are named Check4_<i>, since
// "Check40" is the Velmora "Individual" box.
const std::vector<HandoutItem> kHandouts = {
    {"Check24", "&History of the MBTI", 0, S::Lead, 0, 4, "Narrative", false, M::None, nullptr},
    {"chkTimeline", "MBTI Time&line", 1, S::Lead, 0, 40, "Timeline", false, M::None, nullptr},
    {"Check39", "&Current MBTI Forms", 2, S::Lead, 0, 42, "Current Forms", false, M::None, nullptr},
    SELECT_ALL("Check13", "All &Preference Highlights", 3, 0),
    {"Check9", "E/I", 4, S::MemberBeside, 0, 12, "Lifestyle EI Highlights", false, M::None, nullptr},
    {"Check12", "S/N", 5, S::MemberBeside, 0, 13, "Lifestyle SN Highlights", false, M::None, nullptr},
    {"Check8", "T/F", 6, S::MemberBeside, 0, 14, "Lifestyle TF Highlights", false, M::None, nullptr},
    {"Check7", "J/P", 7, S::MemberBeside, 0, 15, "Lifestyle JP Highlights", false, M::None, nullptr},
    {"Check36", "&Understanding Your Scores", 8, S::Lead, 0, 36, "Understanding Your Scores", true, M::None, nullptr},
    {"chkProblemOrder", "Problem Sol&ving Preferences", 9, S::Lead, 0, 7, "Problem Solving Order", false, M::None, nullptr},
    {"Check37", "Functio&ns and Problem Solving", 10, S::Lead, 0, 41, "Jungian Problem Solving", false, M::None, nullptr},
    {"Check18", "Types Und&er Stress", 11, S::Lead, 0, 49, "Types Under Stress new", false, M::None, nullptr},
    {"chkStressIntro", "&Stress Introduction", 12, S::Lead, 0, 50, "Stress Intro", false, M::None, nullptr},
    {"Check16", "Wo&rkshop Evaluation Form", 13, S::Lead, 0, 27, "Workshop Evaluation Form", false, M::None, nullptr},
    {"chkMirror", "Typolo&gical Mirror Handout", 14, S::Lead, 1, 56, "Typological Mirror Exercise Template", false,
     M::None, nullptr},
    SELECT_ALL("Check3", "All &Temperament Handouts", 16, 1),
    {"Check27", "Learning Style", 17, S::Member, 1, 19, "Temperament and Learning", false, M::None, nullptr},
    {"Check25", "Leadership Style", 18, S::Member, 1, 21, "Temperament and Leadership", false, M::None, nullptr},
    {"Check26", "Teaching Style", 19, S::Member, 1, 20, "Temperament and Teaching", false, M::None, nullptr},
    {"Check28", "Temperament Stick Figures", 20, S::Member, 1, 18, "Temperament Characteristics", false, M::None, nullptr},
    {"Check17", "Temperament Pictures ZNQ-VJ", 21, S::Member, 1, 65, "Temperament VJ Pictures", false, M::None, nullptr},
    {"Check23", "High Performing Teams", 22, S::Member, 1, 22, "Temperament and Teams", false, M::None, nullptr},
    {"Check19", "Ten Co&mmandments", 15, S::Lead, 1, 24, "Ten Commandments", false, M::None, nullptr},
    {"Check2", "Si&xteen Types and Teamwork", 23, S::Lead, 1, 48, "Group Pathways Pitfalls", false, M::None, nullptr},
    {"Check38", "The &Basic Three", 24, S::Lead, 1, 38, "The Basic Three", false, M::None, nullptr},
    {"Check11", "Fi&ve Steps to Resolving Conflict", 25, S::Lead, 1, 25, "Resolving Conflict", false, M::None, nullptr},
    {"chkJPStrengths", "&J/P Strengths and Weaknesses", 26, S::Lead, 2, 37, "JP Strengths and Weaknesses", false,
     M::None, nullptr},
    {"Check14", "Blan&k Type Table", 28, S::Lead, 2, 23, "Blank Type Table", false, M::None, nullptr},
    {"Check15", "Type Table - &User Inputs Numbers", 29, S::Lead, 2, 64, "Numbers Type Table", false, M::None, nullptr},
    {"chk41", "Type and &Communication Handout", 30, S::Lead, 2, 66, "Type Functions and Communication Handout", false,
     M::None, nullptr},
    {"chkTeamTypeAnalysis", "Team Type Anal&ysis Worksheet", 31, S::Lead, 2, 67, "Team Type Analysis Worksheet", false,
     M::None, nullptr},
    {"chkTypeTableAnalysis", "Type Table &Analysis Worksheet", 32, S::Lead, 2, 68, "Type Table Analysis Worksheet", false,
     M::None, nullptr},
    {"chkDecisionMakingHandout", "Decision Ma&king Handout", 33, S::Lead, 2, 69, "Decision Making Handout", false,
     M::None, nullptr},
    {"chkChangeInitiativeActionPlan", "Change &Initiative Action Plan", 34, S::Lead, 2, 70, "Change Initiative Action Plan",
     false, M::None, nullptr},
    {"chkRelationshipActionPlan", "&Relationship Action Plan", 35, S::Lead, 2, 71, "Relationship Action Plan", false,
     M::None, nullptr},
    {"chkTeamBuildingActionPlan", "&Team Building Action Plan", 36, S::Lead, 2, 72, "Team Building Action Plan", false,
     M::None, nullptr},
    {"Check34", "All", 37, S::ProfileAll, 0, 34, "All Profile QK", false, M::None, nullptr},
    {"Check35", "All", 39, S::ProfileAll, 1, 35, "All Profile QKAW", false, M::None, nullptr},
    {"Check33", "All", 41, S::ProfileAll, 2, 33, "All Profile QK16", false, M::None, nullptr},
    {"Check5", "All", 43, S::ProfileAll, 3, 62, "All Types Under Stress generic", false, M::None, nullptr},
    {"Check1", "All", 45, S::TemperamentAll, 0, 57, "All Temperament Handout", false, M::None, nullptr},
    // One report, fed the text of each temperament in turn.
    {"Check4_0", "NF", 46, S::Temperament, 0, 58, "Temperament Handout", false, M::File, "NF.txt"},
    {"Check4_1", "NT", 47, S::Temperament, 0, 59, "Temperament Handout", false, M::File, "NT.txt"},
    {"Check4_2", "SJ", 48, S::Temperament, 0, 60, "Temperament Handout", false, M::File, "SJ.txt"},
    {"Check4_3", "SP", 49, S::Temperament, 0, 61, "Temperament Handout", false, M::File, "SP.txt"},
    {"Check6", "B&lank Report Form", 27, S::Lead, 2, 51, "Report Form Blank", true, M::None, nullptr},
    // The per-type profiles never carry the Form M letter.
    {"chkGenericTypes", "Individual", 38, S::ProfileIndividual, 0, 52, "ProfileQKGeneric", false, M::PerType, "QK.txt"},
    {"Check22", "Individual", 40, S::ProfileIndividual, 1, 53, "Profile at Work Generic", false, M::PerType, "QKAW.txt"},
    {"Check40", "Individual", 42, S::ProfileIndividual, 2, 54, "Profile Velmora Generic", false, M::PerType, "16.txt"},
    {"Check10", "Individual", 44, S::ProfileIndividual, 3, 63, "Types Under Stress Generic", false, M::PerType,
     "Stress.txt"},
};

#undef SELECT_ALL

// Indexed by the column of the per-type rows, so column 3 gives "Types Under Stress". The array
// bound comes from the header: with a larger bound the extra entries would be null pointers, with
// a smaller one this would not compile.
constexpr const char* kProfileHeads[kHandoutProfileColumns] = {"Quorra", "Quorra at Work", "Velmora",
                                                               "Types Under Stress"};

}  // namespace

// Gives the rows in batch order. The table is filled during static initialisation, so code that
// runs in another file's static initialisers must not rely on it. A report name here is still
// without its prefixes: with both boxes ticked, "Report Form Blank" is run as "MCReport Form
// Blank", while "Timeline" becomes "CTimeline".
const std::vector<HandoutItem>& handoutChooserTable() { return kHandouts; }

// The pointers lead into the constant table itself, so they stay valid while the program runs and
// the caller must not delete them. A fresh vector is built and sorted at each call.
std::vector<const HandoutItem*> handoutWindowOrder()
{
    // The blank report form, fifth from the end of the table, has place 27 and so comes between
    // the J/P strengths (26) and the blank type table (28). The sort is stable: rows that shared a
    // place would keep their batch order.
    return inWindowOrder(kHandouts,
                         [](const HandoutItem& a, const HandoutItem& b) { return a.windowPlace < b.windowPlace; });
}

// The batch uses this to name, in its closing message, the "Individual" profiles that were ticked
// without a type to print. It passes the row's column, so such a row must keep the column its head
// stands in.
const char* handoutProfileHead(int column)
{
    // A column outside the range, such as -1, gives an empty string rather than a null pointer, so
    // the result can be converted to a QString without a test.
    return column >= 0 && column < kHandoutProfileColumns ? kProfileHeads[column] : "";
}

}  // namespace printing
