/*
 * Works out from plain values where boxes and labels lie, what a label says and what is counted.
 * Letter indexes 0 to 7 tie it together: index % 4 gives the row and the field pair, and an index
 * below 4 means the left column. hitTest is the one rule for which box a label lies in, so box
 * counts and saved letters agree.
 */
#include "board/BoardModel.h"

#include "session/PrintRequest.h"

#include <QSize>
#include <algorithm>

namespace board {

QString letterAt(int index)
{
    return QString(QChar(kLetterOrder.at(index)));
}

QPoint boxCorner(int index)
{
    // Index 5 (N) falls in the right column at row 1, so its corner is (5200, 3100).
    const int left = index < 4 ? kLeftColumnX : kRightColumnX;
    return QPoint(left, kRowTops.at(index % 4));
}

QRect boxFrame(int index)
{
    return QRect(boxCorner(index), QSize(kBoxWidth, kBoxFrameHeight));
}

int hitTest(QPoint corner)
{
    // At most one box can match: a row ends at 3000 before the next starts at 3100, and the left
    // column ends at 4440 before 5200. Labels start at x 9200, past the last edge at 9040, and so
    // begin in no box.
    for (int i = 0; i < kLetters; ++i) {
        const QPoint box = boxCorner(i);
        if (corner.x() >= box.x() && corner.x() <= box.x() + kBoxWidth && corner.y() >= box.y()
            && corner.y() <= box.y() + kBoxHitHeight)
            return i;
    }
    return -1;
}

QPoint labelStart(int labelNumber)
{
    // Label 40 gives column 0, place 40 and starts at (9200, 10400); label 41 gives column 1,
    // place 1 and starts at (12300, 260).
    const int column = (labelNumber - 1) / kLabelsPerColumn;
    const int place = (labelNumber - 1) % kLabelsPerColumn + 1;
    return QPoint(kFirstLabelColumnX + column * kLabelColumnStep, place * kLabelPitch);
}

QSize boardSize(int labelCount)
{
    QSize size(kBoardWidth, kBoardHeight);
    if (labelCount > 0) {
        // Room below the lowest label (label 40 sticks out of the design height) and right of the
        // last column, with a margin like the one right of the second column.
        const int rows = std::min(labelCount, kLabelsPerColumn);
        // 40 labels need 41 * 260 = 10660, more than the design's 10470; 41 labels need a width of
        // 12300 + 3000 + 300 = 15600 against 14805.
        size.setHeight(std::max(size.height(), (rows + 1) * kLabelPitch));
        size.setWidth(std::max(size.width(), labelStart(labelCount).x() + kLabelWidth + 300));
    }
    return size;
}

bool holdsLetter(const Person& person, int index)
{
    // E and I (0 and 4) read the same field, so a person holds at most one letter of a pair.
    const QVariant& field = person.letters.at(index % 4);
    return !field.isNull() && field.toString() == letterAt(index);
}

QString piece(const Person& person, int index, const Toggles& toggles)
{
    if (!toggles.at(index) || !holdsLetter(person, index))
        return {};
    QString text = letterAt(index);
    const QVariant& scoreField = person.scores.at(index % 4);
    bool ok = false;
    const int score = scoreField.isNull() ? 0 : scoreField.toString().trimmed().toInt(&ok);
    // A negative number brings its own sign in place of the blank. A null, zero or unreadable
    // score leaves the letter alone.
    if (ok && score != 0)
        text += score < 0 ? QString::number(score) : QLatin1Char(' ') + QString::number(score);
    return text;
}

QString caption(const Person& person, const Toggles& toggles)
{
    std::array<QString, kLetters> pieces;
    for (int i = 0; i < kLetters; ++i)
        pieces[i] = piece(person, i, toggles);
    // Missing pieces keep their blanks: "E 9" and "T" alone give "E 9  T ". A side with no pieces
    // is three blanks, and anyOn then leaves out its dash.
    const auto side = [&](int first) {
        return pieces[first] + ' ' + pieces[first + 1] + ' ' + pieces[first + 2] + ' '
               + pieces[first + 3];
    };
    const auto anyOn = [&](int first) {
        for (int i = first; i < first + 4; ++i)
            if (!pieces[i].isEmpty())
                return true;
        return false;
    };
    const QString dash = QStringLiteral(" - ");
    return side(0) + (anyOn(0) ? dash : QString()) + person.lastName.toString()
           + (anyOn(4) ? dash : QString()) + side(4);
}

QString countDisplay(int count)
{
    // 7 becomes " 7", while " 123" is cut to "123".
    return (QLatin1Char(' ') + QString::number(count)).right(3);
}

QColor genderColour(const QVariant& gender)
{
    return !gender.isNull() && gender.toString() == QLatin1String("M") ? QColor(0, 0, 255)
                                                                       : QColor(255, 0, 0);
}

bool isSelected(session::PrintScope printScope, const Person& person)
{
    switch (printScope) {
    case session::PrintScope::Group:
    case session::PrintScope::Everyone:
        return true;
    case session::PrintScope::SelectedGroups:
        return !person.printGroup.isNull() && person.printGroup.toBool();
    case session::PrintScope::SelectedPeople:
        return !person.printIndividual.isNull() && person.printIndividual.toBool();
    default:
        return false;
    }
}

std::array<int, kLetters> letterCounts(const std::vector<Person>& people)
{
    std::array<int, kLetters> counts{};
    for (const Person& person : people)
        for (int i = 0; i < kLetters; ++i)
            if (holdsLetter(person, i))
                ++counts[i];
    return counts;
}

std::array<int, kLetters> boxCounts(const std::vector<QPoint>& corners)
{
    std::array<int, kLetters> counts{};
    for (const QPoint& corner : corners)
        if (const int box = hitTest(corner); box >= 0)
            ++counts[box];
    return counts;
}

std::vector<QString> boxLetters(const std::vector<QPoint>& corners)
{
    // One entry per corner, empty ones included, so that letters[i] stays matched to people[i] in
    // writeBoxLetters.
    std::vector<QString> letters;
    letters.reserve(corners.size());
    for (const QPoint& corner : corners) {
        const int box = hitTest(corner);
        letters.push_back(box >= 0 ? letterAt(box) : QString());
    }
    return letters;
}

}  // namespace board
