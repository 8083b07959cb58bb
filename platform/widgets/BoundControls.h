#pragma once
// Boxes bound to fields of the current record of a record set (the "data control"): the boxes
// are mapped onto the set's model (QDataWidgetMapper), so the grid and the boxes share one
// binding. The control shows the current record in every bound box when it reloads; on a save
// the boxes go into the pending record, which is then written to the file. A box keeps its raw
// text: "", " ", "0", "00" and "-1" stay apart.
//
//   widgets::DataControl data(&recordSet);
//   auto* box = new widgets::BoundBox("txtGender", "GENDER", widgets::BoundBox::Text, "mMfF");
//   data.bind(box);
//   data.reload();                       // after a move
//   rs.edit(); data.submit(&error);      // every box into its field, and the record written

#include "platform/db/RecordSet.h"
#include "platform/db/RecordSetModel.h"

#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QString>

class QDataWidgetMapper;

namespace widgets {

// Dates are stored as ISO text (yyyy-MM-dd) and shown in the person's short date format with a
// four-digit year (the C locale shows ISO).
QString dateDisplayFormat();
// Stored text to the shown text; text that is not an ISO date is shown as it stands.
QString dateToDisplay(const QVariant& stored);
// Shown text to ISO text; "" for an empty box; a null string when the text is not a date.
QString dateFromDisplay(const QString& shown);

class BoundBox : public QLineEdit {
    Q_OBJECT
public:
    enum Kind {
        Text,    // written as typed ("" stays "")
        Name,    // text: letters, spaces and the given punctuation
        Number,  // whole numbers: digits and a leading minus; an empty box writes NULL
        Date,    // see dateDisplayFormat(); an empty box writes NULL
    };

    // `characters`: the only characters typing may enter (empty: any). Number and Date boxes have
    // their own sets. A field name of "" leaves the box unbound (a plain box).
    BoundBox(const QString& name, const QString& field, Kind kind, const QString& characters = {},
             QWidget* parent = nullptr);

    QString field() const { return m_field; }
    Kind kind() const { return m_kind; }

    // The value to store for the box's text; false (with `error`) for a date box whose text is not
    // a date.
    bool storedValue(QVariant* value, QString* error) const;
    // Shows a stored value.
    void showStored(const QVariant& value);
    // Whether the box holds the text it was last shown from the record (an empty box shows NULL
    // and empty text alike); never true before it was shown one.
    bool isUntouched() const { return m_hasShown && text() == m_loaded; }

signals:
    // A date box refused what was typed, which it keeps (writeBoxes refuses it until corrected).
    void invalidDate();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void checkDate();

    QString m_field;
    Kind m_kind;
    QString m_accepted;  // a date box's text when it last held a date (or nothing)
    QString m_loaded;    // the text last shown from the record
    bool m_hasShown = false;
};

class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(db::RecordSet* recordSet, QObject* parent = nullptr);

    db::RecordSet& recordSet() { return *m_rs; }
    const db::RecordSet& recordSet() const { return *m_rs; }
    // The model the boxes are mapped onto (the set's): one column per bound field.
    db::RecordSetModel* model() const { return m_rs->model(); }

    // `caption`: how messages name the field (its name when none is given).
    void bind(BoundBox* box, const QString& caption = {});
    QList<BoundBox*> boxes() const { return m_boxes; }

    // Every bound box shows its field of the current record (or of the pending record); with no
    // current record the boxes are emptied. Brings the model along with the set first (moves,
    // addNew, edit and requery are done on the set directly). Emits currentChanged().
    void reload();
    // Every bound box shows its field as reload() does, while what they held before still counts
    // as typing (isDirty() keeps comparing with what they held at the last reload).
    void refresh();
    // Every bound box into its field of the pending record (edit() or addNew() first); an edit of
    // a stored record takes only the boxes changed since they were shown (isUntouched). On a date
    // that is not a date or a field the record refuses, nothing more is written and false is
    // returned with the reason.
    bool writeBoxes(QString* error);
    // The boxes into the pending record as writeBoxes() does, then the record is written to the
    // file. On a refusal the record stays pending and false is returned with the reason. The boxes
    // keep what was typed until the control reloads.
    bool submit(QString* error);

    // Whether any box differs from what it held when the control last reloaded or markClean() ran.
    bool isDirty() const;
    void markClean();

signals:
    void currentChanged();

private:
    friend class BoundBoxDelegate;
    void showRow(int row);
    int currentRow() const;

    db::RecordSet* m_rs;
    QDataWidgetMapper* m_mapper;
    QList<BoundBox*> m_boxes;
    QStringList m_clean;
    // The boxes show the record when the control reloads, and only then: between two reloads they
    // hold what is typed, also while it is written and after the file refused it.
    bool m_showing = false;
};

}  // namespace widgets
