#pragma once
// The print request: a value made where a request begins (a chooser's OK, a catalogue entry, the
// groups editor's list, the board) and handed along: whom-to-print, the pickers and the board each
// take it in their constructor and hand a completed copy on; the printing options dialog takes it
// in its constructor and passes it to the print procedure of its source. A request that is
// cancelled is simply dropped: nothing of it outlives the windows that carried it but what the
// pickers and the runs leave in the session (session/PrintEffects.h).

#include "session/Navigator.h"
#include "session/TickedItems.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace session {

// Which print procedure the printing options dialog runs.
enum class RequestSource : qint16 {
    SingleReport = 0,     // a numbered report or a workshop design
    ReportChooser = 1,    // "Choose Reports to Print"
    HandoutChooser = 2,   // "Additional Handouts"
    TipChooser = 3,       // "Choose Your Trainer Tips"
    WorkshopChooser = 4,  // "Workshop Choices"
    Couples = 5,          // "Counseling Reports and Handouts"
    Study = 6,            // "Pelk's Study Reports"
    Workplace = 7,        // "Workplace Relationships"
    Board = 8,            // the workshop group board
};

// Whom a run covers.
enum class PrintScope : qint16 {
    None = 0,
    Person = 1,           // the request's partID
    Group = 2,            // the request's groupID
    Company = 3,          // the request's printCompany
    Everyone = 4,
    SelectedGroups = 6,   // groups whose PrintGroup is ticked
    SelectedPeople = 7,   // people whose PrintIndividual is ticked
    QueryBuilder = 8,     // the report engine's own query dialog
};

// Where the runs of a request go; the values are the report engine's Destination numbers.
enum class PrintDestination : qint16 { Preview = 1, Printer = 2, TextFile = 3, DbaseFile = 4 };

struct PrintRequest {
    qint16 reportNumber = 0;     // 1 to 216; 0 none
    RequestSource requestSource = RequestSource::SingleReport;
    PrintScope printScope = PrintScope::None;
    // The chooser the printing options dialog shows again after a run when ClosePrint is 0: the
    // one that made the request, or for a request begun elsewhere the chooser used last.
    std::optional<Window> chooserKind;
    bool oneDayIntro = false;    // the One-Day Introduction design pair
    bool halfDayIntro = false;   // the Half-Day Introduction design pair
    qint64 partID = 0;           // the one person of PrintScope::Person: any PartID the data file holds
    // The current group's when the request began; the pickers put what they chose here.
    qint16 groupID = 0;          // the one group of PrintScope::Group
    bool formM = false;          // the people printed use Form M style: the Form M box's default
    bool formPCI = false;        // the group's form is neither "M" nor "G"
    QString printCompany;        // the company of PrintScope::Company, as typed
    qint16 copies = 1;           // 1 to 999
    PrintDestination destination = PrintDestination::Preview;  // chosen in the printing options
    QString reportSubtitle;      // sent as "Title=" with every run of the request
    QString colourPrefix;        // "C" when Color was ticked at the OK
    QString formMPrefix;         // "M" when Form M was ticked at the OK
    QString scopeSuffix;         // " C" company; " E" everyone, ticked groups or people, query
    TickedItems ticked;          // what the chooser's OK ticked; empty for a request begun elsewhere

    // A request for the current group: its group and form flags are the current group's.
    static PrintRequest forCurrentGroup();
    // A request begun outside the choosers (a catalogue entry, the groups editor, the board): for
    // the current group, and it shows the chooser used last again.
    static PrintRequest single();
    bool isDesign() const { return oneDayIntro || halfDayIntro; }
};

// The chooser whose request was handed over last; it outlives the request. Kept by the
// choosers' OK.
std::optional<Window> chooserUsedLast();
void setChooserUsedLast(Window chooser);

// Forgets the chooser used last (start-up state; tests).
void resetPrintRequest();

}  // namespace session
