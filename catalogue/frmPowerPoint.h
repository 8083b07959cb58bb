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

class frmPowerPoint : public QDialog {

    Q_OBJECT
public:
    explicit frmPowerPoint(QWidget* parent = nullptr);

    const overheads::Selection& selection() const { return m_selection; }

private:
    void refresh();
    void numberTyped(int row, const QString& text);
    void ok();

    overheads::Selection m_selection;
    std::array<QToolButton*, overheads::kCount + 1> cmdSelect{};
    std::array<QLineEdit*, overheads::kCount + 1> silgEdit1{};
    std::array<QCheckBox*, overheads::kCount + 1> chk{};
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
