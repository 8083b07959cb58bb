#pragma once
// frmDataEntry, "Data Entry and Editing": the people of the current group one at a time, typed in,
// corrected, scored from raw points, saved and deleted.
//
// Control names: a control array with one member on the window drops its index (txtFirstName(1)
// is "txtFirstName"); arrays with several members carry it after an underscore (Text1(0) is
// "Text1_0", Label2(1) is "Label2_1"), except the item-answer boxes txtQ(97)..txtQ(126), named
// "txtQ97".."txtQ126" like their fields.

#include "entry/EntryForm.h"
#include "platform/db/BoundControls.h"
#include "platform/db/RecordNavigator.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/Ui.h"

#include <QDialog>
#include <QIcon>
#include <QMap>
#include <QSqlDatabase>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmDataEntry : public QDialog, public ui::Activatable, public EntryForm {
    Q_OBJECT
public:
    // Loads at once: the current group's people (gGroupID), the layouts, and Add for an empty group.
    explicit frmDataEntry(QWidget* parent = nullptr);
    ~frmDataEntry() override;

    void activate() override;

    // EntryForm
    QString text(const QString& box) const override;
    void setText(const QString& box, const QString& text) override;
    void focus(const QString& box) override;
    QString formCaption() const override;

    // Read-only flag of the 23 person boxes: true view mode, false edit mode.
    void LockFields(bool lock);

    db::RecordSet& recordSet() { return m_rs; }
    db::RecordNavigator* navigator() const { return m_nav; }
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

private:
    void buildControls();
    db::BoundBox* box(const QString& name, const QString& field, db::BoundBox::Kind kind,
                      const QString& characters = {});
    void load();
    void layOutWordPairs(bool shown);
    void layOutFormKind();
    void countRefresh();
    void setNavigatorCaptionFromLastName();
    void setEditCaption(bool editing);
    void enableButton(const QString& button, bool on);
    void clearPersonBoxes();
    bool saveSequence();
    bool reportRefusedWrite(const QString& why);
    bool beforeMove();
    void navigatorAction(int code);
    void genderLostFocus();
    void takeScoringResult();
    void copyStep();
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QSqlDatabase m_db;
    db::RecordSet m_rs;
    db::DataControl* m_data = nullptr;
    db::RecordNavigator* m_nav = nullptr;
    QMap<QString, QLineEdit*> m_boxes;
    QMap<QString, QPushButton*> m_buttons;
    QLabel* m_lblCount = nullptr;
    QLabel* m_chkFormM = nullptr;
    QGroupBox* m_fraRawPoints = nullptr;
    QIcon m_diskIcon;
    QIcon m_pencilIcon;
    bool m_wordPairsShown = false;
    // The person handed over for copying, taken when the window opens: loading the group's first
    // record already writes the gender box, and with it gGender.
    struct HandedOver {
        QString firstName, lastName, gender, position, race, notes, education, takeDate, birthDate, title, suffix;
        QString letters[4];
        qint16 scores[4] = {};
        qint16 discreps[4] = {};
    } m_handedOver;
    bool m_activated = false;        // the copy step belongs to the first activation only
    bool m_leavingForMover = false;  // copy-mode Exit: copy mode goes on into the people mover
};
