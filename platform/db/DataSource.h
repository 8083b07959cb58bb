#pragma once
// Data sources by name, as the rest of the program knows them:
//   "Korvaning RaduRer"  the front-end file: tables Groups and MBTI of the current data file and
//                        the saved queries (qryCompanyGroup, qryAllData, qryAllNameSort, qryGroups,
//                        qryNames, qryMBTI, CompanyG)
//   "Velmora"            the couples database of the program (table YouPartner)
//   "WorkshopGroups"     the workshop board's export
// No ODBC is involved: each name resolves to files through this layer.

#include <QSqlDatabase>
#include <QString>

namespace db {

inline const QString kFrontEndSource = QStringLiteral("Korvaning RaduRer");
inline const QString kCouplesSource = QStringLiteral("Velmora");
inline const QString kWorkshopSource = QStringLiteral("WorkshopGroups");

// Opens a new connection to the named data source. On failure the returned database is not open
// and `error` says what went wrong in words the person can act on. Each call gives a connection
// of its own (a unique connection name); close it with closeConnection().
QSqlDatabase openDataSource(const QString& name, QString* error);

// Opens a data file directly, with the saved queries available over its tables, as the front end
// gives them for the current data file.
QSqlDatabase openDataFile(const QString& path, QString* error);

// Points a data source name at a file of the caller's choice (tests, the command-line report tool).
// For the front-end name the file is a data file, opened as openDataFile() opens it. An empty
// path removes the override.
void overrideDataSource(const QString& name, const QString& path);

void closeConnection(QSqlDatabase& database);

}  // namespace db
