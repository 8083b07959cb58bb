#include "printing/ReportsChooserTable.h"

#include <algorithm>

namespace printing {

namespace {

#define FLAG(member) ReportFlag{&ChooserFlags::member, 0}
#define TEAMWORK(i) ReportFlag{nullptr, i}
#define SELECT_ALL(box, caption, place) {box, caption, place, ReportFlag{}, nullptr, nullptr, false, false, ReportParam::None}

using P = ReportParam;

// The window shows T/F before S/N; the batch runs S/N first.
const std::vector<ChooserReport> kReports = {
    {"chkTypeChart0", "T&ype Table With Numbers", 0, FLAG(gPrintTypeTable), "Type Table", nullptr, true, false, P::WhoAmI},
    {"chkTypeChart1", "Type T&able With Percents", 1, FLAG(gPrintTypeTablePercents), "Type Table Percents", nullptr, true, false, P::WhoAmI},
    {"chkGenderNumber", "Type Table With &Gender", 2, FLAG(gPrintGenderTable), "Type Table Gender", nullptr, true, false, P::WhoAmI},
    {"chkTeamProfile", "Tea&m Type Profile", 3, FLAG(gPrintTeamProfile), "Team Profile", nullptr, true, false, P::None},
    SELECT_ALL("chkProfiles15", "All Individual &Profiles", 4),
    {"chkQK14", "&Quorra", 5, FLAG(gPrintProfile), "Profile", nullptr, true, false, P::None},
    {"chkQKAW13", "Quorra at &Work", 6, FLAG(gPrintProfileAtWork), "Profile at Work", nullptr, true, false, P::None},
    {"chkVelmora12", "&Velmora", 7, FLAG(gPrintProfileVelmora), "Profile Velmora", nullptr, true, false, P::None},
    {"chkStress0", "1&6 Types and Stress", 8, FLAG(gPrintStress), "Types Under Stress", nullptr, true, false, P::None},
    {"chkTempProfile", "&Temperaments", 9, FLAG(gPrintTemperamentProfile), "Temperament Profile", nullptr, true, false, P::None},
    SELECT_ALL("chkTeamwork0", "All Teamwor&k Profiles", 10),
    {"chkTeamComm", "&Communication", 11, TEAMWORK(1), "IndiGroup Communication", nullptr, true, false, P::None},
    {"chkTeamConflict", "Con&flict", 12, TEAMWORK(2), "IndiGroup Conflict", nullptr, true, false, P::None},
    {"chkTeamGoal", "&Goal Setting", 13, TEAMWORK(3), "IndiGroup GoalSetting", nullptr, true, false, P::None},
    {"chkTeamLead", "Lea&dership", 14, TEAMWORK(4), "IndiGroup Leadership", nullptr, true, false, P::None},
    {"chkTeamProblem", "Problem Sol&ving", 15, TEAMWORK(5), "IndiGroup ProblemSolving", nullptr, true, false, P::None},
    SELECT_ALL("chkOpposites2", "All &Opposite Lists", 16),
    {"chkEI4", "E/&I", 17, FLAG(gPrintOppositesEI), "Opposite Groupings EI", nullptr, true, false, P::None},
    {"chkSN3", "&S/N", 19, FLAG(gPrintOppositesSN), "Opposite Groupings SN", nullptr, true, false, P::None},
    {"chkTF1", "T/&F", 18, FLAG(gPrintOppositesTF), "Opposite Groupings TF", nullptr, true, false, P::None},
    {"chkJP16", "&J/P", 20, FLAG(gPrintOppositesJP), "Opposite Groupings JP", nullptr, true, false, P::None},
    {"chkUser0", "User-D&efined Cutoff Roster", 21, FLAG(gPrintCutOffRoster), "Cutoff Last Name", nullptr, true, false, P::RosterCutOff},
    {"chkReportForm11", "Report Form &1", 22, FLAG(gPrintReportForm), "Report Form", "MReport Form", false, false, P::WhoAmI},
    {"chkReportForm0", "Side &2", 23, FLAG(gPrintReportForm2), "Report Form 2", nullptr, false, false, P::None},
    {"chkHighScores", "&High Scores - Scores >=", 24, FLAG(gPrintHighScores), "High Scores", nullptr, true, false, P::HighScoreCutOff},
    {"chkLabel", "Answer Sheet &Labels", 25, FLAG(gPrintLabels), "gLabel", "Label", true, false, P::None},
    {"chkEnvelopeLabels", "En&velope Labels", 26, FLAG(gPrintEnvelopeLabels), "Score Envelope Labels", nullptr, true, false, P::None},
    {"chkCertificate", "Class Certi&ficates", 27, FLAG(gPrintCertificates), "Class Certificate", nullptr, true, false, P::None},
    {"chkNameTag", "Name &Tags", 28, FLAG(gPrintNameTags), "Name Tag", nullptr, true, false, P::None},
    {"chkNameTagType", "Name Tags &w/Type", 29, FLAG(gPrintNameTagsType), "Name Tag Type", nullptr, true, false, P::None},
    SELECT_ALL("chkRosters10", "All &Rosters", 30),
    {"chkName9", "Sorted by &Name", 31, FLAG(gPrintByName), "MBTI Results by Last Name", "MMBTI Results by Last Name", true, true, P::None},
    {"chkType8", "Sorted &by Type", 32, FLAG(gPrintByType), "MBTI Results by Type", "MMBTI Results by Type", true, true, P::None},
    {"chkTemperament5", "&Temperament", 33, FLAG(gPrintByTemperament), "MBTI Results by Temperament", nullptr, true, false, P::None},
    {"chkFunction7", "F&unction Pairs", 34, FLAG(gPrintFunctionPairs), "Function Pair", nullptr, true, false, P::None},
    {"chkDominant6", "&Dominant Alike Groups", 35, FLAG(gPrintDominant), "Dominant", nullptr, true, false, P::None},
};

#undef FLAG
#undef TEAMWORK
#undef SELECT_ALL

}  // namespace

const std::vector<ChooserReport>& reportsChooserTable() { return kReports; }

std::vector<const ChooserReport*> reportsChooserWindowOrder()
{
    std::vector<const ChooserReport*> rows;
    for (const ChooserReport& r : kReports)
        rows.push_back(&r);
    std::sort(rows.begin(), rows.end(),
              [](const ChooserReport* a, const ChooserReport* b) { return a->windowPlace < b->windowPlace; });
    return rows;
}

}  // namespace printing
