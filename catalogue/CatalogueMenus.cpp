/*
 * Builds the catalogue's menus from one table and opens the window behind a chosen entry. The rows
 * are grouped once by parent name; addEntries then walks the groups down from a root name, making
 * a nested menu for a submenu row and an action for a row that can be run. A triggered action
 * hands its row to runEntry, which turns kind, value and window into a print request or a chooser.
 * Names are the only links of the tree, so a row whose parent matches no menu is silently left
 * out. The table is constant and static, so lists and actions can keep plain pointers to its rows.
 */
#include "catalogue/CatalogueMenus.h"

#include "catalogue/PairChoosers.h"
#include "catalogue/frmPowerPoint.h"
#include "platform/ui/Ui.h"
#include "session/Navigator.h"
#include "session/PrintRequest.h"

#include <QAction>
#include <QHash>
#include <QMenu>

namespace catalogue {

namespace {

using K = EntryKind;
using O = Opens;

// The catalogue, one row per entry: parent menu, control name, caption, kind, value, window.
const MenuEntry kEntries[] = {
    {"mnuReports", "mnuTypeChart", "Type Table with &Numbers", K::Report, 50, O::WhoPrint},
    {"mnuReports", "mnuTypeChartPercents", "Type Table with &Percents", K::Report, 109, O::WhoPrint},
    {"mnuReports", "mnuTableGenderNumber", "Type Table with &Gender (Numbers)", K::Report, 153, O::WhoPrint},
    {"mnuReports", "mnuProfiles", "&Profiles", K::Submenu, 0, O::None},
    {"mnuReports", "mnuTeamwork", "Teamwor&k Profiles", K::Submenu, 0, O::None},
    {"mnuReports", "mnuReportForm", "Report &Form", K::Report, 51, O::WhoPrint},
    {"mnuReports", "mnuReportForm2", "Report Form Side &2", K::Report, 113, O::WhoPrint},
    {"mnuReports", "mnuListing", "&Rosters", K::Submenu, 0, O::None},
    {"mnuReports", "mnuEIList", "&Es and Is Opposites", K::Report, 57, O::WhoPrint},
    {"mnuReports", "mnuSNList", "&Ss and Ns Opposites", K::Report, 58, O::WhoPrint},
    {"mnuReports", "mnuTFList", "&Ts and Fs Opposites", K::Report, 59, O::WhoPrint},
    {"mnuReports", "mnuJPList", "&Js and Ps Opposites", K::Report, 60, O::WhoPrint},
    {"mnuReports", "mnuHighScores", "&High Scores Report", K::Report, 119, O::WhoPrint},
    {"mnuReports", "mnuLabels", "Answer Sheet &Labels", K::Report, 178, O::WhoPrint},
    {"mnuReports", "mnuEnvelopeLabels", "Score En&velope Labels", K::Report, 213, O::WhoPrint},
    {"mnuReports", "mnuCertificates", "Course Certi&ficates", K::Report, 214, O::WhoPrint},
    {"mnuReports", "mnuNameTag", "Name Ta&gs", K::Report, 215, O::WhoPrint},
    {"mnuReports", "mnuNameTagType", "Name tags &w/Type", K::Report, 216, O::WhoPrint},
    {"mnuProfiles", "mnuQuorra", "&Quorra", K::Report, 45, O::WhoPrint},
    {"mnuProfiles", "mnuQuorraAtWork", "Quorra at &Work", K::Report, 46, O::WhoPrint},
    {"mnuProfiles", "mnuVelmora", "&Velmora", K::Report, 47, O::WhoPrint},
    {"mnuProfiles", "mnuStress", "Types and &Stress", K::Report, 49, O::WhoPrint},
    {"mnuProfiles", "mnuTemperamentProfiles", "Te&mperaments", K::Report, 176, O::WhoPrint},
    {"mnuProfiles", "mnuTeamProfile", "Tea&m Profile", K::Report, 181, O::WhoPrint},
    {"mnuTeamwork", "mnuTeamCommunication", "Comm&unication", K::Report, 182, O::WhoPrint},
    {"mnuTeamwork", "mnuTeamConflict", "Conf&lict", K::Report, 183, O::WhoPrint},
    {"mnuTeamwork", "mnuTeamGoalSetting", "&Goal Setting", K::Report, 184, O::WhoPrint},
    {"mnuTeamwork", "mnuTeamLeadership", "Leaders&hip", K::Report, 185, O::WhoPrint},
    {"mnuTeamwork", "mnuTeamProblemSolving", "Problem Sol&ving", K::Report, 186, O::WhoPrint},
    {"mnuListing", "mnuName", "by &Name", K::Report, 52, O::WhoPrint},
    {"mnuListing", "mnuTypeList", "by &Type", K::Report, 53, O::WhoPrint},
    {"mnuListing", "mnuFunctionPair", "by &Function Pair", K::Report, 54, O::WhoPrint},
    {"mnuListing", "mnuDominant", "by &Dominant Function", K::Report, 55, O::WhoPrint},
    {"mnuListing", "mnuTemperament", "by Te&mperament", K::Report, 56, O::WhoPrint},
    {"mnuListing", "mnuCutOff", "&User-Definable Cut-Off", K::Report, 120, O::WhoPrint},
    {"mnuWorkshop", "mnuDesigns", "&Designs", K::Submenu, 0, O::None},
    {"mnuWorkshop", "mnuEIExercises", "&E/I Exercises", K::Submenu, 0, O::None},
    {"mnuWorkshop", "mnuSNExercises", "&S/N Exercises", K::Submenu, 0, O::None},
    {"mnuWorkshop", "mnuTFExercises", "&T/F Exercises", K::Submenu, 0, O::None},
    {"mnuWorkshop", "mnuJPExercises", "&J/P Exercises", K::Submenu, 0, O::None},
    {"mnuWorkshop", "mnuTemperamentExercises", "Te&mperament Exercises", K::Submenu, 0, O::None},
    {"mnuWorkshop", "mnuEINotes", "Presentation Notes &E/I", K::Report, 94, O::HowManyPrint},
    {"mnuWorkshop", "mnuSNNotes", "Presentation Notes &S/N", K::Report, 95, O::HowManyPrint},
    {"mnuWorkshop", "mnuTFNotes", "Presentation Notes &T/F", K::Report, 96, O::HowManyPrint},
    {"mnuWorkshop", "mnuJPNotes", "Presentation Notes &J/P", K::Report, 97, O::HowManyPrint},
    {"mnuDesigns", "mnuHalfDay", "&Half-Day Introduction", K::Design, 2, O::HowManyPrint},
    {"mnuDesigns", "mnuOneIntro", "&One-Day Introduction", K::Design, 1, O::HowManyPrint},
    {"mnuDesigns", "mnuPelks8Group", "Pelk's &Famous Never Let You Down Eight Group Series", K::Submenu, 0, O::None},
    {"mnuDesigns", "mnuDesignIdeas", "&Designs Ideas When There Is Not Adequate Time", K::Report, 63, O::HowManyPrint},
    {"mnuPelks8Group", "mnuPelkSeries", "&One-Day or Half-Day", K::Report, 62, O::HowManyPrint},
    {"mnuPelks8Group", "mnuPelkHalf", "Less than &Half-Day", K::Report, 123, O::HowManyPrint},
    {"mnuPelks8Group", "mnuPelkUnderrep", "&Underrepresented Preference(s)", K::Report, 124, O::HowManyPrint},
    {"mnuPelks8Group", "mnuPelkSmallGroup", "&Small Group (6-12 Participants)", K::Report, 125, O::HowManyPrint},
    {"mnuEIExercises", "mnuIdealWeekend", "The Ideal &Weekend - Basics", K::Report, 64, O::HowManyPrint},
    {"mnuEIExercises", "mnuLooseLips", "&Loose Lips Sink Ships - Basics", K::Report, 65, O::HowManyPrint},
    {"mnuEIExercises", "mnuEILineUp", "The &Continuum - Basics", K::Report, 66, O::HowManyPrint},
    {"mnuEIExercises", "mnuSep8", "-", K::Separator, 0, O::None},
    {"mnuEIExercises", "mnuEIMovingLineUp", "The &Moving Continuum - Beyond Basics", K::Report, 67, O::HowManyPrint},
    {"mnuEIExercises", "mnuEnergyAssessment", "Organizational &Energy Assessment - Beyond Basics", K::Report, 68, O::HowManyPrint},
    {"mnuEIExercises", "mnuEIGetting", "&Getting to Know You - Beyond Basics", K::Report, 166, O::HowManyPrint},
    {"mnuEIExercises", "mnuEISpeakUp", "&Speak Up/Bite Your Tongue - Beyond Basics", K::Report, 165, O::HowManyPrint},
    {"mnuEIExercises", "mnuEIGiftofPerception", "The &Gift of Perception - Beyond Basics", K::Report, 200, O::HowManyPrint},
    {"mnuSNExercises", "mnuDescribeAnything", "Describe a &Picture - Basics (Whole Group)", K::Report, 70, O::HowManyPrint},
    {"mnuSNExercises", "mnuDescribePicture", "Describe (&Anything) - Basics", K::Report, 69, O::HowManyPrint},
    {"mnuSNExercises", "mnuSpaghetti", "&Spaghetti and Meatballs - Basics", K::Report, 71, O::HowManyPrint},
    {"mnuSNExercises", "mnuOnTheRoadAgain", "On the &Road Again - Basics", K::Report, 72, O::HowManyPrint},
    {"mnuSNExercises", "mnuSNLineUp", "The &Continuum - Basics", K::Report, 73, O::HowManyPrint},
    {"mnuSNExercises", "mnuSNTrainerGoneMad", "&Trainer Gone Mad - Basics", K::Report, 167, O::HowManyPrint},
    {"mnuSNExercises", "mnuSNLetsTakeAWalk", "Let's Take a &Walk - Basics", K::Report, 205, O::HowManyPrint},
    {"mnuSNExercises", "mnuSep7", "-", K::Separator, 0, O::None},
    {"mnuSNExercises", "mnuSNMovingLineUp", "The &Moving Continuum - Beyond Basics", K::Report, 74, O::HowManyPrint},
    {"mnuSNExercises", "mnuTeachersDilemma", "Teacher's &Dilemma - Beyond Basics", K::Report, 75, O::HowManyPrint},
    {"mnuSNExercises", "mnuSNGettingtoKnowYou", "&Getting to Know You - Beyond Basics", K::Report, 177, O::HowManyPrint},
    {"mnuSNExercises", "mnuSNAdvantagesDisadvantages", "&Advantages and Disadvantages - Beyond Basics", K::Report, 199, O::HowManyPrint},
    {"mnuTFExercises", "mnuGoTeamGo", "&Go, Team, Go - Basics", K::Report, 76, O::HowManyPrint},
    {"mnuTFExercises", "mnuTFLineUp", "The &Continuum - Basics", K::Report, 77, O::HowManyPrint},
    {"mnuTFExercises", "mnuDefineAnything", "&Define \"A Concept\" - Basics", K::Report, 78, O::HowManyPrint},
    {"mnuTFExercises", "mnuGettingFeedback", "&Receiving Feedback - Basics", K::Report, 79, O::HowManyPrint},
    {"mnuTFExercises", "mnuSep6", "-", K::Separator, 0, O::None},
    {"mnuTFExercises", "mnuTFMovingLineUp", "The &Moving Continuum - Beyond Basics", K::Report, 80, O::HowManyPrint},
    {"mnuTFExercises", "mnuGoodFight", "Putting Up a Good &Fight - Beyond Basics", K::Report, 81, O::HowManyPrint},
    {"mnuTFExercises", "mnuLittleLeague", "&Little League Dilemma - Beyond Basics", K::Report, 82, O::HowManyPrint},
    {"mnuTFExercises", "mnuTFDecisions", "Decisions in the &Rear View Mirror - Beyond Basics", K::Report, 168, O::HowManyPrint},
    {"mnuTFExercises", "mnuTFGettingtoKnowYou", "Getting to &Know You - Beyond Basics", K::Report, 169, O::HowManyPrint},
    {"mnuJPExercises", "mnuLifestyles", "&Lifestyles of the Js and Ps - Basics", K::Report, 83, O::HowManyPrint},
    {"mnuJPExercises", "mnuJPFishbowl", "J/P &Fishbowl - Basics", K::Report, 84, O::HowManyPrint},
    {"mnuJPExercises", "mnuPickUpSticks", "&Pick-up Sticks - Basics", K::Report, 85, O::HowManyPrint},
    {"mnuJPExercises", "mnuMagicalMysteryTour", "&Magical Mystery Tour - Basics", K::Report, 192, O::HowManyPrint},
    {"mnuJPExercises", "mnuJPLineUp", "The &Continuum - Basics", K::Report, 86, O::HowManyPrint},
    {"mnuJPExercises", "mnuSep5", "-", K::Separator, 0, O::None},
    {"mnuJPExercises", "mnuJPMovingLineUp", "The &Moving Continuum - Beyond Basics", K::Report, 87, O::HowManyPrint},
    {"mnuJPExercises", "mnuKillTrainer", "&Putting Private Preferences Public - Beyond Basics", K::Report, 88, O::HowManyPrint},
    {"mnuJPExercises", "mnuJPGettingtoKnowYou", "&Getting to Know You - Beyond Basics", K::Report, 171, O::HowManyPrint},
    {"mnuJPExercises", "mnuJPLoosenUpTightenUp", "&Loosen Up/Tighten Up - Beyond Basics", K::Report, 170, O::HowManyPrint},
    {"mnuTemperamentExercises", "mnuCreativeTemperaments", "&Creative Temperaments - Basics", K::Report, 89, O::HowManyPrint},
    {"mnuTemperamentExercises", "mnuBeware", "&Beware of Temperament - Basics", K::Report, 90, O::HowManyPrint},
    {"mnuTemperamentExercises", "mnuTemperamentSymbols", "Temperament &Symbols - Basics", K::Report, 91, O::HowManyPrint},
    {"mnuTemperamentExercises", "mnuFoolproofList", "The &Foolproof List and Rank Order Series - Basics", K::Report, 92, O::HowManyPrint},
    {"mnuTemperamentExercises", "mnuTemperamentAirport", "Temperament &Airport - Basics", K::Report, 193, O::HowManyPrint},
    {"mnuTemperamentExercises", "mnuSep4", "-", K::Separator, 0, O::None},
    {"mnuTemperamentExercises", "mnuHighPerforming", "&High Performing Teams and TA - Beyond Basics", K::Report, 93, O::HowManyPrint},
    {"mnuTemperamentExercises", "mnuDictatingDosAndDonts", "&Dictating Dos and Don'ts - Beyond Basics", K::Report, 163, O::HowManyPrint},
    {"mnuTemperamentExercises", "mnuUniqueWorkplaceContributions", "&Unique Workplace Contributions - Beyond Basics", K::Report, 164, O::HowManyPrint},
    {"mnuTemperamentExercises", "mnuTemperamentCreativeProblemSolving", "&Creative Problem Solving - Beyond Basics", K::Report, 194, O::HowManyPrint},
    {"mnuTemperamentExercises", "mnuTemperamentChangeAint", "&Change Ain't What It Used To Be - Beyond Basics", K::Report, 201, O::HowManyPrint},
    {"mnuTemperamentExercises", "mnuTemperamentTeamBuilding", "&Team Building - Beyond Basics", K::Report, 203, O::HowManyPrint},
    {"mnuAplications", "mnuOrgApp", "&Organizational", K::Submenu, 0, O::None},
    {"mnuAplications", "mnuTeamApp", "&Team Building", K::Submenu, 0, O::None},
    {"mnuAplications", "mnuPersApp", "&Personal", K::Submenu, 0, O::None},
    {"mnuAplications", "mnuWorkRelate", "Wor&kplace Relationships", K::PairChooser, 0, O::WorkRelationships},
    {"mnuAplications", "mnuCounselling", "Interpersonal &Relationships", K::PairChooser, 0, O::Counselling},
    {"mnuAplications", "mnuAudioTapes", "Applications Using the ZNQ &Audio Media", K::Report, 126, O::HowManyPrint},
    {"mnuAplications", "mnuVideos", "Applications Using the ZNQ &Video Media", K::Report, 127, O::HowManyPrint},
    {"mnuOrgApp", "mnuVisualAids", "Dudu Vevirod &Visual Aids - Basics", K::Report, 106, O::HowManyPrint},
    {"mnuOrgApp", "mnuQKChangeAint", "&Change Ain't What It Used To Be - Beyond Basics", K::Report, 202, O::HowManyPrint},
    {"mnuOrgApp", "mnuOrganizationAnalysis", "&Organizational Analysis - Type as Template", K::Report, 102, O::HowManyPrint},
    {"mnuOrgApp", "mnuJobAnalysis", "&Job Performance Analysis - Type as Template", K::Report, 101, O::HowManyPrint},
    {"mnuOrgApp", "mnuVisionStatement", "&Developing a Vision Statement - Type as Template", K::Report, 103, O::HowManyPrint},
    {"mnuOrgApp", "mnuFourFunction", "&Facing Organizational Issues - Type as Template", K::Report, 99, O::HowManyPrint},
    {"mnuOrgApp", "mnuScavengerHunt", "Organizational &Cultural Scavenger Hunt - Type as Template", K::Report, 160, O::HowManyPrint},
    {"mnuTeamApp", "mnuTeamworkProfiles", "&Teamwork Profiles - Beyond Basics", K::Report, 105, O::HowManyPrint},
    {"mnuTeamApp", "mnuDiagnoseChart", "&Diagnosing the Type Table - Beyond Basics", K::Report, 130, O::HowManyPrint},
    {"mnuTeamApp", "mnuQKCreativeProblemSolving", "&Creative Problem Solving - Beyond Basics", K::Report, 195, O::HowManyPrint},
    {"mnuTeamApp", "mnuQKCommunication", "&Communication - Beyond Basics", K::Report, 196, O::HowManyPrint},
    {"mnuTeamApp", "mnuQKDecisionMaking", "&Decision Making - Beyond Basics", K::Report, 197, O::HowManyPrint},
    {"mnuTeamApp", "mnuQKTeamBuilding", "&Temperament Team Building - Beyond Basics", K::Report, 204, O::HowManyPrint},
    {"mnuTeamApp", "mnuTeamTypeAnalysis", "Team Type Anal&ysis - Beyond Basics", K::Report, 208, O::HowManyPrint},
    {"mnuTeamApp", "mnuHorseshoe", "The &Horseshoe - Type as Template", K::Report, 98, O::HowManyPrint},
    {"mnuTeamApp", "mnuTeamingbyFourLetterType", "&Teaming by Four-Letter Type - Type as Template", K::Report, 161, O::HowManyPrint},
    {"mnuPersApp", "mnuKnowThyself", "&Know Thyself Profile - Basics", K::Report, 104, O::HowManyPrint},
    {"mnuPersApp", "mnuMyShadow", "&Korvaning Through Life - Type as Template", K::Report, 100, O::HowManyPrint},
    {"mnuPersApp", "mnuIndStrengths", "&Individual Strengths and Weaknesses - Type as Template", K::Report, 129, O::HowManyPrint},
    {"mnuPersApp", "mnuMirrorMirror", "Typological &Mirror...Mirror, on the Wall - Type as Template", K::Report, 162, O::HowManyPrint},
    {"mnuHandouts", "mnuIntroKorvan", "&Introductory Handouts/Overheads", K::Submenu, 0, O::None},
    {"mnuHandouts", "mnuTemperamentHandouts", "&Temperament Handouts", K::Submenu, 0, O::None},
    {"mnuHandouts", "mnuOtherHandouts", "&Other Handouts", K::Submenu, 0, O::None},
    {"mnuIntroKorvan", "mnuCast", "The &Cast", K::Overhead, 1, O::PowerPoint},
    {"mnuIntroKorvan", "mnuArdelQuote", "&Quote from Ardel", K::Overhead, 2, O::PowerPoint},
    {"mnuIntroKorvan", "mnuWhatsMBTI", "&What is the MBTI?", K::Overhead, 3, O::PowerPoint},
    {"mnuIntroKorvan", "mnuBenefitIndividual", "&Individual Benefits", K::Overhead, 4, O::PowerPoint},
    {"mnuIntroKorvan", "mnuBenOrganization", "&Organizational Benefits", K::Overhead, 5, O::PowerPoint},
    {"mnuIntroKorvan", "mnuPersonalityFunctions", "&Functions of the Personality", K::Overhead, 6, O::PowerPoint},
    {"mnuIntroKorvan", "mnuFourPreferenceScales", "Four Dic&hotomies Template", K::Overhead, 15, O::PowerPoint},
    {"mnuIntroKorvan", "mnuGoodWords", "&Good Words for Preference Dichotomies", K::Submenu, 0, O::None},
    {"mnuIntroKorvan", "mnuDichotomiesExplanations", "&Dichotomies Explanations", K::Submenu, 0, O::None},
    {"mnuIntroKorvan", "mnuAllTypesExhibited", "&All Types Exhibited", K::Overhead, 16, O::PowerPoint},
    {"mnuIntroKorvan", "mnuTemperamentSummary", "Temperament &Summary", K::Overhead, 17, O::PowerPoint},
    {"mnuIntroKorvan", "mnuPathwaysPitfalls", "Temperament &Pathways and Pitfalls", K::Overhead, 18, O::PowerPoint},
    {"mnuIntroKorvan", "mnuTenCommandmentsOutline", "&Ten Commandments (Outline)", K::Overhead, 19, O::PowerPoint},
    {"mnuGoodWords", "mnuEIWords", "Good &E/I Words", K::Overhead, 7, O::PowerPoint},
    {"mnuGoodWords", "mnuSNWords", "Good &S/N Words", K::Overhead, 8, O::PowerPoint},
    {"mnuGoodWords", "mnuTFWords", "Good &T/F Words", K::Overhead, 9, O::PowerPoint},
    {"mnuGoodWords", "mnuJPWords", "Good &J/P Words", K::Overhead, 10, O::PowerPoint},
    {"mnuDichotomiesExplanations", "mnuEIExplanation", "&E/I", K::Overhead, 11, O::PowerPoint},
    {"mnuDichotomiesExplanations", "mnuSNExplanation", "&S/N", K::Overhead, 12, O::PowerPoint},
    {"mnuDichotomiesExplanations", "mnuTFExplanation", "&T/F", K::Overhead, 13, O::PowerPoint},
    {"mnuDichotomiesExplanations", "mnuJPExplanation", "&J/P", K::Overhead, 14, O::PowerPoint},
    {"mnuTemperamentHandouts", "mnuTemperamentCharacteristics", "&Stick Figures", K::Report, 18, O::HowManyPrint},
    {"mnuTemperamentHandouts", "mnuTemperamentVJ", "&Tesmarin Pictures", K::Report, 180, O::HowManyPrint},
    {"mnuTemperamentHandouts", "mnuTeachingStyles", "Teaching &Styles", K::Report, 19, O::HowManyPrint},
    {"mnuTemperamentHandouts", "mnuLearningStyles", "&Learning Styles", K::Report, 20, O::HowManyPrint},
    {"mnuTemperamentHandouts", "mnuLeadershipStyles", "Lea&dership Styles", K::Report, 21, O::HowManyPrint},
    {"mnuTemperamentHandouts", "mnuTeamDynamics", "&High Performing Teams", K::Report, 22, O::HowManyPrint},
    {"mnuTemperamentHandouts", "mnuAllTemperamentProfiles", "&All Temperament Profiles", K::Report, 174, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuParticipantsMemo", "Introductory Workshop &Memo", K::Report, 6, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuUnderstandScores", "&Understanding Your Scores", K::Report, 121, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuTenCommandments", "Ten &Commandments (Long Form)", K::Report, 24, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuBasicThree", "The &Basic Three", K::Report, 26, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuHistoryIndicator", "MBTI History: &Narrative Version", K::Report, 4, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuTimeline", "MBTI History: &Timeline Version", K::Report, 145, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuAllQK", "All Profiles from \"Q&uorra\"", K::Report, 110, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuAllQKAW", "All Profiles from \"Quorra at &Work\"", K::Report, 111, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuAllVelmora", "All Profiles from \"Ve&lmora\"", K::Report, 112, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuTypeStress", "&Sixteen Types and Stress", K::Report, 148, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuStressIntro", "Stress &Introduction", K::Report, 149, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuTeamGroupBullets", "Si&xteen Types and Teamwork", K::Report, 48, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuPreferenceHighlights", "Preference Hi&ghlights", K::Submenu, 0, O::None},
    {"mnuOtherHandouts", "mnuFiveSteps", "&Five Steps to Resolving Conflict", K::Report, 25, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuJPStrengths", "&J/P Strengths and Weaknesses", K::Report, 143, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuJungianFunctions", "Ju&ngian Functions and Problem Solving", K::Report, 146, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuProblemOrder", "Problem Sol&ving Preferences", K::Report, 152, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuEvalForm", "Workshop &Evaluation Form", K::Report, 27, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuBlankTypeChart", "Blank &Type Table", K::Report, 23, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuBlankReportForm", "Bl&ank Report Form", K::Report, 159, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuCurrentForms", "MBTI F&orms", K::Report, 147, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuTypeMirrorTemplate", "Typological Mirror Exercise Tem&plate", K::Report, 173, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuTypeTableUserInput", "Type Table &User Input", K::Report, 179, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuTypeCommunication", "Type and &Communication", K::Report, 198, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuTeamTypeAnalysisWorksheet", "Team Type Anal&ysis Worksheet", K::Report, 206, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuTypeTableAnalysisWorksheet", "Type Table Analysis &Worksheet", K::Report, 207, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuTeamBuildingActionPlan", "Team Building Action Plan", K::Report, 209, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuChangeInitiativeActionPlan", "Change &Initiative Action Plan", K::Report, 210, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuRelationshipActionPlan", "Relationship Action Plan", K::Report, 211, O::HowManyPrint},
    {"mnuOtherHandouts", "mnuDecisionMakingHandout", "Decision Making &Handout", K::Report, 212, O::HowManyPrint},
    {"mnuPreferenceHighlights", "mnuEIHighlights", "&Energy Attitude (E/I)", K::Report, 12, O::HowManyPrint},
    {"mnuPreferenceHighlights", "mnuSNHighlights", "&Perceiving Function (S/N)", K::Report, 13, O::HowManyPrint},
    {"mnuPreferenceHighlights", "mnuTFHighlights", "&Judging Function (T/F)", K::Report, 14, O::HowManyPrint},
    {"mnuPreferenceHighlights", "mnuJPHighlights", "&Lifestyle Attitude (J/P)", K::Report, 15, O::HowManyPrint},
    {"mnuTrainerTips", "mnuQuestions", "Contracting &Questions to Ask", K::Report, 29, O::HowManyPrint},
    {"mnuTrainerTips", "mnuAdministering", "&Administering the MBTI®", K::Report, 30, O::HowManyPrint},
    {"mnuTrainerTips", "mnuOrganizeData", "&Organizing and Analyzing the Data", K::Report, 31, O::HowManyPrint},
    {"mnuTrainerTips", "mnuScoringData", "Storing &Your Scored Data", K::Report, 32, O::HowManyPrint},
    {"mnuTrainerTips", "mnuRoomSetup", "&Room Set-up", K::Report, 33, O::HowManyPrint},
    {"mnuTrainerTips", "mnuMaterialsKit", "Workshop Materials &Kit", K::Report, 34, O::HowManyPrint},
    {"mnuTrainerTips", "mnuSelectingGroups", "&Selecting Groups for Exercises", K::Report, 35, O::HowManyPrint},
    {"mnuTrainerTips", "mnuRunningWorkshops", "Conducting &Workshops and Exercises", K::Report, 36, O::HowManyPrint},
    {"mnuTrainerTips", "mnuStartSN", "Starting w&ith S/N", K::Report, 128, O::HowManyPrint},
    {"mnuTrainerTips", "mnuTwoTrainers", "Working with &Two Trainers", K::Report, 37, O::HowManyPrint},
    {"mnuTrainerTips", "mnuLargeGroups", "Dealing With &Large Groups", K::Report, 38, O::HowManyPrint},
    {"mnuTrainerTips", "mnuNonDiverseGroups", "&Dealing with Non-Diverse Groups (Typologically)", K::Report, 39, O::HowManyPrint},
    {"mnuTrainerTips", "mnuNonDiverseExercise", "&Exercise for Non-Typologically Diverse Groups", K::Report, 40, O::HowManyPrint},
    {"mnuTrainerTips", "mnuGroupTeamConsiderations", "&Group/Team and Modal Type Considerations", K::Report, 41, O::HowManyPrint},
    {"mnuTrainerTips", "mnuEthical", "&Ethical Considerations", K::Report, 44, O::HowManyPrint},
    {"mnuTrainerTips", "mnuArchive", "&How to Archive Data in ZARU Data Bank", K::Report, 43, O::HowManyPrint},
    {"mnuTrainerTips", "mnuMatching", "&Matching Your Type to Your Client's", K::Report, 42, O::HowManyPrint},
    {"mnuTrainerTips", "mnuWhatsNewWithFormM", "What's New With Form &M?", K::Report, 172, O::HowManyPrint},
    {"mnuHelp", "mnuFeedbackForm", "&RaduRer Feedback Form", K::Report, 116, O::HowManyPrint},
    {"mnuHelp", "mnuSubmission", "Exercise &Submission Form", K::Report, 117, O::HowManyPrint},
    {"mnuHelp", "mnuGlossary", "&Glossary", K::Report, 150, O::HowManyPrint},
    {"mnuHelp", "mnuReadings", "&Suggested Readings", K::Report, 151, O::HowManyPrint},
};

// The windows of other subsystems that entries open; each is one function, rewired when the
// window arrives.
void showOverheadsChooser(int row)
{
    // The row is the entry's value, 1 to 19 in the table, and it does not follow the menu order:
    // "Four Dichotomies Template" stands seventh in its menu but passes 15. Moving entries about
    // in the table therefore leaves what they open unchanged, while renumbering a value does not.
    showOverheadsForCatalogueEntry(row);
}

// Chooses by window and not by value, because both pair chooser rows carry the value 0 and differ
// only in their last column.
void showPairChooser(Opens which)
{
    // Only WorkRelationships is tested, and whatever else arrives gets the counselling chooser. A
    // third pair chooser would need its own branch here, or it would open the counselling one
    // without any error.
    ui::current().showModal(which == Opens::WorkRelationships ? makeWorkRelationshipsChooser()
                                                              : makeCounsellingChooser());
}

// Appends the children of one parent name to a menu, and calls itself for each submenu among them.
// The depth comes from the table alone: mnuWorkshop leads to mnuDesigns, which leads to
// mnuPelks8Group and its four reports. Items are added after whatever the menu already holds, so
// filling the same menu twice would show everything twice. The menu must not be null once the
// parent has rows.
void addEntries(QMenu* menu, const QString& parent, const QHash<QString, QList<const MenuEntry*>>& byParent)
{
    // QHash::value gives an empty list for an unknown parent, so the loop then does nothing and
    // the menu stays as it was. A wrong root name or a submenu without rows shows up only as
    // missing items. The list keeps the order of the table, which is thus the order on screen.
    for (const MenuEntry* e : byParent.value(parent)) {
        // The control name serves twice: as the object name by which the item can be found in the
        // widget tree, and, for a submenu, as the key under which its children are looked up.
        // Renaming a submenu row means changing the parent column of all its children too.
        const QString name = QString::fromLatin1(e->name);
        // Separators and submenus are dealt with first, so that the last branch, which connects a
        // handler, is left with the kinds that runEntry acts on. A new kind would land in that
        // last branch and become a clickable action.
        if (e->kind == EntryKind::Separator) {
            // The caption "-" of these rows is not used; the line comes from addSeparator. The
            // action is still named, so that one separator can be told from another, such as
            // mnuSep8 in the E/I exercises from mnuSep7 in the S/N exercises.
            menu->addSeparator()->setObjectName(name);
        } else if (e->kind == EntryKind::Submenu) {
            // Captions are read as UTF-8 because they are not all plain ASCII: "Administering the
            // MBTI®" would show a wrong character if it were read as Latin-1 like the names. The
            // parent menu owns the new submenu, so nothing here has to delete it.
            QMenu* sub = menu->addMenu(QString::fromUtf8(e->caption));
            // The menu and the action that shows it in its parent are two separate objects, and
            // both get the name. A search by name then works whether it asks for a QMenu or a
            // QAction.
            sub->setObjectName(name);
            // The menu's own action is what one would disable or hide to take the whole submenu
            // away, so it has to be findable as well.
            sub->menuAction()->setObjectName(name);
            // Goes down with the submenu's name as the new parent. This ends because no submenu in
            // the table lies below itself; a row naming itself or one of its descendants as
            // parent, if it could be reached, would recurse without end.
            addEntries(sub, name, byParent);
        } else {
            // An ampersand in the caption marks the next letter as the keyboard mnemonic: "Type
            // Table with &Numbers" shows no ampersand and answers to N. A literal ampersand would
            // have to be doubled.
            QAction* action = menu->addAction(QString::fromUtf8(e->caption));
            // Named like its table row, so the item can be found without relying on its caption,
            // which may repeat: "The &Continuum - Basics" stands in four exercise menus.
            action->setObjectName(name);
            // The lambda copies the pointer, not the row, which is sound because it points into
            // the static table and outlives the menus. Capturing by reference would leave it
            // referring to a loop variable that is gone by the time of the click. With the action
            // as context object, the connection ends when the action is destroyed. The checked
            // flag of the signal is dropped, as no entry can be checked.
            QObject::connect(action, &QAction::triggered, action, [e] { runEntry(*e); });
        }
    }
}

// Groups the table by its parent column so that each menu level is one lookup instead of a pass
// over the whole table. The hash itself has no order, which does no harm: it is only read by key,
// and the order that matters is kept inside the lists.
const QHash<QString, QList<const MenuEntry*>>& entriesByParent()
{
    // Built on the first call and kept until the program ends, so all menus share one index. The
    // initialisation of a local static happens once, even if several threads come here together.
    static const QHash<QString, QList<const MenuEntry*>> byParent = [] {
        QHash<QString, QList<const MenuEntry*>> h;
        // The loop variable has to be a reference, since its address is stored. With a copy, each
        // stored pointer would refer to a local that dies at the end of its turn.
        for (const MenuEntry& e : kEntries)
            h[QString::fromLatin1(e.parent)].append(&e);
        // The finished hash initialises the static, which is const from then on. Nothing can add
        // or move rows after the first menu is built.
        return h;
    }();
    // Returned by reference to an object that lives as long as the program, so callers may hold on
    // to it while they recurse.
    return byParent;
}

}  // namespace

// Gives outside callers the whole table as a flat list in table order, submenu and separator rows
// included. A caller that wants only what can be run has to filter by kind.
const QList<MenuEntry>& catalogueEntries()
{
    // The rows are copied into the list once, on the first call. Its elements therefore have other
    // addresses than the rows behind the menus, so compare entries by name and not by pointer.
    static const QList<MenuEntry> list(std::begin(kEntries), std::end(kEntries));
    // The reference stays valid for the rest of the program, and every call returns the same list.
    return list;
}

// Opens what one entry stands for. It reads only the row and keeps no state, so it works equally
// for a row of the table and for a copy from catalogueEntries, with no menu needed.
void runEntry(const MenuEntry& entry)
{
    // The kind decides how value is read: a report number, a choice between two designs, or an
    // overhead row. The same number thus means different things, as 1 is a design in mnuOneIntro
    // and an overhead in mnuCast. A kind without a case would do nothing.
    switch (entry.kind) {
    // The braces limit the scope of request; without them the later labels would jump past its
    // initialisation, which C++ does not allow.
    case EntryKind::Report: {
        // Each click starts from a fresh request, so nothing set for an earlier report carries
        // over to this one.
        session::PrintRequest request = session::PrintRequest::single();
        // The cast narrows to 16 bits. The largest report number in the table is 216, far below
        // the limit of 32767, beyond which the value would no longer come through intact.
        request.reportNumber = qint16(entry.value);
        // Only WhoPrint is tested, and any other window falls to HowManyPrint. So mnuTypeChart
        // opens WhoPrint with report 50, while mnuEINotes opens HowManyPrint with report 94. A
        // report row given a third window would still end in HowManyPrint.
        ui::current().showModal(session::makeWindow(
            entry.opens == Opens::WhoPrint ? session::Window::WhoPrint : session::Window::HowManyPrint, request));
        break;
    }
    // A design is asked for by a flag in the request and not by a report number, so reportNumber
    // keeps whatever single() gave it.
    case EntryKind::Design: {
        // Value 1 sets the one-day flag and any other value the half-day flag, so mnuHalfDay with
        // 2 gets halfDayIntro. The parentheses around the choice are needed: without them the
        // assignment would belong to the last operand alone, and value 1 would set nothing.
        session::PrintRequest request = session::PrintRequest::single();
        (entry.value == 1 ? request.oneDayIntro : request.halfDayIntro) = true;
        // The window is fixed here and the row's last column is not read, so changing that column
        // for a design row has no effect.
        ui::current().showModal(session::makeWindow(session::Window::HowManyPrint, request));
        break;
    }
    // Passes the value on unchanged and builds no print request.
    case EntryKind::Overhead:
        showOverheadsChooser(entry.value);
        break;
    // The only kind for which the last column alone decides what opens; the value plays no part.
    case EntryKind::PairChooser:
        showPairChooser(entry.opens);
        break;
    // Both kinds exist for the menu's layout, and addEntries connects no handler to them. They
    // matter here only when a caller runs rows straight from catalogueEntries, and then the call
    // quietly does nothing.
    case EntryKind::Submenu:
    case EntryKind::Separator:
        break;
    }
}

// Fills the five menus that belong wholly to the catalogue, each from its own root name. The
// caller creates the menus and passes them in; all five pointers are used unchecked. Call it once
// per set of menus, since a second call would append every item again.
void fillCatalogueMenus(const CatalogueMenus& menus)
{
    // Bound as a reference so that the shared index is used as it stands and not copied.
    const auto& byParent = entriesByParent();
    addEntries(menus.reports, QStringLiteral("mnuReports"), byParent);
    addEntries(menus.workshop, QStringLiteral("mnuWorkshop"), byParent);
    // The spelling "mnuAplications" is the key used in the table's parent column. Correcting it
    // here alone would leave the applications menu empty without any error, so both places have to
    // change together.
    addEntries(menus.applications, QStringLiteral("mnuAplications"), byParent);
    addEntries(menus.handouts, QStringLiteral("mnuHandouts"), byParent);
    addEntries(menus.trainerTips, QStringLiteral("mnuTrainerTips"), byParent);
}

// Kept apart from fillCatalogueMenus, so the caller decides when the catalogue's help items are
// added, and with that where they stand among the other items of the help menu.
void addCatalogueHelpItems(QMenu* help)
{
    addEntries(help, QStringLiteral("mnuHelp"), entriesByParent());
}

}  // namespace catalogue
