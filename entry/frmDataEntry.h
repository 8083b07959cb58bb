#pragma once
// frmDataEntry, "Data Entry and Editing": the people of the current group one at a time, typed in,
// corrected, scored from raw points, saved and deleted.
//
// Control names: a control array with one member on the window drops its index (txtFirstName(1)
// is "txtFirstName"); arrays with several members carry it after an underscore (Text1(0) is
// "Text1_0", Label2(1) is "Label2_1"), except the item-answer boxes txtQ(97)..txtQ(126), named
// "txtQ97".."txtQ126" like their fields.

#include "entry/CopyMode.h"
#include "entry/DataEntryLayout.h"
#include "entry/EntryForm.h"
#include "entry/RecordConflicts.h"
#include "platform/widgets/BoundControls.h"
#include "platform/widgets/RecordNavigator.h"
#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/Ui.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QVariant>
#include <memory>

namespace entry {

class AnswerCommands;

class frmDataEntry : public QDialog, public ui::Activatable, public EntryForm {
    Q_OBJECT
public:
    // What the window is doing; the commands offered follow from it (applyMode). The window opens
    // in Opened, with every command offered; View follows Restore and Delete, Saved a save (which
    // leaves nothing to restore); Edit and Add unlock the boxes; RawPoints shows the raw points
    // panel over the edit or add it was opened from.
    enum class Mode { Opened, View, Saved, Edit, Add, RawPoints };

    // Loads at once over `connection`: the current group's people (session::gGroupID), the layouts, and Add
    // for an empty group.
    explicit frmDataEntry(db::Connection connection, QWidget* parent = nullptr);
    ~frmDataEntry() override;

    void activate() override;

    // EntryForm
    QString text(session::Field field) const override;
    void setText(session::Field field, const QString& text) override;
    void focus(session::Field field) override;
    session::FormKind formKind() const override { return m_formKind; }

    // Any box by its object name (the group band and the hidden boxes too).
    QString text(const QString& box) const;
    void setText(const QString& box, const QString& text);
    QString formCaption() const;

    // Read-only flag of the 23 person boxes: true view mode, false edit mode.
    void LockFields(bool lock);

    Mode mode() const { return m_mode; }
    db::RecordSet& recordSet() { return m_rs; }
    widgets::RecordNavigator* navigator() const { return m_ui->SSDBData1; }
    bool isAdding() const { return m_rs.editMode() == db::RecordSet::EditMode::Add; }

    // The commands, as a click runs them.
    void cmdAddClick();        // SSCommand1 "&Add"
    void cmdRestoreClick();    // SSCommand3 "&Restore"
    void cmdEditClick();       // cmdEdit "&Edit" / "&Save"
    void cmdSaveAddClick();    // cmdSaveAdd "Sa&ve and Add"
    void cmdDeleteClick();     // SSCommand4 "&Delete"
    void cmdExitClick();       // SSCommand2 "E&xit"
    void cmdRawClick();        // cmdRaw "Ra&w"
    void cmdScoreRawClick();   // cmdScoreRaw "&Score"
    // The answer-sheet commands; the window carries their buttons and the panel hidden.
    AnswerCommands& answerCommands() const { return *m_answers; }

    // What the answer-sheet commands use of the window besides its boxes and commands.
    // Edit or Add, also under the raw points panel: the boxes hold typing that Save writes.
    bool isEditing() const;
    // Save: the dates, the entry rules, then the write; a refusal is told and keeps the typing.
    bool saveSequence();
    // A person on the screen to store into: a stored one, or a new one being added.
    bool hasRecord() const;
    // Stores the boxes and `fields` (column, value) into the record on the screen, stored or new,
    // without the entry rules. False with the reason when the file refused it: a stored person
    // then stays as stored, a new one stays pending with what is typed.
    bool storeRecord(const QList<QPair<QString, QVariant>>& fields, QString* why);
    // Gives up a new record whose save was refused and shows the stored people again.
    void dropRefusedRecord();
    // On Form G, while the gender box holds neither "M" nor "F", asks for the gender.
    void askFormGGender();

private:
    void connectControls();
    void focusBox(QLineEdit* box);
    void load();
    void layOutFormKind();
    void applyMode(Mode mode);
    void countRefresh();
    void setNavigatorCaptionFromLastName();
    void clearPersonBoxes();
    bool datesAreDates();
    bool reportRefusedWrite(const QString& why);
    bool showSettledConflict();
    void showGroupAgain();
    bool settleTyping(const QString& question);
    bool beforeMove();
    void navigatorAction(widgets::RecordNavigator::Action move);
    void genderLostFocus();
    void takeScoringResult();
    void copyStep();
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    db::Connection m_connection;  // before the record set, which it outlives
    RecordConflicts m_conflicts;  // before the record set, which asks it
    db::RecordSet m_rs;
    widgets::DataControl* m_data = nullptr;
    std::unique_ptr<DataEntryLayout> m_ui;
    Mode m_mode = Mode::Opened;
    Mode m_modeBeforeRaw = Mode::Opened;
    session::FormKind m_formKind = session::FormKind::G;
    bool m_wordPairsShown = false;
    CopyMode m_copy;
    AnswerCommands* m_answers = nullptr;  // a child of the window
};

}  // namespace entry
