#pragma once
// Copying the groups and people of an old data file into a new data file made from the template,
// in one transaction: the new file holds every row that could be copied, or it is not there.

#include "platform/db/OldDataReader.h"
#include "platform/files/OutputFile.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace ui {
class Progress;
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
    QStringList notCopiedFields;        // "Table.Field" of the old file that are not copied
    int groupsWithoutForm = 0;          // groups copied without a Form letter: PCI groups now

    int groupsNotCopied() const;
    int peopleNotCopied() const;
    // "Groups not copied: ..." and "People not copied: ..." with their reasons, for those there are.
    QStringList notCopiedLines() const;
};

// NameTaken: a file stood under the new file's name before anything was made; that file was left
// alone. Cancelled also when a file appeared under the name meanwhile and no other name was given.
enum class CopyStatus { Done, Failed, Cancelled, NameTaken };

struct CopyResult {
    CopyStatus status = CopyStatus::Failed;
    QString error;  // Failed: the reason in words the person can act on
    QString newFile;  // Done: the new file, under the name it was given at the end
    CopyTally tally;
};

// The old tables the import reads, each with the fields it copies.
QList<db::OldTableRequest> oldTables();

// The progress window of one import, from the moment the old file is opened to its last row.
class ImportProgress {
public:
    ImportProgress();
    ~ImportProgress();
    // While the old file is opened or read: false once the person has cancelled.
    bool keepGoing();
    // `done` of `total` rows copied (`total` 0 or less: unknown); false once the person has cancelled.
    bool copied(qint64 done, qint64 total);
    bool cancelled() const { return m_cancelled; }

private:
    std::unique_ptr<ui::Progress> m_progress;
    qint64 m_shown = 0;
    bool m_cancelled = false;
};

// Makes `newFile` as a copy of `templateFile` and copies the rows of the old tables Groups and
// MBTI into it, keys kept, with progress that can be cancelled. The file is made under a hidden
// name of its own beside `newFile` and takes that name only once the copy is complete and saved,
// after the last step of the progress: stopped at any moment before, by a failure, a cancel or the
// end of the program, it leaves nothing under `newFile`. When a file stands under that name by
// then, `anotherName` is asked for another one and the finished file takes it, without a second
// copy (no answer: Cancelled). Fails before making anything when the old file (`oldFile`, read
// by `old`) lacks either table or their keys, and fails when it has rows but not one of them could
// be copied.
CopyResult copyOldData(db::OldDataReader& old, const QString& oldFile, const QString& templateFile,
                       const QString& newFile, ImportProgress& progress, const files::AnotherName& anotherName = {});

// The whole copy from the old file `oldFile`: opens it (the progress window shows from then on)
// and copies it as copyOldData does. Nothing is made when the old file cannot be read.
CopyResult importOldFile(const QString& oldFile, const QString& templateFile, const QString& newFile,
                         const files::AnotherName& anotherName = {});

}  // namespace importer
