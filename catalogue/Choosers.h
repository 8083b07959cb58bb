#pragma once
// The choosers that the main window's picture buttons, the reports chooser and the printing
// options dialog (after a run) open. Each factory loads a fresh chooser.

#include <QWidget>
#include <memory>

namespace catalogue {

// frmMultipleChooser, "Choose Reports to Print".
std::unique_ptr<QWidget> makeMultipleChooser();
// frmHandoutChooser, "Additional Handouts".
std::unique_ptr<QWidget> makeHandoutChooser();
// frmTipChooser, "Choose Your Trainer Tips".
std::unique_ptr<QWidget> makeTipChooser();
// frmWorkshop, "Workshop Choices".
std::unique_ptr<QWidget> makeWorkshopChooser();
// frmPelkStudy, "Pelk's Study Reports".
std::unique_ptr<QWidget> makeStudyChooser();
// frmPowerPoint, "Introductory Overheads/Handouts".
std::unique_ptr<QWidget> makePowerPointChooser();

}  // namespace catalogue
