#pragma once
// The answer boxes of a paper sheet laid out as the sheet has them, with the gender options and the
// three commands: the body of the answer-sheet windows and of the record window's answer panel.
// It implements AnswerSheetView and passes typing, focus and the commands to AnswerSheetEntry.
//
// Control names: txtQuestion(n) is "txtQuestion_n", Label1(n) is "Label1_n".

#include "scoring/AnswerSheetEntry.h"

#include <QMap>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace scoring {

class AnswerSheetGrid : public QWidget, public AnswerSheetView {
    Q_OBJECT
public:
    AnswerSheetGrid(SheetKind kind, QWidget* parent = nullptr);

    AnswerSheetEntry& entry() { return m_entry; }
    QLineEdit* box(int item) const { return m_boxes.value(item); }
    QLabel* lblCompany = nullptr;
    QLabel* lblFirstName = nullptr;
    QPushButton* cmdNextPass = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDone = nullptr;
    QRadioButton* optFemale = nullptr;
    QRadioButton* optMale = nullptr;

    // AnswerSheetView
    QString boxText(int item) const override;
    void setBoxText(int item, const QString& text) override;
    void setBoxColour(int item, const QColor& colour) override;
    void enableBox(int item) override;
    void focusBox(int item) override;
    void focusFemale() override;
    void focusButton(Button button) override;
    void setDefaultButton(Button button) override;
    void setButtonEnabled(Button button, bool enabled) override;
    GenderChoice gender() const override;
    void setGender(GenderChoice choice) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button(Button b) const { return b == Button::Done ? cmdDone : cmdNextPass; }

    SheetKind m_kind;
    AnswerSheetEntry m_entry;
    QMap<int, QLineEdit*> m_boxes;
    QButtonGroup* m_gender = nullptr;
};

}  // namespace scoring
