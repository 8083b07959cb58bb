#pragma once
// frmGroupChange, "Move/Copy People to Different Groups": on its Move tab a person is moved to
// another group of the data file, unless that group is of another form kind whose entry rules the
// person's scores break (it would read them wrongly), and only after a question when the scores fit
// the other kind (they still mean something else there); on its Copy tab a person is handed over to the
// group chooser and the record window, which add a copy of that person to the group picked there.

#include "groups/MoveConflicts.h"
#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"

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
    // Why the people list's current person may not go into group `key` (`refusal`), or what to ask
    // before the move (`question`, when the group reads the person's scores as another form kind);
    // both empty when the move may go ahead. False when the file could not be read, with the
    // reason in `error`.
    bool checkMove(int key, QString* refusal, QString* question, QString* error);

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

}  // namespace groups
