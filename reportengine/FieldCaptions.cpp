#include "reportengine/FieldCaptions.h"

#include "reportengine/DataViews.h"

namespace reportengine {

namespace {

struct Entry {
    const char* view;
    const char* field;
    const char* caption;
};

// Record window order: the group band, the names, the scales, then the boxes on the right.
constexpr Entry kCaptions[] = {
    {"people", "Company", "Company"},
    {"people", "Group", "Group"},
    {"people", "FIRST_NAME", "First Name"},
    {"people", "LAST_NAME", "Last Name"},
    {"people", "GENDER", "Gender"},
    {"people", "EI", "E/I Scale"},
    {"people", "EISCORE", "E/I Score"},
    {"people", "SN", "S/N Scale"},
    {"people", "SNSCORE", "S/N Score"},
    {"people", "TF", "T/F Scale"},
    {"people", "TFSCORE", "T/F Score"},
    {"people", "JP", "J/P Scale"},
    {"people", "JPSCORE", "J/P Score"},
    {"people", "TAKE_DATE", "Date Taken"},
    {"people", "BIRTH_DATE", "Birth Date"},
    {"people", "EDUCATION", "Education"},
    {"people", "POSITION", "Position"},
    {"people", "TypeCode", "Type"},
    {"people", "Temperament", "Temperament"},
    {"people", "FunctionPair", "Function Pair"},
    {"people", "GroupForm", "Form"},
    {"groups", "Company", "Company"},
    {"groups", "Group", "Group"},
    {"groups", "Form", "Form"},
    {"groups", "People", "Group Size"},
    {"couple", "You", "Name"},
    {"couple", "YouType", "Type"},
    {"couple", "Partner", "Partner"},
    {"couple", "PartnerType", "Partner's Type"},
};

}  // namespace

QList<FieldCaption> queryFields(const QString& view)
{
    const QStringList selectable = selectableFields(view);
    QList<FieldCaption> list;
    for (const Entry& e : kCaptions)
        if (view.compare(QLatin1String(e.view), Qt::CaseInsensitive) == 0
            && selectable.contains(QLatin1String(e.field), Qt::CaseInsensitive))
            list.append({QLatin1String(e.field), QLatin1String(e.caption)});
    return list;
}

}  // namespace reportengine
