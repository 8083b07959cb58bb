/*
 * Lets the user pick and number overheads, then hands the selection to showOverheads() for
 * printing or preview. The ticks and numbers live in m_selection, not in the widgets: arrows,
 * boxes and typed numbers change the selection, and refresh() copies it back to the rows. Style
 * and output are read from the option buttons only when OK is pressed. The viewer folder is shared
 * through session::gPPViewLocation, which follows each change of its text box. A catalogue entry
 * can mark one overhead in the session table before the window is built.
 */
#include "catalogue/frmPowerPoint.h"

#include "catalogue/Choosers.h"
#include "session/OverheadTable.h"
#include "catalogue/OverheadShow.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/NamedControls.h"
#include "session/Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace catalogue {

namespace {

using widgets::named;
using widgets::option;

// The icon comes from the owner's style, but the button gets no parent here; it gets one when its
// layout is installed on the dialog.
QPushButton* command(const char* name, const char* caption, QStyle::StandardPixmap icon, QWidget* owner)
{
    auto* b = named(new QPushButton(owner->style()->standardIcon(icon), QString::fromUtf8(caption)),
                    QLatin1String(name));
    return b;
}

}  // namespace

frmPowerPoint::frmPowerPoint(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPowerPoint"));
    setWindowTitle(QStringLiteral("Introductory Overheads/Handouts"));
    // CustomizeWindowHint drops the default title bar buttons, so just the title and the close
    // button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Left: one row per overhead, arrow button, number box and check box side by side.
    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(0);
    QFont bold = font();
    bold.setBold(true);
    // Rows count from 1, as in OverheadSelection, while grid rows count from 0. The widget arrays
    // have one slot more than there are overheads, and slot 0 stays null, so loops over them must
    // start at 1.
    for (int k = 1; k <= kOverheadCount; ++k) {
        auto* arrow = named(new QToolButton, QStringLiteral("cmdSelect_%1").arg(k));
        arrow->setArrowType(Qt::RightArrow);
        arrow->setAutoRaise(false);
        if (k == 1)
            arrow->setToolTip(QStringLiteral("Click to select/deselect this item."));
        auto* number = named(new QLineEdit, QStringLiteral("silgEdit1_%1").arg(k));
        number->setValidator(new QIntValidator(0, kMaxOverheadNumber, number));
        number->setAlignment(Qt::AlignRight);
        number->setFixedWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        auto* box = named(new QCheckBox(QString::fromUtf8(overhead(k).caption)),
                          QStringLiteral("chk_%1").arg(k));
        box->setFont(bold);
        rows->addWidget(arrow, k - 1, 0);
        rows->addWidget(number, k - 1, 1);
        rows->addWidget(box, k - 1, 2);
        cmdSelect[size_t(k)] = arrow;
        silgEdit1[size_t(k)] = number;
        chk[size_t(k)] = box;
        // k is captured by value, because the loop variable is gone by the time of the click. The
        // whole window is redrawn, so a change the selection makes to other rows shows too.
        connect(arrow, &QToolButton::clicked, this, [this, k] {
            m_selection.clickArrow(k);
            refresh();
        });
        // clicked comes from the user's action and not from setChecked(), so refresh() can't set
        // this off. Qt has already flipped the box by now; refresh() then gives it the state the
        // selection settled on.
        connect(box, &QCheckBox::clicked, this, [this, k] {
            m_selection.clickBox(k);
            refresh();
        });
        // textEdited is sent for typing but not for setText(), so refresh() does not feed its own
        // numbers back. The handler leaves the text alone, since rewriting it at each key would
        // disturb a number half typed.
        connect(number, &QLineEdit::textEdited, this, [this, k](const QString& text) { numberTyped(k, text); });
        // A box left empty or out of range shows the number the row keeps.
        connect(number, &QLineEdit::editingFinished, this, [this] { refresh(); });
    }

    // Right: the two option frames and the commands.
    auto* styleFrame = named(new QGroupBox(QStringLiteral("Print St&yle")), QStringLiteral("SSFrame1"));
    auto* styleLayout = new QVBoxLayout(styleFrame);
    optColor = option("optColor", "Color &Overheads", styleLayout);
    optHandouts = option("optHandouts", "Color &Handouts", styleLayout);
    optBW = option("optBW", "&Black && White", styleLayout);
    // Radio buttons exclude one another within their parent, so each frame keeps a choice of its
    // own. Each starts with one button checked, which means ok() finds an answer in both.
    optBW->setChecked(true);

    auto* outputFrame = named(new QGroupBox(QStringLiteral("Print or Pre&view?")), QStringLiteral("SSFrame2"));
    auto* outputLayout = new QVBoxLayout(outputFrame);
    optPrint = option("optPrint", "&Print", outputLayout);
    optPreview = option("optPreview", "&Screen Preview", outputLayout);
    optPreview->setChecked(true);

    auto* okButton = command("OKButton", "&OK", QStyle::SP_DialogOkButton, this);
    okButton->setDefault(true);
    auto* cancelButton = command("CancelButton", "C&ancel", QStyle::SP_DialogCancelButton, this);
    auto* helpButton = command("cmdHelp", "&Help", QStyle::SP_DialogHelpButton, this);

    auto* right = new QVBoxLayout;
    right->addWidget(styleFrame);
    right->addWidget(outputFrame);
    right->addSpacing(8);
    right->addWidget(okButton);
    right->addWidget(cancelButton);
    right->addWidget(helpButton);
    right->addStretch();

    // Lowest line: reset and the viewer's folder.
    auto* resetButton = named(new QPushButton(QStringLiteral("&Reset All")), QStringLiteral("SSCommand1"));
    auto* locationLabel = named(new QLabel(QStringLiteral("Viewer Location:")), QStringLiteral("sivbLB1"));
    txtPPViewLocation = named(new QLineEdit, QStringLiteral("txtPPViewLocation"));
    locationLabel->setBuddy(txtPPViewLocation);
    auto* foot = new QHBoxLayout;
    foot->addWidget(resetButton);
    foot->addSpacing(12);
    foot->addWidget(locationLabel);
    foot->addWidget(txtPPViewLocation, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(rows);
    columns->addSpacing(12);
    columns->addLayout(right);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addLayout(foot);

    connect(okButton, &QPushButton::clicked, this, &frmPowerPoint::ok);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(helpButton, &QPushButton::clicked, this,
            [] { ui::current().showModal(std::make_unique<frmIntroHandoutsHelp>()); });
    connect(resetButton, &QPushButton::clicked, this, [this] {
        m_selection.resetAll();
        refresh();
    });
    // The folder holds for the rest of the run; only the settings dialog stores it.
    connect(txtPPViewLocation, &QLineEdit::textChanged, this,
            [](const QString& text) { session::gPPViewLocation = text; });

    // Load.
    ui::current().setPointer(ui::Pointer::Arrow);
    // The selection has to be loaded before refresh(), which shows what it holds. The folder box
    // is already connected, so filling it writes the same text back to the session.
    m_selection.load();
    txtPPViewLocation->setText(session::gPPViewLocation);
    refresh();
    // The larger of the two sizes wins in width and height separately, so long captions or a large
    // font can widen the window but not get cut off. At 1440 twips and 96 pixels to the inch, the
    // minimum would be 404 by 440 pixels. Centring follows because it depends on the final size.
    setFixedSize(ui::twipsToPixels(6060, 6600).expandedTo(sizeHint()));
    ui::current().centre(this);
}

// Copies the selection into every row. It must run after each change to m_selection, or the window
// shows old ticks and numbers. The number boxes become read-only while the selection does not
// allow typing.
void frmPowerPoint::refresh()
{
    for (int k = 1; k <= kOverheadCount; ++k) {
        const QSignalBlocker b1(chk[size_t(k)]);
        chk[size_t(k)]->setChecked(m_selection.ticked(k));
        silgEdit1[size_t(k)]->setText(QString::number(m_selection.number(k)));
        silgEdit1[size_t(k)]->setReadOnly(!m_selection.numbersEditable());
    }
}

// Text that is not a whole number, such as a box just emptied, leaves the row's number as it was.
// Typing 12 reports 1 first and then 12, so the selection sees the steps in between.
void frmPowerPoint::numberTyped(int row, const QString& text)
{
    bool isNumber = false;
    const int n = text.toInt(&isNumber);
    if (isNumber)
        m_selection.typeNumber(row, n);
}

// Gathers the options and shows the overheads. The window closes when the show is done or when
// nothing was chosen, the latter after a message; a failure leaves it open.
void frmPowerPoint::ok()
{
    OverheadChoice choice;
    // Black and white is what remains when neither colour button is checked.
    choice.style = optColor->isChecked()      ? OverheadStyle::ColorOverheads
                   : optHandouts->isChecked() ? OverheadStyle::ColorHandouts
                                              : OverheadStyle::BlackWhite;
    choice.output = optPrint->isChecked() ? OverheadOutput::Print : OverheadOutput::ScreenPreview;
    choice.useViewer = session::gUsePPViewer;
    choice.viewerFolder = session::gPPViewLocation;

    ui::current().setPointer(ui::Pointer::Hourglass);
    const OverheadShowResult result = showOverheads(m_selection, choice);
    // Set back before any message below, so that the message box does not appear under an
    // hourglass.
    ui::current().setPointer(ui::Pointer::Arrow);
    switch (result.outcome) {
    case OverheadShowResult::Done:
        close();
        break;
    case OverheadShowResult::NothingChosen:
        ui::current().message(result.message);
        close();
        break;
    case OverheadShowResult::Failed:
        // The choice stays on the screen, so the person can put things right and try again.
        ui::current().message(result.message, ui::Buttons::Ok, ui::Icon::Exclamation);
        break;
    }
}

frmIntroHandoutsHelp::frmIntroHandoutsHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIntroHandoutsHelp"));
    setWindowTitle(QStringLiteral("Intro Handouts Help"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* text = named(new QLabel(QStringLiteral(
                           "Click on the check boxes to the left of each title to select/deselect "
                           "slides. They will be shown in the order of the numbers in the boxes. To "
                           "change the order click on the arrow buttons in the order you want to view "
                           "the slides.")),
                       QStringLiteral("Label1"));
    text->setWordWrap(true);
    auto* okButton = named(new QPushButton(QStringLiteral("&OK")), QStringLiteral("cmdOK"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    // At least 320 pixels wide; the zero leaves the height to the size hint.
    resize(QSize(320, 0).expandedTo(sizeHint()));
    ui::current().centre(this);
}

std::unique_ptr<QWidget> makePowerPointChooser() { return std::make_unique<frmPowerPoint>(); }

// An entry without a box of its own (zero or less) opens the chooser with no extra mark. The mark
// must be written before the window is made, because the constructor loads the selection and
// nothing reloads it later.
void showOverheadsForCatalogueEntry(int entry)
{
    const int box = boxForCatalogueEntry(entry);
    if (box > 0)
        session::gOverheadTable[size_t(box)][0] = QStringLiteral("1");
    ui::current().showModal(makePowerPointChooser());
}

}  // namespace catalogue
