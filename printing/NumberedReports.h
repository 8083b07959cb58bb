#pragma once
// The report-number table and the naming of single reports: number -> template base name, naming
// family and extras, and the runs a single-report request makes. Pure values, no windows: the
// printing options dialog applies the runs to its report control.

#include "printing/Destination.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace printing {

enum class Family {
    Scoped,   // base name + scope suffix (person and group reports)
    Handout,  // colour prefix + base name
    Plain,    // base name alone
};

struct NumberedReport {
    qint16 number = 0;
    const char* baseName = nullptr;
    Family family = Family::Plain;
    bool formMVariant = false;  // "M" in front when the Form M box is ticked
    bool whoAmI = false;        // Parameters(1) "WhoAmI=" + the trainer's credit
    bool cutOff = false;        // Parameters(2) "CutOff=" + the answer to the cut-off question
    // The base name with the Form M box clear, where the base name is the Form M template's: the
    // answer-sheet labels, whose "Label" is the Form M label (the reports batch names it so).
    const char* clearBaseName = nullptr;
};

// Every numbered report, by number (174 entries).
const QList<NumberedReport>& numberedReports();
// The entry of `number`, or nullptr when no report has that number.
const NumberedReport* findNumberedReport(int number);

// The name of a numbered report's template without ".RSW".
QString numberedTemplateName(const NumberedReport& entry, const QString& colourPrefix,
                             const QString& scopeSuffix, bool formMTicked);

// The Text File destination is offered for these requests only.
bool offersTextFile(int reportNumber, int oneDayIntro, int halfDayIntro);

// One run of a single-report request, as the print procedure sets it on the report control.
struct PlannedRun {
    QString reportName;     // with ".RSW"
    QString windowTitle;    // empty: left as it stands
    QString printFileName;  // empty: left as it stands
    QString whoAmI;         // Parameters(1) when set
    QString cutOff;         // Parameters(2) when set
    bool setsWhoAmI = false;
    bool setsCutOff = false;
};

enum class PlanPath { Ordinary, TextFile, OneDay, HalfDay, Nothing };

struct SinglePlan {
    PlanPath path = PlanPath::Nothing;
    QList<PlannedRun> runs;
    bool asksCutOff = false;     // the cut-off question is asked before the run
    QString afterMessage;        // shown after the runs ("Your text files are called ...")
    bool beepsOnSuccess = false; // the ordinary path's beep
};

// What the request needs from outside: the stored credit, the answer to the cut-off question.
struct PlanInput {
    int reportNumber = 0;
    int oneDayIntro = 0;
    int halfDayIntro = 0;
    session::PrintDestination destination = session::PrintDestination::Preview;
    QString colourPrefix;
    QString scopeSuffix;
    bool formMTicked = false;
    QString whoAmI;       // the credit that WhoAmI runs send
    QString cutOffAnswer; // as typed
};

SinglePlan planSingleReport(const PlanInput& in);

// The text file of a numbered report sent to the text-file destination.
inline constexpr const char* kTextOutputFile = "RaduRer Text Output.txt";

}  // namespace printing
