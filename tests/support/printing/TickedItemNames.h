#pragma once
// The reports and study reports a chooser can tick, by the names the tests' tables use for them
// ("gPrintTypeTable", "gPrintTeamwork(1)", "gStudyThemes"): one name per item, shared by the
// choosers' and the batches' tables.

#include "session/TickedItems.h"

#include <QMap>
#include <QString>

namespace testsupport {

inline const QMap<QString, session::ReportItem>& reportItemNames()
{
    using R = session::ReportItem;
    static const QMap<QString, session::ReportItem> names{
        {"gPrintTypeTable", R::TypeTable}, {"gPrintTypeTablePercents", R::TypeTablePercents},
        {"gPrintGenderTable", R::GenderTable}, {"gPrintTeamProfile", R::TeamProfile},
        {"gPrintProfile", R::Profile}, {"gPrintProfileAtWork", R::ProfileAtWork},
        {"gPrintProfileVelmora", R::ProfileVelmora}, {"gPrintStress", R::Stress},
        {"gPrintTemperamentProfile", R::TemperamentProfile},
        {"gPrintTeamwork(1)", R::TeamworkCommunication}, {"gPrintTeamwork(2)", R::TeamworkConflict},
        {"gPrintTeamwork(3)", R::TeamworkGoalSetting}, {"gPrintTeamwork(4)", R::TeamworkLeadership},
        {"gPrintTeamwork(5)", R::TeamworkProblemSolving},
        {"gPrintOppositesEI", R::OppositesEI}, {"gPrintOppositesSN", R::OppositesSN},
        {"gPrintOppositesTF", R::OppositesTF}, {"gPrintOppositesJP", R::OppositesJP},
        {"gPrintCutOffRoster", R::CutOffRoster}, {"gPrintReportForm", R::ReportForm},
        {"gPrintReportForm2", R::ReportForm2}, {"gPrintHighScores", R::HighScores},
        {"gPrintLabels", R::Labels}, {"gPrintEnvelopeLabels", R::EnvelopeLabels},
        {"gPrintCertificates", R::Certificates}, {"gPrintNameTags", R::NameTags},
        {"gPrintNameTagsType", R::NameTagsType}, {"gPrintByName", R::ByName},
        {"gPrintByType", R::ByType}, {"gPrintByTemperament", R::ByTemperament},
        {"gPrintFunctionPairs", R::FunctionPairs}, {"gPrintDominant", R::Dominant},
    };
    return names;
}

inline const QMap<QString, session::StudyItem>& studyItemNames()
{
    static const QMap<QString, session::StudyItem> names{
        {"gStudyRiskFactors", session::StudyItem::RiskFactors},
        {"gStudyConstellations", session::StudyItem::Constellations},
        {"gStudySortedConstellations", session::StudyItem::SortedConstellations},
        {"gStudyThemes", session::StudyItem::Themes},
    };
    return names;
}

// Every report item by name, 1 when ticked, else 0.
inline QMap<QString, qint16> reportFlags(const session::TickedItems& ticked)
{
    QMap<QString, qint16> flags;
    for (auto it = reportItemNames().begin(); it != reportItemNames().end(); ++it)
        flags.insert(it.key(), ticked.reports.contains(it.value()) ? 1 : 0);
    return flags;
}

// Every study item by name, 1 when ticked, else 0.
inline QMap<QString, qint16> studyFlags(const session::TickedItems& ticked)
{
    QMap<QString, qint16> flags;
    for (auto it = studyItemNames().begin(); it != studyItemNames().end(); ++it)
        flags.insert(it.key(), ticked.study.contains(it.value()) ? 1 : 0);
    return flags;
}

// Ticks the report or study item of that name; false when no item has it.
inline bool tickNamed(session::TickedItems& ticked, const QString& name)
{
    if (reportItemNames().contains(name)) {
        ticked.reports.insert(reportItemNames().value(name));
        return true;
    }
    if (studyItemNames().contains(name)) {
        ticked.study.insert(studyItemNames().value(name));
        return true;
    }
    return false;
}

}  // namespace testsupport
