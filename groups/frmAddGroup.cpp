#include "groups/frmAddGroup.h"

#include "platform/widgets/CommandButton.h"
#include "groups/GroupEditing.h"
#include "groups/GroupMembers.h"
#include "groups/GroupWindows.h"
#include "groups/MoveCopyWindows.h"
#include "platform/widgets/DataGrid.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Ui.h"
#include "session/Navigator.h"
#include "session/PrintRequest.h"
#include "session/SavedQueries.h"
#include "session/Settings.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

using widgets::CommandButton;

namespace groups {

frmAddGroup::frmAddGroup(db::Connection connection, QWidget* parent)
    : QDialog(parent), m_connection(std::move(connection))
{
    setObjectName(QStringLiteral("frmAddGroup"));
    setWindowTitle(QStringLiteral("Add/Delete/Modify Groups"));
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    setFont(bold);

    m_grid = new widgets::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("TDBGridGroups"));
    m_grid->setCaption(QStringLiteral("Available Groups"));
    m_grid->setEditable(true);
    m_grid->setColumns({{QStringLiteral("Company"), QStringLiteral("Company"), db::GridColumn::Kind::Text, false, false, -1},
                        {QStringLiteral("Group"), QStringLiteral("Group"), db::GridColumn::Kind::Text, false, false, -1},
                        {QStringLiteral("Form"), QStringLiteral("Form"), db::GridColumn::Kind::Text, false, false, 5}});
    QFont normal = m_grid->font();
    normal.setBold(false);
    m_grid->view()->setFont(normal);

    m_moveCopy = new CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("&Move/Copy People"), this);
    m_print = new CommandButton(QStringLiteral("SSCommand5"), QStringLiteral("&Print This List"), this);
    m_add = new CommandButton(QStringLiteral("SSCommand6"), QStringLiteral("&Add"), this);
    m_restore = new CommandButton(QStringLiteral("SSCommand4"), QStringLiteral("&Restore"), this);
    m_delete = new CommandButton(QStringLiteral("SSCommand3"), QStringLiteral("&Delete"), this);
    m_ok = new CommandButton(QStringLiteral("SSCommand2"), QStringLiteral("&OK"), this);
    m_moveCopy->setFixedSize(ui::twipsToPixels(1575, 825));
    m_print->setFixedSize(ui::twipsToPixels(1095, 825));
    for (CommandButton* b : {m_add, m_restore, m_delete, m_ok})
        b->setFixedSize(ui::twipsToPixels(795, 825));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 3);
    layout->setSpacing(4);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(3, 0, 3, 0);
    buttons->setSpacing(3);
    buttons->addWidget(m_moveCopy);
    buttons->addWidget(m_print);
    buttons->addStretch();
    for (CommandButton* b : {m_add, m_restore, m_delete, m_ok})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    setTabOrder(m_ok, m_add);
    setTabOrder(m_add, m_restore);
    setTabOrder(m_restore, m_delete);
    setTabOrder(m_delete, m_print);
    setTabOrder(m_print, m_moveCopy);
    setTabOrder(m_moveCopy, m_grid);

    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { saveOrOk(); });
    connect(m_restore, &QPushButton::clicked, this, [this] { restore(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteGroup(); });
    connect(m_print, &QPushButton::clicked, this, [this] { printList(); });
    connect(m_moveCopy, &QPushButton::clicked, this, [this] { moveCopyPeople(); });
    // A written row may belong elsewhere in the list's order: the list is read again once the move
    // that wrote it is over (queued, since the grid is still moving when it tells).
    connect(m_grid, &widgets::DataGrid::rowWritten, this, [this] { rereadList(); }, Qt::QueuedConnection);
    m_grid->setWriteCheck([this] { return mayStoreNewGroup() && settleFormLetter(); });

    ui::current().setPointer(ui::Pointer::Arrow);
    setFixedSize(ui::twipsToPixels(6015, 4815));
    ui::current().centre(this);
    m_list.setConflictSettler(&m_conflicts);
    if (!m_connection.isOpen())
        m_loadError = m_connection.error();
    else if (!m_list.open(m_connection.database(), session::savedQuery(QStringLiteral("qryCompanyGroup"))))
        m_loadError = m_list.lastError();
    if (m_loadError.isEmpty())
        m_grid->setRecordSet(&m_list);
    m_ok->setFocus();
}

frmAddGroup::~frmAddGroup()
{
    m_grid->setRecordSet(nullptr);
    m_list.close();
}

// Reads the list again and stays on the group that was current.
void frmAddGroup::rereadList()
{
    if (!m_loadError.isEmpty() || m_list.editMode() != db::RecordSet::EditMode::None)
        return;
    const int row = m_grid->currentRow();
    QVariant key;
    if (row >= 0 && m_list.moveTo(row))
        key = m_list.value(QStringLiteral("GroupID"));
    m_list.requery();
    moveToGroup(key);
    m_grid->reload();
}

bool frmAddGroup::moveToGroup(const QVariant& key)
{
    for (bool more = m_list.moveFirst(); more && key.isValid(); more = m_list.moveNext())
        if (m_list.value(QStringLiteral("GroupID")).toLongLong() == key.toLongLong())
            return true;
    m_list.moveFirst();
    return false;
}

void frmAddGroup::setAdding(bool adding)
{
    m_adding = adding;
    for (CommandButton* b : {m_moveCopy, m_delete, m_print, m_add})
        b->setEnabled(!adding);
    m_ok->setText(adding ? QStringLiteral("&Save") : QStringLiteral("&OK"));
}

void frmAddGroup::add()
{
    // Walking the list leaves the row being edited: it is written first.
    m_grid->commit();
    QList<qint64> keys;
    for (bool more = m_list.moveFirst(); more; more = m_list.moveNext())
        keys << m_list.value(QStringLiteral("GroupID")).toLongLong();
    const std::optional<qint16> key = nextGroupKey(keys);
    if (!key) {
        m_grid->followRecordSet();
        ui::current().message(QStringLiteral("This data file has no free group key: group keys run up to 32767, "
                                             "and that key is in use. No group was added."),
                              ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Problem Adding Group"));
        return;
    }
    m_list.requery();
    m_grid->reload();
    if (m_grid->addNewRow()) {
        m_newKey = int(*key);
        m_newForm = session::gDefaultForm;
        m_grid->setValue(QStringLiteral("GroupID"), int(*key));
        m_grid->setValue(QStringLiteral("Form"), m_newForm);
        m_grid->setFocus();
        m_grid->setValue(QStringLiteral("Group"), QStringLiteral(""));
        m_grid->setValue(QStringLiteral("Company"), QStringLiteral(""));
    }
    setAdding(true);
}

void frmAddGroup::saveOrOk()
{
    if (!finishGroup())
        return;
    session::beepWhenSoundOn();
    ui::current().closeAndShow(this, [c = m_connection] { return makeChooseGroupWindow(c); });
}

// Save's steps up to the closing. False, with the window staying as it is, when the new group
// lacks a name; a write the file refuses has been reported and does not keep the window.
bool frmAddGroup::finishGroup()
{
    // Leaving the row being edited writes it; a new row is written now. Then the list as stored:
    // after Add the group to finish is the new one, otherwise the last group in the list's order.
    if (!m_grid->commit() && m_list.editMode() != db::RecordSet::EditMode::None) {
        focusMissingName();
        return false;
    }
    rereadList();
    const bool onRow = m_adding ? moveToGroup(m_newKey) : m_list.moveLast();
    if (onRow) {
        m_grid->followRecordSet();
        const QVariant form = m_list.value(QStringLiteral("Form"));
        const QString stored = formLetterToStore(form, session::gDefaultForm);
        if (form.isNull() || form.toString() != stored) {
            m_grid->setValue(QStringLiteral("Form"), stored);
            m_grid->commit();
        }
    }
    return true;
}

// The grid's check before it writes a row: a new group is stored only with a company and a name.
bool frmAddGroup::mayStoreNewGroup()
{
    if (m_list.editMode() != db::RecordSet::EditMode::Add)
        return true;
    const std::optional<MissingName> missing =
        missingNameOfNewGroup(m_list.value(QStringLiteral("Company")), m_list.value(QStringLiteral("Group")));
    if (!missing)
        return true;
    ui::current().message(missing->message, ui::Buttons::Ok, ui::Icon::Exclamation,
                          QStringLiteral("Problem Adding Group"));
    return false;
}

// A Form letter typed over one of another form kind, in a group with people: their scores would be
// read as the other kind. Refused when anyone's scores break that kind's entry rules, asked
// otherwise. Refused or not confirmed, the stored letter goes back into the row, and the rest of
// the row is written as usual.
bool frmAddGroup::settleFormLetter()
{
    if (m_list.editMode() != db::RecordSet::EditMode::Edit)
        return true;
    const int row = m_list.position();
    const QVariant storedForm = m_list.valueAt(row, QStringLiteral("Form"));
    const QString stored = storedForm.isNull() ? QString() : storedForm.toString();
    const QVariant typedForm = m_list.value(QStringLiteral("Form"));
    const QString typed = typedForm.isNull() ? QString() : typedForm.toString();
    if (!formChangeRereadsScores(stored, typed))
        return true;
    const QString group = m_list.valueAt(row, QStringLiteral("CompanyGroup")).toString();
    const QString title = QStringLiteral("Problem Changing Form");
    std::vector<Member> members;
    QString why;
    bool change = false;
    if (!readGroupMembers(m_connection.database(), m_list.valueAt(row, QStringLiteral("GroupID")), &members, &why)) {
        ui::current().message(QStringLiteral("The Form letter of %1 stays \"%2\": its people could not be read. %3")
                                  .arg(group, stored, why),
                              ui::Buttons::Ok, ui::Icon::Critical, title);
    } else {
        std::erase_if(members, [](const Member& m) { return !hasScores(m.record); });
        const std::vector<Misfit> misfits = misfitsInOtherKind(members, session::formKindOfLetter(stored),
                                                               session::formKindOfLetter(typed));
        const int people = int(members.size());
        if (people == 0)
            change = true;
        else if (!misfits.empty())
            ui::current().message(formChangeRefusal(group, stored, typed, people, misfits), ui::Buttons::Ok,
                                  ui::Icon::Exclamation, title);
        else
            change = ui::current().message(formChangeQuestion(group, stored, typed, people), ui::Buttons::YesNo,
                                           ui::Icon::Question, windowTitle(), 2)
                     == ui::Answer::Yes;
    }
    if (!change)
        m_grid->model()->setField(row, QStringLiteral("Form"), storedForm, false);
    return true;
}

// The cell the new group still lacks takes the focus.
void frmAddGroup::focusMissingName()
{
    const std::optional<MissingName> missing =
        missingNameOfNewGroup(m_list.value(QStringLiteral("Company")), m_list.value(QStringLiteral("Group")));
    const int row = m_grid->model()->newRowIndex();
    if (!missing || row < 0)
        return;
    m_grid->view()->setCurrentIndex(m_grid->model()->index(row, m_grid->columnOf(missing->field)));
    m_grid->setFocus();
}

void frmAddGroup::reject()
{
    if (settleNewGroup())
        QDialog::reject();
}

// A new group not yet written, when the window is to close: saved (after Save's checks), dropped,
// or kept with the window open, as the person answers. A row nothing was typed into goes without
// a question. True when the window may close.
bool frmAddGroup::settleNewGroup()
{
    if (!m_adding || m_list.editMode() != db::RecordSet::EditMode::Add)
        return true;
    m_grid->finishTyping();
    const bool typed = !m_list.value(QStringLiteral("Company")).toString().isEmpty()
                       || !m_list.value(QStringLiteral("Group")).toString().isEmpty()
                       || m_list.value(QStringLiteral("Form")).toString() != m_newForm;
    ui::Answer answer = ui::Answer::No;
    if (typed)
        answer = ui::current().message(QStringLiteral("Save the new group before the window closes?\n\n"
                                                      "Yes saves it, No throws it away, Cancel goes back to it."),
                                       ui::Buttons::YesNoCancel, ui::Icon::Question, windowTitle());
    if (answer == ui::Answer::Yes)
        return finishGroup();
    if (answer == ui::Answer::No) {
        m_list.cancelUpdate();
        return true;
    }
    return false;
}

void frmAddGroup::restore()
{
    m_list.requery();
    m_grid->reload();
    setAdding(false);
}

void frmAddGroup::deleteGroup()
{
    // An empty list has no group to delete.
    if (!m_list.hasCurrentRow())
        return;
    const int row = m_list.position();
    const QVariant key = m_list.value(QStringLiteral("GroupID"));
    const QString group = m_list.valueAt(row, QStringLiteral("CompanyGroup")).toString();
    if (!m_list.deleteCurrent()) {
        const QString why = m_list.lastError();
        // The list shows again what is stored (an edit not yet written is dropped with the row).
        m_grid->reload();
        if (m_list.conflictSettled())
            return;  // changed elsewhere, and the person chose to keep it
        // The file keeps a group with people; any other refusal (a busy file) says why itself.
        std::vector<Member> members;
        QString readError;
        const bool hasPeople = readGroupMembers(m_connection.database(), key, &members, &readError) && !members.empty();
        ui::current().message(hasPeople ? QStringLiteral("This group, %1, has members in it. You must first delete all "
                                                         "individual participants before you can delete the group.")
                                              .arg(group)
                                        : QStringLiteral("%1 was not deleted. %2").arg(group, why),
                              ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Problem Deleting Group"));
        return;
    }
    // A neighbour takes the selection: the group that followed, or the one before when the last
    // went.
    m_list.moveTo(std::min(row, m_list.count() - 1));
    m_grid->reload();
}

void frmAddGroup::printList()
{
    session::PrintRequest request = session::PrintRequest::single();
    request.reportNumber = 107;
    request.printScope = session::PrintScope::Everyone;
    ui::current().showModal(session::makeWindow(session::Window::HowManyPrint, request));
}

void frmAddGroup::moveCopyPeople()
{
    session::beepWhenSoundOn();
    ui::current().closeAndShow(this, [c = m_connection] { return makeGroupChangeWindow(c); });
}

}  // namespace groups
