/*
 * Lists the groups read by a saved query in a grid and turns the chosen row into session-wide
 * values that the next window works from. The constructor builds the controls, opens the record
 * set and then sets captions and enabled buttons by gCopyPerson, so that value must be set before
 * the window is made. The grid shows m_list, and the handlers read the chosen row back from it.
 * Except for Find and Cancel, the buttons leave through closeAndShow, which is given a factory for
 * the next window.
 */
#include "groups/frmChooseGroup.h"

#include "session/PersonHandover.h"
#include "platform/widgets/CommandButton.h"
#include "session/CurrentGroup.h"
#include "groups/GroupWindows.h"
#include "groups/MoveCopyWindows.h"
#include "platform/widgets/NameFinder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Ui.h"
#include "session/DataFileSwitch.h"
#include "session/Navigator.h"
#include "session/SavedQueries.h"
#include "session/Settings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using widgets::CommandButton;

namespace groups {

// The parameter is moved into the member, so everything below has to use m_connection;
// `connection` may be empty by then.
frmChooseGroup::frmChooseGroup(db::Connection connection, QWidget* parent)
    : QDialog(parent), m_connection(std::move(connection))
{
    setObjectName(QStringLiteral("frmChooseGroup"));
    setWindowTitle(QStringLiteral("Pick a Group"));

    m_grid = new widgets::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("TDBGridCompanyGroup"));
    m_grid->setColumns({{QStringLiteral("Company/Organization and Group"), QStringLiteral("CompanyGroup"),
                         db::GridColumn::Kind::Text, false, true, -1},
                        {QStringLiteral("Form"), QStringLiteral("Form"), db::GridColumn::Kind::Text, false, true, 5}});
    m_grid->setMinimumSize(ui::twipsToPixels(6120, 3345));

    // The letter after each ampersand is the button's access key. D, M, V, G, F, C and O are
    // taken, so a new button needs another letter.
    auto* changeDatabase = new CommandButton(QStringLiteral("cmdChangeDatabase"), QStringLiteral("Change &Database File"), this);
    auto* copyGroup = new CommandButton(QStringLiteral("cmdCopyGroup"),
                                        QStringLiteral("&Move/Copy Selected Group to Another File"), this);
    auto* moveCopy = new CommandButton(QStringLiteral("cmdMoveCopy"), QStringLiteral("Mo&ve/Copy People to Another Group"), this);
    auto* groups = new CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("Add/Delete/Modify &Groups"), this);
    auto* find = new CommandButton(QStringLiteral("cmdFind"), QStringLiteral("&Find Group"), this);
    auto* cancel = new CommandButton(QStringLiteral("SSCommand3"), QStringLiteral("&Cancel"), this);
    auto* ok = new CommandButton(QStringLiteral("SSCommand2"), QStringLiteral("&OK"), this);
    changeDatabase->setFixedSize(ui::twipsToPixels(1215, 1005));
    copyGroup->setFixedSize(ui::twipsToPixels(1215, 1935));
    moveCopy->setFixedSize(ui::twipsToPixels(1215, 1245));
    groups->setFixedSize(ui::twipsToPixels(1455, 1005));
    find->setFixedSize(ui::twipsToPixels(735, 1005));
    cancel->setFixedSize(ui::twipsToPixels(870, 1005));
    ok->setFixedSize(ui::twipsToPixels(870, 1005));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(m_grid, 0, 0);
    auto* side = new QVBoxLayout;
    side->setSpacing(5);
    side->addWidget(changeDatabase);
    side->addWidget(copyGroup);
    side->addStretch();
    layout->addLayout(side, 0, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(2);
    bottom->addStretch(1);
    bottom->addWidget(groups);
    bottom->addWidget(find);
    bottom->addWidget(cancel);
    bottom->addWidget(ok);
    // Only the width counts here. With the stretch at the front of the row, it holds the buttons
    // this far from the right end of the grid's column.
    bottom->addSpacing(ui::twipsToPixels(915, 0).width());
    layout->addLayout(bottom, 1, 0);
    layout->addWidget(moveCopy, 1, 1, Qt::AlignBottom);

    setTabOrder(ok, cancel);
    setTabOrder(cancel, find);
    setTabOrder(find, groups);
    setTabOrder(groups, moveCopy);
    setTabOrder(moveCopy, changeDatabase);
    setTabOrder(changeDatabase, copyGroup);
    setTabOrder(copyGroup, m_grid);

    // The local button variables ok, cancel, copyGroup and changeDatabase hide the methods of the
    // same names, so those calls need `this->`. The other three methods have no such clash.
    connect(ok, &QPushButton::clicked, this, [this] { this->ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { this->cancel(); });
    connect(find, &QPushButton::clicked, this, [this] { findGroup(); });
    connect(groups, &QPushButton::clicked, this, [this] { editGroups(); });
    connect(moveCopy, &QPushButton::clicked, this, [this] { moveCopyPeople(); });
    connect(copyGroup, &QPushButton::clicked, this, [this] { this->copyGroup(); });
    connect(changeDatabase, &QPushButton::clicked, this, [this] { this->changeDatabase(); });

    // Loading: each step goes on when the one before failed; a list that could not be read is told
    // by makeChooseGroupWindow, which then shows nothing.
    ui::current().setPointer(ui::Pointer::Arrow);
    resize(ui::twipsToPixels(7515, 4395));
    ui::current().centre(this);
    // The list is opened only over an open connection, so m_loadError holds the first failure: the
    // connection's own error or else the query's.
    if (!m_connection.isOpen())
        m_loadError = m_connection.error();
    else if (!m_list.open(m_connection.database(), session::savedQuery(QStringLiteral("qryCompanyGroup"))))
        m_loadError = m_list.lastError();
    // The grid gets a pointer to the member, not a list of its own. It is attached after a failed
    // open as well, so the destructor can detach it in every case.
    m_grid->setRecordSet(&m_list);

    // Copy mode. The four disabled buttons would leave this window without clearing gCopyPerson,
    // so only finding, choosing and cancelling remain.
    if (session::handover().gCopyPerson != 0) {
        const QString name = session::handover().gFirstName + QLatin1Char(' ') + session::handover().gLastName;
        m_grid->setCaption(QStringLiteral("Pick the Group to Copy ") + name + QStringLiteral(" Into:"));
        setWindowTitle(QStringLiteral("What Will be ") + name + QStringLiteral("'s New Group?"));
        changeDatabase->setEnabled(false);
        groups->setEnabled(false);
        copyGroup->setEnabled(false);
        moveCopy->setEnabled(false);
    } else {
        m_grid->setCaption(QStringLiteral("Pick a Group:"));
        setWindowTitle(QStringLiteral("Pick a Group"));
        copyGroup->setEnabled(true);
        moveCopy->setEnabled(true);
        changeDatabase->setEnabled(true);
    }
    ok->setFocus();
}

// The grid is a child widget, which QWidget's destructor deletes only after this class's members
// are gone. Without the detaching it would for a while hold a pointer to a destroyed record set.
// The list is closed after that, while m_connection still exists.
frmChooseGroup::~frmChooseGroup()
{
    m_grid->setRecordSet(nullptr);
    m_list.close();
}

// The four tests cover a list that failed to open, one standing past either end, and a grid
// without a current row (-1). Callers use it before they read a value from m_list.
bool frmChooseGroup::hasSelectedRow() const
{
    return m_list.isOpen() && !m_list.eof() && !m_list.bof() && m_grid->currentRow() >= 0;
}

void frmChooseGroup::ok()
{
    // Never a current group from no row.
    if (m_list.count() == 0) {
        // (A list that could not be read never shows: makeChooseGroupWindow says why instead.)
        ui::current().message(QStringLiteral("This data file has no groups yet. Add one with Add/Delete/Modify Groups, "
                                             "or open another data file with Change Database File."),
                              ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Pick a Group"));
        return;
    }
    // An empty list would fail this test too, which is why the count is tested first: the person
    // is then told to add a group, not to pick one.
    if (!hasSelectedRow()) {
        ui::current().message(QStringLiteral("Pick a group in the list first."), ui::Buttons::Ok,
                              ui::Icon::Exclamation, QStringLiteral("Pick a Group"));
        return;
    }
    // All the session values are set before closeAndShow, because the next window is built from a
    // factory that is given only the window kind and the connection. gCopyPerson is left as it
    // was; in this class only cancel clears it.
    session::gGroupID = qint16(m_list.value(QStringLiteral("GroupID")).toInt());
    session::gGroupName = m_list.value(QStringLiteral("Group")).toString();
    session::gCompanyName = m_list.value(QStringLiteral("Company")).toString();
    session::setFormKind(session::formKindOfLetter(m_list.value(QStringLiteral("Form")).toString()));
    session::gBatchSize = 0;
    session::gBatchDone = 0;
    session::beepWhenSoundOn();
    ui::current().closeAndShow(this, session::windowFactory(session::Window::DataEntry, m_connection));
}

void frmChooseGroup::cancel()
{
    // Ends copy mode. If the number stayed, the next group window would open again with the
    // caption for copying that person.
    session::handover().gCopyPerson = 0;
    close();
}

void frmChooseGroup::findGroup()
{
    widgets::findInGrid(widgets::FinderKind::Groups, m_grid);
}

void frmChooseGroup::editGroups()
{
    session::beepWhenSoundOn();
    // The connection is captured by value, so the factory does not depend on this window still
    // being there when it runs.
    ui::current().closeAndShow(this, [c = m_connection] { return makeAddGroupWindow(c); });
}

void frmChooseGroup::moveCopyPeople()
{
    session::beepWhenSoundOn();
    ui::current().closeAndShow(this, [c = m_connection] { return makeGroupChangeWindow(c); });
}

void frmChooseGroup::copyGroup()
{
    // Without a selected row the button does nothing and gGroupID keeps its value.
    if (!hasSelectedRow())
        return;
    // frmCopyGroup takes no group as an argument and reads gGroupID when its OK is clicked, so the
    // number must be stored before that window opens.
    session::gGroupID = qint16(m_list.value(QStringLiteral("GroupID")).toInt());
    ui::current().closeAndShow(this, [] { return makeCopyGroupWindow(); });
}

void frmChooseGroup::changeDatabase()
{
    // The file is chosen inside the factory and before the new window is made, so that window
    // reads its list after the switch. The outcome of the choice is not looked at here: a group
    // window is made again either way.
    ui::current().closeAndShow(this, [] {
        // The switch tells a failure of the open-file dialog itself.
        session::ChooseDataFile();
        return makeChooseGroupWindow();
    });
}

}  // namespace groups
