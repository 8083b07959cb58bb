#pragma once
// Invented demonstration data: organisations, groups and people of all sixteen types and the three
// form kinds, with scores inside the entry rules of each form kind. Deterministic: the same seed
// gives the same file on every build.

#include <QSqlDatabase>
#include <QString>

namespace demodata {

struct Options {
    quint32 seed = 20240611;
    int people = 320;       // spread over the groups
    int groups = 14;        // keys 1..groups
    bool keyOneFree = false;
    bool evenGroups = false;  // people dealt to the groups in turn (equal sizes), not at random
};

// Fills an empty data file (open connection) in one transaction.
bool fill(QSqlDatabase& database, const Options& options, QString* error);

}  // namespace demodata
