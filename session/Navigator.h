#pragma once
// Windows that open windows of another subsystem ask for them here, by destination; app/ registers
// one factory per destination at start (app/Navigation.cpp), so no subsystem includes another's
// window headers and the chains between subsystems can be read in one place.

#include "platform/db/DataSource.h"
#include "platform/ui/Ui.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace session {

struct PrintRequest;

enum class Window {
    ChooseGroup,        // frmChooseGroup, "Pick a Group"
    AddGroup,           // frmAddGroup, "Add/Delete/Modify Groups"
    AllData,            // frmAllData, "Advanced Data Entry"
    GroupChange,        // frmGroupChange, "Move/Copy People to Different Groups"
    CopyGroup,          // frmCopyGroup, "Copy/Move Group to Another File"
    DataEntry,          // frmDataEntry, "Data Entry and Editing"
    HowManyPrint,       // frmHowManyPrint, "Printing Options"
    WhoPrint,           // frmWhoPrint, "Print this report for..."
    MultipleChooser,    // frmMultipleChooser, "Choose Reports to Print"
    HandoutChooser,     // frmHandoutChooser, "Additional Handouts"
    TipChooser,         // frmTipChooser, "Choose Your Trainer Tips"
    WorkshopChooser,    // frmWorkshop, "Workshop Choices"
    StudyChooser,       // frmPelkStudy, "Pelk's Study Reports"
    PowerPointChooser,  // frmPowerPoint, "Introductory Overheads/Handouts"
    DragDrop,           // frmDragDrop, "Drag and Drop" (the workshop board, for request source 8)
    CounsellingChooser,        // frmCounselling, "Counseling Reports and Handouts"
    WorkRelationshipsChooser,  // frmWorkRelationships, "Workplace Relationships"
    ScoringM,           // frmScoringM, "Scoring: Form M"
    Scoring2,           // frmScoring2, "Scoring Form"
    ScanForm,           // frmScanForm, "What form to scan?"
};

// For windows that work on the data file: they take the connection of the window that opens them
// (and open one themselves when that one is not open).
using ConnectedWindowFactory = std::function<std::unique_ptr<QWidget>(const db::Connection&)>;

// For the windows a print request passes through: each takes the request it carries on.
using RequestWindowFactory = std::function<std::unique_ptr<QWidget>(const PrintRequest&, const db::Connection&)>;

void registerWindow(Window window, ui::WindowFactory factory);
void registerWindow(Window window, ConnectedWindowFactory factory);
void registerWindow(Window window, RequestWindowFactory factory);
// A new window of the destination, given the caller's connection; none when its factory returns
// none (the window said why) or when no factory is registered (a fault of the program's start,
// reported on the console).
std::unique_ptr<QWidget> makeWindow(Window window, const db::Connection& connection = {});
// The factory itself, for ui::current().closeAndShow(this, session::windowFactory(...)).
ui::WindowFactory windowFactory(Window window, const db::Connection& connection = {});
// The same for a window of a print request: it is handed (a copy of) `request`.
std::unique_ptr<QWidget> makeWindow(Window window, const PrintRequest& request, const db::Connection& connection = {});
ui::WindowFactory windowFactory(Window window, const PrintRequest& request, const db::Connection& connection = {});

}  // namespace session
