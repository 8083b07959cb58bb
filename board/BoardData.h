#pragma once
// What the workshop board reads from and writes to the data file: the people of the board in the
// order of qryAllData, the reset of every board letter to "X" when a board opens, and the box
// letters written when it prints.

#include "board/BoardModel.h"

#include <QSqlDatabase>
#include <vector>

namespace db {
class RecordSet;
}

namespace board {

// Field6 := "X" for every person of the data file. One statement: all or nothing.
bool resetBoardLetters(const QSqlDatabase& database, QString* error);

// The board record set: qryAllData, only group `groupId` for PrintScope::Group, in the query's order.
bool openBoardRecords(const QSqlDatabase& database, session::PrintScope printScope, qint16 groupId,
                      db::RecordSet* records, QString* error);
// The people of the record set that the print scope puts on the board, walked from its first row
// in record-set order; the n-th is person label n.
std::vector<Person> selectedPeople(db::RecordSet& records, session::PrintScope printScope);

// A person of the board whose record another connection changed, or deleted, since the board read
// it.
struct LetterConflict {
    std::size_t person = 0;      // index into the board's people
    bool letterChanged = false;  // Field6 among the changes
    QVariant stored;             // Field6 as stored now
    bool deleted = false;
};

// Writes each placed person's box letter into Field6 through `records`, the board's record set,
// all in one transaction; people whose letter is empty keep the "X" of the board's opening. Each
// person's record is written only while the file holds it as the board read it. On failure
// nothing is written and `records` is read again, as the file now holds it; `conflicts` lists the
// people changed or deleted elsewhere (empty when the failure was another, told in `error`).
bool writeBoxLetters(const QSqlDatabase& database, db::RecordSet& records, const std::vector<Person>& people,
                     const std::vector<QString>& letters, QString* error, std::vector<LetterConflict>* conflicts);

}  // namespace board
