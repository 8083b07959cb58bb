#pragma once
// The name finders: frmFind3 ("Who do you want to find?", last names) and frmFindGroup ("Find
// Group", organisation names). They search the record set behind any data grid; a hit leaves
// that set, and so the grid, on the found row.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace db {
class RecordSet;
}

namespace widgets {

class DataGrid;

enum class FinderKind { People, Groups };

// The field a finder searches: LAST_NAME or Company.
QString finderField(FinderKind kind);

// From the set's current row on (from its first row when it stands before the first or past the
// last), the first row whose `field` begins with `text`, ignoring case and taking every character
// literally; a row whose field holds no value never matches. Leaves the set on that row and
// returns true, or past its last row and returns false.
bool findFrom(db::RecordSet& set, const QString& field, const QString& text);

class NameFinder : public QDialog {
    Q_OBJECT
public:
    // Searches `set` (not owned), the record set behind the caller's grid, which the caller has
    // put on its first row.
    NameFinder(FinderKind kind, db::RecordSet* set, QWidget* parent = nullptr);

    // OK: searches the set; closes on a hit, says "No Records Found!" otherwise.
    void search();

private:
    FinderKind m_kind;
    db::RecordSet* m_set;
    QLabel* m_label = nullptr;
    QLineEdit* m_text = nullptr;
};

// The whole hand-over for a grid: the grid's record set, moved to its first row, searched by the
// finder shown modally; the grid then shows the row the finder left the set on.
void findInGrid(FinderKind kind, DataGrid* grid);

}  // namespace widgets
