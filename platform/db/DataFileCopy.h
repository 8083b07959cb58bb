#pragma once
// A copy of a data file that this program may have open.

#include <QString>

namespace db {

// Copies the SQLite file `from` into a new file `to` (nothing may stand there) through SQLite's own
// backup of it: the copy is whole even while another program writes to `from`, and `from` is never
// opened and closed beside SQLite, which would drop every lock the process holds on it. The copy is
// made under a hidden name beside `to` and named last, readable by its owner only unless
// `ownerOnly` is false. False, with the reason in `error`, when it could not be made; nothing then
// stands under `to`.
bool copyDataFile(const QString& from, const QString& to, bool ownerOnly, QString* error);

}  // namespace db
