#include "platform/widgets/BoundControls.h"

#include <QDate>
#include <QFocusEvent>
#include <QLocale>
#include <QRegularExpressionValidator>

namespace db {

namespace {

const QString kIso = QStringLiteral("yyyy-MM-dd");

QString charactersPattern(const QString& characters)
{
    return QStringLiteral("[%1]*").arg(QRegularExpression::escape(characters));
}

}  // namespace

QString dateDisplayFormat()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return kIso;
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
    const QDate date = QDate::fromString(text.left(10), kIso);
    if (!date.isValid())
        return text;
    return QLocale().toString(date, dateDisplayFormat());
}

QString dateFromDisplay(const QString& shown)
{
    const QString text = shown.trimmed();
    if (text.isEmpty())
        return QStringLiteral("");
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
    if (!pattern.isEmpty())
        setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    if (kind == Date)
        connect(this, &QLineEdit::editingFinished, this, &BoundBox::checkDate);
}

void BoundBox::focusInEvent(QFocusEvent* event)
{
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
    setText(m_accepted);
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
        m_loaded = text();
    } else {
        setText(value.isNull() ? QString() : value.toString());
    }
    setCursorPosition(0);
}

DataControl::DataControl(RecordSet* recordSet, QObject* parent) : QObject(parent), m_rs(recordSet) {}

void DataControl::bind(BoundBox* box) { m_boxes << box; }

void DataControl::reload()
{
    const bool current = m_rs->editMode() != RecordSet::EditMode::None || (!m_rs->bof() && !m_rs->eof());
    for (BoundBox* box : m_boxes) {
        if (box->field().isEmpty())
            continue;
        box->showStored(current && m_rs->hasField(box->field()) ? m_rs->value(box->field()) : QVariant());
    }
    markClean();
    emit currentChanged();
}

bool DataControl::writeBoxes(QString* error)
{
    for (BoundBox* box : m_boxes) {
        if (box->field().isEmpty() || !m_rs->hasField(box->field()))
            continue;
        QVariant value;
        if (!box->storedValue(&value, error))
            return false;
        if (!m_rs->setValue(box->field(), value)) {
            if (error)
                *error = m_rs->lastError();
            return false;
        }
    }
    return true;
}

bool DataControl::isDirty() const
{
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

}  // namespace db
