/*
 * Turns a query name into the record source that opens it, with its row order and write targets.
 * savedQuery searches a fixed table and returns a copy, so a caller may change what it gets
 * without touching the table.
 */
#include "session/SavedQueries.h"

#include <QList>

namespace session {

namespace {

const QList<db::RecordSource>& savedQueries()
{
    // A view's own ORDER BY is lost once a filter is put around it: each keeps its order here.
    const QStringList byName{QStringLiteral("LAST_NAME"), QStringLiteral("FIRST_NAME"), QStringLiteral("PartID")};
    // The key comes last in the order, so groups with equal names still list in a fixed order.
    const QStringList byGroup{QStringLiteral("Company"), QStringLiteral("Group"), QStringLiteral("GroupID")};
    const db::WritePlan people{QStringLiteral("MBTI"), {}};
    // Built once, on the first call. qryAllData names its targets column by column because PrintMe
    // exists in both MBTI and Groups, each with its own key.
    static const QList<db::RecordSource> list{
        {QStringLiteral("qryCompanyGroup"), byGroup, db::WritePlan{QStringLiteral("Groups"), {}}},
        {QStringLiteral("qryAllData"), byName,
         db::WritePlan{QStringLiteral("MBTI"),
                       {{QStringLiteral("MBTI.PrintMe"), QStringLiteral("MBTI"), QStringLiteral("PrintMe"),
                         QStringLiteral("PartID")},
                        {QStringLiteral("PrintGroup"), QStringLiteral("Groups"), QStringLiteral("PrintGroup"),
                         QStringLiteral("GroupID")},
                        {QStringLiteral("Groups.PrintMe"), QStringLiteral("Groups"), QStringLiteral("PrintMe"),
                         QStringLiteral("GroupID")}}}},
        {QStringLiteral("qryAllNameSort"), byName, people},
        {QStringLiteral("qryGroups"), {QStringLiteral("CompanyGroup"), QStringLiteral("GroupID")}, {}},
        {QStringLiteral("qryNames"), {QStringLiteral("LAST_NAME"), QStringLiteral("FullName"), QStringLiteral("PartID")}, {}},
        {QStringLiteral("qryMBTI"), byName, people},
        {QStringLiteral("CompanyG"), {}, {}},
    };
    return list;
}

}  // namespace

db::RecordSource savedQuery(const QString& name)
{
    // A match carries the table's spelling of the name, not the caller's.
    for (const db::RecordSource& query : savedQueries())
        if (query.name.compare(name, Qt::CaseInsensitive) == 0)
            return query;
    return {name, {}, {}};
}

}  // namespace session
