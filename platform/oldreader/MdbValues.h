#pragma once
// Turning what libmdb hands over for one field of a fetched row into a value. Kept apart from the
// libmdb calls so that it can be checked on values of every column type libmdb reads.

#include "platform/oldreader/OldRows.h"

#include <QByteArray>
#include <QDateTime>

namespace oldreader {

// One field of the current row as libmdb gives it.
struct RawField {
    int type = 0;           // libmdb's column type (MDB_TEXT, MDB_INT, ...)
    bool empty = true;      // nothing stored: libmdb binds empty text with a length of 0
    QByteArray text;        // the text libmdb bound for the field
    // MDB_FLOAT, MDB_DOUBLE and MDB_DATETIME: the stored number as libmdb reads it from the row
    // (its text for them follows the locale's decimal sign and, for dates, misreads days before
    // 1899-12-30). Dates count days since 1899-12-30 with the time of day as the fraction.
    double number = 0;
    bool truncated = false; // the bound text filled the whole bind buffer
};

// The field's value: text as QString; Byte, Integer and Long Integer as qlonglong; Single,
// Double, Currency and Decimal as double; Yes/No as bool; Date/Time as QDate when it has no time
// of day, else QDateTime. Binary and OLE fields, and values that cannot be read whole, are
// Unreadable with the reason.
OldField mapField(const RawField& raw);

// The older engine's date numbers: whole days from 1899-12-30, the time of day as the fraction
// (also for days before that date, whose fraction counts forward from midnight). Invalid outside
// the years 100 to 9999.
QDateTime dateTimeFromDays(double days);

}  // namespace oldreader
