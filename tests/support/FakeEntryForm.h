#pragma once
// An EntryForm over a map of box texts (by box name), recording every focus and change, for tests
// of the entry rules.

#include "entry/EntryForm.h"

#include <QMap>
#include <QStringList>
#include <functional>

namespace testsupport {

// The form kind a record window's label names ("Form G", "Form M", "PCI").
inline mbti::FormKind formKindOfCaption(const QString& caption)
{
    for (mbti::FormKind k : {mbti::FormKind::G, mbti::FormKind::M, mbti::FormKind::PCI})
        if (mbti::caption(k) == caption)
            return k;
    qFatal("no form kind is captioned %s", qPrintable(caption));
    return mbti::FormKind::G;
}

class FakeEntryForm : public EntryForm {
public:
    QMap<QString, QString> boxes;
    mbti::FormKind kind = mbti::FormKind::G;
    QStringList focusLog;
    QStringList changed;
    std::function<void(const QString&)> onFocus;

    QString text(mbti::Field field) const override { return boxes.value(mbti::boxName(field)); }
    void setText(mbti::Field field, const QString& text) override
    {
        boxes[mbti::boxName(field)] = text;
        changed << mbti::boxName(field);
    }
    void focus(mbti::Field field) override
    {
        focusLog << mbti::boxName(field);
        if (onFocus)
            onFocus(mbti::boxName(field));
    }
    mbti::FormKind formKind() const override { return kind; }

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
