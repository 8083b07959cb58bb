/*
 * Ties the destinations named in session to the subsystems that implement them. Each
 * registerWindow call pairs one Window value with a function that builds that window, so code that
 * asks for a destination needs only the value, not the header of the subsystem behind it. No
 * window is built here; the functions are only handed over for later use. The program's main calls
 * registerWindows once the QApplication exists and before it builds the main window, so the pairs
 * are in place before the person can ask for a destination.
 */
#include "app/navigation/Navigation.h"

#include "board/BoardWindows.h"
#include "catalogue/Choosers.h"
#include "catalogue/PairChoosers.h"
#include "entry/EntryWindows.h"
#include "groups/GroupWindows.h"
#include "groups/MoveCopyWindows.h"
#include "printing/PrintingWindows.h"
#include "scoring/ScoringWindows.h"
#include "session/Navigator.h"

namespace app {

// The chains, as the person walks them:
//   main window -> group chooser -> record window -> people mover -> group chooser ...
//   main window -> raw data grid; groups editor -> printing options
//   main window -> the catalogue's choosers
//   record window -> answer-sheet windows, scanner layout dialog
void registerWindows()
{
    using session::Window;
    session::registerWindow(Window::ChooseGroup, groups::makeChooseGroupWindow);
    session::registerWindow(Window::AddGroup, groups::makeAddGroupWindow);
    session::registerWindow(Window::AllData, groups::makeAllDataWindow);
    session::registerWindow(Window::GroupChange, groups::makeGroupChangeWindow);
    session::registerWindow(Window::CopyGroup, groups::makeCopyGroupWindow);
    session::registerWindow(Window::DataEntry, entry::makeDataEntryWindow);
    session::registerWindow(Window::HowManyPrint, printing::makeHowManyPrintWindow);
    session::registerWindow(Window::WhoPrint, printing::makeWhoPrintWindow);
    session::registerWindow(Window::MultipleChooser, catalogue::makeMultipleChooser);
    session::registerWindow(Window::HandoutChooser, catalogue::makeHandoutChooser);
    session::registerWindow(Window::TipChooser, catalogue::makeTipChooser);
    session::registerWindow(Window::WorkshopChooser, catalogue::makeWorkshopChooser);
    session::registerWindow(Window::StudyChooser, catalogue::makeStudyChooser);
    session::registerWindow(Window::PowerPointChooser, catalogue::makePowerPointChooser);
    session::registerWindow(Window::DragDrop, board::makeDragDropWindow);
    // This factory and the next are wrapped in a lambda that takes the connection alone and calls
    // the chooser's function with that one argument, so what is registered keeps the one-argument
    // form.
    session::registerWindow(Window::CounsellingChooser,
                        [](const db::Connection& c) { return catalogue::makeCounsellingChooser(c); });
    session::registerWindow(Window::WorkRelationshipsChooser,
                        [](const db::Connection& c) { return catalogue::makeWorkRelationshipsChooser(c); });
    session::registerWindow(Window::ScoringM, scoring::makeScoringMWindow);
    session::registerWindow(Window::Scoring2, scoring::makeScoring2Window);
    session::registerWindow(Window::ScanForm, scoring::makeScanFormWindow);
}

}  // namespace app
