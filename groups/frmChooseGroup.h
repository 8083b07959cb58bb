#pragma once
// frmChooseGroup, "Pick a Group": the list of groups of the current data file; OK makes the
// selected one the current group and opens the record window. In copy mode (gCopyPerson) it
// picks the group a person is copied into.

#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"

#include <QDialog>

namespace widgets {
class CommandButton;
class DataGrid;
}

namespace groups {

class frmChooseGroup : public QDialog {

    Q_OBJECT
public:
    // Lists the groups over `connection` (see makeChooseGroupWindow).
    explicit frmChooseGroup(db::Connection connection, QWidget* parent = nullptr);
    ~frmChooseGroup() override;

    db::RecordSet& list() { return m_list; }
    // Why the groups could not be read when the window opened; empty when they were.
    QString loadError() const { return m_loadError; }

private:
    void ok();
    void cancel();
    void findGroup();
    void editGroups();
    void moveCopyPeople();
    void copyGroup();
    void changeDatabase();
    bool hasSelectedRow() const;

    db::Connection m_connection;  // before the record set, which it outlives
    db::RecordSet m_list;
    QString m_loadError;
    widgets::DataGrid* m_grid = nullptr;
};

}  // namespace groups
