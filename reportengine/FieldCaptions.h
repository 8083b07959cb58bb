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

}  // namespace reportengine
