/*
 * Builds the answer-sheet dialogs and the scan-form chooser, and passes their outcome on through
 * shared session state. An answer sheet is filled from the hand-over variables, then waits for the
 * Done command, which closes it only when the entry reports a completed scoring. Leaving it by
 * reject clears gScored instead. The chooser writes the picked option's object name to gScanForm
 * on OK and leaves it untouched on Cancel.
 */
#include "scoring/ScoringWindows.h"

#include "platform/ui/Ui.h"
#include "scoring/AnswerImports.h"
#include "session/CurrentGroup.h"
#include "session/PersonHandover.h"
#include "session/ScoringState.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace scoring {

AnswerSheetWindow::AnswerSheetWindow(SheetKind kind, QWidget* parent) : QDialog(parent)
{
    const bool formG = kind == SheetKind::FormGWindow;
    setObjectName(formG ? QStringLiteral("frmScoring2") : QStringLiteral("frmScoringM"));
    setWindowTitle(formG ? QStringLiteral("Scoring Form") : QStringLiteral("Scoring: Form M"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    // The fixed-size constraint keeps the dialog at its layout's size hint, so it follows the
    // grid's contents and can't be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_sheet = new AnswerSheetGrid(kind, this);
    layout->addWidget(m_sheet);
    connect(m_sheet->cmdDone, &QPushButton::clicked, this, &AnswerSheetWindow::cmdDoneClick);
    connect(m_sheet->cmdCancel, &QPushButton::clicked, this, &AnswerSheetWindow::cmdCancelClick);

    ui::current().setPointer(ui::Pointer::Arrow);
    m_sheet->lblCompany->setText(session::gCompanyName + QLatin1Char(' ') + session::gGroupName);
    m_sheet->lblFirstName->setText(session::handover().gFirstName + QLatin1Char(' ') + session::handover().gLastName);
    m_sheet->entry().load(session::handover().gGender);
    // Sizing comes after the labels are filled, since long names can widen the layout, and before
    // centring, which needs the final size.
    adjustSize();
    ui::current().centre(this);
    m_sheet->focusBox(1);
}

void AnswerSheetWindow::cmdDoneClick()
{
    AnswerSheetEntry& entry = m_sheet->entry();
    // Any other outcome leaves the window open with nothing handed back, so the user can go on
    // with the sheet.
    if (entry.scoreIt() != AnswerSheetEntry::Outcome::Scored)
        return;
    handBackResult(entry.result(), entry.gender());
    m_scored = true;
    accept();
}

void AnswerSheetWindow::cmdCancelClick() { reject(); }

void AnswerSheetWindow::reject()
{
    // QDialog sends Escape and the close box here too, so this one override covers each way of
    // cancelling. The flag keeps a late reject from wiping the mark of a result already handed
    // back.
    if (!m_scored)
        session::scoring().gScored = 0;
    QDialog::reject();
}

frmScoringM::frmScoringM(QWidget* parent) : AnswerSheetWindow(SheetKind::FormMWindow, parent) {}

frmScoring2::frmScoring2(QWidget* parent) : AnswerSheetWindow(SheetKind::FormGWindow, parent) {}

frmScanForm::frmScanForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScanForm"));
    setWindowTitle(QStringLiteral("What form to scan?"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const char* const captions[] = {"Form M", "G ZARU", "G CPP"};
    // These object names are also the values okClick stores in gScanForm, so changing one changes
    // what readers of that variable receive.
    const char* const names[] = {"M", "GR", "GP"};
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QRadioButton(QLatin1String(captions[i]), this);
        m_options[i]->setObjectName(QLatin1String(names[i]));
        layout->addWidget(m_options[i]);
    }
    // Radio buttons under one parent exclude each other, so with one checked from the start
    // okClick finds exactly one choice.
    m_options[0]->setChecked(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &frmScanForm::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::current().setPointer(ui::Pointer::Arrow);
    adjustSize();
    ui::current().centre(this);
}

void frmScanForm::okClick()
{
    for (QRadioButton* option : m_options)
        if (option->isChecked())
            session::scoring().gScanForm = option->objectName();
    accept();
}

// The windows are made without a parent, so the returned pointer is their sole owner.
std::unique_ptr<QWidget> makeScoringMWindow() { return std::make_unique<frmScoringM>(); }
std::unique_ptr<QWidget> makeScoring2Window() { return std::make_unique<frmScoring2>(); }
std::unique_ptr<QWidget> makeScanFormWindow() { return std::make_unique<frmScanForm>(); }

}  // namespace scoring
