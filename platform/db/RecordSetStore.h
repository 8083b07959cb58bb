#pragma once
// The rows of a record set and their way back to the file. It reads a table, a view or a
// statement, keeps the rows, the current position and one pending row (an edit of a stored row
// or a new one), and writes the pending row or deletes the current row, each in one transaction:
// on failure nothing is written. It knows no table of its own: a table writes to itself, a view
// writes as the plan its caller hands in says, or not at all.
//
// The record is the unit of every write: a change of a stored row, and a deletion, first read the
// record as the file holds it now, inside the transaction that then writes (which takes the file's
// write lock first), and go on only when it is still the record that was read, every field of it.
// Otherwise nothing is written, the row as now stored is read again, and conflict() says what
// differs. The fields are compared as read, value for value, never by binding a read value back
// into SQL: text that is not valid UTF-8 or an empty BLOB does not come back the same that way.
// A change writes only the fields whose pending value differs from the row as read.
//
// The store signals nothing; its model (RecordSetModel) tells the views, and code walks it through
// db::RecordSet. Every call that can fail returns false and leaves a message for the person in
// lastError().

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

class QSqlError;
class QSqlQuery;

namespace db {

// One condition of an opening: the field equals the value (bound, never spliced).
struct Condition {
    QString field;
    QVariant value;
};

// Where the rows of a view are written. New rows and deletions go to `table`, found again by its
// primary key, which the view must deliver. Every column of the view that `table` has is written
// there, except those listed in `elsewhere`: each of them goes to the row of another table (or
// another column of the same one) found by that table's key column, whose value the view's column
// of the same name holds. Any other column is read-only.
struct WritePlan {
    struct Column {
        QString column;       // of the view
        QString table;        // the table written
        QString tableColumn;  // its column
        QString key;          // its key column
    };
    QString table;
    QList<Column> elsewhere;
};

// What a record set opens on, by name: a table or view of the connection (looked up in its
// schema without regard to case, never spliced from typed text). `order`: the fields its rows are
// sorted by when the caller asks for no order (a view's own ORDER BY does not outlive a filter).
// `writes`: where its rows are written; without it a table writes to itself and a view is
// read-only.
struct RecordSource {
    QString name;
    QStringList order;
    std::optional<WritePlan> writes;
};

// A write or deletion that found the row no longer as it was read.
struct WriteConflict {
    enum class Kind {
        None,
        Changed,  // stored values differ from those read (the pending row is kept)
        Deleted,  // the row is no longer in the file
    };
    struct Field {
        int field = -1;   // column of the rows
        QVariant stored;  // in the file now
        QVariant read;    // when the row was read
        QVariant yours;   // a write: pending; a deletion: as read
        bool typed = false;  // a write changes it (otherwise the pending row takes what is stored)
    };
    Kind kind = Kind::None;
    bool deleting = false;
    QList<Field> fields;  // Changed: every field of the record that differs from the row as read
};

// Whether a pending value stores what a field holds: a whole number and its digits are the same
// (boxes hand numbers over as text); NULL and empty text are not.
bool sameValue(const QVariant& a, const QVariant& b);

// Whether a statement failed because another connection holds the file locked (reading or
// writing); such a failure is told as busyReason(), never as a conflict.
bool isBusy(const QSqlError& error);
QString busyReason();

class RecordSetStore {
public:
    enum class Pending { None, Edit, Add };

    RecordSetStore();
    ~RecordSetStore();
    RecordSetStore(const RecordSetStore&) = delete;
    RecordSetStore& operator=(const RecordSetStore&) = delete;

    // Reading. See RecordSet::open() and openStatement(); positioned on the first row.
    bool open(const QSqlDatabase& database, const RecordSource& source, const QList<Condition>& where,
              const QStringList& orderBy);
    bool openStatement(const QSqlDatabase& database, const QString& sql, const QVariantList& params,
                       const RecordSource& writesAs);
    void close();
    bool requery();
    bool isOpen() const { return m_open; }
    QString source() const { return m_source; }
    bool isUpdatable() const { return m_open && !m_baseTable.isEmpty(); }
    // Whether the rows may be changed; when not, lastError() says so.
    bool mayChange() const;

    // The stored rows (none while closed) and their fields, found without regard to case.
    int rowCount() const { return m_open ? int(m_rows.size()) : 0; }
    QVariant at(int row, int field) const { return m_rows[row][field]; }
    QStringList fieldNames() const { return m_columns; }
    int fieldIndex(const QString& field) const;

    // Position: -1 before the first row, rowCount() after the last. After a deletion no row is
    // current until a move, and the row that followed the deleted one has taken its index.
    int position() const { return m_pos; }
    bool hasCurrentRow() const;
    bool bof() const;
    bool eof() const;
    // Moves without looking at a pending row; the caller drops that first.
    void moveTo(int row);
    // The row moveNext() goes to.
    int nextPosition() const;

    // A field of the current row (of the pending row while there is one), or of any stored row.
    QVariant value(const QString& field) const;
    QVariant valueAt(int row, const QString& field) const;

    // The pending row.
    Pending pending() const { return m_mode; }
    QVariant pendingValue(int field) const { return m_buffer.value(field); }
    bool startEdit();
    bool startAdd();
    void dropPending();
    bool setValue(const QString& field, const QVariant& value);
    // Sets a field of a pending edit as a fill for nothing (such as a single space where a box was
    // left empty): where another connection stored a value there since the row was read, that
    // stays, and is no conflict.
    bool setFill(const QString& field, const QVariant& value);
    // Writes the pending row, which then becomes a stored row (a new one at the end, current). On
    // failure it stays pending. `shared` tells whether columns of another table were written: every
    // row that belongs to the same row there shows them too. A change of a stored row writes the
    // fields that differ from the row as read, when the record is still as read; where another
    // connection changed it since (but for making the very changes pending here), or deleted it,
    // conflict() tells. On a changed row the current row is then what is stored now, and the
    // pending row keeps what was typed over it (a fill gives way to a value stored meanwhile);
    // written again, it is checked against what is stored now.
    bool write(bool* shared);
    // Deletes the current row's record from the file when it is still as read (conflict() tells
    // otherwise; a changed row is then read again, and a second deletion is checked against that).
    // takeCurrentRow() then drops it from the rows.
    bool deleteCurrent();
    void takeCurrentRow();
    // What the last write() or deleteCurrent() found when the row was no longer as read.
    const WriteConflict& conflict() const { return m_conflict; }
    // Whether the last write() or deleteCurrent() failed because the file was busy.
    bool wasBusy() const { return m_busy; }
    // A pending new row holding `values` (an edit of a row deleted elsewhere, kept as a new one).
    bool startAddWith(const QVector<QVariant>& values);

    QString lastError() const { return m_error; }
    bool fail(const QString& text) const;

private:
    // Where one column of the rows is written.
    struct Target {
        QString table;
        QString column;
        QString key;        // key column of the table
        int keyIndex = -1;  // column of the rows giving the key value
        bool primary = false;
    };
    // The changed columns of the pending row that go to one row of one table.
    struct TableWrite {
        QString table;
        QString key;
        int keyIndex = -1;
        QStringList columns;  // quoted
        QVariantList values;
        QList<int> fields;    // the columns of the rows they come from
    };

    bool begin(const QSqlDatabase& database);
    bool finish(const QString& name, const QString& type, const std::optional<WritePlan>& writes);
    bool resolve(const QString& name, QString* found, QString* type) const;
    QStringList tableColumns(const QString& table, QString* primaryKey) const;
    bool selectStatement(const QString& name, const QList<Condition>& where, const QStringList& order);
    void planWrites(const QString& writesAs, const QString& type, const std::optional<WritePlan>& writes);
    bool load();
    void startPending(Pending kind, const QVector<QVariant>& values);

    // How one statement of a write went.
    enum class Step { Done, Stale, Busy, Refused };

    bool isChange(int field) const;
    QList<TableWrite> pendingWrites(TableWrite* base) const;
    // Runs `body` in a transaction, written when it is Done, else rolled back.
    Step inTransaction(QString* why, const std::function<Step()>& body);
    // Whether the current row's record is still in the file as read (Done), inside the caller's
    // transaction; Stale, with the conflict and the rows as now stored, when it is not.
    Step checkRecord(bool deleting, QString* why);
    void takeStoredRow(const QVector<QVariant>& stored, bool deleting);
    Step writeBase(const TableWrite& base, QVariant* key, QString* why);
    Step writeElsewhere(const QList<TableWrite>& others, QString* why);
    Step runOnOneRow(const QString& sql, const QVariantList& values, QString* why);
    void keepWritten(const QVariant& key, const QList<TableWrite>& others);
    Step readStored(const QVariant& key, QVector<QVariant>* row, QString* why) const;
    QVector<QVariant> reread(const QVariant& key, const QVector<QVariant>& fallback) const;
    bool exec(QSqlQuery& q, const QString& sql, const QVariantList& values) const;
    Step statement(const QString& sql, QString* why = nullptr) const;
    // "The record could not be saved (or deleted): " and why, by how the write ended.
    bool refuse(bool deleting, Step step, const QString& why);
    bool refuse(bool deleting, const QString& why) const;

    QSqlDatabase m_database;
    bool m_open = false;
    QString m_source;       // resolved name of the table or view (or of writesAs)
    QString m_selectSql;
    QVariantList m_params;

    QStringList m_columns;
    QHash<QString, int> m_index;  // lower-case name -> column
    QHash<QString, int> m_exact;  // name as delivered -> column (the usual spelling, found without a copy)
    QVector<QVector<QVariant>> m_rows;
    int m_pos = -1;
    bool m_onDeleted = false;

    Pending m_mode = Pending::None;
    QVector<QVariant> m_buffer;
    QVector<bool> m_changed;
    QVector<bool> m_fill;

    QString m_baseTable;  // empty: read-only
    QString m_baseKey;    // key column of the base table
    int m_baseKeyIndex = -1;
    QVector<std::optional<Target>> m_targets;  // per column

    WriteConflict m_conflict;
    bool m_busy = false;
    mutable QString m_error;
};

}  // namespace db
