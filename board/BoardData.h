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

// A person whose Field6 another connection changed, or whose row it deleted, since the board read
// it.
struct LetterConflict {
    std::size_t person = 0;  // index into the board's people
    QVariant stored;         // Field6 as stored now
    bool deleted = false;
};

// Writes each placed person's box letter into Field6 in one transaction, each only where Field6
// still holds what the board read (Person::boardLetter) or the same letter; people whose letter
// is empty keep the "X" of the board's opening. On failure nothing is written; `conflicts` lists
// the people changed or deleted elsewhere (empty when the failure was another, told in `error`).
bool writeBoxLetters(const QSqlDatabase& database, const std::vector<Person>& people,
                     const std::vector<QString>& letters, QString* error, std::vector<LetterConflict>* conflicts);

}  // namespace board
