#pragma once
// The saved queries of our data files (data/queries.sql) as record sets open them: the order each
// lists its rows in, and where the updatable ones write.
//
//   qryCompanyGroup                      writes to Groups (key GroupID)
//   qryMBTI, qryAllNameSort, qryAllData  write to MBTI (key PartID); qryAllData's PrintGroup and
//                                        "Groups.PrintMe" go to the person's row of Groups, and
//                                        "MBTI.PrintMe" to MBTI.PrintMe
//   qryGroups, qryNames, CompanyG        read-only
//
// Their computed columns (CompanyGroup, Name, FullName, CGForm) are read-only.
//
//   db::RecordSet rs;
//   rs.open(database, session::savedQuery(QStringLiteral("qryMBTI")), {{"GroupID", gGroupID}});

#include "platform/db/RecordSetStore.h"

#include <QString>

namespace session {

// The saved query `name` (without regard to case). Any other name is opened as it stands: a table
// writes to itself, a view is read-only.
db::RecordSource savedQuery(const QString& name);

}  // namespace session
