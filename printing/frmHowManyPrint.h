#pragma once
// frmHowManyPrint, "Printing Options": copies, destination, printer and the colour and Form M
// variants of the print request it is given; its OK sets up the report control, hands the request
// to the print procedure of its source and, when ClosePrint is 0, shows the chooser of the request
// again.

#include "platform/ui/Ui.h"
#include "printing/PrintProcedures.h"
#include "printing/PrintingWindows.h"
#include "reportengine/ReportControl.h"
#include "session/PrintRequest.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace printing {

class frmHowManyPrint : public QDialog, public ui::Activatable {
    Q_OBJECT
public:
    explicit frmHowManyPrint(session::PrintRequest request, QWidget* parent = nullptr);

    void activate() override;

    // The report control every print procedure drives (RSReport1).
    reportengine::ReportControl& report() { return m_report; }

    void ok();
    void cancel();
    void spinUp();
    void spinDown();
    void changeDefaultPrinter();

signals:
    // OK handed `request` to its print procedure; `outcome` is what came of it.
    void printed(const RequestOutcome& outcome, const session::PrintRequest& request);

private:
    void showPrinters();
    void showRequest();
    void chooseDestinationBySetting();
    void destinationChosen();
    void setOkLook(const QString& caption, const QString& picture);

    QGroupBox* m_frameCopies = nullptr;
    QLineEdit* m_copies = nullptr;
    QWidget* m_spin = nullptr;
    QRadioButton* m_optPrinter = nullptr;
    QRadioButton* m_optText = nullptr;
    QRadioButton* m_optScreen = nullptr;
    QGroupBox* m_framePrinter = nullptr;
    QRadioButton* m_optDefaultPrinter = nullptr;
    QRadioButton* m_optChoosePrinter = nullptr;
    QPushButton* m_changePrinter = nullptr;
    QLabel* m_noPrinter = nullptr;
    bool m_printerInstalled = true;
    QCheckBox* m_formM = nullptr;
    QCheckBox* m_colour = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    reportengine::ReportControl m_report;
    session::PrintRequest m_request;
};

}  // namespace printing
