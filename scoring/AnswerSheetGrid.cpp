/*
 * Builds the numbered boxes, gender options and buttons of an answer sheet and serves as the
 * AnswerSheetView through which AnswerSheetEntry works on them. A keystroke goes from a box to
 * m_entry.boxTyped, which stores the answer in the shared scoring state and calls back here to
 * colour, enable, focus and fill boxes. The item-to-box map m_boxes, filled once by the
 * constructor, is what these calls look items up in. The entry rules stay in AnswerSheetEntry;
 * here are only the layout, the widget access and the event wiring.
 */
#include "scoring/AnswerSheetGrid.h"

#include "platform/ui/Ui.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace scoring {

namespace {

// One printed column of the sheet: items `first` to `last`, both included, one below the other.
struct Column {
    int first, last;
    bool lowerStart;  // starts one row lower (the first word-pair column)
    bool blockEnd;    // a vertical line follows
};

// The runs must follow on from each other without a gap or overlap, since the constructor makes
// boxes only for the items they contain. Form G's item 97 is in no run; the constructor puts it
// beside item 17. The two forms share their first seven columns and differ from item 66 on.
QList<Column> columnsOf(FormKind form)
{
    if (form == FormKind::G)
        return {{1, 10, false, false},  {11, 20, false, false}, {21, 26, false, true}, {27, 35, true, false},
                {36, 45, false, false}, {46, 55, false, false}, {56, 65, false, false}, {66, 71, false, true},
                {72, 75, false, false}, {76, 85, false, false}, {86, 96, false, false}};
    return {{1, 10, false, false},  {11, 20, false, false}, {21, 26, false, true},  {27, 35, true, false},
            {36, 45, false, false}, {46, 55, false, false}, {56, 65, false, false}, {66, 73, false, true},
            {74, 83, false, false}, {84, 93, false, false}};
}

QFont answerFont(const QFont& base)
{
    QFont f = base;
    f.setPointSize(12);
    f.setBold(true);
    return f;
}

QFrame* line(QFrame::Shape shape)
{
    auto* l = new QFrame;
    l->setFrameShape(shape);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

}  // namespace

// The entry gets a reference to this view before any widget exists. That works because its
// constructor only stores the reference; calls that reach a button or option, such as load(), must
// wait until this constructor has finished.
AnswerSheetGrid::AnswerSheetGrid(SheetKind kind, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_entry(kind, *this)
{
    const FormKind form = m_entry.form();
    const QFont font = answerFont(this->font());
    const QSize boxSize = ui::twipsToPixels(330, 420);

    auto* outer = new QVBoxLayout(this);
    lblCompany = new QLabel(this);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    lblFirstName = new QLabel(this);
    lblFirstName->setObjectName(kind == SheetKind::FormMPanel ? QStringLiteral("lblFirstName_0")
                                                              : QStringLiteral("lblFirstName"));
    for (QLabel* l : {lblCompany, lblFirstName}) {
        l->setAlignment(Qt::AlignCenter);
        l->setEnabled(false);  // greyed
        l->setFont(font);
        outer->addWidget(l);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    int gridColumn = 0;
    int rows = 0;
    for (const Column& c : columnsOf(form)) {
        for (int item = c.first; item <= c.last; ++item) {
            // Item 27 opens a lowered column, so it lands in row 1 and item 35 in row 9; item 36
            // is back in row 0.
            const int row = item - c.first + (c.lowerStart ? 1 : 0);
            rows = std::max(rows, row + 1);
            auto* label = new QLabel(QString::number(item), this);
            // On the panel the label numbers are shifted by one: item 93 gets Label1_94, which
            // leaves Label1_95 for the gender label. The windows start at Label1_1 and use
            // Label1_0 for it.
            label->setObjectName(QStringLiteral("Label1_%1").arg(kind == SheetKind::FormMPanel ? item + 1 : item));
            label->setFont(font);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label, row, gridColumn);
            const QList<int> here = form == FormKind::G && item == 17 ? QList<int>{17, 97} : QList<int>{item};
            for (int i = 0; i < here.size(); ++i) {
                auto* box = new QLineEdit(this);
                const int n = here[i];
                box->setObjectName(QStringLiteral("txtQuestion_%1").arg(n));
                box->setFont(font);
                box->setAlignment(Qt::AlignRight);
                box->setFixedSize(n == 27 ? ui::twipsToPixels(360, 420) : boxSize);
                box->setTextMargins(0, 0, 0, 0);
                box->installEventFilter(this);
                // textEdited comes only from the user's editing, so text set by the entry itself
                // does not come back as a keystroke. `n` is captured by value, giving each box its
                // own item number.
                connect(box, &QLineEdit::textEdited, this, [this, n] { m_entry.boxTyped(n); });
                m_boxes.insert(n, box);
                grid->addWidget(box, row, gridColumn + 1 + i);
            }
        }
        // A column takes two grid columns, label and box. Form G's column 11 to 20 takes a third
        // for the second box of item 17, so the next column must start one further right.
        gridColumn += form == FormKind::G && c.first == 11 ? 3 : 2;
        if (c.blockEnd) {
            // A row span of -1 stretches the line to the bottom edge of the grid, however many
            // rows the columns fill.
            grid->addWidget(line(QFrame::VLine), 0, gridColumn, -1, 1);
            ++gridColumn;
        }
    }
    outer->addLayout(grid);
    // Tab order follows the item numbers (Form G: 17, its second box, 18).
    QWidget* previous = nullptr;
    for (int item = 1; item <= m_entry.lastItem(); item = AnswerSheetEntry::nextItem(form, item)) {
        if (previous)
            setTabOrder(previous, m_boxes.value(item));
        previous = m_boxes.value(item);
    }
    outer->addWidget(line(QFrame::HLine));

    auto* bottom = new QHBoxLayout;
    if (form == FormKind::M) {
        auto* banner = new QLabel(QStringLiteral("Form M                    Form M                    Form M"), this);
        banner->setObjectName(QStringLiteral("sivbLB1"));
        bottom->addWidget(banner);
    }
    bottom->addStretch();
    auto* genderLabel = new QLabel(QStringLiteral("Gender:"), this);
    genderLabel->setObjectName(kind == SheetKind::FormMPanel ? QStringLiteral("Label1_95") : QStringLiteral("Label1_0"));
    optFemale = new QRadioButton(QStringLiteral("&F"), this);
    optFemale->setObjectName(QStringLiteral("optFemale"));
    optMale = new QRadioButton(QStringLiteral("&M"), this);
    optMale->setObjectName(QStringLiteral("optMale"));
    m_gender = new QButtonGroup(this);
    m_gender->addButton(optFemale);
    m_gender->addButton(optMale);
    const QColor darkRed = kind == SheetKind::FormMPanel ? QColor(128, 0, 0) : QColor(192, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{genderLabel, optFemale, optMale}) {
        // Both text roles get the colour, so it does not matter which of them the style draws the
        // caption with.
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, darkRed);
        p.setColor(QPalette::ButtonText, darkRed);
        w->setPalette(p);
        w->setFont(font);
        bottom->addWidget(w);
    }
    bottom->addSpacing(16);
    auto makeButton = [&](const char* name, const char* caption, QStyle::StandardPixmap picture) {
        auto* b = new QPushButton(style()->standardIcon(picture), QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        // In a dialog an auto-default button becomes the default when it gets the focus; turning
        // this off leaves the choice to setDefaultButton().
        b->setAutoDefault(false);
        b->setMinimumHeight(ui::twipsToPixels(0, 870).height() / 2);
        bottom->addWidget(b);
        return b;
    };
    cmdNextPass = makeButton("cmdNextPass", "Ne&xt Pass", QStyle::SP_ArrowForward);
    cmdCancel = makeButton("cmdCancel", "&Cancel", QStyle::SP_DialogCancelButton);
    cmdDone = makeButton("cmdDone", "&Score It!", QStyle::SP_DialogApplyButton);
    outer->addLayout(bottom);
    connect(cmdNextPass, &QPushButton::clicked, this, [this] { m_entry.nextPass(); });
}

QString AnswerSheetGrid::boxText(int item) const
{
    // An item without a box gives a null pointer here and reads as empty text; the setters below
    // ignore such an item.
    const QLineEdit* b = m_boxes.value(item);
    return b ? b->text() : QString();
}

void AnswerSheetGrid::setBoxText(int item, const QString& text)
{
    if (QLineEdit* b = m_boxes.value(item))
        b->setText(text);  // not textEdited: the entry step does not run again
}

void AnswerSheetGrid::setBoxColour(int item, const QColor& colour)
{
    if (QLineEdit* b = m_boxes.value(item)) {
        // palette() gives a copy, so the changed colour takes effect only once it is set again.
        QPalette p = b->palette();
        p.setColor(QPalette::Text, colour);
        b->setPalette(p);
    }
}

void AnswerSheetGrid::enableBox(int item)
{
    if (QLineEdit* b = m_boxes.value(item))
        b->setEnabled(true);
}

void AnswerSheetGrid::focusBox(int item)
{
    // A disabled box cannot take the focus, so enableBox() has to come first, as it does in the
    // entry's steps.
    if (QLineEdit* b = m_boxes.value(item))
        b->setFocus(Qt::OtherFocusReason);
}

void AnswerSheetGrid::focusFemale() { optFemale->setFocus(Qt::OtherFocusReason); }

void AnswerSheetGrid::focusButton(Button b) { button(b)->setFocus(Qt::OtherFocusReason); }

void AnswerSheetGrid::setDefaultButton(Button b)
{
    cmdNextPass->setDefault(b == Button::NextPass);
    cmdDone->setDefault(b == Button::Done);
}

void AnswerSheetGrid::setButtonEnabled(Button b, bool enabled) { button(b)->setEnabled(enabled); }

GenderChoice AnswerSheetGrid::gender() const
{
    if (optMale->isChecked())
        return GenderChoice::Male;
    if (optFemale->isChecked())
        return GenderChoice::Female;
    // With neither option chosen, the entry refuses to score Form G, while its gender() reports
    // "F".
    return GenderChoice::None;
}

void AnswerSheetGrid::setGender(GenderChoice choice)
{
    // An exclusive group cannot clear its last choice.
    m_gender->setExclusive(false);
    optMale->setChecked(choice == GenderChoice::Male);
    optFemale->setChecked(choice == GenderChoice::Female);
    // Exclusive again, so that choosing one option by hand clears the other.
    m_gender->setExclusive(true);
}

bool AnswerSheetGrid::eventFilter(QObject* watched, QEvent* event)
{
    // On the panel the focus neither changes the current item nor selects the text; there an item
    // becomes current by typing.
    if (event->type() == QEvent::FocusIn && m_kind != SheetKind::FormMPanel) {
        if (auto* b = qobject_cast<QLineEdit*>(watched)) {
            // The reverse lookup finds the item because the filter is installed only on boxes that
            // are also put into m_boxes.
            m_entry.boxFocused(m_boxes.key(b));
            // After the click that gave the focus has placed the cursor: the next keystroke
            // replaces the whole answer.
            QTimer::singleShot(0, b, [b] { b->selectAll(); });
        }
    }
    // The event is passed on, so the box still does its own focus handling.
    return QWidget::eventFilter(watched, event);
}

}  // namespace scoring
