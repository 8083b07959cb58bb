#include "entry/frmDataEntry.h"

#include "entry/PersonHandover.h"
#include "entry/ValidateEntry.h"
#include "groups/CurrentGroup.h"
#include "groups/MoveCopyWindows.h"
#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "scoring/RawPointsPanel.h"
#include "scoring/ScoringState.h"
#include "shell/Settings.h"

#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kEditCaption = QStringLiteral("&Edit");
const QString kSaveCaption = QStringLiteral("&Save");
const QString kNamePunctuation = QStringLiteral(",-'.");
const char* const kScales[] = {"EI", "SN", "TF", "JP"};
const char* const kScaleLabels[] = {"E/I", "S/N", "T/F", "J/P"};
// Record order of the raw points fields, as the hidden Text1 boxes hold them.
const char* const kPoles = "EISNTFJP";

// The 23 person boxes, in the order LockFields sets them.
const char* const kPersonBoxes[] = {
    "txtTitle", "txtSuffix", "txtFirstName", "txtLastName", "txtEI", "txtEIScore", "txtEIDiscrep",
    "txtSN", "txtSNScore", "txtSNDiscrep", "txtTF", "txtTFScore", "txtTFDiscrep", "txtJP",
    "txtJPScore", "txtJPDiscrep", "txtTakeDate", "txtGender", "txtBirthDate", "txtRace",
    "txtEducation", "txtPosition", "txtNotes"};

// Emptied by Add and by an empty group; race, education, position and notes get one space.
const char* const kClearedBoxes[] = {
    "txtFirstName", "txtLastName", "txtTitle", "txtSuffix", "txtEI", "txtSN", "txtTF", "txtJP",
    "txtEIScore", "txtSNScore", "txtTFScore", "txtJPScore", "txtEIDiscrep", "txtSNDiscrep",
    "txtTFDiscrep", "txtJPDiscrep", "txtGender", "txtBirthDate"};
const char* const kSpacedBoxes[] = {"txtRace", "txtEducation", "txtPosition", "txtNotes"};

QIcon drawnIcon(bool disk)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (disk) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0x30, 0x50, 0x90));
        p.drawRect(4, 4, 24, 24);
        p.setBrush(QColor(0xe8, 0xe8, 0xe8));
        p.drawRect(9, 4, 14, 9);
        p.setBrush(QColor(0x20, 0x20, 0x20));
        p.drawRect(18, 6, 3, 5);
        p.setBrush(Qt::white);
        p.drawRect(8, 17, 16, 11);
    } else {
        p.translate(16, 16);
        p.rotate(45);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0xf0, 0xc0, 0x30));
        p.drawRect(-4, -14, 8, 20);
        p.setBrush(QColor(0xf0, 0x90, 0xa0));
        p.drawRect(-4, -17, 8, 4);
        QPainterPath tip;
        tip.moveTo(-4, 6);
        tip.lineTo(4, 6);
        tip.lineTo(0, 14);
        tip.closeSubpath();
        p.setBrush(QColor(0xf0, 0xd8, 0xb0));
        p.drawPath(tip);
    }
    return QIcon(pm);
}

// A picture read by bare name from the program folder; drawn when the file is missing.
QIcon buttonPicture(const QString& fileName, bool disk)
{
    const QString path = files::findShipped(fileName);
    if (!path.isEmpty()) {
        QIcon icon(path);
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            return icon;
    }
    return drawnIcon(disk);
}

QLabel* label(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text);
    l->setAlignment(align);
    return l;
}

}  // namespace

frmDataEntry::frmDataEntry(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDataEntry"));
    setWindowTitle(QStringLiteral("Data Entry and Editing"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    m_diskIcon = buttonPicture(QStringLiteral("disk06.ico"), true);
    m_pencilIcon = buttonPicture(QStringLiteral("pencil09.ico"), false);
    m_data = new db::DataControl(&m_rs, this);
    m_data->setObjectName(QStringLiteral("datMBTI"));
    buildControls();
    if (gCopyPerson == -1)
        m_handedOver = {gFirstName, gLastName, gGender, gPosition, gRace, gNotes, gEducation, gTakeDate,
                        gBirthDate, gTitle, gSuffix, {gEI, gSN, gTF, gJP},
                        {gEIScore, gSNScore, gTFScore, gJPScore}, {gEIDiscrep, gSNDiscrep, gTFDiscrep, gJPDiscrep}};
    load();
}

frmDataEntry::~frmDataEntry()
{
    m_rs.close();
    if (m_db.isValid())
        db::closeConnection(m_db);
}

db::BoundBox* frmDataEntry::box(const QString& name, const QString& field, db::BoundBox::Kind kind,
                                const QString& characters)
{
    auto* b = new db::BoundBox(name, field, kind, characters, this);
    m_boxes.insert(name, b);
    if (!field.isEmpty())
        m_data->bind(b);
    return b;
}

void frmDataEntry::buildControls()
{
    auto* main = new QVBoxLayout(this);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The band with the group.
    auto* band = new QHBoxLayout;
    auto* company = new QLineEdit(this);
    company->setObjectName(QStringLiteral("txtCompanyName"));
    auto* group = new QLineEdit(this);
    group->setObjectName(QStringLiteral("txtGroupName"));
    m_boxes.insert(company->objectName(), company);
    m_boxes.insert(group->objectName(), group);
    m_lblCount = new QLabel(QStringLiteral("Group Size"), this);
    m_lblCount->setObjectName(QStringLiteral("lblCount"));
    m_lblCount->setMinimumWidth(90);
    band->addWidget(label(QStringLiteral("Company:")));
    band->addWidget(company, 3);
    band->addWidget(label(QStringLiteral("Group:")));
    band->addWidget(group, 2);
    band->addWidget(m_lblCount);
    main->addLayout(band);

    // The person area.
    auto* frame = new QGroupBox(QStringLiteral("Individual's Data:"), this);
    frame->setObjectName(QStringLiteral("fraIndividual"));
    auto* person = new QHBoxLayout(frame);
    auto* left = new QVBoxLayout;
    left->addWidget(label(QStringLiteral("First and Last Names:*")));
    auto* names = new QHBoxLayout;
    auto* title = box(QStringLiteral("txtTitle"), QStringLiteral("Field6"), db::BoundBox::Text);
    auto* first = box(QStringLiteral("txtFirstName"), QStringLiteral("FIRST_NAME"), db::BoundBox::Name,
                      kNamePunctuation);
    auto* last = box(QStringLiteral("txtLastName"), QStringLiteral("LAST_NAME"), db::BoundBox::Name,
                     kNamePunctuation);
    auto* suffix = box(QStringLiteral("txtSuffix"), QStringLiteral("Field7"), db::BoundBox::Text);
    first->setFixedWidth(82);
    last->setFixedWidth(97);
    title->hide();
    suffix->hide();
    names->addWidget(title);
    names->addWidget(first);
    names->addWidget(last);
    names->addWidget(suffix);
    names->addStretch();
    left->addLayout(names);
    auto* genderRow = new QHBoxLayout;
    genderRow->addWidget(label(QStringLiteral("Gender:*")));
    auto* gender = box(QStringLiteral("txtGender"), QStringLiteral("GENDER"), db::BoundBox::Text,
                       QStringLiteral("mMfF"));
    gender->setFixedWidth(28);
    genderRow->addWidget(gender);
    genderRow->addStretch();
    left->addLayout(genderRow);

    // Letters, scores and inconsistency figures, with the raw points panel over them.
    auto* stack = new QGridLayout;
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("fraScaleGrid"));
    auto* g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(label(QStringLiteral("Scale*"), Qt::AlignCenter), 0, 1);
    g->addWidget(label(QStringLiteral("Score*"), Qt::AlignCenter), 0, 2);
    auto* incons = label(QStringLiteral("Incons."), Qt::AlignCenter);
    incons->setObjectName(QStringLiteral("Label2_1"));
    g->addWidget(incons, 0, 3);
    for (int s = 0; s < 4; ++s) {
        const QString scale = QLatin1String(kScales[s]);
        static const char* const letterSets[] = {"EeIi", "sSnN", "tTfF", "jJpP"};
        g->addWidget(label(QLatin1String(kScaleLabels[s])), s + 1, 0);
        auto* letter = box(QStringLiteral("txt") + scale, scale, db::BoundBox::Text, QLatin1String(letterSets[s]));
        auto* score = box(QStringLiteral("txt%1Score").arg(scale), scale + QStringLiteral("SCORE"), db::BoundBox::Number);
        auto* discrep = box(QStringLiteral("txt%1Discrep").arg(scale), scale + QStringLiteral("DISCREP"), db::BoundBox::Number);
        letter->setFixedWidth(36);
        score->setFixedWidth(48);
        discrep->setFixedWidth(48);
        g->addWidget(letter, s + 1, 1);
        g->addWidget(score, s + 1, 2);
        g->addWidget(discrep, s + 1, 3);
    }
    g->setColumnStretch(4, 1);
    g->setRowStretch(5, 1);
    stack->addWidget(grid, 0, 0);

    m_fraRawPoints = new QGroupBox(QStringLiteral("Raw Points"));
    m_fraRawPoints->setObjectName(QStringLiteral("fraRawPoints"));
    m_fraRawPoints->setAutoFillBackground(true);
    auto* r = new QGridLayout(m_fraRawPoints);
    r->setVerticalSpacing(3);
    auto* l21 = label(QStringLiteral("Score  WP"));
    l21->setObjectName(QStringLiteral("Label21"));
    auto* l22 = label(QStringLiteral("Score  WP"));
    l22->setObjectName(QStringLiteral("Label22"));
    r->addWidget(l21, 0, 1, 1, 2);
    r->addWidget(l22, 0, 5, 1, 2);
    auto* line = new QFrame(m_fraRawPoints);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    r->addWidget(line, 0, 3, 5, 1);
    for (int s = 0; s < 4; ++s) {
        for (int half = 0; half < 2; ++half) {
            const QString pole(QLatin1Char(kPoles[2 * s + half]));
            const int col = half == 0 ? 0 : 4;
            r->addWidget(label(pole), s + 1, col);
            auto* pts = box(QStringLiteral("txt%1Raw").arg(pole), pole + QStringLiteral("Raw"), db::BoundBox::Number);
            auto* wp = box(QStringLiteral("txt%1RawDiscrep").arg(pole), pole + QStringLiteral("RawDiscrep"),
                           db::BoundBox::Number);
            pts->setFixedWidth(36);
            wp->setFixedWidth(36);
            r->addWidget(pts, s + 1, col + 1);
            r->addWidget(wp, s + 1, col + 2);
        }
    }
    m_fraRawPoints->hide();
    stack->addWidget(m_fraRawPoints, 0, 0);
    // The cell keeps the size of the larger of the two, so the window does not jump when the
    // panel opens.
    auto* cell = new QWidget(this);
    cell->setLayout(stack);
    stack->setContentsMargins(0, 0, 0, 0);
    cell->setFixedSize(m_fraRawPoints->sizeHint().expandedTo(grid->sizeHint()));
    left->addWidget(cell);
    left->addStretch();
    left->addWidget(label(QStringLiteral("*Required Fields")));
    person->addLayout(left, 1);

    auto* right = new QGridLayout;
    m_chkFormM = new QLabel(this);
    m_chkFormM->setObjectName(QStringLiteral("chkFormM"));
    QFont big = m_chkFormM->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_chkFormM->setFont(big);
    m_chkFormM->setStyleSheet(QStringLiteral("color: blue;"));
    m_chkFormM->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(m_chkFormM, 0, 0, 1, 2);
    struct RightRow {
        const char* caption;
        const char* name;
        const char* field;
        db::BoundBox::Kind kind;
    };
    const RightRow rows[] = {
        {" Date Taken:", "txtTakeDate", "TAKE_DATE", db::BoundBox::Date},
        {"Birth Date:", "txtBirthDate", "BIRTH_DATE", db::BoundBox::Date},
        {" Race/Ethnicity:", "txtRace", "RACE", db::BoundBox::Text},
        {"Education:", "txtEducation", "EDUCATION", db::BoundBox::Text},
        {" Position:", "txtPosition", "POSITION", db::BoundBox::Text},
        {"Notes:", "txtNotes", "NOTES", db::BoundBox::Text},
    };
    int row = 1;
    for (const RightRow& rr : rows) {
        right->addWidget(label(QLatin1String(rr.caption), Qt::AlignRight | Qt::AlignVCenter), row, 0);
        auto* b = box(QLatin1String(rr.name), QLatin1String(rr.field), rr.kind);
        b->setFixedWidth(rr.kind == db::BoundBox::Date ? 100 : QLatin1String(rr.name) == QLatin1String("txtNotes") ? 233 : 160);
        right->addWidget(b, row, 1, Qt::AlignLeft);
        ++row;
    }
    right->setRowStretch(row, 1);
    person->addLayout(right);
    main->addWidget(frame);

    // Bound to fields but never shown: the record's Form, the raw points again for the answer-sheet
    // windows (kept equal to the panel's boxes), the longer sheets' answers.
    auto* hidden = new QWidget(this);
    hidden->setObjectName(QStringLiteral("fraHiddenFields"));
    hidden->hide();
    auto* formBox = box(QStringLiteral("txtForm"), QStringLiteral("Form"), db::BoundBox::Text);
    formBox->setParent(hidden);
    for (int i = 0; i < 16; ++i) {
        const QString pole(QLatin1Char(kPoles[i % 8]));
        const QString field = pole + (i < 8 ? QStringLiteral("Raw") : QStringLiteral("RawDiscrep"));
        auto* t = box(QStringLiteral("Text1_%1").arg(i), field, db::BoundBox::Number);
        t->setParent(hidden);
        QLineEdit* panel = m_boxes.value(QStringLiteral("txt") + field);
        connect(panel, &QLineEdit::textChanged, t, [t](const QString& s) { if (t->text() != s) t->setText(s); });
        connect(t, &QLineEdit::textChanged, panel, [panel](const QString& s) { if (panel->text() != s) panel->setText(s); });
    }
    for (int q = 97; q <= 126; ++q)
        box(QStringLiteral("txtQ%1").arg(q), QStringLiteral("Q%1").arg(q), db::BoundBox::Text)->setParent(hidden);
    auto* number = new QLineEdit(hidden);
    number->setObjectName(QStringLiteral("txtNumber"));
    m_boxes.insert(number->objectName(), number);
    auto* scoringM = new QGroupBox(this);
    scoringM->setObjectName(QStringLiteral("fraScoringM"));
    scoringM->hide();

    m_nav = new db::RecordNavigator(QStringLiteral("SSDBData1"), m_data, this);
    m_nav->setBeforeMove([this] { return beforeMove(); });
    connect(m_nav, &db::RecordNavigator::action, this, &frmDataEntry::navigatorAction);
    main->addWidget(m_nav);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption, void (frmDataEntry::*command)()) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        if (command)
            connect(b, &QPushButton::clicked, this, [this, command] { (this->*command)(); });
        m_buttons.insert(b->objectName(), b);
        buttons->addWidget(b);
        return b;
    };
    button("cmdRaw", "Ra&w", &frmDataEntry::cmdRawClick);
    button("cmdSaveAdd", "Sa&ve and Add", &frmDataEntry::cmdSaveAddClick);
    button("cmdScoreRaw", "&Score", &frmDataEntry::cmdScoreRawClick)->hide();
    button("SSCommand1", "&Add", &frmDataEntry::cmdAddClick);
    QPushButton* edit = button("cmdEdit", "&Edit", &frmDataEntry::cmdEditClick);
    edit->setIcon(drawnIcon(false));
    button("SSCommand4", "&Delete", &frmDataEntry::cmdDeleteClick);
    button("SSCommand3", "&Restore", &frmDataEntry::cmdRestoreClick);
    button("SSCommand2", "E&xit", &frmDataEntry::cmdExitClick);
    // The answer-sheet windows and imports plug in here.
    button("cmdScoring", "Sc&oring", nullptr)->hide();
    button("cmdImportCPP", "Download From CPP", nullptr)->hide();
    button("SSCommand5", "S&can", nullptr)->hide();
    // One row of equal buttons.
    int width = 0;
    for (QPushButton* b : std::as_const(m_buttons))
        if (!b->isHidden())
            width = std::max(width, b->sizeHint().width());
    for (QPushButton* b : std::as_const(m_buttons))
        b->setFixedSize(width, 40);
    main->addLayout(buttons);

    gender->installEventFilter(this);
    connect(gender, &QLineEdit::textChanged, this, [](const QString& t) { gGender = t; });
    connect(static_cast<db::BoundBox*>(m_boxes.value(QStringLiteral("txtTakeDate"))), &db::BoundBox::invalidDate,
            this, [] { ui::current().message(QStringLiteral("Not a valid date!")); });
}

void frmDataEntry::load()
{
    ui::current().setPointer(ui::Pointer::Arrow);
    QString error;
    m_db = db::openDataSource(db::kFrontEndSource, &error);
    layOutWordPairs(gUseWP == 1);
    bool opened = false;
    if (m_db.isOpen()) {
        opened = m_rs.open(m_db, QStringLiteral("qryMBTI"), {{QStringLiteral("GroupID"), int(gGroupID)}});
        if (!opened)
            error = m_rs.lastError();
    }
    if (!opened)
        ui::current().message(QStringLiteral("The people of this group could not be read.\n\n%1").arg(error),
                              ui::Buttons::Ok, ui::Icon::Critical);
    m_data->reload();
    LockFields(true);
    adjustSize();
    ui::current().centre(this);
    setText(QStringLiteral("txtCompanyName"), gCompanyName);
    setText(QStringLiteral("txtGroupName"), gGroupName);
    layOutFormKind();
    if (opened && m_rs.count() == 0)
        cmdAddClick();
}

void frmDataEntry::layOutWordPairs(bool shown)
{
    m_wordPairsShown = shown;
    for (int s = 0; s < 4; ++s)
        m_boxes.value(QStringLiteral("txt%1Discrep").arg(QLatin1String(kScales[s])))->setVisible(shown);
    for (int i = 0; i < 8; ++i)
        m_boxes.value(QStringLiteral("txt%1RawDiscrep").arg(QLatin1Char(kPoles[i])))->setVisible(shown);
    const QString header = shown ? QStringLiteral("Score  WP") : QStringLiteral("Score");
    findChild<QLabel*>(QStringLiteral("Label21"))->setText(header);
    findChild<QLabel*>(QStringLiteral("Label22"))->setText(header);
    findChild<QLabel*>(QStringLiteral("Label2_1"))->setVisible(shown);
}

void frmDataEntry::layOutFormKind()
{
    if (!gFormM) {
        m_chkFormM->setText(entry::kFormG);
    } else if (!gFormPCI) {
        m_chkFormM->setText(entry::kFormM);
    } else {
        m_chkFormM->setText(entry::kPCI);
        layOutWordPairs(false);
        m_buttons.value(QStringLiteral("cmdRaw"))->hide();
    }
}

// EntryForm ------------------------------------------------------------------------------------

QString frmDataEntry::text(const QString& name) const
{
    const QLineEdit* b = m_boxes.value(name);
    return b ? b->text() : QString();
}

void frmDataEntry::setText(const QString& name, const QString& text)
{
    if (QLineEdit* b = m_boxes.value(name))
        b->setText(text);
}

void frmDataEntry::focus(const QString& name)
{
    QLineEdit* b = m_boxes.value(name);
    if (b && b->isVisibleTo(this) && b->isEnabled())
        b->setFocus(Qt::OtherFocusReason);
}

QString frmDataEntry::formCaption() const { return m_chkFormM->text(); }

// Modes and states -----------------------------------------------------------------------------

void frmDataEntry::LockFields(bool lock)
{
    for (const char* name : kPersonBoxes)
        m_boxes.value(QLatin1String(name))->setReadOnly(lock);
}

void frmDataEntry::countRefresh() { m_lblCount->setText(QStringLiteral("Count = ") + QString::number(m_rs.count())); }

void frmDataEntry::setNavigatorCaptionFromLastName() { m_nav->setCaption(text(QStringLiteral("txtLastName"))); }

void frmDataEntry::setEditCaption(bool editing)
{
    QPushButton* b = m_buttons.value(QStringLiteral("cmdEdit"));
    b->setText(editing ? kSaveCaption : kEditCaption);
    b->setIcon(editing ? m_diskIcon : m_pencilIcon);
}

void frmDataEntry::enableButton(const QString& button, bool on) { m_buttons.value(button)->setEnabled(on); }

void frmDataEntry::clearPersonBoxes()
{
    for (const char* name : kClearedBoxes)
        setText(QLatin1String(name), QString());
    for (const char* name : kSpacedBoxes)
        setText(QLatin1String(name), QStringLiteral(" "));
}

// Activation -----------------------------------------------------------------------------------

void frmDataEntry::activate()
{
    const bool first = !m_activated;
    m_activated = true;
    if (first && gCopyPerson == -1)
        copyStep();
    setText(QStringLiteral("txtNumber"), QStringLiteral("1"));
    if (gScored == 1)
        takeScoringResult();
    countRefresh();
    m_boxes.value(QStringLiteral("txtTitle"))->hide();
    m_boxes.value(QStringLiteral("txtSuffix"))->hide();
    focus(QStringLiteral("txtFirstName"));
    ui::current().setPointer(ui::Pointer::Default);
    setNavigatorCaptionFromLastName();
}

// The person handed over by the people mover becomes a new record of this group, saved through
// the entry rules of this group's form kind. A refused copy stays on the screen to be corrected.
void frmDataEntry::copyStep()
{
    const HandedOver& p = m_handedOver;
    // An empty group started its new record when it loaded.
    if (m_rs.count() >= 1)
        cmdAddClick();
    m_buttons.value(QStringLiteral("SSCommand2"))->setText(QStringLiteral("&OK"));
    setText(QStringLiteral("txtFirstName"), p.firstName);
    setText(QStringLiteral("txtLastName"), p.lastName);
    for (int s = 0; s < 4; ++s) {
        const QString scale = QLatin1String(kScales[s]);
        setText(QStringLiteral("txt") + scale, p.letters[s]);
        setText(QStringLiteral("txt%1Score").arg(scale), QString::number(p.scores[s]));
        setText(QStringLiteral("txt%1Discrep").arg(scale), QString::number(p.discreps[s]));
    }
    setText(QStringLiteral("txtGender"), p.gender);
    setText(QStringLiteral("txtPosition"), p.position);
    setText(QStringLiteral("txtRace"), p.race);
    setText(QStringLiteral("txtNotes"), QStringLiteral("Copied ") + p.notes);
    setText(QStringLiteral("txtEducation"), p.education);
    setText(QStringLiteral("txtTakeDate"), db::dateToDisplay(p.takeDate));
    setText(QStringLiteral("txtBirthDate"), db::dateToDisplay(p.birthDate));
    setText(QStringLiteral("txtTitle"), p.title);
    setText(QStringLiteral("txtSuffix"), p.suffix);
    setNavigatorCaptionFromLastName();
    if (m_buttons.value(QStringLiteral("cmdEdit"))->text() == kSaveCaption)
        cmdEditClick();
}

// Copy mode ends with the window unless its Exit leads back to the people mover, so that the next
// Data Entry does not copy the same person again.
void frmDataEntry::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous() && !m_leavingForMover)
        gCopyPerson = 0;
    QDialog::hideEvent(event);
}

// The window is left through Exit or its close box only: Escape, which a dialog takes for Cancel,
// would close it and drop a record being typed.
void frmDataEntry::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// What an answer-sheet window left: into the boxes, saved with the record's next update.
void frmDataEntry::takeScoringResult()
{
    gScored = 0;
    setText(QStringLiteral("txtGender"), gGender);
    const QString letters[] = {gEI, gSN, gTF, gJP};
    const qint16 scores[] = {gEIScore, gSNScore, gTFScore, gJPScore};
    const qint16 discreps[] = {gEIDiscrep, gSNDiscrep, gTFDiscrep, gJPDiscrep};
    for (int s = 0; s < 4; ++s) {
        const QString scale = QLatin1String(kScales[s]);
        setText(QStringLiteral("txt") + scale, letters[s]);
        setText(QStringLiteral("txt%1Score").arg(scale), QString::number(scores[s]));
        setText(QStringLiteral("txt%1Discrep").arg(scale), discreps[s] == 0 ? QString() : QString::number(discreps[s]));
    }
    const qint16 points[] = {gRawE, gRawI, gRawS, gRawN, gRawT, gRawF, gRawJ, gRawP};
    const qint16 pairs[] = {gWPE, gWPI, gWPS, gWPN, gWPT, gWPF, gWPJ, gWPP};
    for (int i = 0; i < 8; ++i) {
        setText(QStringLiteral("Text1_%1").arg(i), QString::number(points[i]));
        setText(QStringLiteral("Text1_%1").arg(i + 8), QString::number(pairs[i]));
    }
}

// Single boxes ---------------------------------------------------------------------------------

bool frmDataEntry::eventFilter(QObject* watched, QEvent* event)
{
    // Only a move of the focus inside the window counts; a message box or another window taking
    // over is not the box losing the focus.
    if (event->type() == QEvent::FocusOut && watched == m_boxes.value(QStringLiteral("txtGender"))) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            genderLostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void frmDataEntry::genderLostFocus()
{
    const QString gender = text(QStringLiteral("txtGender")).toUpper();
    setText(QStringLiteral("txtGender"), gender);
    if (gender != QLatin1String("F") && gender != QLatin1String("M")) {
        setText(QStringLiteral("txtGender"), QString());
        return;
    }
    if (formCaption() == entry::kFormG && gender == QLatin1String("M") && text(QStringLiteral("txtTF")) == QLatin1String("F")
        && entry::boxNumber(text(QStringLiteral("txtTFScore"))) > 37) {
        focus(QStringLiteral("txtTFScore"));
        setText(QStringLiteral("txtTFScore"), QString());
        ui::current().message(QStringLiteral("Score out of bounds.  Must be 1-37"), ui::Buttons::Ok, ui::Icon::None,
                              QStringLiteral("TF Score Problem!"));
    }
}

// Navigator ------------------------------------------------------------------------------------

// Unsaved typing is never lost nor stored unchecked by a move: save it (through the entry rules),
// drop it, or stay.
bool frmDataEntry::beforeMove()
{
    if (m_buttons.value(QStringLiteral("cmdEdit"))->text() != kSaveCaption || !m_data->isDirty())
        return true;
    const ui::Answer a = ui::current().message(
        QStringLiteral("Save the changes to this person before moving to another one?"), ui::Buttons::YesNoCancel,
        ui::Icon::Question, QStringLiteral("Data Entry and Editing"));
    if (a == ui::Answer::Yes)
        return saveSequence();
    if (a == ui::Answer::No) {
        m_rs.cancelUpdate();
        return true;
    }
    return false;
}

void frmDataEntry::navigatorAction(int code)
{
    setNavigatorCaptionFromLastName();
    if (code >= 3 && code <= 8) {
        for (const char* name : {"txtRace", "txtPosition", "txtEducation", "txtNotes", "txtGender", "txtTakeDate",
                                 "txtBirthDate"})
            m_boxes.value(QLatin1String(name))->setReadOnly(true);
        countRefresh();
    }
}

// Add and Restore ------------------------------------------------------------------------------

void frmDataEntry::cmdAddClick()
{
    enableButton(QStringLiteral("cmdSaveAdd"), true);
    LockFields(false);
    m_nav->setCaption(QString());
    setEditCaption(true);
    enableButton(QStringLiteral("SSCommand1"), false);
    enableButton(QStringLiteral("cmdRaw"), true);
    enableButton(QStringLiteral("SSCommand4"), true);
    enableButton(QStringLiteral("SSCommand3"), true);
    enableButton(QStringLiteral("SSCommand2"), false);
    m_buttons.value(QStringLiteral("SSCommand5"))->hide();
    const bool hadPeople = m_rs.count() > 0;
    if (m_rs.addNew())
        m_data->reload();  // the boxes now belong to the new record
    gRawFormKind = formCaption() == entry::kFormG ? 0 : 1;
    clearPersonBoxes();
    const QString form = gFormM ? QStringLiteral("M") : QStringLiteral("G");
    setText(QStringLiteral("txtForm"), form);
    setText(QStringLiteral("txtTakeDate"), QLocale().toString(QDate::currentDate(), db::dateDisplayFormat()));
    m_rs.setValue(QStringLiteral("GroupID"), int(gGroupID));
    m_rs.setValue(QStringLiteral("Form"), form);
    m_data->markClean();
    if (gBatchDone >= 1 && hadPeople)
        focus(QStringLiteral("txtNumber"));
    else
        focus(QStringLiteral("txtFirstName"));
}

void frmDataEntry::cmdRestoreClick()
{
    m_fraRawPoints->hide();
    m_buttons.value(QStringLiteral("cmdScoreRaw"))->hide();
    m_buttons.value(QStringLiteral("cmdSaveAdd"))->show();
    m_buttons.value(QStringLiteral("SSCommand5"))->hide();
    const bool wasAdding = isAdding();
    m_rs.cancelUpdate();
    m_data->reload();
    LockFields(true);
    enableButton(QStringLiteral("cmdRaw"), false);
    for (const char* name : {"SSCommand1", "cmdSaveAdd", "SSCommand4", "SSCommand3", "SSCommand2", "cmdEdit"})
        enableButton(QLatin1String(name), true);
    focus(QStringLiteral("txtFirstName"));
    setEditCaption(false);
    enableButton(QStringLiteral("cmdSaveAdd"), false);
    if (wasAdding && m_rs.count() == 0) {
        m_rs.requery();
        clearPersonBoxes();
        const ui::Answer a = ui::current().message(QStringLiteral("No people in this group. Add new person?"),
                                                   ui::Buttons::YesNo, ui::Icon::None,
                                                   QStringLiteral("Empty group notification"));
        if (a == ui::Answer::Yes) {
            cmdAddClick();
        } else {
            cmdExitClick();
            return;
        }
    }
    setNavigatorCaptionFromLastName();
}

// Edit, Save, Save and Add, Delete -------------------------------------------------------------

void frmDataEntry::cmdEditClick()
{
    countRefresh();
    if (m_buttons.value(QStringLiteral("cmdEdit"))->text() != kEditCaption) {
        saveSequence();
        return;
    }
    LockFields(false);
    for (const char* name : {"cmdRaw", "SSCommand4", "SSCommand3", "cmdSaveAdd"})
        enableButton(QLatin1String(name), true);
    enableButton(QStringLiteral("SSCommand1"), false);
    enableButton(QStringLiteral("SSCommand2"), false);
    setEditCaption(true);
    focus(QStringLiteral("txtFirstName"));
    m_data->markClean();
}

bool frmDataEntry::reportRefusedWrite(const QString& why)
{
    ui::current().message(QStringLiteral("This person could not be saved.\n\n%1\n\nWhat you typed is still in the "
                                         "boxes: correct it and save again, or choose Restore.")
                              .arg(why),
                          ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Data Entry and Editing"));
    return false;
}

bool frmDataEntry::saveSequence()
{
    gBatchSize = qint16(entry::boxNumber(text(QStringLiteral("txtNumber"))));
    if (!entry::ValidateEntry(*this))
        return false;
    QString why;
    if (isAdding()) {
        // A refused write keeps the new record pending with the typed values.
        if (!m_data->writeBoxes(&why))
            return reportRefusedWrite(why);
        if (!m_rs.update())
            return reportRefusedWrite(m_rs.lastError());
        m_rs.moveLast();  // the new person stays at the end until the set is read again
    } else {
        for (const char* name : {"txtNotes", "txtTitle", "txtSuffix", "txtPosition", "txtEducation"})
            if (text(QLatin1String(name)).isEmpty())
                setText(QLatin1String(name), QStringLiteral(" "));
        if (!m_rs.edit())
            return reportRefusedWrite(m_rs.lastError());
        if (!m_data->writeBoxes(&why)) {
            m_rs.cancelUpdate();
            return reportRefusedWrite(why);
        }
        if (!m_rs.update()) {
            why = m_rs.lastError();
            m_rs.cancelUpdate();
            return reportRefusedWrite(why);
        }
        m_rs.moveTo(m_rs.position());
    }
    m_data->reload();
    countRefresh();
    LockFields(true);
    for (const char* name : {"SSCommand1", "SSCommand4", "SSCommand2"})
        enableButton(QLatin1String(name), true);
    for (const char* name : {"cmdRaw", "SSCommand3", "cmdSaveAdd"})
        enableButton(QLatin1String(name), false);
    setNavigatorCaptionFromLastName();
    setEditCaption(false);
    return true;
}

void frmDataEntry::cmdSaveAddClick()
{
    countRefresh();
    if (saveSequence())
        cmdAddClick();
}

void frmDataEntry::cmdDeleteClick()
{
    // The stored names, not the boxes: unsaved typing does not count.
    QString name = QStringLiteral("This Person");
    const QString lastName = m_rs.hasField(QStringLiteral("LAST_NAME")) ? m_rs.value(QStringLiteral("LAST_NAME")).toString() : QString();
    const QString firstName = m_rs.hasField(QStringLiteral("FIRST_NAME")) ? m_rs.value(QStringLiteral("FIRST_NAME")).toString() : QString();
    if (!lastName.isEmpty())
        name = lastName;
    if (!firstName.isEmpty())
        name = firstName + QLatin1Char(' ') + lastName;
    name += QLatin1Char('?');
    const ui::Answer a = ui::current().message(QStringLiteral("Are you sure you want to delete ") + name,
                                               ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("Delete ") + name);
    if (a != ui::Answer::Yes) {
        countRefresh();
        setNavigatorCaptionFromLastName();
        return;
    }
    if (isAdding()) {
        m_rs.cancelUpdate();
    } else if (!m_rs.deleteCurrent()) {
        ui::current().message(m_rs.lastError(), ui::Buttons::Ok, ui::Icon::Critical,
                              QStringLiteral("Data Entry and Editing"));
    }
    m_rs.requery();
    m_data->reload();
    LockFields(true);
    for (const char* b : {"SSCommand1", "SSCommand4", "SSCommand3", "SSCommand2"})
        enableButton(QLatin1String(b), true);
    enableButton(QStringLiteral("cmdRaw"), false);
    enableButton(QStringLiteral("cmdSaveAdd"), false);
    setEditCaption(false);
    focus(QStringLiteral("txtFirstName"));
    if (m_rs.count() == 0) {
        const QString takeDate = text(QStringLiteral("txtTakeDate"));
        clearPersonBoxes();
        setText(QStringLiteral("txtTakeDate"), takeDate);
        const ui::Answer again = ui::current().message(QStringLiteral("No people in this group. Add new person?"),
                                                       ui::Buttons::YesNo, ui::Icon::None,
                                                       QStringLiteral("Empty group notification"));
        if (again == ui::Answer::Yes) {
            cmdAddClick();
            countRefresh();
            setNavigatorCaptionFromLastName();
        } else {
            close();  // not through Exit
        }
        return;
    }
    m_rs.moveFirst();
    m_data->reload();
    focus(QStringLiteral("txtFirstName"));
    countRefresh();
    setNavigatorCaptionFromLastName();
}

void frmDataEntry::cmdExitClick()
{
    if (gCopyPerson == -1) {
        // Back to the people mover for the next person, in this window's place.
        m_buttons.value(QStringLiteral("SSCommand2"))->setText(QStringLiteral("E&xit"));
        m_leavingForMover = true;
        ui::current().closeAndShow(this, [] { return makeGroupChangeWindow(); });
        return;
    }
    close();
}

// Raw points panel -----------------------------------------------------------------------------

void frmDataEntry::cmdRawClick()
{
    scoring::prepareRawPanel(*this);
    QPushButton* score = m_buttons.value(QStringLiteral("cmdScoreRaw"));
    m_buttons.value(QStringLiteral("cmdSaveAdd"))->hide();
    score->show();
    score->setEnabled(true);
    m_fraRawPoints->show();
    m_fraRawPoints->setEnabled(true);
    m_fraRawPoints->raise();
    enableButton(QStringLiteral("cmdEdit"), false);
    focus(QStringLiteral("txtERaw"));
}

void frmDataEntry::cmdScoreRawClick()
{
    if (!scoring::scoreRawPoints(*this, m_wordPairsShown))
        return;
    m_fraRawPoints->hide();
    m_buttons.value(QStringLiteral("cmdScoreRaw"))->hide();
    enableButton(QStringLiteral("cmdEdit"), true);
    QPushButton* saveAdd = m_buttons.value(QStringLiteral("cmdSaveAdd"));
    saveAdd->show();
    saveAdd->setEnabled(true);
}
