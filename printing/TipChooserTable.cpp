/*
 * Holds the constant table of trainer tips, from which tipOrder makes the list that PrintTipBatch
 * walks. Rows are matched to the ticks by their tip number, not by their position or box name:
 * "Check18" is tip 19, and tip 6 comes after tip 17. The select-all row has a null name, and that
 * is what keeps it out of the batch. A report's name stands without extension, because ".RSW" is
 * added when it runs, while a document's name is the full file name and needs a title to be shown
 * by.
 */
#include "printing/TipChooserTable.h"

namespace printing {

namespace {

// The flag index is not always the number in the box's name: the boxes were added over time and
// the names kept.
const std::vector<ChooserTip> kTips = {
    {"Check1", "&Administering the MBTI", false, false, 1, "Administering the MBTI", false, nullptr},
    {"Check2", "&Ethical Considerations", false, false, 2, "Ethical Considerations", false, nullptr},
    {"Check3", "&Group and Modal Type Considerations", false, false, 3, "Group Modal Tips", false, nullptr},
    {"Check4", "Arc&hiving Your Data With ZARU", false, false, 4, "ZARU Data Letter", false, nullptr},
    {"Check5", "&Large Group Considerations", false, false, 5, "Large Group Tips", false, nullptr},
    {"Check7", "&Materials List", false, false, 7, "Materials Kit", false, nullptr},
    {"Check8", "All &Non-Diverse Groups (Typologically)", false, false, 0, nullptr, false, nullptr},
    {"Check9", "&Dealing with Non-Diverse Groups", false, true, 9, "Non Diverse Groups", false, nullptr},
    {"Check10", "An E&xercise for Non-Diverse Groups", false, true, 10, "Non Diverse Groups Exercise", false, nullptr},
    {"Check11", "&Organizing and Analyzing Your Data", false, false, 11, "Organizing the Data", false, nullptr},
    {"Check12", "Contracting &Questions to Ask", true, false, 12, "Contracting Questions", false, nullptr},
    {"Check13", "&Room Set-Up", true, false, 13, "Room Set up", false, nullptr},
    {"Check14", "&Conducting Workshops/Exercises", true, false, 14, "Running Workshops", false, nullptr},
    {"chkStartSN", "Starting w&ith S/N", true, false, 18, "Starting with SN", false, nullptr},
    {"Check15", "&Selecting Groups for Exercises", true, false, 15, "Selecting Groups", false, nullptr},
    {"Check16", "S&toring Your Scored Data", true, false, 16, "Storing Scored Data", false, nullptr},
    {"Check17", "&Working With Two Trainers", true, false, 17, "Working With Two Trainers", false, nullptr},
    {"Check6", "Matc&hing Your Type With Your Client's", true, false, 6, "matchi~1.doc", true,
     "Matching Your Type With Your Client's"},
    {"Check18", "What's New With &Form M?", true, false, 19, "Whats New With Form M", false, nullptr},
    {"Check19", "Type Concepts Introduction", true, false, 20, "korvan~1.doc", true, "Type Concepts Introduction"},
    {"Check29", "&Introductory Workshop Memo", true, false, 21, "sample~1.doc", true, "Introductory Workshop Memo"},
};

}  // namespace

// Hands out the table by reference. Since tipOrder copies the named rows once, on its first call,
// the rows must be complete before then and stay unchanged.
const std::vector<ChooserTip>& tipChooserTable() { return kTips; }

}  // namespace printing
