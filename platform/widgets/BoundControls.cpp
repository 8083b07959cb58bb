/*
 * Binds line edits to the fields of a record set's current row, with separate ways in and out.
 * Showing goes through a QDataWidgetMapper, whose delegate hands the model's stored value to the
 * box. Writing bypasses the mapper: each box turns its text into a value, which the control sets
 * on the model's current or new row. The usual order is bind, reload after a move, edit or add on
 * the set, then submit. Two baselines stay apart: the text a box last showed decides what an edit
 * writes, and the texts at the last markClean() decide whether anything is dirty.
 */
#include "platform/widgets/BoundControls.h"

#include <QDataWidgetMapper>
#include <QDate>
#include <QFocusEvent>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace widgets {

namespace {

const QString kIso = QStringLiteral("yyyy-MM-dd");

// "mMfF" becomes "[mMfF]*". Escaping keeps a "]" or "-" among the characters literal, and the star
// lets the box be empty.
QString charactersPattern(const QString& characters)
{
    return QStringLiteral("[%1]*").arg(QRegularExpression::escape(characters));
}

}  // namespace

// Shows a stored value in a bound box (the mapper only shows: the boxes go into the record
// through writeBoxes()). The boxes handle their own keys: no Tab, Return or Escape is taken from
// them, as a view's editors would.
class BoundBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit BoundBoxDelegate(DataControl* control) : QStyledItemDelegate(control), m_control(control) {}

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = qobject_cast<BoundBox*>(editor);
        // The mapper also refills boxes when the model's data changes, as it does while
        // writeBoxes() sets one field after another. Without the m_showing test that would replace
        // text still waiting to be written.
        if (box && m_control->m_showing)
            box->showStored(index.data(db::RecordSetModel::StoredRole));
    }

protected:
    bool eventFilter(QObject*, QEvent*) override { return false; }

private:
    DataControl* m_control;
};

QString dateDisplayFormat()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return kIso;
    // "M/d/yy" becomes "M/d/yyyy"; a format that already has four is left alone, since the
    // replacement would double them.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Birth dates need the century.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString dateToDisplay(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    const QString text = stored.toString();
    // Ten characters are the length of yyyy-MM-dd, so "1980-05-07 00:00:00" is shown as its date
    // alone.
    const QDate date = QDate::fromString(text.left(10), kIso);
    if (!date.isValid())
        return text;
    return QLocale().toString(date, dateDisplayFormat());
}

QString dateFromDisplay(const QString& shown)
{
    const QString text = shown.trimmed();
    // Empty but not null: callers take a null string for "not a date" and an empty one for "no
    // date".
    if (text.isEmpty())
        return QStringLiteral("");
    // The display format is tried first, then ISO, so 1980-05-07 can be typed under any locale.
    QDate date = QLocale().toDate(text, dateDisplayFormat());
    if (!date.isValid())
        date = QDate::fromString(text, kIso);
    if (!date.isValid())
        return {};
    return date.toString(kIso);
}

BoundBox::BoundBox(const QString& name, const QString& field, Kind kind, const QString& characters,
                   QWidget* parent)
    : QLineEdit(parent), m_field(field), m_kind(kind)
{
    setObjectName(name);
    QString pattern;
    if (kind == Number)
        pattern = QStringLiteral("-?[0-9]*");
    else if (kind == Date)
        pattern = QStringLiteral("[0-9\\p{L} ./\\-]*");
    else if (kind == Name)
        pattern = QStringLiteral("[\\p{L}\\p{M} %1]*").arg(QRegularExpression::escape(characters));
    else if (!characters.isEmpty())
        pattern = charactersPattern(characters);
    // The validator limits typing only. Text set by showStored() may hold other characters, so
    // storedValue() still has to cope with them.
    if (!pattern.isEmpty())
        setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    if (kind == Date)
        connect(this, &QLineEdit::editingFinished, this, &BoundBox::checkDate);
}

void BoundBox::focusInEvent(QFocusEvent* event)
{
    // Covers text the program set without showStored(). An empty box counts as accepted too, while
    // text that is no date leaves the earlier baseline in place.
    if (m_kind == Date && !dateFromDisplay(text()).isNull())
        m_accepted = text();
    QLineEdit::focusInEvent(event);
}

void BoundBox::checkDate()
{
    // Only what was typed is checked: a stored text that is no date is left alone.
    if (text() == m_accepted)
        return;
    if (!dateFromDisplay(text()).isNull()) {
        m_accepted = text();
        return;
    }
    // What was typed stays, to be corrected; the write refuses it meanwhile.
    emit invalidDate();
}

bool BoundBox::storedValue(QVariant* value, QString* error) const
{
    const QString t = text();
    switch (m_kind) {
    case Text:
    case Name:
        *value = t.isNull() ? QStringLiteral("") : t;
        return true;
    case Number: {
        bool ok = false;
        // A lone "-" passes the validator but is no int, nor is a number beyond the int range;
        // both go on as text, while "007" becomes 7.
        const int n = t.trimmed().toInt(&ok);
        if (t.trimmed().isEmpty())
            *value = QVariant();
        else
            *value = ok ? QVariant(n) : QVariant(t);
        return true;
    }
    case Date: {
        const QString iso = dateFromDisplay(t);
        if (iso.isNull() && t == m_loaded) {
            *value = t;  // stored that way by someone else; written back unchanged
            return true;
        }
        if (iso.isNull()) {
            if (error)
                *error = QStringLiteral("\"%1\" is not a valid date.").arg(t);
            return false;
        }
        *value = iso.isEmpty() ? QVariant() : QVariant(iso);
        return true;
    }
    }
    return false;
}

void BoundBox::showStored(const QVariant& value)
{
    if (m_kind == Date) {
        setText(dateToDisplay(value));
        m_accepted = text();
    } else {
        setText(value.isNull() ? QString() : value.toString());
    }
    // Read back from the box after setText(), because isUntouched() compares with what the box
    // really holds, not with the stored value.
    m_loaded = text();
    m_hasShown = true;
    setCursorPosition(0);
}

DataControl::DataControl(db::RecordSet* recordSet, QObject* parent)
    : QObject(parent), m_rs(recordSet), m_mapper(new QDataWidgetMapper(this))
{
    m_mapper->setModel(recordSet->model());
    // Set before bind() adds any mapping, because the mapper installs its current delegate as the
    // event filter of each box it maps. ManualSubmit keeps the mapper from writing when a box
    // loses focus.
    m_mapper->setItemDelegate(new BoundBoxDelegate(this));
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
}

void DataControl::bind(BoundBox* box, const QString& caption)
{
    // A box without a field is listed too: it is never shown or written from here, but it counts
    // for isDirty().
    m_boxes << box;
    if (box->field().isEmpty())
        return;
    db::RecordSetModel* records = model();
    int column = records->columnOf(box->field());
    if (column < 0) {
        QList<db::GridColumn> columns = records->columns();
        columns.append({caption.isEmpty() ? box->field() : caption, box->field()});
        records->setColumns(columns);
        column = int(columns.size()) - 1;
    }
    m_mapper->addMapping(box, column);
}

void DataControl::showRow(int row)
{
    if (row >= 0) {
        // Opens the delegate for this call only; the flag falls back to its former value on
        // leaving the block.
        const QScopedValueRollback showing(m_showing, true);
        m_mapper->setCurrentIndex(row);
        return;
    }
    for (BoundBox* box : m_boxes)
        if (!box->field().isEmpty())
            box->showStored(QVariant());
}

// The set's current row as the model shows it: the pending new row, or the current stored one.
int DataControl::currentRow() const
{
    if (model()->hasNewRow())
        return model()->newRowIndex();
    return m_rs->hasCurrentRow() ? m_rs->position() : -1;
}

// markClean() must come after the boxes are filled. As refresh() emits currentChanged() first, box
// text that a directly connected slot sets still counts as clean.
void DataControl::reload()
{
    refresh();
    markClean();
}

void DataControl::refresh()
{
    showRow(currentRow());
    emit currentChanged();
}

bool DataControl::writeBoxes(QString* error)
{
    if (m_rs->editMode() == db::RecordSet::EditMode::None) {
        if (error)
            *error = QStringLiteral("The record is not being edited: use Edit or Add first.");
        return false;
    }
    // The boxes are checked before any is written: a date that is not a date writes nothing.
    for (BoundBox* box : m_boxes) {
        QVariant value;
        // Untouched boxes are checked as well; a stored text that is no date passes because it
        // equals the text last shown.
        if (!box->field().isEmpty() && m_rs->hasField(box->field()) && !box->storedValue(&value, error))
            return false;
    }
    const int row = currentRow();
    if (row < 0) {
        if (error)
            *error = m_rs->lastError();
        return false;
    }
    db::RecordSetModel* records = model();
    // A box showing what the record gave it changes nothing, and writes nothing over what another
    // copy of the program may have stored since.
    const bool editing = m_rs->editMode() == db::RecordSet::EditMode::Edit;
    for (BoundBox* box : m_boxes) {
        // A new record takes every box, touched or not: an empty Text box stores "", an empty
        // Number or Date box NULL.
        if (box->field().isEmpty() || !m_rs->hasField(box->field()) || (editing && box->isUntouched()))
            continue;
        QVariant value;
        // The result needs no test, since the first loop has already accepted this text.
        box->storedValue(&value, nullptr);
        // A refusal here stops the loop, but fields set before it keep their new values in the
        // pending record.
        if (!records->setData(records->index(row, records->columnOf(box->field())), value,
                              db::RecordSetModel::StoredRole)) {
            if (error)
                *error = records->lastError();
            return false;
        }
    }
    return true;
}

bool DataControl::submit(QString* error)
{
    // Success neither reloads nor marks clean: isDirty() goes on comparing with the old texts
    // until the caller does one of them.
    if (!writeBoxes(error))
        return false;
    if (model()->submit())
        return true;
    if (error)
        *error = model()->lastError();
    return false;
}

bool DataControl::isDirty() const
{
    // Texts are paired with boxes by position, which holds because boxes are only appended. A box
    // bound since the last markClean() has no partner and counts as dirty.
    for (int i = 0; i < m_boxes.size(); ++i)
        if (i >= m_clean.size() || m_boxes[i]->text() != m_clean[i])
            return true;
    return false;
}

void DataControl::markClean()
{
    m_clean.clear();
    for (BoundBox* box : m_boxes)
        m_clean << box->text();
}

}  // namespace widgets

#include "BoundControls.moc"
