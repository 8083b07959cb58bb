/*
 * Shows the rows of qryAllData in one wide editable grid, with arrows to step through the people
 * and an OK button that writes the pending row before closing. The constructor builds the widgets
 * first and then opens the record set; the grid is bound to it only when that worked, and
 * otherwise the reason waits in m_loadError for the maker of the window. Each arrow works out a
 * target row from the grid or the list, and move() drops one outside the list.
 */
#include "groups/frmAllData.h"

#include "platform/widgets/CommandButton.h"
#include "platform/widgets/DataGrid.h"
#include "platform/db/DataSource.h"
#include "session/SavedQueries.h"
#include "platform/ui/Ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

namespace groups {

namespace {

using Kind = db::GridColumn::Kind;

db::GridColumn column(const QString& caption, const QString& field, Kind kind = Kind::Text, bool hidden = false)
{
    return db::GridColumn{caption, field, kind, hidden, false, 0};
}

// The grid's columns, in the order the person knows them.
QList<db::GridColumn> allDataColumns()
{
    // PartID stands twice, hidden in the first column and shown in the third, so a field name does
    // not pick out one column.
    QList<db::GridColumn> c{
        column(QStringLiteral("ID"), QStringLiteral("PartID"), Kind::Number, true),
        column(QStringLiteral("Group ID"), QStringLiteral("GroupID"), Kind::Number),
        column(QStringLiteral("ID"), QStringLiteral("PartID"), Kind::Number),
        column(QStringLiteral("First Name"), QStringLiteral("FIRST_NAME")),
        column(QStringLiteral("Last Name"), QStringLiteral("LAST_NAME")),
    };
    // Each scale gives three columns: for EI these are the text column EI, EISCORE headed "EI
    // Score" and EIDISCREP headed "EI Inc.".
    for (const char* scale : {"EI", "SN", "TF", "JP"}) {
        const QString s = QString::fromLatin1(scale);
        c << column(s, s) << column(s + QStringLiteral(" Score"), s + QStringLiteral("SCORE"), Kind::Number)
          << column(s + QStringLiteral(" Inc."), s + QStringLiteral("DISCREP"), Kind::Number);
    }
    c << column(QStringLiteral("Gender"), QStringLiteral("GENDER"))
      << column(QStringLiteral("Position"), QStringLiteral("POSITION"))
      << column(QStringLiteral("Race"), QStringLiteral("RACE"))
      << column(QStringLiteral("Birth Date"), QStringLiteral("BIRTH_DATE"), Kind::Date)
      << column(QStringLiteral("Date Taken"), QStringLiteral("TAKE_DATE"), Kind::Date)
      << column(QStringLiteral("Education"), QStringLiteral("EDUCATION"))
      << column(QStringLiteral("Notes"), QStringLiteral("NOTES"));
    // The poles run inside each suffix, so ERaw to PRaw come first and ERawDiscrep to PRawDiscrep
    // follow, sixteen columns in all.
    for (const char* suffix : {"Raw", "RawDiscrep"})
        for (const char* pole : {"E", "I", "S", "N", "T", "F", "J", "P"}) {
            const QString f = QString::fromLatin1(pole) + QString::fromLatin1(suffix);
            c << column(f, f, Kind::Number);
        }
    // Two fields are called PrintMe, so each carries its table's name to keep them apart.
    c << column(QStringLiteral("Form"), QStringLiteral("Form"))
      << column(QStringLiteral("Groups.PrintMe"), QStringLiteral("Groups.PrintMe"), Kind::Number)
      << column(QStringLiteral("MBTI.PrintMe"), QStringLiteral("MBTI.PrintMe"), Kind::Number);
    for (int i = 1; i <= 9; ++i)
        c << column(QStringLiteral("Field%1").arg(i), QStringLiteral("Field%1").arg(i));
    return c;
}

}  // namespace

frmAllData::frmAllData(db::Connection connection, QWidget* parent)
    : QDialog(parent), m_connection(std::move(connection))
{
    setObjectName(QStringLiteral("frmAllData"));
    setWindowTitle(QStringLiteral("Advanced Data Entry"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    m_grid = new widgets::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdAllData"));
    m_grid->setCaption(QStringLiteral("Proceed With Extreme Caution!"));
    m_grid->setEditable(true);
    m_grid->setWriteOnFocusOut(true);
    m_grid->setColumns(allDataColumns());

    // The data control: navigation arrows around its caption.
    auto* navigator = new QFrame(this);
    navigator->setObjectName(QStringLiteral("datMBTI"));
    navigator->setFrameShape(QFrame::Panel);
    navigator->setFrameShadow(QFrame::Sunken);
    auto* nav = new QHBoxLayout(navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    auto arrow = [&](const char* name, const QString& text) {
        auto* b = new QToolButton(navigator);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setAutoRaise(false);
        // Without focus of their own the arrows leave the keyboard in the grid, so clicking one is
        // not the loss of focus that the grid is set to write on.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    QToolButton* first = arrow("cmdFirst", QStringLiteral("|\u25C0"));
    QToolButton* previous = arrow("cmdPrevious", QStringLiteral("\u25C0"));
    QToolButton* next = arrow("cmdNext", QStringLiteral("\u25B6"));
    QToolButton* last = arrow("cmdLast", QStringLiteral("\u25B6|"));
    auto* navCaption = new QLabel(QStringLiteral("Scroll for Participants"), navigator);
    navCaption->setObjectName(QStringLiteral("caption"));
    navCaption->setAlignment(Qt::AlignCenter);
    nav->addWidget(first);
    nav->addWidget(previous);
    nav->addWidget(navCaption, 1);
    nav->addWidget(next);
    nav->addWidget(last);
    navCaption->setMinimumWidth(navCaption->sizeHint().width() + 8);
    // The bar is 330 twips high, or as high as an arrow button asks for when that is more, so the
    // arrows are not cut off.
    navigator->setFixedHeight(std::max(ui::twipsToPixels(2010, 330).height(), first->sizeHint().height()));
    connect(first, &QToolButton::clicked, this, [this] { move(0); });
    // On row 0 the clamp asks for row 0 again, so the grid stays where it is.
    connect(previous, &QToolButton::clicked, this, [this] { move(std::max(0, m_grid->currentRow() - 1)); });
    // No clamp is needed: on the last of 5 rows this asks for row 5, which move() ignores.
    connect(next, &QToolButton::clicked, this, [this] { move(m_grid->currentRow() + 1); });
    // An empty list gives -1 here, which move() ignores as well.
    connect(last, &QToolButton::clicked, this, [this] { move(m_list.count() - 1); });

    auto* ok = new widgets::CommandButton(QStringLiteral("SSCommand2"), QStringLiteral("&OK"), this);
    ok->setFixedSize(ui::twipsToPixels(960, 915));
    connect(ok, &QPushButton::clicked, this, [this] {
        // The grid has written its row when the button took the focus; a click by keyboard or
        // code has not moved the focus, so the row is written here too before the window goes.
        // A row the busy file kept unsaved stays on the screen with the window.
        if (!m_grid->commit() && m_list.editMode() != db::RecordSet::EditMode::None)
            return;
        close();
    });

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_grid, 0, 0, 1, 3);
    layout->addWidget(navigator, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(ok, 1, 1, Qt::AlignCenter);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(0, 1);

    ui::current().setPointer(ui::Pointer::Arrow);
    resize(ui::twipsToPixels(6690, 5940));
    ui::current().centre(this);
    // The connection is tested first, so its own error is the one kept and no query is tried over
    // a closed connection.
    if (!m_connection.isOpen())
        m_loadError = m_connection.error();
    else if (!m_list.open(m_connection.database(), session::savedQuery(QStringLiteral("qryAllData"))))
        m_loadError = m_list.lastError();
    // What the person is told of a row changed or deleted elsewhere names its person.
    m_list.model()->setNameFields({QStringLiteral("FIRST_NAME"), QStringLiteral("LAST_NAME")});
    m_list.setConflictSettler(&m_conflicts);
    if (m_loadError.isEmpty())
        m_grid->setRecordSet(&m_list);
}

frmAllData::~frmAllData()
{
    // The grid is a child widget, which Qt deletes only after this class's members, m_list among
    // them, are gone. Unbinding it first keeps it from holding on to a closed set.
    m_grid->setRecordSet(nullptr);
    m_list.close();
}

void frmAllData::move(int row)
{
    // Rows count from 0. In an empty list count() is 0, so even the first arrow's row 0 is turned
    // down.
    if (row >= 0 && row < m_list.count())
        m_grid->setCurrentRow(row);
}

}  // namespace groups
