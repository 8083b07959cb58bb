#pragma once
// Copying the groups and people of an old data file into a new data file made from the template,
// in one transaction: the new file holds every row that could be copied, or it is not there.

#include <QMap>
#include <QString>
#include <QStringList>

namespace db {
class OldDataReader;
}

namespace importer {

// What was copied and what was not, and why.
struct CopyTally {
    int groupsCopied = 0;
    int peopleCopied = 0;
    QMap<QString, int> groupsRefused;   // reason -> rows
    QMap<QString, int> peopleRefused;   // reason -> rows
    QMap<QString, int> valuesRefused;   // "Table.Field" -> values left as the template has them
    QStringList missingFields;          // "Table.Field" the old file does not have

    int groupsNotCopied() const;
    int peopleNotCopied() const;
};

enum class CopyStatus { Done, Failed, Cancelled };

struct CopyResult {
    CopyStatus status = CopyStatus::Failed;
    QString error;  // Failed: the reason in words the person can act on
    CopyTally tally;
};

// Makes `newFile` as a copy of `templateFile` and copies the rows of the old tables Groups and
// MBTI into it, keys kept, with progress that can be cancelled. On failure or cancel the new file
// is removed again. Fails before making anything when the old file lacks either table.
CopyResult copyOldData(db::OldDataReader& old, const QString& templateFile, const QString& newFile);

}  // namespace importer
