#pragma once
// The people the pair choosers list and the pair they write, read back for tests.

#include <QStringList>

namespace testsupport {

// First name and letters of the people list's row `row`, in the order qryAllData gives them.
QStringList listedPerson(int row);
// The couples database's row: first name and letters of "you", then of the partner; the error
// text alone when it cannot be read.
QStringList couplePairRow();

}  // namespace testsupport
