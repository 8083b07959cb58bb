/*
 * Shows the running settings in a dialog and, on OK, checks, applies and saves them. fill takes
 * one snapshot of the settings into m_shown and sets the controls from it; ok starts from that
 * snapshot, overwrites what the controls stand for, and hands the result first to the running
 * program, then to the store. Nothing is applied before the cut-off has passed its check, and
 * Cancel leaves the settings alone. The installer buttons only start a program and change a check
 * box, which counts once OK is pressed. CutOffValidator is a Q_OBJECT class declared here, hence
 * the moc include at the end.
 */
#include "shell/frmDefaults.h"

#include "platform/files/Folders.h"
#include "platform/process/Launcher.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/NamedControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QVBoxLayout>

namespace shell {

namespace {

// The cut-off box takes what the reports chooser takes: a whole number from 0 to 99. Digits may
// stand while typing; OK names anything else.
class CutOffValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    // Runs on each edit. Invalid refuses the keystroke, while Intermediate lets the text stand, so
    // ok has to check it again.
    State validate(QString& input, int&) const override
    {
        // The question is whether a score came back, not what it is, so 0 is Acceptable too.
        if (session::cutOffScore(input))
            return Acceptable;
        // A letter or minus sign is refused at once; "150" has only digits, so it may stand here
        // and is named by ok.
        for (const QChar c : input)
            if (!c.isDigit() && !c.isSpace())
                return Invalid;
        return Intermediate;
    }
};

// The "&What gets printed?" options with the value each stands for.
struct WhatOption {
    const char* name;
    const char* caption;
    qint16 value;
};
// Row order has to match whatSlots in the constructor and the what arrays in fill and ok, which
// pair widgets with values by index. A whatPrint of 4 is found at index 3, checks
// optSelectedIndividual and is written back as 4. The query builder stays last because the loop in
// fill ends before it.
constexpr WhatOption kWhatOptions[] = {
    {"optGroup", "&Group", 2},
    {"optIndividual", "&Individual", 1},
    {"optSelectedGroup", "&Selected Group(s)", 6},
    {"optSelectedIndividual", "Se&lected Individual(s)", 4},
    {"optCompany", "&Company", 3},
    {"optEveryone", "&Everyone", 5},
    {"optQueryBuilder", "Complex Query Builder", 7},
};

const char* const kPPQuestion =
    "You have initiated the installation of the PowerPoint Viewer. If you do not have Microsoft "
    "PowerPoint installed on your computer, then this is recommended. If you do have Microsoft "
    "PowerPoint installed on your computer, we recommend that you do not use the Viewer. If you do "
    "decide to install the Viewer, we recommend that you just tap the ENTER key on your keyboard "
    "every time the installation stops and asks you for input. If, during isntallation, you change "
    "the location of the Viewer, make sure that you edit the line below labeled PowerPoint Viewer "
    "Location to show the correct path. Do you want to install the PowerPointViewer?";

const char* const kWordQuestion =
    "You have initiated the installation of the Word Viewer. If you do not have Microsoft Word "
    "installed on your computer, then this is recommended. If you do have Microsoft Word installed "
    "on your computer, we recommend that you do not use the Viewer. If you do decide to install the "
    "Viewer, we recommend that you just tap the ENTER key on your keyboard every time the "
    "installation stops and asks you for input. If, during isntallation, you change the location of "
    "the Viewer, make sure that you edit the line below labeled Word Viewer Location to show the "
    "correct path. Do you want to install the Word Viewer?";

using widgets::named;
using widgets::option;

QCheckBox* check(const char* name, const char* caption, QLayout* into)
{
    auto* b = named(new QCheckBox(QString::fromUtf8(caption)), QLatin1String(name));
    into->addWidget(b);
    return b;
}

}  // namespace

frmDefaults::frmDefaults(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDefaults"));
    setWindowTitle(QStringLiteral("Set Program Defaults"));
    // The hints count only with CustomizeWindowHint; without it the window manager adds minimize
    // and maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Left column: where and on which printer, and the cut-off.
    auto* whereBox = named(new QGroupBox(QStringLiteral("&Print to where?")), "fraWhere");
    // Radio buttons exclude one another within one parent, so each question needs its own group
    // box; a shared one would allow a single choice for all of them.
    auto* whereLayout = new QVBoxLayout(whereBox);
    optScreen = option("optScreen", "&Screen", whereLayout);
    optPrinter = option("optPrinter", "Pri&nter", whereLayout);

    auto* whichBox = named(new QGroupBox(QStringLiteral("Which Prin&ter?")), "fraWhich");
    auto* whichLayout = new QVBoxLayout(whichBox);
    optDefault = option("optDefault", "&Default Printer", whichLayout);
    optChoose = option("optChoose", "C&hoose Printer", whichLayout);

    auto* cutBox = named(new QGroupBox(QStringLiteral("Cutoff &Score")), "fraCutOff");
    auto* cutLayout = new QVBoxLayout(cutBox);
    txtCutOff = named(new QLineEdit, "txtCutOff");
    // A line edit does not take ownership of its validator, so it is also made the parent and
    // deletes it.
    txtCutOff->setValidator(new CutOffValidator(txtCutOff));
    cutLayout->addWidget(txtCutOff);

    auto* left = new QVBoxLayout;
    left->addWidget(whereBox);
    left->addWidget(whichBox);
    left->addWidget(cutBox);
    left->addStretch();

    // Middle column: the scope preselected for printing and the form of new groups.
    auto* whatBox = named(new QGroupBox(QStringLiteral("&What gets printed?")), "fraWhat");
    auto* whatLayout = new QVBoxLayout(whatBox);
    QRadioButton** whatSlots[] = {&optGroup,   &optIndividual, &optSelectedGroup,
                                  &optSelectedIndividual, &optCompany, &optEveryone,
                                  &optQueryBuilder};
    for (int i = 0; i < 7; ++i)
        *whatSlots[i] = option(kWhatOptions[i].name, kWhatOptions[i].caption, whatLayout);

    auto* formBox = named(new QGroupBox(QStringLiteral("Which &Form?")), "fraForm");
    auto* formLayout = new QVBoxLayout(formBox);
    optG = option("optG", "Form &G", formLayout);
    optM = option("optM", "Form &M", formLayout);
    optCPP = option("optCPP", "PCI Scores", formLayout);

    auto* middle = new QVBoxLayout;
    middle->addWidget(whatBox);
    middle->addWidget(formBox);
    middle->addStretch();

    // Right column: the commands, the switches and the installers.
    auto* buttons = new QHBoxLayout;
    auto* cancel = named(new QPushButton(QStringLiteral("&Cancel")), "SSCommand2");
    auto* okButton = named(new QPushButton(QStringLiteral("&OK")), "SSCommand1");
    okButton->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(okButton);

    auto* checks = new QVBoxLayout;
    chkSound = check("chkSound", "Pr&ogram Sounds On?", checks);
    chkClosePrint = check("chkClosePrint", "C&lose Print Screens?", checks);
    chkUseWP = check("chkUseWP", "Use Word Pairs?", checks);
    chkPPViewer = check("chkPPViewer", "Use PowerPoint Viewer?", checks);
    chkWordViewer = check("chkWordViewer", "Use Word Viewer?", checks);

    auto* installs = new QHBoxLayout;
    auto* installPP =
        named(new QPushButton(QStringLiteral("&Install PowerPoint Viewer")), "cmdInstallPPViewer");
    auto* installWord =
        named(new QPushButton(QStringLiteral("&Install Word Viewer")), "cmdInstallWordViewer");
    installs->addWidget(installPP);
    installs->addWidget(installWord);

    auto* right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addSpacing(8);
    right->addLayout(checks);
    right->addStretch();
    right->addLayout(installs);

    // Foot: the four text rows.
    auto* foot = new QGridLayout;
    auto textRow = [&](int row, const char* name, const QString& label) {
        auto* box = named(new QLineEdit, name);
        auto* l = new QLabel(label);
        l->setBuddy(box);
        foot->addWidget(l, row, 0);
        foot->addWidget(box, row, 1);
        return box;
    };
    Text1 = textRow(0, "Text1", QStringLiteral("Report Form \"Prepared By\":"));
    txtPPViewLocation = textRow(1, "txtPPViewLocation", QStringLiteral("PowerPoint Viewer Location:"));
    txtWViewLocation = textRow(2, "txtWViewLocation", QStringLiteral("Word Viewer Location:"));
    txtDataPath = textRow(3, "txtDataPath", QStringLiteral("Data File Location:"));

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(middle, 1);
    columns->addLayout(right, 1);
    // The layouts above had no parent, so the widgets placed directly in them had none either.
    // Installing this one makes the dialog their parent; a column left out of it would not appear
    // and would not be deleted with the dialog.
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addLayout(foot);

    connect(okButton, &QPushButton::clicked, this, &frmDefaults::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(installPP, &QPushButton::clicked, this, [this] { installViewer(true); });
    connect(installWord, &QPushButton::clicked, this, [this] { installViewer(false); });

    // Load: arrow pointer, the design size, centred, then the values in use.
    ui::current().setPointer(ui::Pointer::Arrow);
    resize(QSize(6795, 5970) / ui::kTwipsPerPixel);
    // The design size is a minimum: each side grows to what the layout needs with the fonts in
    // use. A size of 450 by 400 and a hint of 520 by 380 give 520 by 400.
    resize(size().expandedTo(sizeHint()));
    ui::current().centre(this);
    fill();
}

void frmDefaults::fill()
{
    // What the program is using now; reading the store here again would let a cancelled dialog
    // change the running settings.
    m_shown = session::currentSettings();
    const session::SettingValues& v = m_shown;

    // A value other than 1 or 2 leaves both unchecked, and ok turns that state into 3.
    optPrinter->setChecked(v.wherePrint == 1);
    optScreen->setChecked(v.wherePrint == 2);
    QRadioButton* what[] = {optGroup,   optIndividual, optSelectedGroup, optSelectedIndividual,
                            optCompany, optEveryone,   optQueryBuilder};
    // Complex Query Builder is never preselected: 7 and unknown values show no choice.
    for (int i = 0; i < 6; ++i)
        what[i]->setChecked(v.whatPrint == kWhatOptions[i].value);
    (v.whichPrint == 1 ? optDefault : optChoose)->setChecked(true);
    // Any other letter shows PCI Scores and, if the choice is left alone, is saved as "C".
    if (v.defaultForm == QLatin1String("M"))
        optM->setChecked(true);
    else if (v.defaultForm == QLatin1String("G"))
        optG->setChecked(true);
    else
        optCPP->setChecked(true);

    // Only 1 counts as on: a stored 2 shows an empty box and becomes 0 on OK.
    chkSound->setChecked(v.soundOn == 1);
    chkClosePrint->setChecked(v.closePrint == 1);
    chkUseWP->setChecked(v.useWP == 1);
    chkPPViewer->setChecked(v.usePPViewer);
    chkWordViewer->setChecked(v.useWordViewer);

    txtCutOff->setText(QString::number(v.cutOff));
    Text1->setText(v.whoAmI);
    txtPPViewLocation->setText(v.ppViewLocation);
    txtWViewLocation->setText(v.wViewLocation);
    txtDataPath->setText(v.dataPath);
}

void frmDefaults::ok()
{
    // A copy of what the dialog opened with, so settings without a control here are carried over,
    // and m_shown stays as it was if the check below sends the person back.
    session::SettingValues v = m_shown;

    // A cut-off box left empty keeps the cut-off in use; a score the reports chooser would refuse
    // is named and the dialog stays open, so that no cut-off is saved that stops every batch.
    const QString cut = txtCutOff->text();
    if (!cut.trimmed().isEmpty()) {
        const std::optional<qint16> typed = session::cutOffScore(cut);
        // Tested as an optional, so a typed 0 is a score and not a refusal. The message quotes at
        // most 40 characters, which keeps a long pasted text from swelling the box.
        if (!typed) {
            ui::current().message(QStringLiteral("The cutoff score \"%1\" is not a whole number from 0 to 99. "
                                                 "Correct it, or empty the box to keep %2.")
                                      .arg(cut.left(40), QString::number(v.cutOff)),
                                  ui::Buttons::Ok, ui::Icon::Exclamation);
            // Focus and selection let the next keystroke replace the refused text. Nothing has
            // been applied or stored at this point.
            txtCutOff->setFocus();
            txtCutOff->selectAll();
            return;
        }
        v.cutOff = *typed;
    }

    v.whoAmI = Text1->text();

    v.defaultForm = optM->isChecked()   ? QStringLiteral("M")
                    : optG->isChecked() ? QStringLiteral("G")
                                        : QStringLiteral("C");

    // The data folder as typed, ending in the separator; an empty box keeps the folder in use
    // (the root of the disk is no place for data files).
    const QString typedData = txtDataPath->text().trimmed();
    // With "/" as the separator, " /data/sets " is trimmed and becomes "/data/sets/".
    if (!typedData.isEmpty())
        v.dataPath = files::withTrailingSeparator(typedData);
    txtDataPath->setText(v.dataPath);

    QString pp = txtPPViewLocation->text();
    if (!pp.endsWith(files::separator()))
        pp += files::separator();
    txtPPViewLocation->setText(pp);
    v.ppViewLocation = pp;

    // The viewer folder is saved as typed; the running program takes it only with the box ticked.
    v.useWordViewer = chkWordViewer->isChecked();
    // Unticked, v keeps the folder from m_shown for the running program; the typed text is put in
    // again further down, for the store alone.
    if (v.useWordViewer)
        v.wViewLocation = txtWViewLocation->text();

    v.usePPViewer = chkPPViewer->isChecked();

    v.wherePrint = optPrinter->isChecked() ? 1 : optScreen->isChecked() ? 2 : 3;

    QRadioButton* what[] = {optGroup,   optIndividual, optSelectedGroup, optSelectedIndividual,
                            optCompany, optEveryone,   optQueryBuilder};
    // No option checked leaves whatPrint alone: 7 opens with nothing selected and, unless a choice
    // is made, goes back as 7.
    for (int i = 0; i < 7; ++i) {
        if (what[i]->isChecked())
            v.whatPrint = kWhatOptions[i].value;
    }

    // fill checks optChoose for everything but 1, so a value such as 3 comes out as 2.
    if (optDefault->isChecked())
        v.whichPrint = 1;
    else if (optChoose->isChecked())
        v.whichPrint = 2;

    v.closePrint = chkClosePrint->isChecked() ? 1 : 0;
    v.soundOn = chkSound->isChecked() ? 1 : 0;
    v.useWP = chkUseWP->isChecked() ? 1 : 0;
    // These three have no control in the dialog. They come from m_shown and are brought to 0 or 1:
    // 1 stays, and 5 becomes 0.
    v.printTemperament = v.printTemperament == 1 ? 1 : 0;
    v.title = v.title == 1 ? 1 : 0;
    v.suffix = v.suffix == 1 ? 1 : 0;

    session::applyToMirrors(v);
    // The copy differs from v only in wViewLocation, and only when Word Viewer is unticked and its
    // line was edited: the folder is kept for later runs while this one goes on with the old.
    session::SettingValues stored = v;
    stored.wViewLocation = txtWViewLocation->text();
    // The test after this asks about the latest settings access, so no other read or write may
    // come between the two.
    session::writeAllSettings(stored);
    // The new values hold for this run either way; the person learns that they were not kept.
    if (settings::lastAccessFailed())
        ui::current().message(QStringLiteral("The settings could not be saved in %1. They apply until the "
                                             "program ends.").arg(settings::storeLocation()),
                              ui::Buttons::Ok, ui::Icon::Exclamation);

    // Placed after applyToMirrors, so the sound choice just made decides whether this is heard.
    session::beepWhenSoundOn(1);
    accept();
}

// Three outcomes for the check box: anything but Yes clears it, an installer that is missing or
// does not start leaves it as it was, and a started one ticks it. The settings follow only when ok
// reads the box, so Cancel afterwards drops the change.
void frmDefaults::installViewer(bool powerPoint)
{
    const QString title =
        powerPoint ? QStringLiteral("Use PowerPoint Viewer?") : QStringLiteral("Use Word Viewer?");
    const QString text = QString::fromUtf8(powerPoint ? kPPQuestion : kWordQuestion);
    QCheckBox* box = powerPoint ? chkPPViewer : chkWordViewer;
    if (ui::current().message(text, ui::Buttons::YesNo, ui::Icon::None, title) != ui::Answer::Yes) {
        box->setChecked(false);
        return;
    }
    const QString installerName =
        powerPoint ? QStringLiteral("ppview97.exe") : QStringLiteral("wd97vwr32.exe");
    const QString installer = files::findShipped(installerName);
    const QString viewer = powerPoint ? QStringLiteral("PowerPoint Viewer") : QStringLiteral("Word Viewer");
    // The box is ticked only for a viewer whose installer runs: ticked for nothing, the next
    // document or slide would look for a viewer that is not there.
    QString error;
    if (installer.isEmpty()) {
        ui::current().message(
            QStringLiteral("The %1 installer is not available here: no installer ships with the "
                           "program on this computer, so nothing was installed and \"%2\" was left as it "
                           "was. Install a viewer yourself and enter its folder in the %1 Location line.")
                .arg(viewer, title),
            ui::Buttons::Ok, ui::Icon::Exclamation, title);
    } else if (!process::launcher().start(installer, {}, files::programFolder(), &error)) {
        // The three texts go in with one arg call, so a percent sign and digit inside the
        // launcher's error are not taken for a placeholder.
        ui::current().message(QStringLiteral("The %1 installer could not be started, so \"%2\" was left as it "
                                             "was. %3")
                                  .arg(viewer, title, error),
                              ui::Buttons::Ok, ui::Icon::Exclamation, title);
    } else {
        // Nothing here checks how the installation ends; a person who breaks it off has to clear
        // the box.
        box->setChecked(true);
    }
}

}  // namespace shell

#include "frmDefaults.moc"
