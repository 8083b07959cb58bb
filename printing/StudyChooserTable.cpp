#include "printing/StudyChooserTable.h"

namespace printing {

namespace {

const std::vector<ChooserStudy> kStudies = {
    {"chkRiskFactors", "Risk Factors", &ChooserFlags::gStudyRiskFactors, "Pelk - Risk Factors"},
    {"chkConstellations", "Constellations", &ChooserFlags::gStudyConstellations, "Pelk - Constellations"},
    {"chkSortConstellations", "Constellations Sorted By Risk Factors", &ChooserFlags::gStudySortedConstellations,
     "Pelk - Constellations Sorted By Risk Factors"},
    {"chkThemes", "Theme Groupings", &ChooserFlags::gStudyThemes, "Pelk - Theme Groupings"},
};

}  // namespace

const std::vector<ChooserStudy>& studyChooserTable() { return kStudies; }

}  // namespace printing
