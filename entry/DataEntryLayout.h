#pragma once
// The controls of the record window and their places: the group band, the person's boxes, the
// scale grid with the raw points panel over it, the navigator and the row of commands. The window
// keeps the state; this class only builds and holds the controls.

#include "entry/RawPointsFrame.h"
#include "platform/widgets/BoundControls.h"
#include "platform/widgets/RecordNavigator.h"
#include "session/PersonRecord.h"

#include <QIcon>
#include <array>

class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace entry {

struct DataEntryButtons {
    QPushButton* raw = nullptr;        // cmdRaw "Ra&w"
    QPushButton* saveAdd = nullptr;    // cmdSaveAdd "Sa&ve and Add"
    QPushButton* scoreRaw = nullptr;   // cmdScoreRaw "&Score"
    QPushButton* add = nullptr;        // SSCommand1 "&Add"
    QPushButton* edit = nullptr;       // cmdEdit "&Edit" / "&Save"
    QPushButton* remove = nullptr;     // SSCommand4 "&Delete"
    QPushButton* restore = nullptr;    // SSCommand3 "&Restore"
    QPushButton* exit = nullptr;       // SSCommand2 "E&xit" ("&OK" in copy mode)
    // The answer-sheet windows and imports plug in here.
    QPushButton* scoring = nullptr;    // cmdScoring "Sc&oring"
    QPushButton* importCpp = nullptr;  // cmdImportCPP "Download From CPP"
    QPushButton* scan = nullptr;       // SSCommand5 "S&can"
};

class DataEntryLayout {
public:
    // Builds every control on `window`, binding the record's boxes to `data`.
    DataEntryLayout(QDialog* window, widgets::DataControl* data);

    widgets::BoundBox* box(session::Field field) const { return m_boxes[std::size_t(field)]; }
    // A box by its object name, fields and the unbound boxes alike; nullptr when there is none.
    QLineEdit* boxNamed(const QString& name) const;

    // The word-pair boxes and their headers (UseWP 1; never for PCI).
    void setWordPairsShown(bool shown);

    QLineEdit* txtCompanyName = nullptr;
    QLineEdit* txtGroupName = nullptr;
    QLineEdit* txtNumber = nullptr;  // the batch size, hidden
    QLabel* lblCount = nullptr;
    QLabel* chkFormM = nullptr;      // the form kind's caption
    QLabel* Label2_1 = nullptr;      // "Incons." over the inconsistency boxes
    RawPointsFrame* fraRawPoints = nullptr;
    QGroupBox* fraScoringM = nullptr;  // the answer panel's frame: empty and hidden until it opens
    widgets::RecordNavigator* SSDBData1 = nullptr;
    DataEntryButtons buttons;
    QIcon diskIcon;    // on Edit while it reads "&Save"
    QIcon pencilIcon;  // on Edit while it reads "&Edit"

private:
    // `shownCaption`: how messages name the field, when a label beside the box says it.
    widgets::BoundBox* makeBox(session::Field field, const QString& shownCaption = {});
    widgets::BoundBox* makeBox(const QString& name, const QString& column, widgets::BoundBox::Kind kind);

    QDialog* m_window;
    widgets::DataControl* m_data;
    std::array<widgets::BoundBox*, session::kFieldCount> m_boxes{};
};

}  // namespace entry
