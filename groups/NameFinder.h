#pragma once
// The name finders: frmFind3 ("Who do you want to find?", last names) and frmFindGroup ("Find
// Group", organisation names). A caller hands over the record set behind its grid; a hit leaves
// that set, and so the caller's grid, on the found row.

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataGrid;
class RecordSet;
}

// The record set the finders search is handed over in session::findHandover(); findInGrid() sets
// it and clears it again once the finder has closed.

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
    explicit NameFinder(FinderKind kind, QWidget* parent = nullptr);

    // OK: searches gFindRecordset; closes on a hit, says "No Records Found!" otherwise.
    void search();

private:
    FinderKind m_kind;
    QLabel* m_label = nullptr;
    QLineEdit* m_text = nullptr;
};

std::unique_ptr<QWidget> makeFindPeopleWindow();  // frmFind3
std::unique_ptr<QWidget> makeFindGroupWindow();   // frmFindGroup

// The whole hand-over for a grid: gFindRecordset := the grid's record set, moved to its first
// row; the finder shown modally; the grid then shows the row the finder left the set on.
void findInGrid(FinderKind kind, db::DataGrid* grid);
