/*
 * Holds the constant list that ties each study box to its item and its template name.
 */
#include "printing/StudyChooserTable.h"

namespace printing {

namespace {

// Moving a row moves both the box and its run; the names carry no extension, which
// PrintStudyReports adds.
const std::vector<ChooserStudy> kStudies = {
    {"chkRiskFactors", "Risk Factors", session::StudyItem::RiskFactors, "Pelk - Risk Factors"},
    {"chkConstellations", "Constellations", session::StudyItem::Constellations, "Pelk - Constellations"},
    {"chkSortConstellations", "Constellations Sorted By Risk Factors", session::StudyItem::SortedConstellations,
     "Pelk - Constellations Sorted By Risk Factors"},
    {"chkThemes", "Theme Groupings", session::StudyItem::Themes, "Pelk - Theme Groupings"},
};

}  // namespace

const std::vector<ChooserStudy>& studyChooserTable() { return kStudies; }

}  // namespace printing
