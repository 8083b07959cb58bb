/*
 * Holds one constant table that serves both the chooser window and the batch. The order of the
 * rows is the order of printing, so moving a row changes when its report runs; where its box
 * appears depends on windowPlace alone. The two orders differ in one pair: S/N has place 19 but
 * stands before T/F with place 18. PrintReportBatch walks the rows as they stand, matches each
 * item against the ticked ones and builds the file name from the name, the Form M name and the
 * scoped flag.
 */
#include "printing/ReportsChooserTable.h"

#include "printing/ChooserWindowOrder.h"

namespace printing {

namespace {

// Fills a row that prints nothing: no item, no names, no scope and no parameter. The empty item is
// what makes PrintReportBatch pass over it, so a row with a null name must never be given an item.
// The values follow the order of the fields in ChooserReport, and a field added there in the
// middle has to be added here too. The place is still needed, because the box is shown like the
// others.
#define SELECT_ALL(box, caption, place) {box, caption, place, std::nullopt, nullptr, nullptr, false, false, ReportParam::None}

using P = ReportParam;
using R = session::ReportItem;

// The window shows T/F before S/N; the batch runs S/N first.
const std::vector<ChooserReport> kReports = {
    {"chkTypeChart0", "T&ype Table With Numbers", 0, R::TypeTable, "Type Table", nullptr, true, false, P::WhoAmI},
    {"chkTypeChart1", "Type T&able With Percents", 1, R::TypeTablePercents, "Type Table Percents", nullptr, true, false, P::WhoAmI},
    {"chkGenderNumber", "Type Table With &Gender", 2, R::GenderTable, "Type Table Gender", nullptr, true, false, P::WhoAmI},
    {"chkTeamProfile", "Tea&m Type Profile", 3, R::TeamProfile, "Team Profile", nullptr, true, false, P::None},
    SELECT_ALL("chkProfiles15", "All Individual &Profiles", 4),
    {"chkQK14", "&Quorra", 5, R::Profile, "Profile", nullptr, true, false, P::None},
    {"chkQKAW13", "Quorra at &Work", 6, R::ProfileAtWork, "Profile at Work", nullptr, true, false, P::None},
    {"chkVelmora12", "&Velmora", 7, R::ProfileVelmora, "Profile Velmora", nullptr, true, false, P::None},
    {"chkStress0", "1&6 Types and Stress", 8, R::Stress, "Types Under Stress", nullptr, true, false, P::None},
    {"chkTempProfile", "&Temperaments", 9, R::TemperamentProfile, "Temperament Profile", nullptr, true, false, P::None},
    SELECT_ALL("chkTeamwork0", "All Teamwor&k Profiles", 10),
    {"chkTeamComm", "&Communication", 11, R::TeamworkCommunication, "IndiGroup Communication", nullptr, true, false, P::None},
    {"chkTeamConflict", "Con&flict", 12, R::TeamworkConflict, "IndiGroup Conflict", nullptr, true, false, P::None},
    {"chkTeamGoal", "&Goal Setting", 13, R::TeamworkGoalSetting, "IndiGroup GoalSetting", nullptr, true, false, P::None},
    {"chkTeamLead", "Lea&dership", 14, R::TeamworkLeadership, "IndiGroup Leadership", nullptr, true, false, P::None},
    {"chkTeamProblem", "Problem Sol&ving", 15, R::TeamworkProblemSolving, "IndiGroup ProblemSolving", nullptr, true, false, P::None},
    SELECT_ALL("chkOpposites2", "All &Opposite Lists", 16),
    {"chkEI4", "E/&I", 17, R::OppositesEI, "Opposite Groupings EI", nullptr, true, false, P::None},
    {"chkSN3", "&S/N", 19, R::OppositesSN, "Opposite Groupings SN", nullptr, true, false, P::None},
    {"chkTF1", "T/&F", 18, R::OppositesTF, "Opposite Groupings TF", nullptr, true, false, P::None},
    {"chkJP16", "&J/P", 20, R::OppositesJP, "Opposite Groupings JP", nullptr, true, false, P::None},
    {"chkUser0", "User-D&efined Cutoff Roster", 21, R::CutOffRoster, "Cutoff Last Name", nullptr, true, false, P::RosterCutOff},
    {"chkReportForm11", "Report Form &1", 22, R::ReportForm, "Report Form", "MReport Form", false, false, P::WhoAmI},
    {"chkReportForm0", "Side &2", 23, R::ReportForm2, "Report Form 2", nullptr, false, false, P::None},
    {"chkHighScores", "&High Scores - Scores >=", 24, R::HighScores, "High Scores", nullptr, true, false, P::HighScoreCutOff},
    {"chkLabel", "Answer Sheet &Labels", 25, R::Labels, "gLabel", "Label", true, false, P::None},
    {"chkEnvelopeLabels", "En&velope Labels", 26, R::EnvelopeLabels, "Score Envelope Labels", nullptr, true, false, P::None},
    {"chkCertificate", "Class Certi&ficates", 27, R::Certificates, "Class Certificate", nullptr, true, false, P::None},
    {"chkNameTag", "Name &Tags", 28, R::NameTags, "Name Tag", nullptr, true, false, P::None},
    {"chkNameTagType", "Name Tags &w/Type", 29, R::NameTagsType, "Name Tag Type", nullptr, true, false, P::None},
    SELECT_ALL("chkRosters10", "All &Rosters", 30),
    {"chkName9", "Sorted by &Name", 31, R::ByName, "MBTI Results by Last Name", "MMBTI Results by Last Name", true, true, P::None},
    {"chkType8", "Sorted &by Type", 32, R::ByType, "MBTI Results by Type", "MMBTI Results by Type", true, true, P::None},
    {"chkTemperament5", "&Temperament", 33, R::ByTemperament, "MBTI Results by Temperament", nullptr, true, false, P::None},
    {"chkFunction7", "F&unction Pairs", 34, R::FunctionPairs, "Function Pair", nullptr, true, false, P::None},
    {"chkDominant6", "&Dominant Alike Groups", 35, R::Dominant, "Dominant", nullptr, true, false, P::None},
};

#undef SELECT_ALL

}  // namespace

// Returns the table itself, not a copy, so callers may keep pointers to its rows, as
// PrintReportBatch does. The table is filled while the program starts; the initialiser of a global
// in another source file must not call this, since the rows may not exist yet.
const std::vector<ChooserReport>& reportsChooserTable() { return kReports; }

// Compares by place only and leaves the table untouched, so the batch order is not affected. T/F
// (18) comes out ahead of S/N (19) here, the reverse of the table. Places have to be distinct, or
// the comparison cannot tell which of two boxes comes first.
std::vector<const ChooserReport*> reportsChooserWindowOrder()
{
    return inWindowOrder(kReports,
                         [](const ChooserReport& a, const ChooserReport& b) { return a.windowPlace < b.windowPlace; });
}

}  // namespace printing
