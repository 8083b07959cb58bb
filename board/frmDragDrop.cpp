/*
 * Shows each selected person as a label that can be dragged into one of eight letter boxes, and
 * saves the boxes as letters before printing. The constructor builds the fixed controls, then
 * loads the people; m_people, m_labels and m_corners run parallel, with label n at index n - 1. A
 * mouse gesture goes from PersonLabel through pickUp, dragTo and drop. Box counts and saved
 * letters are derived from m_corners, in twips; pixels are only for show. print writes the
 * letters, asks about conflicts as often as needed and then hands over to the printing dialog.
 */
#include "board/frmDragDrop.h"

#include "board/BoardData.h"
#include "board/BoardWindows.h"
#include "platform/db/DataSource.h"
#include "platform/db/RecordSetModel.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/BoundControls.h"
#include "platform/widgets/RecordNavigator.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <algorithm>

namespace board {

namespace {

inline constexpr int kToggleStep = 360;     // from one letter toggle to the next, twips
inline constexpr int kCountBoxWidth = 420;  // twips
inline constexpr int kCountGap = 4;         // pixels kept clear between two letter counts

// Both corners are rounded, not the size, so areas that touch in twips also touch in pixels.
// QRect's bottom right is inclusive, hence the step back by one.
QRect pixelRect(int left, int top, int width, int height)
{
    const QPoint topLeft = frmDragDrop::toPixels(QPoint(left, top));
    const QPoint bottomRight = frmDragDrop::toPixels(QPoint(left + width, top + height));
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

QFont pointFont(const QWidget* widget, double points, bool bold = false)
{
    QFont font = widget->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

const QString kLabelStyle = QStringLiteral(
    "QLabel { background-color: rgb(192, 255, 255); border: 1px solid black; color: %1; }");
const QString kGhostStyle = QStringLiteral(
    "QLabel { background-color: rgba(192, 255, 255, 150); border: 2px dashed rgb(0, 0, 160);"
    " color: rgb(0, 0, 160); }");
const QString kShapeStyle = QStringLiteral("QFrame { border: 1px solid black; }");
const QString kShapeTargetStyle =
    QStringLiteral("QFrame { border: 3px solid rgb(0, 0, 200); background-color: rgba(0, 0, 200, 25); }");

// The font at `points`, made smaller in quarter points until every one of `texts` fits `room`
// pixels.
QFont fittingFont(const QWidget* widget, double points, int room, const QStringList& texts)
{
    QFont font = pointFont(widget, points);
    const auto widest = [&] {
        const QFontMetrics metrics(font);
        int width = 0;
        for (const QString& text : texts)
            width = std::max(width, metrics.horizontalAdvance(text));
        return width;
    };
    // Stops at 6 points even if a text is still too wide, so a narrow `room` cannot shrink the
    // font away.
    while (font.pointSizeF() > 6 && widest() > room)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    return font;
}

// The count boxes are named after their letter: txtETotal .. txtPTotal.
QString totalName(int index)
{
    return QStringLiteral("txt%1Total").arg(letterAt(index));
}

}  // namespace

// Rounds to the nearest pixel, so a result can be off by up to half a pixel; label positions are
// therefore kept in twips.
QPoint frmDragDrop::toPixels(QPoint twips)
{
    return QPoint(qRound(twips.x() / double(ui::kTwipsPerPixel)),
                  qRound(twips.y() / double(ui::kTwipsPerPixel)));
}

frmDragDrop::frmDragDrop(db::Connection connection, session::PrintRequest request, QWidget* parent)
    : QWidget(parent), m_connection(std::move(connection)), m_request(std::move(request))
{
    setObjectName(QStringLiteral("frmDragDrop"));
    setWindowTitle(QStringLiteral("Drag and Drop"));
    // load fills controls that buildControls creates, so this order is fixed.
    buildControls();
    load(m_request.printScope, m_request.groupID);
    setWindowState(Qt::WindowMaximized);
}

frmDragDrop::~frmDragDrop()
{
    // Runs before any member is destroyed, so the record set closes while m_connection still
    // exists.
    m_records.close();
}

void frmDragDrop::buildControls()
{
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("boardScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_board = new QWidget;
    m_board->setObjectName(QStringLiteral("boardArea"));
    m_scroll->setWidget(m_board);
    // The board fills the window and is never smaller than its controls and labels need
    // (its minimum size), so scroll bars show only when the window is smaller than that.
    m_scroll->setWidgetResizable(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    const QPoint design = toPixels(QPoint(kBoardWidth, kBoardHeight));
    const QSize designSize(design.x(), design.y());
    m_board->setMinimumSize(designSize);
    resize(designSize);

    for (int i = 0; i < kLetters; ++i) {
        const bool left = i < 4;
        const int row = i % 4;

        auto* shape = new QFrame(m_board);
        shape->setObjectName(QStringLiteral("Shape1_%1").arg(i));
        const QRect frame = boxFrame(i);
        shape->setGeometry(pixelRect(frame.x(), frame.y(), frame.width(), frame.height()));
        shape->setStyleSheet(kShapeStyle);
        shape->setAttribute(Qt::WA_TransparentForMouseEvents);  // drops over a frame land on the board
        m_shapes[i] = shape;

        auto* letter = new QLabel(letterAt(i), m_board);
        letter->setObjectName(QStringLiteral("Label1_%1").arg(i));
        letter->setFont(pointFont(letter, 24, true));
        letter->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        letter->setGeometry(pixelRect(left ? 120 : 4800, std::array{1080, 3120, 5160, 7200}[row], 375, 600));

        auto* total = new QLineEdit(QStringLiteral("0"), m_board);
        total->setObjectName(totalName(i));
        total->setReadOnly(true);
        total->setFocusPolicy(Qt::NoFocus);
        total->setAlignment(Qt::AlignCenter);
        total->setFont(pointFont(total, 8));
        total->setTextMargins(0, 0, 0, 0);
        // A little wider than its letter and centred under it, so that three digits fit.
        const int letterLeft = left ? 120 : 4800;
        // (375 - 420) / 2 truncates to -22, so a box in the left column starts at 98 and overhangs
        // its letter on both sides.
        total->setGeometry(pixelRect(letterLeft + (375 - kCountBoxWidth) / 2, std::array{1800, 3840, 5880, 7920}[row],
                                     kCountBoxWidth, 285));
        m_totals[i] = total;

        const int toggleLeft = std::array{3480, 3840, 4200, 4560, 5040, 5400, 5760, 6120}[i];
        auto* button = new QPushButton(letterAt(i), m_board);
        button->setObjectName(QStringLiteral("SSCommand1_%1").arg(i));
        button->setFocusPolicy(Qt::TabFocus);
        button->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
        button->setGeometry(pixelRect(toggleLeft, 0, 300, 375));
        connect(button, &QPushButton::clicked, this, [this, i] { toggle(i); });
        m_toggleButtons[i] = button;

        // The letter count takes the full step between two toggles, centred under its own.
        auto* count = new QLabel(countDisplay(0), m_board);
        count->setObjectName(QStringLiteral("Label3_%1").arg(i));
        count->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // (360 - 300) / 2 puts the count 30 twips left of its 300 wide button, so neighbouring
        // counts touch without overlapping.
        count->setGeometry(pixelRect(toggleLeft - (kToggleStep - 300) / 2, 480, kToggleStep, 375));
        count->setFont(pointFont(count, 9.75));
        m_letterCounts[i] = count;
    }

    // Stays hidden under the name Text1_0; the people's labels are named from Text1_1 on.
    auto* templateLabel = new QLabel(m_board);
    templateLabel->setObjectName(QStringLiteral("Text1_0"));
    templateLabel->setGeometry(pixelRect(0, 0, kLabelWidth, kLabelHeight));
    templateLabel->setStyleSheet(kLabelStyle.arg(QStringLiteral("black")));
    templateLabel->setAlignment(Qt::AlignCenter);
    templateLabel->hide();

    const auto command = [this](const char* name, const QString& caption, QRect twips) {
        auto* button = new QPushButton(caption, m_board);
        button->setObjectName(QLatin1String(name));
        button->setFont(pointFont(button, 8));
        button->setGeometry(pixelRect(twips.x(), twips.y(), twips.width(), twips.height()));
        return button;
    };
    auto* exit = command("cmdExit", QStringLiteral("&Cancel"), QRect(1560, 75, 735, 870));
    auto* print = command("cmdPrint", QStringLiteral("&Print"), QRect(2520, 75, 735, 855));
    auto* previous = command("cmdPrintPrevious", QStringLiteral("P&rint Previous"), QRect(240, 0, 1455, 855));
    // Hidden, but its slot is also the last step of print.
    previous->hide();
    auto* alignment = command("cmdAlignment", QStringLiteral("&Alignment"), QRect(7200, 75, 855, 855));
    connect(exit, &QPushButton::clicked, this, &frmDragDrop::cancel);
    connect(print, &QPushButton::clicked, this, &frmDragDrop::print);
    connect(previous, &QPushButton::clicked, this, &frmDragDrop::printPrevious);
    connect(alignment, &QPushButton::clicked, this, &frmDragDrop::switchAlignment);

    m_ghost = new QLabel(m_board);
    m_ghost->setObjectName(QStringLiteral("dragFeedback"));
    m_ghost->setStyleSheet(kGhostStyle);
    m_ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ghost->hide();
}

void frmDragDrop::load(session::PrintScope printScope, qint16 groupId)
{
    // Loading never stops half-way: a step that fails leaves the board emptier, not broken.
    QString error;
    // The reset comes before the records are opened, so they are read with its result in Field6.
    // In the other order, the reset itself could look to print like a change made elsewhere.
    resetBoardLetters(m_connection.database(), &error);
    if (openBoardRecords(m_connection.database(), printScope, groupId, &m_records, &error))
        m_people = selectedPeople(m_records, printScope);
    ui::current().setPointer(ui::Pointer::Arrow);

    // The record navigator of the board's data control; its moves change nothing on the board.
    // It keeps its top and height and ends left of Cancel, and is as wide as its caption and
    // buttons need (wider than the 1140 twips it was drawn with, where that is too narrow).
    auto* data = new widgets::DataControl(&m_records, this);
    auto* navigator = new widgets::RecordNavigator(QStringLiteral("adoMBTI"), data, m_board);
    navigator->setFont(pointFont(navigator, 8));
    navigator->setIconSize(QSize(12, 12));
    navigator->setCaption(QStringLiteral("Data1"));
    navigator->setCaptionKeptWhole(true);
    const QRect drawn = pixelRect(480, 240, 1140, 495);
    const int right = toPixels(QPoint(1560, 0)).x() - 3;  // the left edge of Cancel, and a gap
    const int width = std::max(navigator->minimumSizeHint().width(), right - drawn.left() + 1);
    // The right edge is fixed and extra width grows to the left, but not past pixel 0; lower()
    // keeps Cancel on top if the two then meet.
    navigator->setGeometry(std::max(0, right - width + 1), drawn.top(), width, drawn.height());
    navigator->lower();

    // The letter counts keep their 9.75 points unless three digits would not fit with a gap to
    // the next count; then all eight give way alike.
    const auto counts = letterCounts(m_people);
    QStringList shown;
    for (int count : counts)
        shown << countDisplay(count);
    // The first count label stands for all eight, which were given the same width in twips.
    const QFont countFont = fittingFont(m_letterCounts[0], 9.75,
                                        m_letterCounts[0]->contentsRect().width() - kCountGap, shown);
    for (int i = 0; i < kLetters; ++i) {
        m_letterCounts[i]->setFont(countFont);
        m_letterCounts[i]->setText(shown[i]);
    }

    const QSize size = boardSize(labelCount());
    const QPoint pixels = toPixels(QPoint(size.width(), size.height()));
    m_board->setMinimumSize(pixels.x(), pixels.y());
    for (int n = 1; n <= labelCount(); ++n) {
        const Person& person = m_people[n - 1];
        auto* label = new PersonLabel(this, m_board);
        label->setObjectName(QStringLiteral("Text1_%1").arg(n));
        label->setText(caption(person, m_toggles));
        label->setStyleSheet(kLabelStyle.arg(genderColour(person.gender).name()));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(pointFont(label, 7.5));
        label->show();
        m_labels.push_back(label);
        // placeLabel writes into both vectors by index, so the label and a placeholder corner go
        // in first.
        m_corners.push_back(QPoint());
        placeLabel(n - 1, labelStart(n));
    }
    // Labels made after the ghost lie above it until it is raised.
    m_ghost->raise();
    recount();
}

// Stores the exact twips and derives the pixels from them, so repeated moves do not add up
// rounding errors.
void frmDragDrop::placeLabel(int index, QPoint twips)
{
    m_corners[index] = twips;
    const QPoint topLeft = toPixels(twips);
    const QPoint bottomRight = toPixels(twips + QPoint(kLabelWidth, kLabelHeight));
    m_labels[index]->setGeometry(QRect(topLeft, bottomRight - QPoint(1, 1)));
}

std::vector<QPoint> frmDragDrop::labelCorners() const
{
    return m_corners;
}

QPoint frmDragDrop::labelCorner(int labelNumber) const
{
    // Takes the 1-based label number; `at` throws for a number that has no label.
    return m_corners.at(labelNumber - 1);
}

std::array<int, kLetters> frmDragDrop::shownBoxCounts() const
{
    std::array<int, kLetters> shown{};
    // Read back from the text on screen rather than from m_boxCounts, so the result is what the
    // person sees.
    for (int i = 0; i < kLetters; ++i)
        shown[i] = m_totals[i]->text().toInt();
    return shown;
}

void frmDragDrop::recount()
{
    // Counted afresh from the corners, so a count always matches the labels lying in its box.
    m_boxCounts = boxCounts(m_corners);
    for (int i = 0; i < kLetters; ++i)
        m_totals[i]->setText(QString::number(m_boxCounts[i]));
}

// Rewrites the label texts from the current toggles; boxes, positions and counts are left alone.
void frmDragDrop::DrawBoxes()
{
    for (int n = 0; n < labelCount(); ++n)
        m_labels[n]->setText(caption(m_people[n], m_toggles));
}

void frmDragDrop::toggle(int index)
{
    // Black means on and red means off. The counts under the toggles stay as they are, since
    // letterCounts ignores toggles.
    m_toggles[index] = !m_toggles[index];
    m_toggleButtons[index]->setStyleSheet(m_toggles[index] ? QStringLiteral("color: rgb(0, 0, 0);")
                                                           : QStringLiteral("color: rgb(255, 0, 0);"));
    DrawBoxes();
}

// Starts a drag. The grab point inside the label is kept in twips for dropLands, and the ghost
// takes over text, alignment, font and place; the label itself stays put until drop.
void frmDragDrop::pickUp(PersonLabel* label, QPoint grabPixels)
{
    m_grab = grabPixels * ui::kTwipsPerPixel;
    m_ghost->setText(label->text());
    m_ghost->setAlignment(label->alignment());
    m_ghost->setFont(label->font());
    m_ghost->setGeometry(label->geometry());
    m_ghost->show();
    m_ghost->raise();
    label->setCursor(Qt::ClosedHandCursor);
}

// Works out where the label's corner would go and whether a drop there counts. `corner` is set in
// both cases, so dragTo can move the ghost before it decides whether to show it.
bool frmDragDrop::dropLands(PersonLabel* label, QPoint pointerInLabel, QPoint* corner) const
{
    // The pointer must be over the board as the person sees it (inside the scrolled view).
    const QPoint onBoard = label->mapTo(m_board, pointerInLabel);
    const QPoint inView = label->mapTo(m_scroll->viewport(), pointerInLabel);
    const auto it = std::find(m_labels.begin(), m_labels.end(), label);
    // Pointer positions relative to the label stay comparable through the drag because the label
    // does not move. Grabbed 10 pixels from its left edge and released at 40, it lands 30 *
    // kTwipsPerPixel twips further right.
    const QPoint labelCorner = m_corners[it - m_labels.begin()];
    *corner = labelCorner + pointerInLabel * ui::kTwipsPerPixel - m_grab;
    return m_board->rect().contains(onBoard) && m_scroll->viewport()->rect().contains(inView);
}

void frmDragDrop::dragTo(PersonLabel* label, QPoint pointerInLabel)
{
    QPoint corner;
    const bool lands = dropLands(label, pointerInLabel, &corner);
    m_ghost->move(toPixels(corner));
    m_ghost->setVisible(lands);
    // The label's corner chooses the box, not the pointer, so the highlighted box is the one
    // recount will count after a drop.
    const int box = lands ? hitTest(corner) : -1;
    // Style sheets are set only when the target changes, not on every mouse move.
    if (box != m_highlighted) {
        if (m_highlighted >= 0)
            m_shapes[m_highlighted]->setStyleSheet(kShapeStyle);
        if (box >= 0)
            m_shapes[box]->setStyleSheet(kShapeTargetStyle);
        m_highlighted = box;
    }
}

// Ends a drag, landing or not: the ghost, the highlight and the cursor are put back in both cases.
void frmDragDrop::drop(PersonLabel* label, QPoint pointerInLabel)
{
    QPoint corner;
    if (dropLands(label, pointerInLabel, &corner)) {
        const auto it = std::find(m_labels.begin(), m_labels.end(), label);
        placeLabel(int(it - m_labels.begin()), corner);
        // The label dropped last lies on top where labels overlap.
        label->raise();
    }
    // A release off the board leaves the label where it stood.
    m_ghost->hide();
    // Raising the label put it above the ghost, so the ghost goes back on top for the next drag.
    m_ghost->raise();
    if (m_highlighted >= 0)
        m_shapes[m_highlighted]->setStyleSheet(kShapeStyle);
    m_highlighted = -1;
    label->unsetCursor();
    recount();
}

void frmDragDrop::switchAlignment()
{
    if (m_labels.empty())
        return;
    // The first label stands for all, since they are made alike and changed together. They start
    // centred, so the first press moves the texts to the left.
    const bool centred = m_labels.front()->alignment().testFlag(Qt::AlignHCenter);
    const Qt::Alignment next = (centred ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
    for (PersonLabel* label : m_labels)
        label->setAlignment(next);
}

// Box letters are written only by way of print, so closing here saves none.
void frmDragDrop::cancel()
{
    close();
}

void frmDragDrop::print()
{
    // Built once, outside the loop: writeOverConflicts empties the letters of deleted people, and
    // the next try must see that.
    std::vector<QString> letters = boxLetters(m_corners);
    // A try that ended in conflicts has read the records again, so after a Yes the next one
    // compares with the newer rows. Further changes in the meantime only bring the question up
    // again.
    for (;;) {
        QString error;
        std::vector<LetterConflict> conflicts;
        if (writeBoxLetters(m_connection.database(), m_records, m_people, letters, &error, &conflicts))
            break;
        // An empty list means that something other than a conflict failed, so there is nothing to
        // ask and the person is only told.
        if (conflicts.empty()) {
            ui::current().message(
                QStringLiteral("The workshop groups could not be saved, so nothing was printed. "
                               "The board stays open.\n\n%1")
                    .arg(error),
                ui::Buttons::Ok, ui::Icon::Critical);
            return;
        }
        if (!writeOverConflicts(conflicts, letters))
            return;
    }
    printPrevious();
}

// People another copy of the program changed since the board opened are not written over unseen:
// the person is asked. Yes writes this board's letters over what is stored now (the board's rows
// have been read again) and leaves out people deleted elsewhere; No writes nothing and keeps the
// board open.
bool frmDragDrop::writeOverConflicts(const std::vector<LetterConflict>& conflicts, std::vector<QString>& letters)
{
    QStringList lines;
    for (const LetterConflict& c : conflicts) {
        const Person& person = m_people[c.person];
        // A blank or null last name falls back to the PartID, so the line still identifies
        // someone.
        const QString name = person.lastName.toString().trimmed().isEmpty()
                                 ? QStringLiteral("ID %1").arg(person.partId)
                                 : person.lastName.toString().trimmed();
        if (c.deleted)
            lines << QStringLiteral("%1: deleted elsewhere").arg(name);
        else if (c.letterChanged)
            lines << QStringLiteral("%1: now %2, this board \"%3\"").arg(name, db::shownValue(c.stored), letters[c.person]);
        else
            lines << QStringLiteral("%1: record changed elsewhere, this board \"%2\"").arg(name, letters[c.person]);
    }
    const ui::Answer answer = ui::current().message(
        QStringLiteral("These people were changed elsewhere since the board opened, perhaps in another copy of the "
                       "program, so nothing was saved:\n\n%1\n\nSave this board's letters over them and print?\nYes "
                       "saves them (people deleted elsewhere are left out); No saves nothing, and the board stays "
                       "open.")
            .arg(lines.join(QLatin1Char('\n'))),
        ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Changed Elsewhere"), 2);
    if (answer != ui::Answer::Yes)
        return false;
    // An empty letter is what writeBoxLetters passes over.
    for (const LetterConflict& c : conflicts)
        if (c.deleted)
            letters[c.person].clear();
    return true;
}

// Hands over without writing anything; print calls it only after its letters are committed.
void frmDragDrop::printPrevious()
{
    handOverToPrinting(this, m_request);
}

// Parent and board differ: the label sits in the scrolled board area, while its gestures go to the
// window in m_boardWindow.
PersonLabel::PersonLabel(frmDragDrop* board, QWidget* parent)
    : QLabel(parent), m_boardWindow(board)
{
    setCursor(Qt::OpenHandCursor);
}

// Qt keeps sending moves and the release to the widget that was pressed, even outside its bounds,
// so one label sees the whole gesture.
void PersonLabel::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    m_boardWindow->pickUp(this, event->position().toPoint());
    event->accept();
}

void PersonLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        m_boardWindow->dragTo(this, event->position().toPoint());
    event->accept();
}

void PersonLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A release without a press on this label has no drag to end.
    if (!m_dragging)
        return;
    m_dragging = false;
    m_boardWindow->drop(this, event->position().toPoint());
    event->accept();
}

}  // namespace board
