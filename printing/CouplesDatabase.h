#pragma once
// The couples database: the pair that the pair choosers hand to the partner reports. An SQLite file
// of our own kind (marked with kCouplesFileId) holding the table YouPartner with exactly one row.
//
// The program folder ships an empty one, Velmora.mdb, made at build time; the person's copy in the
// data folder is made from it at first use and is the one the data source "Velmora" names. The
// shipped file is never written.
//
// Every write is one transaction on a connection of its own, committed before it returns, so the
// report engine (which reads the file through the data source) sees it at its next run. The data
// source learns where the file is at the first read or write here, which comes before any run of
// a pair report.

#include <QString>
#include <QtGlobal>

namespace printing {

inline constexpr qint32 kCouplesFileId = 0x515A5250;  // "QZRP"
inline constexpr int kCouplesFileVersion = 1;

// The one row of YouPartner: the person the reports are printed for and the other person.
struct CouplePair {
    QString you, yei, ysn, ytf, yjp;
    QString partner, pei, psn, ptf, pjp;
    bool operator==(const CouplePair&) const = default;
    // The same pair from the other person's side.
    CouplePair swapped() const;
};

// A new couples database (the shipped template): the table and its one empty row. Fails when the
// file exists.
bool createCouplesDatabase(const QString& path, QString* error);

// The person's couples database in the data folder.
QString couplesDatabasePath();
// Makes the person's copy from the shipped template when it is not there yet and checks that the
// file is a couples database of ours. False with the reason in words the person can act on.
bool prepareCouplesDatabase(QString* error);

// The row as it stands, read through the data source "Velmora".
bool readCouplePair(CouplePair* pair, QString* error);
// Overwrites the one row (never adds one); all fields or none change.
bool writeCouplePair(const CouplePair& pair, QString* error);

}  // namespace printing
