#pragma once
// The rows read from a table of an older data file, as every reader of such files hands them on.

#include <QString>
#include <QVariant>
#include <QVector>

namespace oldreader {

// One field of a row read from an old table.
struct OldField {
    enum State {
        Missing,     // the table has no column of that name
        Value,       // `value` holds it; a null QVariant is an empty field
        Unreadable,  // the column is there but its value could not be read; `problem` says why
    };
    State state = Missing;
    QVariant value;  // QString, qlonglong, double, bool, QDate or QDateTime
    QString problem;
};

// The fields of one row, in the order of the column names asked for.
using OldRow = QVector<OldField>;

}  // namespace oldreader
