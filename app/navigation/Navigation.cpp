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
    using nav::Window;
    nav::registerWindow(Window::ChooseGroup, makeChooseGroupWindow);
    nav::registerWindow(Window::AddGroup, makeAddGroupWindow);
    nav::registerWindow(Window::AllData, makeAllDataWindow);
    nav::registerWindow(Window::GroupChange, makeGroupChangeWindow);
    nav::registerWindow(Window::CopyGroup, makeCopyGroupWindow);
    nav::registerWindow(Window::DataEntry, makeDataEntryWindow);
    nav::registerWindow(Window::HowManyPrint, makeHowManyPrintWindow);
    nav::registerWindow(Window::WhoPrint, makeWhoPrintWindow);
    nav::registerWindow(Window::MultipleChooser, makeMultipleChooser);
    nav::registerWindow(Window::HandoutChooser, makeHandoutChooser);
    nav::registerWindow(Window::TipChooser, makeTipChooser);
    nav::registerWindow(Window::WorkshopChooser, makeWorkshopChooser);
    nav::registerWindow(Window::StudyChooser, makeStudyChooser);
    nav::registerWindow(Window::PowerPointChooser, makePowerPointChooser);
    nav::registerWindow(Window::DragDrop, board::makeDragDropWindow);
    nav::registerWindow(Window::CounsellingChooser,
                        [](const db::Connection& c) { return makeCounsellingChooser(c); });
    nav::registerWindow(Window::WorkRelationshipsChooser,
                        [](const db::Connection& c) { return makeWorkRelationshipsChooser(c); });
    nav::registerWindow(Window::ScoringM, makeScoringMWindow);
    nav::registerWindow(Window::Scoring2, makeScoring2Window);
    nav::registerWindow(Window::ScanForm, makeScanFormWindow);
}

}  // namespace app
