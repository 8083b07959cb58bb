#pragma once
// Copying or moving one group with all its people from the current data file into another data
// file: a new file made from the template, or an existing data file.
//
// The whole copy runs in one transaction over both files (the target is attached to the source's
// connection), so it lands whole or not at all; a move deletes the source rows in the same
// transaction, and only when the target holds every person of the group. A person whose PartID
// the target already holds gets a new number there.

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
    int people = 0;       // people copied or moved
    qint16 newKey = 0;    // the group's key in the target
    QString error;        // why it failed, in words the person can act on
};

// Copies (or with `move`, moves) group `groupId` of the current data file into `target`. With
// `newFile`, the template is first copied to `target`, which must not exist yet; a failure then
// removes the new file again. Shows nothing.
GroupCopyResult copyGroup(qint16 groupId, const QString& target, bool newFile, bool move);

}  // namespace groups
