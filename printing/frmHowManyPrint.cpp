/*
 * Asks how and where a print request is to run, then runs it. Opening or activating the window
 * goes through showRequest(), which looks for a printer, shows the boxes that suit the request and
 * picks a destination from the settings. ok() turns the state of the widgets into settings of the
 * one report control, m_report, and into fields of m_request, then passes both on through
 * dispatchRequest(). Both objects outlive a single run, so values from an earlier run have to be
 * reset before the next. When the run is over, ok() announces the outcome, ends the print run and
 * closes the window or goes back to the chooser.
 */
#include "printing/frmHowManyPrint.h"

#include "platform/files/Folders.h"
#include "platform/text/Copies.h"
#include "platform/widgets/CommandButton.h"
#include "printing/JobSetup.h"
#include "printing/PrintProcedures.h"
#include "printing/PrintingWindows.h"
#include "printing/ReportRunner.h"
#include "session/DefaultPrinter.h"
#include "session/PrintEffects.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace printing {

namespace {

// The parent does more than own the button: radio buttons with the same parent exclude one
// another. Destination and printer choices are made in different frames, so picking one leaves the
// other alone.
QRadioButton* makeOption(const char* name, const QString& caption, QWidget* parent)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(QLatin1String(name));
    return o;
}

// The separator at the end belongs to the value: ok() gives the same string to ReportDirectory and
// to MemoFileName.
QString reportsFolder() { return files::withTrailingSeparator(files::reportsFolder()); }

}  // namespace

// Widgets come first, then the connections, then the request. showRequest() reads and sets almost
// every control, so it can't move up.
frmHowManyPrint::frmHowManyPrint(session::PrintRequest request, QWidget* parent)
    : QDialog(parent), m_request(std::move(request))
{
    setObjectName(QStringLiteral("frmHowManyPrint"));
    setWindowTitle(QStringLiteral("Printing Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_frameCopies = new QGroupBox(QStringLiteral("&How many to print?"), this);
    m_frameCopies->setObjectName(QStringLiteral("Frame2"));
    m_copies = new QLineEdit(QStringLiteral("1"), m_frameCopies);
    m_copies->setObjectName(QStringLiteral("Text1"));
    m_copies->setAlignment(Qt::AlignRight);
    // This limits typing only; whether the text is a usable number of copies is decided in ok().
    m_copies->setMaxLength(5);
    m_spin = new QWidget(m_frameCopies);
    m_spin->setObjectName(QStringLiteral("CSSpin1"));
    m_spin->setToolTip(QStringLiteral("How many copies?"));
    auto* up = new QToolButton(m_spin);
    up->setObjectName(QStringLiteral("CSSpin1Up"));
    up->setArrowType(Qt::UpArrow);
    up->setToolTip(m_spin->toolTip());
    auto* down = new QToolButton(m_spin);
    down->setObjectName(QStringLiteral("CSSpin1Down"));
    down->setArrowType(Qt::DownArrow);
    down->setToolTip(m_spin->toolTip());
    auto* spinLayout = new QVBoxLayout(m_spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    spinLayout->addWidget(up);
    spinLayout->addWidget(down);
    auto* copiesLayout = new QHBoxLayout(m_frameCopies);
    copiesLayout->addWidget(m_copies);
    copiesLayout->addWidget(m_spin);
    copiesLayout->addStretch();
    m_frameCopies->setFocusProxy(m_copies);

    auto* frameWhere = new QGroupBox(QStringLiteral("Print to &where?"), this);
    frameWhere->setObjectName(QStringLiteral("Frame3"));
    m_optPrinter = makeOption("optPrinter", QStringLiteral("&Printer"), frameWhere);
    m_optText = makeOption("optText", QStringLiteral("&Text File"), frameWhere);
    m_optScreen = makeOption("optScreen", QStringLiteral("&Screen Preview"), frameWhere);
    // A start value set before the signals are connected, so nothing reacts to it yet;
    // showRequest() replaces it according to the settings.
    m_optScreen->setChecked(true);
    // Said where the printer would be chosen, when there is none to choose.
    m_noPrinter = new QLabel(ui::noPrinterText(), frameWhere);
    m_noPrinter->setObjectName(QStringLiteral("lblNoPrinter"));
    m_noPrinter->setWordWrap(true);
    auto* whereLayout = new QVBoxLayout(frameWhere);
    whereLayout->addWidget(m_optPrinter);
    whereLayout->addWidget(m_optText);
    whereLayout->addWidget(m_optScreen);
    whereLayout->addWidget(m_noPrinter);

    m_framePrinter = new QGroupBox(QStringLiteral("P&rint to..."), this);
    m_framePrinter->setObjectName(QStringLiteral("Frame4"));
    m_optDefaultPrinter = makeOption("optDefaultPrinter", QStringLiteral("&Default Printer"), m_framePrinter);
    m_optChoosePrinter = makeOption("optChoosePrinter", QStringLiteral("C&hoose a Printer"), m_framePrinter);
    m_optDefaultPrinter->setChecked(true);
    auto* printerLayout = new QVBoxLayout(m_framePrinter);
    printerLayout->addWidget(m_optDefaultPrinter);
    printerLayout->addWidget(m_optChoosePrinter);

    m_changePrinter = new widgets::CommandButton(QStringLiteral("cmdChangePrinter"),
                                                 QStringLiteral("     Chan&ge Default Printer "), this);

    m_formM = new QCheckBox(QStringLiteral("Form M"), this);
    m_formM->setObjectName(QStringLiteral("chkFormM"));
    m_colour = new QCheckBox(QStringLiteral("Color"), this);
    m_colour->setObjectName(QStringLiteral("chkColor"));
    // A button with its picture beside the caption.
    m_ok = new QPushButton(QStringLiteral("&Print"), this);
    m_ok->setObjectName(QStringLiteral("SSCommand1"));
    m_ok->setDefault(true);
    m_ok->setMinimumHeight(48);
    m_ok->setIconSize(QSize(24, 24));
    m_cancel = new widgets::CommandButton(QStringLiteral("SSCommand2"), QStringLiteral("&Cancel"), this);

    auto* left = new QVBoxLayout;
    left->addWidget(m_frameCopies);
    left->addWidget(frameWhere);
    left->addWidget(m_framePrinter);
    left->addWidget(m_changePrinter);
    auto* right = new QVBoxLayout;
    right->addWidget(m_formM);
    right->addWidget(m_colour);
    right->addStretch();
    right->addWidget(m_ok);
    right->addWidget(m_cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(up, &QToolButton::clicked, this, [this] { spinUp(); });
    connect(down, &QToolButton::clicked, this, [this] { spinDown(); });
    // A change of choice fires toggled twice, once for the button going off and once for the one
    // going on. Reacting to the second alone runs destinationChosen() once, for the new choice.
    for (QRadioButton* o : {m_optPrinter, m_optText, m_optScreen})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                destinationChosen();
        });
    connect(m_changePrinter, &QPushButton::clicked, this, [this] { changeDefaultPrinter(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { ok(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });

    // Load.
    ui::current().setPointer(ui::Pointer::Arrow);
    showRequest();
    // Matches the "1" in the text field. The field is what counts from here on: the spin buttons
    // step from its text and ok() reads it again.
    m_request.copies = 1;
    adjustSize();
    // Has to follow showRequest(): boxes hidden there take no room in the layout, and the size
    // hint is fixed here for good.
    setFixedSize(sizeHint());
    ui::current().centre(this);
}

// Run before the other steps of showRequest(), because m_printerInstalled also feeds the choice of
// destination and the state of the printer frame. Asking afresh on each activation picks up a
// printer added or removed meanwhile.
void frmHowManyPrint::showPrinters()
{
    m_printerInstalled = ui::current().printerInstalled();
    m_noPrinter->setVisible(!m_printerInstalled);
    m_optPrinter->setEnabled(m_printerInstalled);
    m_changePrinter->setEnabled(m_printerInstalled);
}

// The visibility of the text file option must be settled before chooseDestinationBySetting(),
// which offers that destination only if the option is shown.
void frmHowManyPrint::showRequest()
{
    showPrinters();
    const OptionsView view = optionsFor(m_request, session::gDefaultForm);
    m_optText->setVisible(view.textFileShown);
    m_colour->setVisible(view.colourShown);
    m_formM->setVisible(view.formMShown);
    m_formM->setChecked(view.formMTicked);
    chooseDestinationBySetting();
}

void frmHowManyPrint::chooseDestinationBySetting()
{
    // isHidden() and not isVisible(): during construction the dialog isn't on the screen yet, so
    // isVisible() would be false for every option, whereas isHidden() tells what showRequest() has
    // just set.
    switch (destinationFor(session::gWherePrint, !m_optText->isHidden(), m_printerInstalled)) {
    case session::PrintDestination::Printer:
        m_optPrinter->setChecked(true);
        break;
    case session::PrintDestination::TextFile:
        m_optText->setChecked(true);
        break;
    case session::PrintDestination::Preview:
    case session::PrintDestination::DbaseFile:  // not a choice of this dialog
        m_optScreen->setChecked(true);
        break;
    }
    // Called directly because setChecked() on a button that is already checked emits no signal.
    // With the preview preselected and also wanted by the setting, the caption and the printer
    // frame would otherwise never be set. Below, gWhichPrint 1 means the default printer and any
    // other value the printer chooser.
    destinationChosen();
    (session::gWhichPrint == 1 ? m_optDefaultPrinter : m_optChoosePrinter)->setChecked(true);
}

// The picture name is kept as a property and also picks the icon: print1.bmp gives the printer,
// any other name the preview. Where the icon theme has no match, a standard icon of the style
// stands in.
void frmHowManyPrint::setOkLook(const QString& caption, const QString& picture)
{
    m_ok->setText(caption);
    m_ok->setProperty("picture", picture);
    const bool printer = picture == QLatin1String("print1.bmp");
    m_ok->setIcon(QIcon::fromTheme(printer ? QStringLiteral("document-print") : QStringLiteral("document-preview"),
                                   style()->standardIcon(printer ? QStyle::SP_DialogSaveButton
                                                                 : QStyle::SP_FileDialogContentsView)));
}

// A preview leaves the printer frame usable, given an installed printer; a text file switches it
// off.
void frmHowManyPrint::destinationChosen()
{
    if (m_optPrinter->isChecked()) {
        m_framePrinter->setEnabled(m_printerInstalled);
        setOkLook(QStringLiteral("&Print"), QStringLiteral("print1.bmp"));
    } else if (m_optText->isChecked()) {
        m_framePrinter->setEnabled(false);
        setOkLook(QStringLiteral("&Text"), QStringLiteral("note12.ico"));
    } else {
        m_framePrinter->setEnabled(m_printerInstalled);
        setOkLook(QStringLiteral("&Preview"), QStringLiteral("note12.ico"));
    }
}

// Starts the options over for another run in the same window. colourPrefix is cleared because ok()
// sets it when the box is ticked and doesn't empty it otherwise. showRequest() also puts the
// destination back to the setting, replacing one picked by hand.
void frmHowManyPrint::activate()
{
    ui::current().centre(this);
    m_request.colourPrefix.clear();
    m_report.DataSource = QStringLiteral("Korvaning RaduRer");
    m_report.ReportDirectory = reportsFolder();
    showRequest();
    m_request.copies = 1;
}

// Steps from the text and not from m_request.copies, so a number typed by hand is the one that
// changes.
void frmHowManyPrint::spinUp()
{
    m_request.copies = qint16(steppedCopies(m_copies->text(), 1));
    m_copies->setText(QString::number(m_request.copies));
}

void frmHowManyPrint::spinDown()
{
    m_request.copies = qint16(steppedCopies(m_copies->text(), -1));
    m_copies->setText(QString::number(m_request.copies));
}

void frmHowManyPrint::changeDefaultPrinter()
{
    // The program's own default printer, the one the report engine prints on for "DEFAULT".
    session::chooseProgramDefaultPrinter();
}

void frmHowManyPrint::ok()
{
    // Checked before anything else is touched: on unusable text the window stays open with the
    // text selected, and neither the request nor the report control has changed.
    const std::optional<int> copies = text::copiesFromText(m_copies->text());
    if (!copies) {
        ui::current().message(QStringLiteral("Type the number of copies as a whole number from 1 to 999."),
                              ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle());
        m_copies->setFocus();
        m_copies->selectAll();
        return;
    }

    // The control still holds the values of the last run, so name, filter and include are emptied
    // first. An include of 0 from selectionForScope() then leaves the report unfiltered.
    reportengine::ReportControl& c = m_report;
    c.ReportName.clear();
    c.ReportDirectory = reportsFolder();
    setDestination(c, session::PrintDestination::Preview);
    ui::current().setPointer(ui::Pointer::Hourglass);
    c.DataSource = QStringLiteral("Korvaning RaduRer");
    c.MemoFileName = reportsFolder();
    c.Filter.clear();
    c.Include = 0;
    const ScopeSelection selection =
        selectionForScope(m_request.printScope, m_request.partID, m_request.groupID, m_request.printCompany);
    if (selection.include != 0) {
        c.Include = selection.include;
        c.Filter = selection.filter;
    }
    // "?" stands for choosing a printer, "DEFAULT" for the program's own default printer.
    c.Printer = m_optChoosePrinter->isChecked() ? QStringLiteral("?") : QStringLiteral("DEFAULT");
    m_request.destination = m_optPrinter->isChecked()  ? session::PrintDestination::Printer
                            : m_optScreen->isChecked() ? session::PrintDestination::Preview
                                                       : session::PrintDestination::TextFile;
    setDestination(c, m_request.destination);
    m_request.scopeSuffix = selection.suffix;
    // The pointer turns back to an arrow while the person types. The answer must be in before
    // Parameters[0] is built from it below; without a question the request's own subtitle is used.
    if (selection.asksSubtitle) {
        ui::current().setPointer(ui::Pointer::Arrow);
        m_request.reportSubtitle = ui::current().input(QStringLiteral("What subtitle would you like for these reports?"),
                                              ui::applicationTitle());
        ui::current().setPointer(ui::Pointer::Hourglass);
    }
    // A hidden box can still be ticked, so the tick counts only where the box was offered. The
    // same holds for Form M.
    if (!m_colour->isHidden() && m_colour->isChecked())
        m_request.colourPrefix = QStringLiteral("C");
    const bool formMTicked = !m_formM->isHidden() && m_formM->isChecked();
    if (formMTicked)
        m_request.formMPrefix = QStringLiteral("M");
    m_request.copies = qint16(*copies);
    c.CopiesToPrinter = m_request.copies;
    c.Parameters[0] = QStringLiteral("Title=") + m_request.reportSubtitle;

    ReportRunner& runner = currentRunner();
    JobContext job(c, runner, formMTicked);
    {
        // The inner block sets the lifetime of printJob: it ends before the pointer is reset and
        // before anyone hears of the outcome.
        const RunnerJob printJob(runner, c);
        dispatchRequest(m_request, job);
        // The batch's progress window goes before the preview opens at the job's end: left open,
        // it stays on top of the preview and blocks it until the person cancels it.
        job.finishBatch();
    }
    ui::current().setPointer(ui::Pointer::Default);
    // Sent while the window is still open, so listeners get the request as it ran, with copies,
    // destination and prefixes filled in.
    emit printed(job.outcome, m_request);
    reportFailures(job.outcome);

    // Comes before the choice between chooser and closing. The chooser returns only if gClosePrint
    // is 0 and the request names one.
    session::endPrintRun();
    // Every request, a single report or the board's included, shows the chooser used last again.
    if (session::gClosePrint == 0 && m_request.chooserKind)
        ui::current().closeAndShow(this, session::windowFactory(*m_request.chooserKind));
    else
        close();
}

// Leaves without a run: printed isn't emitted and endPrintRun() isn't called.
void frmHowManyPrint::cancel() { close(); }

// The window works on its own copy of the request, so nothing set in the dialog reaches the
// caller's. The connection stays unnamed because it isn't used.
std::unique_ptr<QWidget> makeHowManyPrintWindow(const session::PrintRequest& request, const db::Connection&)
{
    return std::make_unique<frmHowManyPrint>(request);
}

}  // namespace printing
