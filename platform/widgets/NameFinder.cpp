/*
 * Finds a row by the beginning of a name and leaves the record set standing on it. findInGrid
 * commits the grid's typing, rewinds the set, runs the dialog and then makes the grid follow the
 * set. The dialog and the grid share that one set, so its position is the only result handed back:
 * on a row after a hit, past the last row after a miss.
 */
#include "platform/widgets/NameFinder.h"

#include "platform/db/RecordSet.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/CommandButton.h"
#include "platform/widgets/DataGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace widgets {

QString finderField(FinderKind kind)
{
    return kind == FinderKind::People ? QStringLiteral("LAST_NAME") : QStringLiteral("Company");
}

bool findFrom(db::RecordSet& set, const QString& field, const QString& text)
{
    if (!set.isOpen() || !set.hasField(field)) {
        set.moveTo(set.count());
        return false;
    }
    // After a miss the set stands past its last row; a new search starts again from the top.
    bool more = set.eof() || set.bof() ? set.moveFirst() : set.moveTo(set.position());
    // The current row is tested before the first moveNext, so a search begun on row 4 can match
    // row 4 itself. Empty text matches the first row whose field is not null, since every string
    // starts with it.
    for (; more; more = set.moveNext()) {
        const QVariant v = set.value(field);
        if (!v.isNull() && v.toString().startsWith(text, Qt::CaseInsensitive))
            return true;
    }
    // Rows count from 0, so the count is one past the last row; the next search sees this and
    // starts from the top.
    set.moveTo(set.count());
    return false;
}

namespace {
// Whole-number division: a remainder of less than a pixel is dropped.
int px(int twips) { return twips / ui::kTwipsPerPixel; }
}  // namespace

NameFinder::NameFinder(FinderKind kind, db::RecordSet* set, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_set(set)
{
    const bool people = kind == FinderKind::People;
    setObjectName(people ? QStringLiteral("frmFind3") : QStringLiteral("frmFindGroup"));
    setWindowTitle(people ? QStringLiteral("Who do you want to find?") : QStringLiteral("Find Group"));
    if (!people)  // the group finder keeps the ordinary window frame
        setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    m_label = new QLabel(people ? QStringLiteral("Last Name Starts With:")
                                : QStringLiteral("Organization Name Starts With:"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtField1"));
    m_text->setMinimumWidth(px(3255));
    m_label->setBuddy(m_text);

    auto* cancel = new CommandButton(QStringLiteral("SSCommand2"), QStringLiteral("&Cancel"), this);
    auto* clear = new CommandButton(QStringLiteral("SSCommand3"), QStringLiteral("Clea&r"), this);
    auto* ok = new CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("&OK"), this);
    for (CommandButton* b : {cancel, clear, ok})
        b->setFixedSize(px(1095), px(870));

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_label, 0, 0);
    layout->addWidget(m_text, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(clear);
    buttons->addWidget(ok);
    buttons->addStretch();
    layout->addLayout(buttons, 1, 0, 1, 2);

    // The buttons were created as Cancel, Clear, OK, and focus would follow that order. People get
    // OK, Cancel, Clear after the text box; groups get Clear, Cancel, OK.
    if (people) {
        setTabOrder(m_text, ok);
        setTabOrder(ok, cancel);
        setTabOrder(cancel, clear);
    } else {
        setTabOrder(m_text, clear);
        setTabOrder(clear, cancel);
        setTabOrder(cancel, ok);
    }

    // Enter in the text box searches: left to the tab order, the group finder's Clear would take it.
    ok->setDefault(true);

    connect(ok, &QPushButton::clicked, this, [this] { search(); });
    // Cancel does not move the set back: the caller finds it on the first row, or past the last
    // one after a miss.
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(clear, &QPushButton::clicked, this, [this] {
        m_text->clear();
        m_text->setFocus();
    });

    ui::current().setPointer(ui::Pointer::Arrow);
    resize(people ? QSize(px(5355), px(1635)) : QSize(px(6765), px(1695)));
    adjustSize();
    ui::current().centre(this);
    m_text->setFocus();
}

void NameFinder::search()
{
    // A null set is reported like a miss. After a miss the dialog stays open with its text, ready
    // to be changed and searched again.
    if (m_set && findFrom(*m_set, finderField(m_kind), m_text->text())) {
        close();
        return;
    }
    ui::current().message(QStringLiteral("No Records Found!"), ui::Buttons::Ok, ui::Icon::Critical,
                          QStringLiteral("Search Problem!"));
    m_text->setFocus();
}

void findInGrid(FinderKind kind, DataGrid* grid)
{
    db::RecordSet* set = grid ? grid->recordSet() : nullptr;
    if (!set)
        return;
    // Moving the set leaves the row: what was typed into it is written first.
    grid->commit();
    // findFrom searches only from the current row down, so without this the rows above it would be
    // skipped.
    set->moveFirst();
    ui::current().showModal(std::make_unique<NameFinder>(kind, set));
    grid->followRecordSet();
}

}  // namespace widgets
