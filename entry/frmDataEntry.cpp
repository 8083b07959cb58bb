#include "entry/frmDataEntry.h"

#include "entry/AnswerCommands.h"
#include "session/PersonHandover.h"
#include "entry/ValidateEntry.h"
#include "session/CurrentGroup.h"
#include "session/Navigator.h"
#include "platform/db/DataSource.h"
#include "scoring/RawPointsPanel.h"
#include "session/SavedQueries.h"
#include "session/ScoringState.h"
#include "session/Settings.h"

#include <QCloseEvent>
#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace entry {

using session::Field;

namespace {

const QString kEditCaption = QStringLiteral("&Edit");
const QString kSaveCaption = QStringLiteral("&Save");
const QString kWindowTitle = QStringLiteral("Data Entry and Editing");

// Emptied by Add and by an empty group; race, education, position and notes get one space.
constexpr Field kClearedBoxes[] = {
    Field::FirstName, Field::LastName, Field::Title, Field::Suffix, Field::EI, Field::SN, Field::TF, Field::JP,
    Field::EIScore, Field::SNScore, Field::TFScore, Field::JPScore, Field::EIDiscrep, Field::SNDiscrep,
    Field::TFDiscrep, Field::JPDiscrep, Field::Gender, Field::BirthDate};
constexpr Field kSpacedBoxes[] = {Field::Race, Field::Education, Field::Position, Field::Notes};
constexpr Field kDateBoxes[] = {Field::TakeDate, Field::BirthDate};
const QString kNotADate = QStringLiteral("Not a valid date!");

}  // namespace

frmDataEntry::frmDataEntry(db::Connection connection, QWidget* parent)
    : QDialog(parent), m_connection(std::move(connection))
{
    setObjectName(QStringLiteral("frmDataEntry"));
    setWindowTitle(kWindowTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    m_data = new widgets::DataControl(&m_rs, this);
    m_data->setObjectName(QStringLiteral("datMBTI"));
    // What the person is told of a person changed or deleted elsewhere names them.
    m_rs.setConflictSettler(&m_conflicts);
    m_rs.model()->setNameFields({QStringLiteral("FIRST_NAME"), QStringLiteral("LAST_NAME")});
    m_ui = std::make_unique<DataEntryLayout>(this, m_data);
    connectControls();
    m_copy.takeHandover();
    load();
}

frmDataEntry::~frmDataEntry()
{
    m_rs.close();
}

void frmDataEntry::connectControls()
{
    const DataEntryButtons& b = m_ui->buttons;
    connect(b.raw, &QPushButton::clicked, this, &frmDataEntry::cmdRawClick);
    connect(b.saveAdd, &QPushButton::clicked, this, &frmDataEntry::cmdSaveAddClick);
    connect(b.scoreRaw, &QPushButton::clicked, this, &frmDataEntry::cmdScoreRawClick);
    connect(b.add, &QPushButton::clicked, this, &frmDataEntry::cmdAddClick);
    connect(b.edit, &QPushButton::clicked, this, &frmDataEntry::cmdEditClick);
    connect(b.remove, &QPushButton::clicked, this, &frmDataEntry::cmdDeleteClick);
    connect(b.restore, &QPushButton::clicked, this, &frmDataEntry::cmdRestoreClick);
    connect(b.exit, &QPushButton::clicked, this, &frmDataEntry::cmdExitClick);
    m_answers = new AnswerCommands(*this, b, m_ui->fraScoringM);

    widgets::RecordNavigator* nav = m_ui->SSDBData1;
    nav->setBeforeMove([this] { return beforeMove(); });
    connect(nav, &widgets::RecordNavigator::action, this, &frmDataEntry::navigatorAction);

    widgets::BoundBox* gender = m_ui->box(Field::Gender);
    gender->installEventFilter(this);
    connect(gender, &QLineEdit::textChanged, this, [](const QString& t) { session::handover().gGender = t; });
    // Both date boxes keep what was typed and say so; Save refuses it until it is corrected.
    for (Field f : kDateBoxes)
        connect(m_ui->box(f), &widgets::BoundBox::invalidDate, this, [] { ui::current().message(kNotADate); });
    for (Field f : kSpacedBoxes)
        m_ui->box(f)->installEventFilter(this);
}

void frmDataEntry::load()
{
    ui::current().setPointer(ui::Pointer::Arrow);
    QString error = m_connection.error();
    m_wordPairsShown = session::gUseWP == 1;
    m_ui->setWordPairsShown(m_wordPairsShown);
    bool opened = false;
    if (m_connection.isOpen()) {
        opened = m_rs.open(m_connection.database(), session::savedQuery(QStringLiteral("qryMBTI")),
                           {{QStringLiteral("GroupID"), int(session::gGroupID)}});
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
    setText(QStringLiteral("txtCompanyName"), session::gCompanyName);
    setText(QStringLiteral("txtGroupName"), session::gGroupName);
    layOutFormKind();
    if (opened && m_rs.count() == 0)
        cmdAddClick();
}

void frmDataEntry::layOutFormKind()
{
    m_formKind = session::currentFormKind();
    m_ui->chkFormM->setText(session::formKindCaption(m_formKind));
    if (m_formKind == session::FormKind::PCI) {
        m_wordPairsShown = false;
        m_ui->setWordPairsShown(false);
        m_ui->buttons.raw->hide();
    }
}

// Boxes ------------------------------------------------------------------------------------------

QString frmDataEntry::text(Field field) const { return m_ui->box(field)->text(); }

void frmDataEntry::setText(Field field, const QString& text) { m_ui->box(field)->setText(text); }

void frmDataEntry::focus(Field field) { focusBox(m_ui->box(field)); }

// A box that cannot take the focus (hidden, disabled) is passed over.
void frmDataEntry::focusBox(QLineEdit* box)
{
    if (box->isVisibleTo(this) && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
}

QString frmDataEntry::text(const QString& name) const
{
    const QLineEdit* b = m_ui->boxNamed(name);
    return b ? b->text() : QString();
}

void frmDataEntry::setText(const QString& name, const QString& text)
{
    if (QLineEdit* b = m_ui->boxNamed(name))
        b->setText(text);
}

QString frmDataEntry::formCaption() const { return m_ui->chkFormM->text(); }

// Modes and states -----------------------------------------------------------------------------

void frmDataEntry::LockFields(bool lock)
{
    for (int i = 0; i < session::kPersonFieldCount; ++i)
        m_ui->box(Field(i))->setReadOnly(lock);
}

bool frmDataEntry::isEditing() const
{
    const Mode base = m_mode == Mode::RawPoints ? m_modeBeforeRaw : m_mode;
    return base == Mode::Edit || base == Mode::Add;
}

void frmDataEntry::applyMode(Mode mode)
{
    if (mode == Mode::RawPoints && m_mode != Mode::RawPoints)
        m_modeBeforeRaw = m_mode;
    m_mode = mode;
    const DataEntryButtons& b = m_ui->buttons;
    RawPointsFrame* panel = m_ui->fraRawPoints;
    if (mode == Mode::RawPoints) {
        // Over the mode it was opened from: only Edit and the panel's own command change.
        b.saveAdd->hide();
        b.scoreRaw->show();
        b.scoreRaw->setEnabled(true);
        panel->show();
        panel->setEnabled(true);
        panel->raise();
        b.edit->setEnabled(false);
        return;
    }
    panel->hide();
    b.scoreRaw->hide();
    b.saveAdd->show();
    b.edit->setEnabled(true);

    struct Offered {
        bool add, saveAdd, remove, restore, exit, raw;
    };
    const bool editing = mode == Mode::Edit || mode == Mode::Add;
    Offered o{};
    switch (mode) {
    case Mode::Opened: o = {true, true, true, true, true, true}; break;
    case Mode::View: o = {true, false, true, true, true, false}; break;
    case Mode::Saved: o = {true, false, true, false, true, false}; break;
    case Mode::Edit:
    case Mode::Add: o = {false, true, true, true, false, true}; break;
    case Mode::RawPoints: break;
    }
    b.add->setEnabled(o.add);
    b.saveAdd->setEnabled(o.saveAdd);
    b.remove->setEnabled(o.remove);
    b.restore->setEnabled(o.restore);
    b.exit->setEnabled(o.exit);
    b.raw->setEnabled(o.raw);
    b.edit->setText(editing ? kSaveCaption : kEditCaption);
    b.edit->setIcon(editing ? m_ui->diskIcon : m_ui->pencilIcon);
    LockFields(!editing);
}

void frmDataEntry::countRefresh() { m_ui->lblCount->setText(QStringLiteral("Count = ") + QString::number(m_rs.count())); }

void frmDataEntry::setNavigatorCaptionFromLastName() { navigator()->setCaption(text(Field::LastName)); }

void frmDataEntry::clearPersonBoxes()
{
    for (Field f : kClearedBoxes)
        setText(f, QString());
    for (Field f : kSpacedBoxes)
        setText(f, QStringLiteral(" "));
}

// Activation -----------------------------------------------------------------------------------

void frmDataEntry::activate()
{
    if (m_copy.startsNow())
        copyStep();
    m_ui->txtNumber->setText(QStringLiteral("1"));
    if (session::scoring().gScored == 1)
        takeScoringResult();
    countRefresh();
    m_ui->box(Field::Title)->hide();
    m_ui->box(Field::Suffix)->hide();
    focus(Field::FirstName);
    ui::current().setPointer(ui::Pointer::Default);
    setNavigatorCaptionFromLastName();
}

// The person handed over by the people mover becomes a new record of this group, saved through
// the entry rules of this group's form kind. A refused copy stays on the screen to be corrected.
void frmDataEntry::copyStep()
{
    // An empty group started its new record when it loaded.
    if (m_rs.count() >= 1)
        cmdAddClick();
    m_ui->buttons.exit->setText(QStringLiteral("&OK"));
    for (Field f : CopyMode::copiedFields())
        setText(f, m_copy.record()[f]);
    setNavigatorCaptionFromLastName();
    if (isEditing())
        cmdEditClick();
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
    const session::PersonHandover& h = session::handover();
    session::ScoringState& scored = session::scoring();
    scored.gScored = 0;
    setText(Field::Gender, h.gGender);
    for (int s = 0; s < 4; ++s) {
        setText(session::letterField(s), h.letter(s));
        setText(session::scoreField(s), QString::number(h.score(s)));
        setText(session::discrepField(s), h.discrep(s) == 0 ? QString() : QString::number(h.discrep(s)));
    }
    // The hidden Text1 boxes follow the panel's.
    const auto points = scored.pointsInRecordOrder();
    const auto pairs = scored.wordPairsInRecordOrder();
    for (int i = 0; i < 8; ++i) {
        setText(session::rawField(i), QString::number(points[i]));
        setText(session::rawDiscrepField(i), QString::number(pairs[i]));
    }
}

// Single boxes ---------------------------------------------------------------------------------

bool frmDataEntry::eventFilter(QObject* watched, QEvent* event)
{
    // Only a move of the focus inside the window counts; a message box or another window taking
    // over is not the box losing the focus.
    if (event->type() == QEvent::FocusOut && watched == m_ui->box(Field::Gender)) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            genderLostFocus();
    }
    // The single space that Add and Restore put into race, education, position and notes is
    // selected when the box takes the focus, so typing replaces it instead of following it. After
    // the click that gave the focus has placed the cursor.
    if (event->type() == QEvent::FocusIn) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && box != m_ui->box(Field::Gender) && box->text() == QLatin1String(" "))
            QTimer::singleShot(0, box, [box] {
                if (box->text() == QLatin1String(" "))
                    box->selectAll();
            });
    }
    return QDialog::eventFilter(watched, event);
}

void frmDataEntry::genderLostFocus()
{
    const QString gender = text(Field::Gender).toUpper();
    setText(Field::Gender, gender);
    if (gender != QLatin1String("F") && gender != QLatin1String("M")) {
        setText(Field::Gender, QString());
        return;
    }
    if (m_formKind == session::FormKind::G && gender == QLatin1String("M") && text(Field::TF) == QLatin1String("F")
        && boxNumber(text(Field::TFScore)) > 37) {
        focus(Field::TFScore);
        setText(Field::TFScore, QString());
        ui::current().message(QStringLiteral("Score out of bounds.  Must be 1-37"), ui::Buttons::Ok, ui::Icon::None,
                              QStringLiteral("TF Score Problem!"));
    }
}

// Navigator ------------------------------------------------------------------------------------

// Unsaved typing is never lost nor stored unchecked by a move or by the close box: save it
// (through the entry rules), drop it, or stay. True when the window may go on.
bool frmDataEntry::settleTyping(const QString& question)
{
    if (!isEditing() || !m_data->isDirty())
        return true;
    const ui::Answer a = ui::current().message(question, ui::Buttons::YesNoCancel, ui::Icon::Question, kWindowTitle);
    if (a == ui::Answer::Yes)
        return saveSequence();
    if (a == ui::Answer::No) {
        m_rs.cancelUpdate();
        return true;
    }
    return false;
}

bool frmDataEntry::beforeMove()
{
    return settleTyping(QStringLiteral("Save the changes to this person before moving to another one?\n\n"
                                       "Yes saves them, No throws them away, Cancel stays with this person."));
}

void frmDataEntry::closeEvent(QCloseEvent* event)
{
    if (!settleTyping(QStringLiteral("Save the changes to this person before the window closes?\n\n"
                                     "Yes saves them, No throws them away, Cancel goes back to this person."))) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Every move makes another record current: the boxes a move must not leave open are locked.
void frmDataEntry::navigatorAction(widgets::RecordNavigator::Action)
{
    setNavigatorCaptionFromLastName();
    for (Field f : {Field::Race, Field::Position, Field::Education, Field::Notes, Field::Gender, Field::TakeDate,
                    Field::BirthDate})
        m_ui->box(f)->setReadOnly(true);
    countRefresh();
}

// Add and Restore ------------------------------------------------------------------------------

void frmDataEntry::cmdAddClick()
{
    applyMode(Mode::Add);
    navigator()->setCaption(QString());
    m_ui->buttons.scan->hide();
    const bool hadPeople = m_rs.count() > 0;
    if (m_rs.addNew())
        m_data->reload();  // the boxes now belong to the new record
    session::scoring().gRawFormKind = m_formKind == session::FormKind::G ? 0 : 1;
    clearPersonBoxes();
    const QString form = session::gFormM ? QStringLiteral("M") : QStringLiteral("G");
    setText(Field::Form, form);
    setText(Field::TakeDate, QLocale().toString(QDate::currentDate(), widgets::dateDisplayFormat()));
    m_rs.setValue(QStringLiteral("GroupID"), int(session::gGroupID));
    m_rs.setValue(QStringLiteral("Form"), form);
    m_data->markClean();
    if (session::gBatchDone >= 1 && hadPeople)
        focusBox(m_ui->txtNumber);
    else
        focus(Field::FirstName);
}

void frmDataEntry::cmdRestoreClick()
{
    m_ui->buttons.scan->hide();
    const bool wasAdding = isAdding();
    m_rs.cancelUpdate();
    m_data->reload();
    applyMode(Mode::View);
    focus(Field::FirstName);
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
    if (isEditing()) {
        saveSequence();
        return;
    }
    applyMode(Mode::Edit);
    focus(Field::FirstName);
    m_data->markClean();
}

bool frmDataEntry::reportRefusedWrite(const QString& why)
{
    ui::current().message(QStringLiteral("This person could not be saved.\n\n%1\n\nWhat you typed is still in the "
                                         "boxes: correct it and save again, or choose Restore.")
                              .arg(why),
                          ui::Buttons::Ok, ui::Icon::Critical, kWindowTitle);
    return false;
}

// A date box holding typed text that is no date (it keeps it, to be corrected) stops the save.
bool frmDataEntry::datesAreDates()
{
    for (Field f : kDateBoxes) {
        QVariant value;
        if (!m_ui->box(f)->storedValue(&value, nullptr)) {
            focus(f);
            ui::current().message(kNotADate);
            return false;
        }
    }
    return true;
}

bool frmDataEntry::saveSequence()
{
    session::gBatchSize = qint16(boxNumber(m_ui->txtNumber->text()));
    if (!datesAreDates())
        return false;
    if (!ValidateEntry(*this, session::handover().gGender))
        return false;
    QString why;
    if (isAdding()) {
        // A refused write keeps the new record pending with the typed values.
        if (!m_data->submit(&why))
            return reportRefusedWrite(why);
        m_rs.moveLast();  // the new person stays at the end until the set is read again
    } else {
        if (!m_rs.edit())
            return reportRefusedWrite(m_rs.lastError());
        // Empty boxes are stored as a single space. In a box the person left alone that is a fill,
        // which gives way to a value another copy of the program stored there meanwhile.
        for (Field f : {Field::Notes, Field::Title, Field::Suffix, Field::Position, Field::Education}) {
            if (!text(f).isEmpty())
                continue;
            if (m_ui->box(f)->isUntouched())
                m_rs.setFill(session::columnOf(f), QStringLiteral(" "));
            else
                setText(f, QStringLiteral(" "));
        }
        const bool saved = m_data->submit(&why);
        if (!saved && m_rs.conflictSettled()) {
            if (m_conflicts.takeMovedAway()) {
                showGroupAgain();
                return false;
            }
            // Saving over what another copy stored: the record that results is checked first,
            // like any typed in, then saved against what is stored now.
            if (m_conflicts.takeSaveOver()) {
                m_data->refresh();
                return saveSequence();
            }
            return showSettledConflict();
        }
        if (!saved) {
            m_rs.cancelUpdate();
            return reportRefusedWrite(why);
        }
        m_rs.moveTo(m_rs.position());
    }
    m_data->reload();
    countRefresh();
    applyMode(Mode::Saved);
    setNavigatorCaptionFromLastName();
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
        if (m_rs.conflictSettled()) {
            showSettledConflict();
            return;
        }
        ui::current().message(m_rs.lastError(), ui::Buttons::Ok, ui::Icon::Critical, kWindowTitle);
        // Not deleted (a busy file, say): the window stays on this person.
        if (m_rs.hasCurrentRow()) {
            m_data->reload();
            countRefresh();
            setNavigatorCaptionFromLastName();
            return;
        }
    }
    showGroupAgain();
}

// After a person left the group (deleted, or a new record dropped): the group's first person, or
// the empty-group question.
void frmDataEntry::showGroupAgain()
{
    m_rs.requery();
    m_data->reload();
    applyMode(Mode::View);
    focus(Field::FirstName);
    if (m_rs.count() == 0) {
        const QString takeDate = text(Field::TakeDate);
        clearPersonBoxes();
        setText(Field::TakeDate, takeDate);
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
    focus(Field::FirstName);
    countRefresh();
    setNavigatorCaptionFromLastName();
}

// A save or a deletion over a person changed or deleted elsewhere, settled with the person by the
// record set: the window shows what they chose. Nothing of the command is left to do (false).
bool frmDataEntry::showSettledConflict()
{
    if (m_rs.editMode() == db::RecordSet::EditMode::Edit) {
        // Stay: what was typed stays, still unsaved; the boxes left alone show what is stored now.
        m_data->refresh();
        return false;
    }
    if (!m_rs.hasCurrentRow()) {
        showGroupAgain();  // deleted elsewhere, and what was typed thrown away
        return false;
    }
    m_data->reload();
    applyMode(Mode::View);
    countRefresh();
    setNavigatorCaptionFromLastName();
    return false;
}

void frmDataEntry::cmdExitClick()
{
    if (m_copy.isOn()) {
        // Back to the people mover for the next person, in this window's place.
        m_ui->buttons.exit->setText(QStringLiteral("E&xit"));
        ui::current().closeAndShow(this, session::windowFactory(session::Window::GroupChange, m_connection));
        return;
    }
    close();
}

// Raw points panel -----------------------------------------------------------------------------

void frmDataEntry::cmdRawClick()
{
    session::scoring().gRawFormKind = m_formKind == session::FormKind::M ? 1 : 0;
    askFormGGender();
    applyMode(Mode::RawPoints);
    focus(Field::ERaw);
}

// Form G scores F by gender, so neither its raw points panel nor its answer sheets can do without
// one; Cancel asks again.
void frmDataEntry::askFormGGender()
{
    if (m_formKind != session::FormKind::G)
        return;
    const QString gender = text(Field::Gender);
    if (gender == QLatin1String("M") || gender == QLatin1String("F"))
        return;
    focus(Field::Gender);
    ui::current().message(QStringLiteral("Form G raw scoring requires gender to be filled out!"), ui::Buttons::Ok,
                          ui::Icon::None, scoring::kRawProblemTitle);
    const QString question = QStringLiteral("What gender is this person?");
    QString answer = ui::current().input(question).toUpper();
    while (answer != QLatin1String("M") && answer != QLatin1String("F")) {
        ui::current().message(QStringLiteral("Must be F or M!"));
        answer = ui::current().input(question).toUpper();
    }
    setText(Field::Gender, answer);
}

// A failed check leaves the panel open on the box to correct; a passed one writes the results.
void frmDataEntry::cmdScoreRawClick()
{
    const scoring::RawPointsOutcome outcome =
        scoring::scoreRawPoints(record(), m_formKind, m_wordPairsShown, session::scoring().gRawFormKind);
    for (const ui::Message& message : outcome.messages)
        ui::current().showMessage(message);
    if (outcome.problem) {
        focus(outcome.problem->box);
        if (outcome.problem->emptied)
            setText(outcome.problem->box, QString());
        return;
    }
    for (const auto& [field, value] : outcome.written)
        setText(field, value);
    applyMode(m_modeBeforeRaw);
}

// For the answer-sheet commands ----------------------------------------------------------------

bool frmDataEntry::hasRecord() const { return m_rs.count() > 0 || isAdding(); }

bool frmDataEntry::storeRecord(const QList<QPair<QString, QVariant>>& fields, QString* why)
{
    const bool adding = isAdding();
    bool written = adding || m_rs.edit();
    if (written)
        written = m_data->writeBoxes(why);
    // The fields are none of the boxes': the mapper takes the boxes again and submits the record.
    for (qsizetype i = 0; written && i < fields.size(); ++i)
        written = m_rs.setValue(fields[i].first, fields[i].second);
    if (written)
        written = m_data->submit(why);
    if (!written) {
        m_conflicts.takeSaveOver();  // a save over a change elsewhere is for Save to check and make
        m_conflicts.takeMovedAway();
        if (why->isEmpty())
            *why = m_rs.lastError();
        if (!adding)
            m_rs.cancelUpdate();
        return false;
    }
    if (adding) {
        m_rs.moveLast();
        m_data->reload();
        applyMode(Mode::Saved);
    } else {
        m_rs.moveTo(m_rs.position());
        m_data->markClean();  // the boxes now hold what is stored
    }
    countRefresh();
    return true;
}

void frmDataEntry::dropRefusedRecord()
{
    m_rs.cancelUpdate();
    m_data->reload();
    applyMode(Mode::View);
}

}  // namespace entry
