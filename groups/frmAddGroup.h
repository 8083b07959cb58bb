#pragma once
// frmAddGroup, "Add/Delete/Modify Groups": the groups of the current data file in an editable
// grid; adds a group with a new key, deletes a group without people, prints the list, and leads
// on to the people mover. A Form letter that would have a group's people's scores read as another
// form kind is refused or asked about. Its OK shows the group chooser again.

#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "platform/widgets/ConflictQuestions.h"

#include <QDialog>

namespace widgets {
class CommandButton;
class DataGrid;
}

namespace groups {

class frmAddGroup : public QDialog {

    Q_OBJECT
public:
    // Edits the groups over `connection` (see makeAddGroupWindow).
    explicit frmAddGroup(db::Connection connection, QWidget* parent = nullptr);
    ~frmAddGroup() override;

    // Why the list could not be read when the window loaded; empty when it was read.
    QString loadError() const { return m_loadError; }
    db::RecordSet& list() { return m_list; }

protected:
    // The close box and Escape: a new group being typed is saved, dropped or kept, as the person
    // answers.
    void reject() override;

private:
    void add();
    void saveOrOk();
    bool finishGroup();
    bool mayStoreNewGroup();
    bool settleFormLetter();
    void focusMissingName();
    bool settleNewGroup();
    void restore();
    void deleteGroup();
    void printList();
    void moveCopyPeople();
    void setAdding(bool adding);
    void rereadList();
    bool moveToGroup(const QVariant& key);

    db::Connection m_connection;  // before the record set, which it outlives
    widgets::ConflictQuestions m_conflicts;  // before the record set, which asks it
    db::RecordSet m_list;
    QString m_loadError;
    bool m_adding = false;
    QVariant m_newKey;  // the key Add gave the new group
    QString m_newForm;  // the letter Add gave it
    widgets::DataGrid* m_grid = nullptr;
    widgets::CommandButton* m_moveCopy = nullptr;
    widgets::CommandButton* m_print = nullptr;
    widgets::CommandButton* m_add = nullptr;
    widgets::CommandButton* m_restore = nullptr;
    widgets::CommandButton* m_delete = nullptr;
    widgets::CommandButton* m_ok = nullptr;
};

}  // namespace groups
