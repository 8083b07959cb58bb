/*
 * Turns the field names of a data view into the words a person reads, by searching one constant
 * table of view, field and caption without regard to case. One lookup lists the fields offered for
 * a view: the table gives wording and order, and the view's own list of selectable fields decides
 * which rows stay. The other finds a single caption and does not ask whether the field is
 * selectable. Nothing is changed at run time, so calls do not depend on each other.
 */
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
    // Fields of the record window the view does not read (never offered to choose by).
    {"people", "RACE", "Race/Ethnicity"},
    {"people", "NOTES", "Notes"},
    {"people", "EIDISCREP", "E/I Incons."},
    {"people", "SNDISCREP", "S/N Incons."},
    {"people", "TFDISCREP", "T/F Incons."},
    {"people", "JPDISCREP", "J/P Incons."},
    {"people", "ERaw", "Raw Points E"},
    {"people", "IRaw", "Raw Points I"},
    {"people", "SRaw", "Raw Points S"},
    {"people", "NRaw", "Raw Points N"},
    {"people", "TRaw", "Raw Points T"},
    {"people", "FRaw", "Raw Points F"},
    {"people", "JRaw", "Raw Points J"},
    {"people", "PRaw", "Raw Points P"},
    {"people", "ERawDiscrep", "Raw Points E WP"},
    {"people", "IRawDiscrep", "Raw Points I WP"},
    {"people", "SRawDiscrep", "Raw Points S WP"},
    {"people", "NRawDiscrep", "Raw Points N WP"},
    {"people", "TRawDiscrep", "Raw Points T WP"},
    {"people", "FRawDiscrep", "Raw Points F WP"},
    {"people", "JRawDiscrep", "Raw Points J WP"},
    {"people", "PRawDiscrep", "Raw Points P WP"},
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
    // A row must pass both tests: a selectable field without a row here is left out silently, and
    // a row whose field the view does not offer is skipped. Rows are not checked for duplicates,
    // so a field entered twice would be listed twice.
    for (const Entry& e : kCaptions)
        if (view.compare(QLatin1String(e.view), Qt::CaseInsensitive) == 0
            && selectable.contains(QLatin1String(e.field), Qt::CaseInsensitive))
            list.append({QLatin1String(e.field), QLatin1String(e.caption)});
    return list;
}

QString fieldCaption(const QString& view, const QString& field)
{
    // The first matching row wins. "race" in "People" gives "Race/Ethnicity", while the same field
    // in "groups" matches no row.
    for (const Entry& e : kCaptions)
        if (view.compare(QLatin1String(e.view), Qt::CaseInsensitive) == 0
            && field.compare(QLatin1String(e.field), Qt::CaseInsensitive) == 0)
            return QLatin1String(e.caption);
    // An unknown view and an unknown field end alike in an empty string.
    return {};
}

}  // namespace reportengine
