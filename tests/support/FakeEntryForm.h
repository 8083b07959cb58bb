#pragma once
// An EntryForm over a map of box texts, recording every focus and change, for tests of the entry
// rules and the raw points scoring.

#include "entry/EntryForm.h"

#include <QMap>
#include <QStringList>
#include <functional>

namespace testsupport {

class FakeEntryForm : public EntryForm {
public:
    QMap<QString, QString> boxes;
    QString caption = QStringLiteral("Form G");
    QStringList focusLog;
    QStringList changed;
    std::function<void(const QString&)> onFocus;

    QString text(const QString& box) const override { return boxes.value(box); }
    void setText(const QString& box, const QString& text) override
    {
        boxes[box] = text;
        changed << box;
    }
    void focus(const QString& box) override
    {
        focusLog << box;
        if (onFocus)
            onFocus(box);
    }
    QString formCaption() const override { return caption; }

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
