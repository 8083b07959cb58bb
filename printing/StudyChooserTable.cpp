#include "printing/StudyChooserTable.h"

namespace printing {

namespace {

const std::vector<ChooserStudy> kStudies = {
    {"chkRiskFactors", "Risk Factors", StudyItem::RiskFactors, "Pelk - Risk Factors"},
    {"chkConstellations", "Constellations", StudyItem::Constellations, "Pelk - Constellations"},
    {"chkSortConstellations", "Constellations Sorted By Risk Factors", StudyItem::SortedConstellations,
     "Pelk - Constellations Sorted By Risk Factors"},
    {"chkThemes", "Theme Groupings", StudyItem::Themes, "Pelk - Theme Groupings"},
};

}  // namespace

const std::vector<ChooserStudy>& studyChooserTable() { return kStudies; }

}  // namespace printing
