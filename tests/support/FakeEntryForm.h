#pragma once
// An EntryForm over a map of box texts (by box name), recording every focus and change, for tests
// of the entry rules.

#include "entry/EntryForm.h"

#include <QMap>
#include <QStringList>
#include <functional>

namespace testsupport {

// The form kind a record window's label names ("Form G", "Form M", "PCI").
inline session::FormKind formKindOfCaption(const QString& caption)
{
    for (session::FormKind k : {session::FormKind::G, session::FormKind::M, session::FormKind::PCI})
        if (session::formKindCaption(k) == caption)
            return k;
    qFatal("no form kind is captioned %s", qPrintable(caption));
    return session::FormKind::G;
}

class FakeEntryForm : public entry::EntryForm {
public:
    QMap<QString, QString> boxes;
    session::FormKind kind = session::FormKind::G;
    QStringList focusLog;
    QStringList changed;
    std::function<void(const QString&)> onFocus;

    QString text(session::Field field) const override { return boxes.value(session::boxName(field)); }
    void setText(session::Field field, const QString& text) override
    {
        boxes[session::boxName(field)] = text;
        changed << session::boxName(field);
    }
    void focus(session::Field field) override
    {
        focusLog << session::boxName(field);
        if (onFocus)
            onFocus(session::boxName(field));
    }
    session::FormKind formKind() const override { return kind; }

    QString text(const QString& box) const { return boxes.value(box); }
    QString focused() const { return focusLog.isEmpty() ? QString() : focusLog.last(); }

    // "txtEI=E;txtEIScore=9": each pair sets one box ("box=" empties it).
    void apply(const QString& changes)
    {
        for (const QString& pair : changes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            boxes[pair.left(eq)] = pair.mid(eq + 1);
        }
    }
};

}  // namespace testsupport
