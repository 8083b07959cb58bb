#pragma once
// How a save or a deletion goes on when its record was changed or deleted elsewhere since it was
// read (another copy of the program, another program on the same file). The window that writes
// hands a settler to its record set (RecordSet::setConflictSettler); the set asks it once for each
// such meeting and does what it answers. Without a settler nothing is written, and the refusal is
// told like any other.

#include <QList>
#include <QString>
#include <QVariant>

namespace db {

// What a save or deletion found, with the fields named as the window shows them.
struct RecordConflict {
    enum class Kind {
        Changed,  // the record now differs from what was read
        Deleted,  // the record is no longer in the file
    };
    struct Field {
        QString field;    // its name in the rows
        QString caption;  // the window's caption of the field, or its name in the file
        QVariant read;    // when the record was read
        QVariant stored;  // in the file now
        QVariant yours;   // what the save would store (a deletion: as read)
        bool typed = false;  // the save changes this field; otherwise it keeps what is stored now
    };
    Kind kind = Kind::Changed;
    bool deleting = false;
    QString name;         // the record by its name fields as read ("Ann Berg"); empty when it has none
    QList<Field> fields;  // Changed: every field that differs from the record as read
};

class ConflictSettler {
public:
    enum class Choice {
        Write,  // a save: store what was typed over what is stored now (a deleted record: add it
                // again as new); a deletion: delete the record as it is now
        Drop,   // drop what was typed, or keep the record; the rows show what is stored now
        Keep,   // a save: keep what was typed pending, unsaved
    };
    virtual ~ConflictSettler() = default;
    // A deletion of a record already deleted elsewhere is done: the answer is not asked for.
    virtual Choice settle(const RecordConflict& conflict) = 0;
};

}  // namespace db
