#pragma once
// The record window's answer-sheet commands, which the window carries hidden: the hand-off to the
// answer-sheet windows ("Sc&oring"), the answer panel fraScoringM ("Scoring: Form M"), the
// answer-file import ("Download From CPP") and the scanner import ("S&can"). Imported people go
// through the window's own Add and Save, with the entry rules of the group's form kind.

#include "entry/DataEntryLayout.h"

#include <QObject>

class QGroupBox;

namespace scoring {
class AnswerSheetGrid;
struct ScoringResult;
}

namespace entry {

class frmDataEntry;

class AnswerCommands : public QObject {
    Q_OBJECT
public:
    // Connects the commands' buttons of `window`, which owns this object and outlives it.
    AnswerCommands(frmDataEntry& window, const DataEntryButtons& buttons, QGroupBox* answerFrame);

    void cmdScoringClick();    // cmdScoring "Sc&oring"
    void cmdImportCPPClick();  // cmdImportCPP "Download From CPP"
    void cmdScanClick();       // SSCommand5 "S&can"
    void openAnswerPanel();    // fraScoringM "Scoring: Form M": nothing in the program shows it
    void answerPanelDone();    // its "&Score It!"
    void answerPanelCancel();  // its "&Cancel"

private:
    void writeScoringResult(const scoring::ScoringResult& result, bool emptyZeroFigures);

    frmDataEntry& m_window;
    QPushButton* m_scoreRaw;  // the raw points panel's "&Score", hidden by the hand-off
    QGroupBox* m_frame;
    scoring::AnswerSheetGrid* m_panel = nullptr;  // made when the panel first opens
};

}  // namespace entry
