#pragma once
// The print request: what a requester (a catalogue entry, a chooser, the group list, the board)
// hands to the whom-to-print and printing options dialogs, and what those dialogs hand on to the
// print procedures. One object owns every value; the names below are the ones the windows use.
//
// The request is idle (source 0, scope 0, no report number, no design flag) whenever the main
// window has control; the reset points below keep it so.

#include <QString>
#include <QtGlobal>
#include <array>

// Which print procedure the printing options dialog runs.
enum RequestSource : qint16 {
    reqSingleReport = 0,     // a numbered report or a workshop design
    reqReportChooser = 1,    // "Choose Reports to Print"
    reqHandoutChooser = 2,   // "Additional Handouts"
    reqTipChooser = 3,       // "Choose Your Trainer Tips"
    reqWorkshopChooser = 4,  // "Workshop Choices"
    reqCouples = 5,          // "Counseling Reports and Handouts"
    reqStudy = 6,            // "Pelk's Study Reports"
    reqWorkplace = 7,        // "Workplace Relationships"
    reqBoard = 8,            // the workshop group board
};

// Whom a run covers.
enum PrintScope : qint16 {
    scopeNone = 0,
    scopePerson = 1,           // gPartID
    scopeGroup = 2,            // gGroupID
    scopeCompany = 3,          // gPrintCompany
    scopeEveryone = 4,
    scopeSelectedGroups = 6,   // groups whose PrintGroup is ticked
    scopeSelectedPeople = 7,   // people whose PrintIndividual is ticked
    scopeQueryBuilder = 8,     // the report engine's own query dialog
};

// The chooser the printing options dialog shows again after a run when ClosePrint is 0.
enum ChooserKind : qint16 {
    kindNone = 0,
    kindReportChooser = 1,
    kindHandoutChooser = 2,
    kindTipChooser = 3,
    kindWorkshopChooser = 4,
    kindCouples = 9,
    kindWorkplace = 10,
    kindStudy = 11,
};

// One flag per chooser item: 1 print, anything else skip. Written by each chooser's OK, read by
// the print procedure of its request source; they keep their values after a run.
struct ChooserFlags {
    // Reports chooser.
    qint16 gPrintTypeTable = 0, gPrintTypeTablePercents = 0, gPrintGenderTable = 0, gPrintTeamProfile = 0,
           gPrintProfile = 0, gPrintProfileAtWork = 0, gPrintProfileVelmora = 0, gPrintStress = 0,
           gPrintTemperamentProfile = 0, gPrintOppositesEI = 0, gPrintOppositesSN = 0, gPrintOppositesTF = 0,
           gPrintOppositesJP = 0, gPrintCutOffRoster = 0, gPrintReportForm = 0, gPrintReportForm2 = 0,
           gPrintHighScores = 0, gPrintLabels = 0, gPrintEnvelopeLabels = 0, gPrintCertificates = 0,
           gPrintNameTags = 0, gPrintNameTagsType = 0, gPrintByName = 0, gPrintByType = 0,
           gPrintByTemperament = 0, gPrintFunctionPairs = 0, gPrintDominant = 0;
    std::array<qint16, 6> gPrintTeamwork{};  // elements 1 to 5
    QString gHighScoreCutOff, gRosterCutOff;  // as typed
    // Handout chooser.
    std::array<qint16, 101> gHandoutFlags{};
    std::array<qint16, 17> gTypePicks{};   // element i: type i of the type order
    std::array<qint16, 17> gTypeCopies{};  // element i + 1: copies of type i
    // Trainer tips (1 to 21), workshop items (1 to 78), pair choosers.
    std::array<qint16, 22> gTipFlags{};
    std::array<qint16, 101> gWorkshopFlags{};
    std::array<qint16, 10> gCouplesFlags{};
    std::array<qint16, 12> gWorkRelFlags{};
    qint16 gBothPartners = 0;
    // Study reports.
    qint16 gStudyRiskFactors = 0, gStudyConstellations = 0, gStudySortedConstellations = 0, gStudyThemes = 0;
};

struct PrintRequest {
    qint16 reportNumber = 0;     // 1 to 216; 0 none
    qint16 requestSource = reqSingleReport;
    qint16 printScope = scopeNone;
    qint16 chooserKind = kindNone;
    qint16 oneDayIntro = 0;      // 1: the One-Day Introduction design pair
    qint16 halfDayIntro = 0;     // 1: the Half-Day Introduction design pair
    qint64 partID = 0;           // the one person of scopePerson: any PartID the data file holds
    QString printCompany;        // the company of scopeCompany, as typed
    qint16 copies = 1;           // 1 to 999
    QString reportSubtitle;      // sent as "Title=" with every run of the request it was typed for
    QString colourPrefix;        // "C" when Color was ticked at the OK
    QString formMPrefix;         // "M" once Form M was ticked at an OK
    QString reportPrefix;        // put in front of a base name by each print procedure
    QString scopeSuffix;         // " C" company; " E" everyone, ticked groups or people, query
    ChooserFlags flags;

    // A catalogue entry begins: nothing left over from an earlier request that ended in Cancel.
    void startSingle();
    // Cancel in the whom-to-print dialog: back to idle as far as the request source and scope go.
    void cancelWhoPrint();
    // Cancel in a picker: the same, so that no scope outlives the request.
    void cancelPicker();
    // The end of every run of the printing options dialog.
    void endRun(const QString& defaultForm);
    // The printing options dialog closed, by any means: the request is over.
    void dialogClosed();
    // Start-up state (tests).
    void reset();
};

PrintRequest& printRequest();

// The names the windows and print procedures use, each a view of the one request above.
extern qint16& gRequestSource;
extern qint16& gReportNumber;
extern qint16& gOneDayIntro;
extern qint16& gHalfDayIntro;
extern qint16& gPrintScope;
extern qint16& gChooserKind;
extern qint64& gPartID;
extern QString& gPrintCompany;
extern qint16& gCopies;
extern QString& gReportSubtitle;
extern QString& gColourPrefix;
extern QString& gFormMPrefix;
extern QString& gReportPrefix;
extern QString& gScopeSuffix;

// Clears the request (start-up state; tests).
void resetPrintRequest();
