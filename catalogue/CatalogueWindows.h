#pragma once
// What the rest of the program uses of the handout catalogue: the chooser windows the main
// window's image buttons open and the overhead slot table (the catalogue menus are in
// CatalogueMenus.h).

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

// The overhead slot table: rows 0 to 20 (1 to 19 used, one per introductory overhead), columns
// 0 preselection mark ("1"), 1 selected, 2 slide base name, 3 order number.
extern std::array<std::array<QString, 4>, 21> gOverheadTable;
// Empties every cell (start-up state; tests).
void resetOverheadTable();

// frmMultipleChooser, "Choose Reports to Print".
std::unique_ptr<QWidget> makeMultipleChooser();
// frmHandoutChooser, "Additional Handouts".
std::unique_ptr<QWidget> makeHandoutChooser();
// frmTipChooser, "Choose Your Trainer Tips".
std::unique_ptr<QWidget> makeTipChooser();
// frmWorkshop, "Workshop Choices".
std::unique_ptr<QWidget> makeWorkshopChooser();
// frmPowerPoint, "Introductory Overheads/Handouts".
std::unique_ptr<QWidget> makePowerPointChooser();
