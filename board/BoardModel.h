#pragma once
// The workshop board's geometry and rules in twips, with no widgets: the eight boxes and their hit
// test, where each person label starts, the label captions, the counts and the selection rule.
// The window converts to pixels; everything here is tested on its own.

#include "session/PrintRequest.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace board {

// Every per-letter array uses this order: the left column E S T J, then the right column I N F P.
inline constexpr int kLetters = 8;
inline constexpr std::array<char, kLetters> kLetterOrder{'E', 'S', 'T', 'J', 'I', 'N', 'F', 'P'};
QString letterAt(int index);

// Box geometry in twips from the top-left corner of the board.
inline constexpr std::array<int, 4> kRowTops{1000, 3100, 5200, 7300};  // rows EI, SN, TF, JP
inline constexpr int kLeftColumnX = 600;
inline constexpr int kRightColumnX = 5200;
inline constexpr int kBoxWidth = 3840;
inline constexpr int kBoxHitHeight = 2000;    // the hit rectangle, edges included
inline constexpr int kBoxFrameHeight = 1995;  // the drawn frame is a little shorter

// Person labels.
inline constexpr int kLabelWidth = 3000;
inline constexpr int kLabelHeight = 255;
inline constexpr int kLabelsPerColumn = 40;
inline constexpr int kLabelPitch = 260;
inline constexpr int kFirstLabelColumnX = 9200;
inline constexpr int kLabelColumnStep = 3100;  // 9200, 12300, 15400, ...

// The design size of the board window.
inline constexpr int kBoardWidth = 14805;
inline constexpr int kBoardHeight = 10470;

// Left and top of box i's frame (and hit rectangle).
QPoint boxCorner(int index);
// The drawn frame of box i.
QRect boxFrame(int index);
// The box whose hit rectangle holds the point (left <= x <= left + 3840, top <= y <= top + 2000),
// tested in letter order; -1 for none.
int hitTest(QPoint cornerTwips);

// Where label n (1-based) starts: columns of 40 right of the boxes, 260 twips apart; labels past
// 80 go on in further columns, so no label is ever placed below the board.
QPoint labelStart(int labelNumber);
// The board size needed to show `labelCount` labels in their starting places: the design size
// while they fit in it.
QSize boardSize(int labelCount);

// One person of the board record set, as the board reads it.
struct Person {
    qint64 partId = 0;
    QVariant groupId;
    std::array<QVariant, 4> letters;  // EI, SN, TF, JP
    std::array<QVariant, 4> scores;   // EISCORE, SNSCORE, TFSCORE, JPSCORE
    QVariant lastName;
    QVariant gender;
    QVariant printGroup;
    QVariant printIndividual;
};

// Letter toggles, in letter order; all on when the board opens.
using Toggles = std::array<bool, kLetters>;
inline constexpr Toggles kAllOn{true, true, true, true, true, true, true, true};

// Whether the person holds letter i (exactly, in capitals).
bool holdsLetter(const Person& person, int index);
// Letter i with its score ("E 9", "E-3", "E"), or empty when the toggle is off or the person
// does not hold the letter.
QString piece(const Person& person, int index, const Toggles& toggles);
// The label caption: E S T J pieces with their blanks, " - ", the last name, " - ", I N F P pieces.
QString caption(const Person& person, const Toggles& toggles);
// A letter count under its toggle: a blank before the number, cut to the last three characters.
QString countDisplay(int count);
// Text colour of the label: blue for "M" exactly, red otherwise.
QColor genderColour(const QVariant& gender);

// Whether the print scope shows this person on the board: always for one group and for everyone,
// when ticked for the ticked groups or people (a missing tick is no tick), never for other scopes.
bool isSelected(session::PrintScope printScope, const Person& person);

// Letter counts of the people on the board, in letter order.
std::array<int, kLetters> letterCounts(const std::vector<Person>& people);
// Box counts from the label corners, in letter order.
std::array<int, kLetters> boxCounts(const std::vector<QPoint>& corners);
// Each label's box letter for the data file: the box letter, or empty for a label in no box.
std::vector<QString> boxLetters(const std::vector<QPoint>& corners);

}  // namespace board
