#pragma once
// "Set Program Defaults": every setting of the program in one dialog. It shows the values the
// program is using; OK saves what it shows and updates the mirrors; Cancel changes nothing.

#include "session/Settings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QAbstractButton;

namespace shell {

class frmDefaults : public QDialog {
    Q_OBJECT
public:
    explicit frmDefaults(QWidget* parent = nullptr);

private:
    void fill();
    void ok();
    void installViewer(bool powerPoint);

    session::SettingValues m_shown;  // the values in use when the dialog opened

    QRadioButton* optScreen;
    QRadioButton* optPrinter;
    QRadioButton* optDefault;
    QRadioButton* optChoose;
    QLineEdit* txtCutOff;
    QRadioButton* optGroup;
    QRadioButton* optIndividual;
    QRadioButton* optSelectedGroup;
    QRadioButton* optSelectedIndividual;
    QRadioButton* optCompany;
    QRadioButton* optEveryone;
    QRadioButton* optQueryBuilder;
    QRadioButton* optG;
    QRadioButton* optM;
    QRadioButton* optCPP;
    QCheckBox* chkSound;
    QCheckBox* chkClosePrint;
    QCheckBox* chkUseWP;
    QCheckBox* chkPPViewer;
    QCheckBox* chkWordViewer;
    QLineEdit* Text1;
    QLineEdit* txtPPViewLocation;
    QLineEdit* txtWViewLocation;
    QLineEdit* txtDataPath;
};

}  // namespace shell
