/*
 * Builds a two-tab dialog over three record sets opened from saved queries: people and groups for
 * the Move tab, a wider list of people for the Copy tab. On Move, the current group's key travels
 * through a hidden text box to changeGroup, which has checkMove examine the stored row before
 * writing the new GroupID. On Copy, the selected row is unpacked into the session-wide handover,
 * which the next window picks up. The handover's gCopyPerson flag also decides which tab a new
 * dialog opens on, so the constructor reads and clears it, copyPerson sets it and exitWindow
 * clears it.
 */
#include "groups/frmGroupChange.h"

#include "groups/GroupEditing.h"
#include "groups/GroupMembers.h"
#include "platform/text/LeadingNumber.h"

#include "session/PersonHandover.h"
#include "platform/widgets/CommandButton.h"
#include "groups/GroupWindows.h"
#include "groups/MoveCopyWindows.h"
#include "platform/widgets/NameFinder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/db/DataSource.h"
#include "session/SavedQueries.h"
#include "platform/ui/Ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

using widgets::CommandButton;

namespace groups {

namespace {

const QString kTitle = QStringLiteral("Move/Copy People to Different Groups");

// Clamps before rounding, so the result always fits 16 bits: 40000 becomes 32767 instead of
// wrapping to a negative number. Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
qint16 clamp16(double v)
{
    return qint16(std::lround(std::clamp(v, -32768.0, 32767.0)));
}

db::GridColumn column(const char* caption, const char* field, int width = 0)
{
    return {QLatin1String(caption), QLatin1String(field), db::GridColumn::Kind::Text, false, true, width};
}

}  // namespace

// Text without a leading number arrives as an empty optional and becomes 0; a figure such as 70000
// is held at 32767 by clamp16.
qint16 leadingNumber(const QString& boxText)
{
    return clamp16(text::leadingNumber(boxText).value_or(0));
}

// Widgets and connections come first, then the record sets are opened and attached to the grids,
// so the row-change handler is already in place when the groups list gets its data.
frmGroupChange::frmGroupChange(db::Connection connection, QWidget* parent)
    : QDialog(parent), m_connection(std::move(connection))
{
    setObjectName(QStringLiteral("frmGroupChange"));
    setWindowTitle(kTitle);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_tabs);

    // Move.
    auto* move = new QWidget;
    m_peopleGrid = new widgets::DataGrid(move);
    m_peopleGrid->setObjectName(QStringLiteral("TDBGridMBTI"));
    m_peopleGrid->setCaption(QStringLiteral("Participant List"));
    m_peopleGrid->setColumns({column("Last Name", "LAST_NAME", 14), column("First Name", "FIRST_NAME", 12),
                              column("Company/Org. and Group", "CompanyGroup", -1)});
    // Sizes are in twips, 1440 to the inch: 6495 by 4815 is 433 by 321 pixels at 96 dots per inch.
    m_peopleGrid->setMinimumSize(ui::twipsToPixels(6495, 4815));
    m_groupsGrid = new widgets::DataGrid(move);
    m_groupsGrid->setObjectName(QStringLiteral("TDBGridGroups"));
    m_groupsGrid->setCaption(QStringLiteral("Available Groups"));
    m_groupsGrid->setColumns({column("Company/Organization and Group", "CompanyGroup", -1)});
    m_groupsGrid->setMinimumSize(ui::twipsToPixels(3735, 2295));
    // Never shown: it holds the GroupID of the current row in the groups list, written by
    // showNewGroupID and read by changeGroup as the target of the move.
    m_newGroupID = new QLineEdit(move);
    m_newGroupID->setObjectName(QStringLiteral("txtNewGroupID"));
    m_newGroupID->hide();
    auto* change = new CommandButton(QStringLiteral("SSCommand3"), QStringLiteral("&Change Group"), move);
    auto* findPerson = new CommandButton(QStringLiteral("SSCommand2"), QStringLiteral("&Find Person"), move);
    auto* exitMove = new CommandButton(QStringLiteral("Command3"), QStringLiteral("E&xit"), move);
    // Wide enough for the captions in this platform's font.
    for (CommandButton* b : {change, findPerson, exitMove})
        b->setFixedSize(ui::twipsToPixels(735, 975).expandedTo(QSize(64, 65)));
    auto* instructions = new QLabel(
        QStringLiteral("Instructions: Click on the person whose group you want to change in the list on the left. "
                       "Then click on their new group in the list on the right. Finally, clcik the Change Group "
                       "button."),
        move);
    instructions->setObjectName(QStringLiteral("Label1"));
    instructions->setWordWrap(true);
    // Only the width matters here, so the height passed is a dummy 0; the wrapped text takes what
    // height it needs.
    instructions->setFixedWidth(ui::twipsToPixels(2895, 0).width());
    instructions->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* moveLayout = new QHBoxLayout(move);
    moveLayout->setContentsMargins(0, 0, 4, 4);
    moveLayout->addWidget(m_peopleGrid, 1);
    auto* right = new QGridLayout;
    right->addWidget(m_groupsGrid, 0, 0, 1, 3);
    right->addWidget(change, 1, 0, Qt::AlignTop);
    right->addWidget(instructions, 1, 1, 1, 2);
    right->addWidget(findPerson, 2, 0, Qt::AlignBottom);
    right->addWidget(exitMove, 2, 2, Qt::AlignBottom | Qt::AlignRight);
    right->setRowStretch(0, 1);
    moveLayout->addLayout(right);
    // Becomes tab index 0, and Copy below becomes index 1; the choice of tab at the end of the
    // constructor relies on this order.
    m_tabs->addTab(move, QStringLiteral("Move"));

    // Copy.
    auto* copy = new QWidget;
    m_allGrid = new widgets::DataGrid(copy);
    m_allGrid->setObjectName(QStringLiteral("TDBGridAllData"));
    m_allGrid->setCaption(QStringLiteral("Click in the Gray Box to the Left to Select a Person and Then Click on Copy"));
    // These captions are more than headings: copyPerson finds each value by its column's caption.
    // Renaming or dropping a column here makes the matching handover field silently empty or 0.
    QList<db::GridColumn> all = {column("Last Name", "LAST_NAME", 14), column("First Name", "FIRST_NAME", 12),
                                 column("Current Company/Org. and Group", "CompanyGroup")};
    for (const char* field : {"EI", "EISCORE", "EIDISCREP", "SN", "SNSCORE", "SNDISCREP", "TF", "TFSCORE", "TFDISCREP",
                              "JP", "JPSCORE", "JPDISCREP", "GENDER", "POSITION", "RACE", "NOTES", "EDUCATION",
                              "TAKE_DATE", "BIRTH_DATE"})
        all << column(field, field);
    m_allGrid->setColumns(all);
    m_allGrid->setMinimumSize(ui::twipsToPixels(7665, 4935));
    auto* copyButton = new CommandButton(QStringLiteral("Command1"), QStringLiteral("&Copy"), copy);
    auto* find = new CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("&Find"), copy);
    auto* exitCopy = new CommandButton(QStringLiteral("Command2"), QStringLiteral("E&xit"), copy);
    for (CommandButton* b : {copyButton, find, exitCopy})
        b->setFixedSize(ui::twipsToPixels(735, 975).expandedTo(QSize(64, 65)));
    copyButton->setDefault(true);
    auto* copyLayout = new QGridLayout(copy);
    copyLayout->setContentsMargins(0, 0, 4, 4);
    copyLayout->addWidget(m_allGrid, 0, 0, 4, 1);
    copyLayout->setColumnStretch(0, 1);
    copyLayout->addWidget(copyButton, 0, 1, Qt::AlignTop);
    copyLayout->addWidget(find, 1, 1, Qt::AlignTop);
    copyLayout->addWidget(exitCopy, 3, 2, Qt::AlignBottom);
    // The empty third row takes the spare height, which keeps Copy and Find at the top and pushes
    // Exit to the bottom.
    copyLayout->setRowStretch(2, 1);

    m_tabs->addTab(copy, QStringLiteral("Copy"));

    connect(change, &QPushButton::clicked, this, [this] { changeGroup(); });
    connect(findPerson, &QPushButton::clicked, this,
            [this] { widgets::findInGrid(widgets::FinderKind::People, m_peopleGrid); });
    connect(exitMove, &QPushButton::clicked, this, [this] { exitWindow(); });
    connect(copyButton, &QPushButton::clicked, this, [this] { copyPerson(); });
    connect(find, &QPushButton::clicked, this,
            [this] { widgets::findInGrid(widgets::FinderKind::People, m_allGrid); });
    connect(exitCopy, &QPushButton::clicked, this, [this] { exitWindow(); });
    // Keeps the hidden key in step with the groups list; without it changeGroup would move people
    // to whichever group was current earlier.
    connect(m_groupsGrid, &widgets::DataGrid::currentRowChanged, this, [this] { showNewGroupID(); });

    // Loading.
    ui::current().setPointer(ui::Pointer::Arrow);
    resize(ui::twipsToPixels(10455, 5280));
    ui::current().centre(this);
    // Starts with the connection's own error, which is the one reported when the connection is not
    // open at all.
    QString error = m_connection.error();
    const QSqlDatabase database = m_connection.database();
    bool ok = m_connection.isOpen();
    // Only the people set is edited in this window, so it alone gets the settler; changeGroup
    // later asks it through conflictSettled whether a failed write was already explained.
    m_people.setConflictSettler(&m_conflicts);
    m_people.model()->setNameFields({QStringLiteral("FIRST_NAME"), QStringLiteral("LAST_NAME")});
    ok = ok && m_people.open(database, session::savedQuery(QStringLiteral("qryAllNameSort")))
         && m_groups.open(database, session::savedQuery(QStringLiteral("qryGroups")))
         && m_all.open(database, session::savedQuery(QStringLiteral("qryAllData")));
    // The opens are chained with &&, so the first failure stops the rest; the first record set
    // holding an error therefore supplies the reason.
    if (m_connection.isOpen() && !ok) {
        for (const db::RecordSet* s : {&m_people, &m_groups, &m_all})
            if (!s->lastError().isEmpty()) {
                error = s->lastError();
                break;
            }
    }
    m_peopleGrid->setRecordSet(&m_people);
    m_groupsGrid->setRecordSet(&m_groups);
    m_allGrid->setRecordSet(&m_all);
    // A person is copied only once picked by its record selector.
    m_allGrid->view()->selectionModel()->clearSelection();
    // Fills the key for the row the list starts on, so that it does not depend on a row-change
    // signal having been sent.
    showNewGroupID();
    // -1 is the mark copyPerson leaves when it hands a person over. It is read before being reset,
    // so a dialog opened after a copy starts on the Copy tab once, and the next one starts on
    // Move.
    const bool back = session::handover().gCopyPerson == -1;
    session::handover().gCopyPerson = 0;
    m_tabs->setCurrentIndex(back ? 1 : 0);
    if (!ok)
        ui::current().message(QStringLiteral("The people and groups could not be read. %1").arg(error), ui::Buttons::Ok,
                              ui::Icon::Critical, kTitle);
}

frmGroupChange::~frmGroupChange()
{
    // The grids are child widgets, deleted by the base class only after this class's record sets
    // are gone. Detaching them first keeps them from holding pointers to destroyed sets.
    m_peopleGrid->setRecordSet(nullptr);
    m_groupsGrid->setRecordSet(nullptr);
    m_allGrid->setRecordSet(nullptr);
    m_people.close();
    m_groups.close();
    m_all.close();
}

void frmGroupChange::showNewGroupID()
{
    // With no current group the box is emptied; changeGroup then reads the key as 0 and does
    // nothing.
    const bool onRow = m_groups.isOpen() && !m_groups.bof() && !m_groups.eof();
    m_newGroupID->setText(onRow ? m_groups.value(QStringLiteral("GroupID")).toString() : QString());
}

void frmGroupChange::changeGroup()
{
    // Never a key that no group has: no person or no group current does nothing.
    const int key = m_newGroupID->text().toInt();
    if (key <= 0 || !m_people.isOpen() || m_people.bof() || m_people.eof())
        return;
    // A group of another form kind would read the person's scores by its own rules.
    QString refusal;
    QString question;
    QString why;
    // A false result means the check itself could not be made. A refusal or a question comes back
    // with true, so the three outcomes are tested in turn, and nothing is written until they are
    // all passed.
    if (!checkMove(key, &refusal, &question, &why)) {
        ui::current().message(QStringLiteral("This person could not be moved. %1").arg(why), ui::Buttons::Ok,
                              ui::Icon::Critical, kTitle);
        return;
    }
    if (!refusal.isEmpty()) {
        ui::current().message(refusal, ui::Buttons::Ok, ui::Icon::Exclamation, kTitle);
        return;
    }
    if (!question.isEmpty()
        && ui::current().message(question, ui::Buttons::YesNo, ui::Icon::Question, kTitle, 2) != ui::Answer::Yes)
        return;
    // The steps stop at the first failure, so update runs only after the new GroupID has been set
    // on the record being edited.
    if (!m_people.edit() || !m_people.setValue(QStringLiteral("GroupID"), key) || !m_people.update()) {
        if (m_people.conflictSettled()) {  // told: nothing was moved, and the list shows what is stored
            m_peopleGrid->reload();
            return;
        }
        // Taken before cancelUpdate, so that ending the edit cannot replace the reason shown to
        // the user.
        why = m_people.lastError();
        m_people.cancelUpdate();
        ui::current().message(QStringLiteral("This person could not be moved. %1").arg(why), ui::Buttons::Ok,
                              ui::Icon::Critical, kTitle);
        return;
    }
    // The lambda carries its own copy of the connection, so making the next window does not depend
    // on members of this one, which is closing.
    ui::current().closeAndShow(this, [c = m_connection] { return makeGroupChangeWindow(c); });
}

bool frmGroupChange::checkMove(int key, QString* refusal, QString* question, QString* error)
{
    db::RecordSet row;
    // Reads the person afresh from the file, not from the list. `here` is the person's present
    // group and `there` the target, so one row carries both Form letters; the parameters are bound
    // in the order PartID, then key. TRIM strips commas and blanks from both ends of the name:
    // with no last name, ", Ann" becomes "Ann".
    if (!row.openStatement(m_connection.database(),
                           QStringLiteral("SELECT MBTI.*, here.Form AS FromForm, there.Form AS ToForm, "
                                          "TRIM(COALESCE(MBTI.LAST_NAME, '') || ', ' || COALESCE(MBTI.FIRST_NAME, ''), "
                                          "', ') AS Name "
                                          "FROM MBTI JOIN Groups AS here ON here.GroupID = MBTI.GroupID, "
                                          "Groups AS there WHERE MBTI.PartID = ? AND there.GroupID = ?"),
                           {m_people.value(QStringLiteral("PartID")), key})) {
        *error = row.lastError();
        return false;
    }
    // A person or group no longer in the file is left to the write, which refuses it.
    if (row.eof())
        return true;
    const Member person = memberOfRow(row);
    const session::FormKind from = session::formKindOfLetter(row.value(QStringLiteral("FromForm")).toString());
    const session::FormKind to = session::formKindOfLetter(row.value(QStringLiteral("ToForm")).toString());
    // Taken from the current row of the groups list, which is the row `key` came from; a caller
    // passing another key would get messages naming the wrong group.
    const QString group = m_groups.value(QStringLiteral("CompanyGroup")).toString();
    *refusal = moveRefusal(person.record, person.name, from, group, to);
    // Scores that fit the other kind still mean something else there.
    if (refusal->isEmpty() && from != to && hasScores(person.record))
        *question = moveQuestion(person.name, from, group, to);
    // True says only that the check was made; the caller must still look at `refusal` and
    // `question`.
    return true;
}

void frmGroupChange::copyPerson()
{
    const QModelIndexList picked = m_allGrid->view()->selectionModel()->selectedRows();
    // Uses the selected row, not the current one, and moves the record set onto it, because the
    // lookups below read from the set's current record.
    if (picked.isEmpty() || !m_all.moveTo(picked.first().row()))
        return;
    // Each value by the caption of its column in the list.
    auto cell = [this](const char* caption) {
        // Case is ignored, so "first Name" finds the column "First Name" and "eiscore" finds
        // "EISCORE". An unknown caption yields a null value, which ends up as empty text or a
        // score of 0.
        for (const db::GridColumn& c : m_allGrid->columns())
            if (c.caption.compare(QLatin1String(caption), Qt::CaseInsensitive) == 0)
                return m_all.value(c.field);
        return QVariant();
    };
    auto text = [&](const char* caption) {
        const QVariant v = cell(caption);
        return v.isNull() ? QString() : v.toString();
    };
    auto score = [&](const char* caption) { return clamp16(cell(caption).toDouble()); };
    // These columns are read as text and may carry more than a number, so the leading figure is
    // taken, whereas scores are converted whole.
    auto discrep = [&](const char* field) { return leadingNumber(text(field)); };
    session::PersonHandover& h = session::handover();
    // PartID and GroupID are not handed over: what travels is the person's data, not their
    // identity or present group.
    h.gFirstName = text("first Name");
    h.gLastName = text("Last Name");
    h.gEI = text("EI");
    h.gEIScore = score("eiscore");
    h.gEIDiscrep = discrep("eidiscrep");
    h.gSN = text("sn");
    h.gSNScore = score("snscore");
    h.gSNDiscrep = discrep("sndiscrep");
    h.gTF = text("tf");
    h.gTFScore = score("tfscore");
    h.gTFDiscrep = discrep("tfdiscrep");
    h.gJP = text("jp");
    h.gJPScore = score("jpscore");
    h.gJPDiscrep = discrep("jpdiscrep");
    h.gGender = text("gender");
    h.gPosition = text("position");
    h.gRace = text("Race");
    h.gNotes = text("notes");
    h.gEducation = text("Education");
    h.gTakeDate = text("Take_Date");
    h.gBirthDate = text("Birth_Date");
    // Marks the handover as filled; the constructor takes the same mark as the sign to return to
    // the Copy tab.
    h.gCopyPerson = -1;
    ui::current().closeAndShow(this, [c = m_connection] { return makeChooseGroupWindow(c); });
}

void frmGroupChange::exitWindow()
{
    // Leaving by Exit drops the mark, so a later dialog opens on Move.
    session::handover().gCopyPerson = 0;
    close();
}

}  // namespace groups
