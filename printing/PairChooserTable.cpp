/*
 * Holds the two fixed lists behind the pair choosers and hands out the one for a kind. A row's
 * place is its flag, counted from 1, so a row put in or moved changes the flag of those after it.
 * Reports stand before documents in both lists.
 */
#include "printing/PairChooserTable.h"

namespace printing {

namespace {

// Report names carry no ending, because ".RSW" is added at the run; document names are complete
// file names.
const std::vector<PairChoice> kCouples = {
    {"chkCommunication", "&Communication", "Communication Quorra", false},
    {"chkConflict", "&Conflict", "Conflict Quorra", false},
    {"chkFinance", "&Finance", "Finance Quorra", false},
    {"chkSexIntimacy", "&Sex and Intimacy", "Sex and Intimacy Quorra", false},
    {"chkAllCharts", "&All Charts", "VelmoraCharts.doc", true},
    {"chkCommunicationChart", "Co&mmunication", "Communication.doc", true},
    {"chkConflictChart", "Co&nflict", "Conflict.doc", true},
    {"chkFinanceChart", "F&inance", "Finance.doc", true},
    {"chkSexIntimacyChart", "S&ex and Intimacy", "SexandIntimacy.doc", true},
};

// The flags differ from the couples list: chkAllCharts is flag 6 here and flag 5 there, so ticked
// flags have meaning only together with their kind.
const std::vector<PairChoice> kWorkplace = {
    {"chkCommunication", "&Communication", "Workplace Communication", false},
    {"chkConflict", "Co&nflict", "Workplace Conflict", false},
    {"chkLeadership", "&Leadership", "Workplace Leadership", false},
    {"chkProblemSolving", "&Problem Solving", "Workplace ProblemSolving", false},
    {"chkGoalSetting", "&Goal Setting", "Workplace GoalSetting", false},
    {"chkAllCharts", "&All Handouts in One", "QKAWCharts.doc", true},
    {"chkCommunicationChart", "Co&mmunication", "WorkplaceCommunication.doc", true},
    {"chkConflictChart", "Co&nflict", "WorkplaceConflict.doc", true},
    {"chkLeadershipChart", "&Leadership", "WorkplaceLeadership.doc", true},
    {"chkProblemSolvingChart", "&Problem Solving", "WorkplaceProblemSolving.doc", true},
    {"chkGoalSettingChart", "&Goal Setting", "WorkplaceGoalSetting.doc", true},
};

}  // namespace

const std::vector<PairChoice>& pairChoices(PartnerKind kind)
{
    return kind == PartnerKind::Couples ? kCouples : kWorkplace;
}

}  // namespace printing
