#pragma once
// Copying or moving one group with all its people from the current data file into another data
// file: a new file made from the template, or an existing data file.
//
// The whole copy runs in one transaction over both files (the target is attached to the source's
// connection), so it lands whole or not at all; a move into an existing file deletes the source
// rows in the same transaction, and only when the target holds every person of the group. A person whose PartID
// the target already holds gets a new number there.

#include "platform/files/OutputFile.h"

#include <QString>
#include <QtGlobal>

namespace groups {

// The refused characters of a new file's name, tested one by one in this order.
inline const QString kRefusedCharacters = QStringLiteral("/*?<>|");

// A new file's path with ".mdb" appended unless its last four characters already are ".mdb"
// (compared without regard to case).
QString withDataExtension(const QString& path);
// Whether the path names no file yet: it ends in a folder separator.
bool endsInSeparator(const QString& path);
// The first refused character in the file name part of the path, or a null QChar.
QChar refusedCharacter(const QString& path);
// Whether the path is one of the program's own database files (the template, the front end, the
// couples database), compared as canonical paths.
bool isProgramDatabase(const QString& path);

struct GroupCopyResult {
    bool ok = false;
    bool cancelled = false;  // the person stopped it: nothing was changed
    int people = 0;          // people copied or moved
    qint16 newKey = 0;       // the group's key in the target
    QString target;          // the file that received the group (a new one under the name it took)
    QString error;           // why it failed, in words the person can act on
    // A move into a new file that was copied but stayed in the current data file too: why.
    QString notDeleted;
};

// Copies (or with `move`, moves) group `groupId` of the current data file into `target`, with
// progress that can be cancelled until the group is in the target for good. With `newFile`,
// `target` must name nothing yet: the new file is made from the template under a hidden name
// beside it and takes that name only once the group is in it and saved, so that a copy cut off at
// any moment leaves nothing under the name. When a file stands under the name by then,
// `anotherName` is asked for another one (no answer: cancelled), and the finished file takes it. A
// move into a new file deletes the group from the current data file only once the new file has
// its name, and only as it was copied. Shows nothing but the progress.
GroupCopyResult copyGroup(qint16 groupId, const QString& target, bool newFile, bool move,
                          const files::AnotherName& anotherName = {});

}  // namespace groups
