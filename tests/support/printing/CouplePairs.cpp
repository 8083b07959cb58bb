/*
 * Reads database rows back as flat string lists that tests can compare: one person of the saved
 * people query by position, and the pair in the couples database.
 */
#include "tests/support/printing/CouplePairs.h"

#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "printing/CouplesDatabase.h"
#include "session/SavedQueries.h"

namespace testsupport {

QStringList listedPerson(int row)
{
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    QStringList values;
    {
        // The inner block destroys the record set before its connection is closed.
        db::RecordSet set;
        if (set.open(database, session::savedQuery(QStringLiteral("qryAllData"))) && set.moveTo(row))
            for (const char* f : {"FIRST_NAME", "EI", "SN", "TF", "JP"})
                values << set.value(QLatin1String(f)).toString();
    }
    db::closeConnection(database);
    // Empty when the query does not open or has no such row.
    return values;
}

QStringList couplePairRow()
{
    printing::CouplePair p;
    QString error;
    if (!printing::readCouplePair(&p, &error))
        return {error};
    return {p.you, p.yei, p.ysn, p.ytf, p.yjp, p.partner, p.pei, p.psn, p.ptf, p.pjp};
}

}  // namespace testsupport
