#pragma once
// frmAllData, "Advanced Data Entry": every person of the current data file with the person's
// group, in one grid in which any cell can be edited, without the record window's entry rules.
// The file's own rules still hold: a value it refuses is reported and not written.

#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "platform/widgets/ConflictQuestions.h"

#include <QDialog>

class QLabel;
namespace widgets {
class DataGrid;
}

namespace groups {

class frmAllData : public QDialog {

    Q_OBJECT
public:
    // Shows every person over `connection` (see makeAllDataWindow).
    explicit frmAllData(db::Connection connection, QWidget* parent = nullptr);
    ~frmAllData() override;

    // Empty when the people could be read; otherwise why not.
    QString loadError() const { return m_loadError; }
    db::RecordSet& list() { return m_list; }

private:
    void move(int row);

    db::Connection m_connection;  // before the record set, which it outlives
    widgets::ConflictQuestions m_conflicts;  // before the record set, which asks it
    db::RecordSet m_list;
    QString m_loadError;
    widgets::DataGrid* m_grid = nullptr;
};

}  // namespace groups
