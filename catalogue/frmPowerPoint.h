#pragma once
// frmPowerPoint, "Introductory Overheads/Handouts": the trainer ticks overheads, numbers them in
// the order to show them, chooses a print style and printing or a screen preview. Its help box is
// frmIntroHandoutsHelp.

#include "catalogue/Overheads.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace catalogue {

class frmPowerPoint : public QDialog {

    Q_OBJECT
public:
    explicit frmPowerPoint(QWidget* parent = nullptr);

    const OverheadSelection& selection() const { return m_selection; }

private:
    void refresh();
    void numberTyped(int row, const QString& text);
    void ok();

    OverheadSelection m_selection;
    std::array<QToolButton*, kOverheadCount + 1> cmdSelect{};
    std::array<QLineEdit*, kOverheadCount + 1> silgEdit1{};
    std::array<QCheckBox*, kOverheadCount + 1> chk{};
    QRadioButton* optColor;
    QRadioButton* optHandouts;
    QRadioButton* optBW;
    QRadioButton* optPrint;
    QRadioButton* optPreview;
    QLineEdit* txtPPViewLocation;
};

class frmIntroHandoutsHelp : public QDialog {

    Q_OBJECT
public:
    explicit frmIntroHandoutsHelp(QWidget* parent = nullptr);
};

// What a catalogue entry of the overheads does: marks the overhead it names and opens the chooser
// modally. Entries are numbered 1 to 19 as the menu table numbers them (see boxForCatalogueEntry).
void showOverheadsForCatalogueEntry(int entry);

}  // namespace catalogue
