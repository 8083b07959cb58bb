#pragma once
// frmDragDrop, "Drag and Drop": the workshop board. The people of the print scope stand as labels
// right of eight preference boxes; the trainer drags them into the boxes, and Print records each
// person's box in Field6 and hands the board request on to printing. Geometry lives in twips in
// BoardModel; this window places its controls from it.

#include "board/BoardData.h"
#include "board/BoardModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "session/PrintRequest.h"

#include <QLabel>
#include <QWidget>
#include <array>
#include <vector>

class QLineEdit;
class QPushButton;
class QFrame;
class QScrollArea;

namespace board {

class PersonLabel;

class frmDragDrop : public QWidget {
    Q_OBJECT
public:
    // Loads at once over `connection` (the front end, shared with the window that opened the board):
    // resets every board letter to "X" and lays out the people that the request's print scope (and
    // its group, for one group) selects. Print hands `request` on to printing.
    frmDragDrop(db::Connection connection, session::PrintRequest request, QWidget* parent = nullptr);
    ~frmDragDrop() override;

    // Rebuilds every caption from the letter toggles.
    void DrawBoxes();

    // For the view and its tests: the label corners in twips (label n at index n - 1) and the box
    // counts as kept.
    int labelCount() const { return int(m_people.size()); }
    const std::vector<Person>& people() const { return m_people; }
    std::vector<QPoint> labelCorners() const;
    QPoint labelCorner(int labelNumber) const;
    std::array<int, kLetters> shownBoxCounts() const;
    // The board in pixels (the scrolling area's content), where twips / 15 places each control.
    QWidget* board() const { return m_board; }
    // Pixel point on the board of a twips point.
    static QPoint toPixels(QPoint twips);

    // Called by the person labels.
    void pickUp(PersonLabel* label, QPoint grabPixels);
    void dragTo(PersonLabel* label, QPoint pointerInLabel);
    void drop(PersonLabel* label, QPoint pointerInLabel);

private:
    void buildControls();
    void load(session::PrintScope printScope, qint16 groupId);
    void placeLabel(int index, QPoint twips);
    void recount();
    void toggle(int index);
    void cancel();
    void print();
    bool writeOverConflicts(const std::vector<LetterConflict>& conflicts, std::vector<QString>& letters);
    void printPrevious();
    void switchAlignment();
    bool dropLands(PersonLabel* label, QPoint pointerInLabel, QPoint* corner) const;

    db::Connection m_connection;  // before the record set, which it outlives
    db::RecordSet m_records;
    std::vector<Person> m_people;
    std::vector<QPoint> m_corners;  // twips, one per label
    std::vector<PersonLabel*> m_labels;
    Toggles m_toggles = kAllOn;
    std::array<int, kLetters> m_boxCounts{};

    QScrollArea* m_scroll = nullptr;
    QWidget* m_board = nullptr;
    std::array<QFrame*, kLetters> m_shapes{};
    std::array<QLineEdit*, kLetters> m_totals{};
    std::array<QPushButton*, kLetters> m_toggleButtons{};
    std::array<QLabel*, kLetters> m_letterCounts{};
    QLabel* m_ghost = nullptr;  // follows the pointer while a label is dragged
    QPoint m_grab;              // twips from the dragged label's corner
    int m_highlighted = -1;     // box under the dragged corner
    session::PrintRequest m_request;
};

// A person label: picks itself up on a mouse press and drops where the button is released.
class PersonLabel : public QLabel {
    Q_OBJECT
public:
    PersonLabel(frmDragDrop* board, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    frmDragDrop* m_boardWindow;
    bool m_dragging = false;
};

}  // namespace board
