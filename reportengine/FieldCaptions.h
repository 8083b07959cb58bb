#pragma once
// The names a person knows the fields of a data view by: for a person's own fields the labels of
// the record window ("First Name", "E/I Score"), for the rest the words of the windows and reports
// that show them. The query dialog lists the fields by these names and builds its selection on the
// field names underneath.

#include <QList>
#include <QString>

namespace reportengine {

struct FieldCaption {
    QString field;    // the view's field, as a selection names it
    QString caption;  // what the person reads
};

// The fields of `view` a person can choose records by, in the order the record window shows them.
// Fields that mean nothing to a person (record numbers, the ticks of the pickers, the board's box
// letter, columns another field already gives) are left out.
QList<FieldCaption> queryFields(const QString& view);

// The name a person knows a field of `view` by, whether or not it can be chosen by; the fields of
// a person's record that the view does not read ("RACE", "ERaw") under the record window's labels
// too. Empty for a field without one (keys, ticks, answers).
QString fieldCaption(const QString& view, const QString& field);

}  // namespace reportengine
