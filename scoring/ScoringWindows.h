#pragma once
// The answer-sheet windows frmScoringM ("Scoring: Form M") and frmScoring2 ("Scoring Form"), opened
// by the record window's hidden "Sc&oring" command for the person on it, and the scanner layout
// dialog frmScanForm ("What form to scan?"). The windows take the person from the hand-over
// variables and leave their result in the Scoring result variables with gScored = 1; Cancel and
// the close box leave gScored = 0.

#include "scoring/AnswerSheetGrid.h"

#include <QDialog>
#include <memory>

class QRadioButton;

namespace scoring {

class AnswerSheetWindow : public QDialog {
    Q_OBJECT
public:
    AnswerSheetWindow(SheetKind kind, QWidget* parent = nullptr);
    AnswerSheetGrid* sheet() const { return m_sheet; }

    void cmdDoneClick();    // "&Score It!"
    void cmdCancelClick();  // "&Cancel"

    // Cancel, the close box and Escape: nothing is handed back.
    void reject() override;

private:
    AnswerSheetGrid* m_sheet;
    bool m_scored = false;
};

class frmScoringM : public AnswerSheetWindow {
    Q_OBJECT
public:
    explicit frmScoringM(QWidget* parent = nullptr);
};

class frmScoring2 : public AnswerSheetWindow {
    Q_OBJECT
public:
    explicit frmScoring2(QWidget* parent = nullptr);
};

class frmScanForm : public QDialog {
    Q_OBJECT
public:
    explicit frmScanForm(QWidget* parent = nullptr);
    void okClick();

private:
    QRadioButton* m_options[3] = {};
};

std::unique_ptr<QWidget> makeScoringMWindow();
std::unique_ptr<QWidget> makeScoring2Window();
std::unique_ptr<QWidget> makeScanFormWindow();

}  // namespace scoring
