/*
 * Builds the record window's controls from top to bottom and ties the record's boxes to the data
 * control. Boxes made for a Field take their name, column, kind, accepted characters and message
 * caption from the session tables and the helpers here, and are kept in m_boxes by field. The raw
 * points panel shares a cell with the scale grid, and hidden second boxes mirror its values. Order
 * matters in the constructor: the panel must have made its boxes before the mirrors are linked to
 * them, and buttons are hidden before the common width is measured.
 */
#include "entry/DataEntryLayout.h"

#include "platform/files/Folders.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace entry {

namespace {

using session::Field;

const QString kNamePunctuation = QStringLiteral(",-'.");
// Both arrays run in the scale order of session::letterField, 0 to 3; reordering one would pair
// labels or letters with the wrong scale.
const char* const kScaleLabels[] = {"E/I", "S/N", "T/F", "J/P"};
const char* const kLetterSets[] = {"EeIi", "sSnN", "tTfF", "jJpP"};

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
        // The pencil is drawn upright around the origin, so the origin goes to the middle of the
        // pixmap before the turn. The tip at (0, 14) ends up near (6, 26), at the lower left.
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
        // QIcon made from a path is not null even if the file holds no readable picture; the
        // missing sizes reveal that case and lead to the drawn icon.
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            return icon;
    }
    return drawnIcon(disk);
}

// Made without a parent; the layout that takes the label in gives it one, and with it an owner.
QLabel* label(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text);
    l->setAlignment(align);
    return l;
}

widgets::BoundBox::Kind boxKind(session::FieldKind kind)
{
    // There is no default case, so a compiler that checks switches can report a newly added kind;
    // the return below covers a value outside the enum.
    switch (kind) {
    case session::FieldKind::Text: return widgets::BoundBox::Text;
    case session::FieldKind::Name: return widgets::BoundBox::Name;
    case session::FieldKind::Number: return widgets::BoundBox::Number;
    case session::FieldKind::Date: return widgets::BoundBox::Date;
    }
    return widgets::BoundBox::Text;
}

// The only characters typing may enter, where a field limits them.
QString accepted(Field field)
{
    switch (field) {
    case Field::FirstName:
    case Field::LastName: return kNamePunctuation;
    case Field::Gender: return QStringLiteral("mMfF");
    case Field::EI: return QLatin1String(kLetterSets[0]);
    case Field::SN: return QLatin1String(kLetterSets[1]);
    case Field::TF: return QLatin1String(kLetterSets[2]);
    case Field::JP: return QLatin1String(kLetterSets[3]);
    default: return {};
    }
}

// How a message about the record names a field whose box has no caption of its own beside it.
QString caption(Field field)
{
    // Relies on the enum order: from ERaw on, eight pole points in the order of `poles`, then
    // their eight word-pair counterparts. Offset 10 gives 10 % 8 = 2, so "Raw Points S WP".
    const int raw = int(field) - int(Field::ERaw);
    if (raw >= 0) {
        static const char* const poles = "EISNTFJP";
        return QStringLiteral("Raw Points %1%2").arg(QString(QLatin1Char(poles[raw % 8])),
                                                     raw >= 8 ? QStringLiteral(" WP") : QString());
    }
    // Twelve fields from EI on, three a scale: letter, score, inconsistency. Offset 7 gives scale
    // 7 / 3 = 2 and column 7 % 3 = 1, so "T/F Score".
    const int scale = int(field) - int(Field::EI);
    if (scale >= 0 && scale < 12) {
        static const char* const columns[] = {"", " Score", " Incons."};
        return QLatin1String(kScaleLabels[scale / 3]) + QLatin1String(columns[scale % 3]);
    }
    switch (field) {
    case Field::Title: return QStringLiteral("Title");
    case Field::Suffix: return QStringLiteral("Suffix");
    case Field::FirstName: return QStringLiteral("First Name");
    case Field::LastName: return QStringLiteral("Last Name");
    case Field::Gender: return QStringLiteral("Gender");
    default: return session::columnOf(field);
    }
}

}  // namespace

// Make one box per field: a second call for the same field would replace the pointer in m_boxes
// while the first box stayed bound.
widgets::BoundBox* DataEntryLayout::makeBox(Field field, const QString& shownCaption)
{
    auto* b = new widgets::BoundBox(session::boxName(field), session::columnOf(field),
                                    boxKind(session::fieldInfo(field).kind), accepted(field), m_window);
    m_data->bind(b, shownCaption.isEmpty() ? caption(field) : shownCaption);
    m_boxes[std::size_t(field)] = b;
    return b;
}

// For boxes outside the field table, or a second box on a field's column. They are not entered in
// m_boxes, so box() does not lead to them.
widgets::BoundBox* DataEntryLayout::makeBox(const QString& name, const QString& column, widgets::BoundBox::Kind kind)
{
    auto* b = new widgets::BoundBox(name, column, kind, {}, m_window);
    m_data->bind(b);
    return b;
}

QLineEdit* DataEntryLayout::boxNamed(const QString& name) const
{
    // Names of record fields go through the field table; other names are searched among the
    // window's children, hidden ones included. The result is null when nothing has that name.
    if (const auto field = session::fieldOfBox(name))
        return box(*field);
    return m_window->findChild<QLineEdit*>(name);
}

// Figures, their heading and the panel's word-pair part switch together; only visibility changes,
// the boxes keep their text and binding.
void DataEntryLayout::setWordPairsShown(bool shown)
{
    for (int s = 0; s < 4; ++s)
        box(session::discrepField(s))->setVisible(shown);
    fraRawPoints->setWordPairsShown(shown);
    Label2_1->setVisible(shown);
}

// Both pointers are set before the body runs because makeBox uses them from the first box on.
DataEntryLayout::DataEntryLayout(QDialog* window, widgets::DataControl* data) : m_window(window), m_data(data)
{
    diskIcon = buttonPicture(QStringLiteral("disk06.ico"), true);
    pencilIcon = buttonPicture(QStringLiteral("pencil09.ico"), false);
    auto* main = new QVBoxLayout(window);
    // The window follows its layout's size hint and cannot be resized by hand, so a change in the
    // content's size shows at once as a change of the window.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The band with the group.
    auto* band = new QHBoxLayout;
    txtCompanyName = new QLineEdit(window);
    txtCompanyName->setObjectName(QStringLiteral("txtCompanyName"));
    txtGroupName = new QLineEdit(window);
    txtGroupName->setObjectName(QStringLiteral("txtGroupName"));
    lblCount = new QLabel(QStringLiteral("Group Size"), window);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setMinimumWidth(90);
    band->addWidget(label(QStringLiteral("Company:")));
    band->addWidget(txtCompanyName, 3);
    band->addWidget(label(QStringLiteral("Group:")));
    band->addWidget(txtGroupName, 2);
    band->addWidget(lblCount);
    main->addLayout(band);

    // The person area.
    auto* frame = new QGroupBox(QStringLiteral("Individual's Data:"), window);
    frame->setObjectName(QStringLiteral("fraIndividual"));
    auto* person = new QHBoxLayout(frame);
    auto* left = new QVBoxLayout;
    left->addWidget(label(QStringLiteral("First and Last Names:*")));
    auto* names = new QHBoxLayout;
    auto* title = makeBox(Field::Title);
    auto* first = makeBox(Field::FirstName);
    auto* last = makeBox(Field::LastName);
    auto* suffix = makeBox(Field::Suffix);
    first->setFixedWidth(82);
    last->setFixedWidth(97);
    // Title and suffix stay bound though hidden; the layout gives hidden boxes no room.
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
    auto* gender = makeBox(Field::Gender);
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
    Label2_1 = label(QStringLiteral("Incons."), Qt::AlignCenter);
    Label2_1->setObjectName(QStringLiteral("Label2_1"));
    g->addWidget(Label2_1, 0, 3);
    // Row 0 holds the headings, so scale s sits in row s + 1: T/F, s = 2, is in row 3.
    for (int s = 0; s < 4; ++s) {
        g->addWidget(label(QLatin1String(kScaleLabels[s])), s + 1, 0);
        auto* letter = makeBox(session::letterField(s));
        auto* score = makeBox(session::scoreField(s));
        auto* discrep = makeBox(session::discrepField(s));
        letter->setFixedWidth(36);
        score->setFixedWidth(48);
        discrep->setFixedWidth(48);
        g->addWidget(letter, s + 1, 1);
        g->addWidget(score, s + 1, 2);
        g->addWidget(discrep, s + 1, 3);
    }
    // The empty column 4 and row 5 take up spare room, which keeps the boxes together at the upper
    // left when the cell is larger than the grid.
    g->setColumnStretch(4, 1);
    g->setRowStretch(5, 1);
    stack->addWidget(grid, 0, 0);

    // The panel makes its boxes through this callback, so they are bound and registered like the
    // others. It goes into the grid's own cell after the grid and so lies above it when shown.
    fraRawPoints = new RawPointsFrame([this](Field f) { return makeBox(f); });
    fraRawPoints->hide();
    stack->addWidget(fraRawPoints, 0, 0);
    // The cell keeps the size of the larger of the two, so the window does not jump when the
    // panel opens.
    auto* cell = new QWidget(window);
    cell->setLayout(stack);
    stack->setContentsMargins(0, 0, 0, 0);
    // Taken from both size hints directly, since a layout leaves a hidden widget out of its own.
    // Width and height are compared separately: 200 x 120 and 160 x 150 give 200 x 150.
    cell->setFixedSize(fraRawPoints->sizeHint().expandedTo(grid->sizeHint()));
    left->addWidget(cell);
    left->addStretch();
    left->addWidget(label(QStringLiteral("*Required Fields")));
    person->addLayout(left, 1);

    auto* right = new QGridLayout;
    chkFormM = new QLabel(window);
    chkFormM->setObjectName(QStringLiteral("chkFormM"));
    QFont big = chkFormM->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    chkFormM->setFont(big);
    chkFormM->setStyleSheet(QStringLiteral("color: blue;"));
    chkFormM->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(chkFormM, 0, 0, 1, 2);
    struct RightRow {
        const char* caption;
        Field field;
        int width;
    };
    // Each caption must end in a colon, because the loop cuts off the last character for messages:
    // " Date Taken:" becomes "Date Taken".
    const RightRow rows[] = {
        {" Date Taken:", Field::TakeDate, 100}, {"Birth Date:", Field::BirthDate, 100},
        {" Race/Ethnicity:", Field::Race, 160}, {"Education:", Field::Education, 160},
        {" Position:", Field::Position, 160},   {"Notes:", Field::Notes, 233},
    };
    // Row 0 belongs to chkFormM. After the six rows the counter stands at 7, the empty row that
    // takes the stretch.
    int row = 1;
    for (const RightRow& rr : rows) {
        const QString text = QLatin1String(rr.caption);
        right->addWidget(label(text, Qt::AlignRight | Qt::AlignVCenter), row, 0);
        // Messages name the field as its label does, without the colon.
        auto* b = makeBox(rr.field, text.trimmed().chopped(1));
        b->setFixedWidth(rr.width);
        right->addWidget(b, row, 1, Qt::AlignLeft);
        ++row;
    }
    right->setRowStretch(row, 1);
    person->addLayout(right);
    main->addWidget(frame);

    // Bound to fields but never shown: the record's Form, the raw points again for the answer-sheet
    // windows (kept equal to the panel's boxes), the longer sheets' answers.
    auto* hidden = new QWidget(window);
    hidden->setObjectName(QStringLiteral("fraHiddenFields"));
    // Children of a hidden widget do not appear, so the boxes moved into it need no hide() of
    // their own.
    hidden->hide();
    makeBox(Field::Form)->setParent(hidden);
    for (int i = 0; i < 16; ++i) {
        // The first eight are the points, the rest the word pairs: i = 11 is rawDiscrepField(3),
        // in the box Text1_11.
        const Field field = i < 8 ? session::rawField(i) : session::rawDiscrepField(i - 8);
        auto* t = makeBox(QStringLiteral("Text1_%1").arg(i), session::columnOf(field), widgets::BoundBox::Number);
        t->setParent(hidden);
        QLineEdit* panel = box(field);
        // Linked both ways. The comparison ends the echo: without it, typing in one box would come
        // back as setText on that same box and throw its cursor to the end.
        QObject::connect(panel, &QLineEdit::textChanged, t, [t](const QString& s) { if (t->text() != s) t->setText(s); });
        QObject::connect(t, &QLineEdit::textChanged, panel, [panel](const QString& s) { if (panel->text() != s) panel->setText(s); });
    }
    // The scanner import fills these thirty boxes by name, so the names must keep the pattern
    // txtQ97 to txtQ126.
    for (int q = 97; q <= 126; ++q)
        makeBox(QStringLiteral("txtQ%1").arg(q), QStringLiteral("Q%1").arg(q), widgets::BoundBox::Text)
            ->setParent(hidden);
    txtNumber = new QLineEdit(hidden);
    txtNumber->setObjectName(QStringLiteral("txtNumber"));
    // Belongs to no layout: AnswerCommands moves and sizes it itself when it opens, over the other
    // controls.
    fraScoringM = new QGroupBox(window);
    fraScoringM->setObjectName(QStringLiteral("fraScoringM"));
    fraScoringM->hide();

    SSDBData1 = new widgets::RecordNavigator(QStringLiteral("SSDBData1"), data, window);
    main->addWidget(SSDBData1);

    auto* row2 = new QHBoxLayout;
    std::vector<QPushButton*> all;
    // Buttons stand in the row in the order of these calls, and `all` collects them for the common
    // width below.
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QLatin1String(caption), window);
        b->setObjectName(QLatin1String(name));
        // In a dialog, Enter would otherwise press one of these buttons while the user is typing
        // in a box.
        b->setAutoDefault(false);
        all.push_back(b);
        row2->addWidget(b);
        return b;
    };
    DataEntryButtons& bt = buttons;
    bt.raw = button("cmdRaw", "Ra&w");
    bt.saveAdd = button("cmdSaveAdd", "Sa&ve and Add");
    bt.scoreRaw = button("cmdScoreRaw", "&Score");
    bt.scoreRaw->hide();
    bt.add = button("SSCommand1", "&Add");
    bt.edit = button("cmdEdit", "&Edit");
    // Set before the widths are measured, since an icon widens the button's size hint.
    bt.edit->setIcon(drawnIcon(false));
    bt.remove = button("SSCommand4", "&Delete");
    bt.restore = button("SSCommand3", "&Restore");
    bt.exit = button("SSCommand2", "E&xit");
    bt.scoring = button("cmdScoring", "Sc&oring");
    bt.importCpp = button("cmdImportCPP", "Download From CPP");
    bt.scan = button("SSCommand5", "S&can");
    for (QPushButton* b : {bt.scoring, bt.importCpp, bt.scan})
        b->hide();
    // One row of equal buttons.
    int width = 0;
    // Hidden buttons do not count, so the long "Download From CPP" does not widen the row. The
    // test is isHidden because no child is visible yet while its window is not shown.
    for (QPushButton* b : all)
        if (!b->isHidden())
            width = std::max(width, b->sizeHint().width());
    // Hidden buttons get the size too, so one shown later, such as cmdScoreRaw, matches the row.
    for (QPushButton* b : all)
        b->setFixedSize(width, 40);
    main->addLayout(row2);
}

}  // namespace entry
