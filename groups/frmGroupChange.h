#pragma once
// frmGroupChange, "Move/Copy People to Different Groups": on its Move tab a person is moved to
// another group of the data file, unless that group is of another form kind whose entry rules the
// person's scores break (it would read them wrongly); on its Copy tab a person is handed over to the
// group chooser and the record window, which add a copy of that person to the group picked there.

#include "groups/MoveConflicts.h"
#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "session/PersonRecord.h"

#include <QDialog>

class QLineEdit;
class QTabWidget;
namespace widgets {
class DataGrid;
}

namespace groups {

class frmGroupChange : public QDialog {

    Q_OBJECT
public:
    // Works over `connection` (see makeGroupChangeWindow).
    explicit frmGroupChange(db::Connection connection, QWidget* parent = nullptr);
    ~frmGroupChange() override;

    // The commands, as a click runs them.
    void changeGroup();   // SSCommand3 "&Change Group"
    void copyPerson();    // Command1 "&Copy"
    void exitWindow();    // Command3 / Command2 "E&xit"

private:
    void showNewGroupID();
    // Why the people list's current person may not go into group `key`; empty when the move may
    // go ahead. False when the file could not be read, with the reason in `error`.
    bool checkMove(int key, QString* refusal, QString* error);

    db::Connection m_connection;  // before the record sets, which it outlives
    MoveConflicts m_conflicts;     // before the record sets, which ask it
    db::RecordSet m_people;
    db::RecordSet m_groups;
    db::RecordSet m_all;
    QTabWidget* m_tabs = nullptr;
    widgets::DataGrid* m_peopleGrid = nullptr;
    widgets::DataGrid* m_groupsGrid = nullptr;
    widgets::DataGrid* m_allGrid = nullptr;
    QLineEdit* m_newGroupID = nullptr;
};

// The number at the start of a text as whole-number inconsistency figures are read: optional
// blanks and sign, digits with an optional fraction, rounded to the nearest whole number and kept
// within 16 bits; 0 when the text does not start with a number.
qint16 leadingNumber(const QString& text);

// Why the person `name`, kept in a group of form kind `from`, is not moved into the group `group`
// of form kind `to`: the entry rules that the person's letters and scores break once read as `to`
// (entry::rulesBrokenInOtherKind), in the record window's words, and how Copy gets the person
// there instead. Empty when the person fits `to` (always when the kinds are the same).
QString moveRefusal(const session::PersonRecord& person, const QString& name, session::FormKind from,
                    const QString& group, session::FormKind to);

}  // namespace groups
