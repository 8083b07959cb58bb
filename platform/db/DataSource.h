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
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace db {

inline const QString kFrontEndSource = QStringLiteral("Korvaning RaduRer");
inline const QString kCouplesSource = QStringLiteral("Velmora");
inline const QString kWorkshopSource = QStringLiteral("WorkshopGroups");

// Opens a new connection to the named data source. The front-end name opens the per-user front end
// (frontEndPath() in UserFiles.h) unless overridden. On failure the returned database is not open
// and `error` says what went wrong in words the person can act on. Each call gives a connection
// of its own (a unique connection name); close it with closeConnection().
// The front end's connection gets every saved query, or only those `savedQueries` names: each is
// made again on every open, and a short report spares the time of the ones it never reads.
QSqlDatabase openDataSource(const QString& name, QString* error,
                            const std::optional<QStringList>& savedQueries = std::nullopt);

// The statement that makes the saved query `name` a temporary view of a connection, as every open
// makes it; empty when there is no saved query of that name.
QByteArray savedQueryStatement(const QString& name);

// Opens a data file directly, with the saved queries available over its tables, as the front end
// gives them for the current data file.
QSqlDatabase openDataFile(const QString& path, QString* error,
                          const std::optional<QStringList>& savedQueries = std::nullopt);

// Opens the front-end file with its linked data file attached, so that Groups, MBTI and the saved
// queries resolve to that data file. Refuses a front end or data file that is not ours, a missing
// data file, and links that disagree, each with a message the person can act on.
QSqlDatabase openFrontEnd(const QString& frontEnd, QString* error,
                          const std::optional<QStringList>& savedQueries = std::nullopt);
// Whether `frontEnd` is there and is a front-end file of ours.
bool checkFrontEnd(const QString& frontEnd, QString* error);
// The data file the front end links to (both tables link to the same file).
bool linkedDataFile(const QString& frontEnd, QString* dataFile, QString* error);
// Whether the front end is ours and links both tables to no file yet (as shipped).
bool isUnlinkedFrontEnd(const QString& frontEnd);
// Points both links of the front end at `dataFile` in one transaction: both or neither change.
// The caller checks the data file first (checkDataFile in FileFormat.h).
bool relinkFrontEnd(const QString& frontEnd, const QString& dataFile, QString* error);

// Points a data source name at a file of the caller's choice (tests, the command-line report tool).
// For the front-end name the file is a data file, opened as openDataFile() opens it. An empty
// path removes the override.
void overrideDataSource(const QString& name, const QString& path);

// A data source whose file a part of the program above looks after: `file` gives its path, made
// ready first when needed, or an empty path with the reason in `error`. An override comes first.
void provideDataSource(const QString& name, std::function<QString(QString* error)> file);

void closeConnection(QSqlDatabase& database);

// A connection the windows of one chain share: the window that starts the chain opens it, each
// window hands it to the next it opens ("close this window and show the next"), and the last one
// to let it go closes it. Copies share one connection.
//
//   db::Connection c = db::Connection::reuseOrOpen(given, db::kFrontEndSource);
//   if (!c.isOpen()) show(c.error());
//   rs.open(c.database(), "qryMBTI", ...);   // close the record sets before the last copy goes
class Connection {
public:
    Connection() = default;

    // A new connection to a named data source (openDataSource).
    static Connection open(const QString& source);
    // `given` when it is open, otherwise a new connection to `source`.
    static Connection reuseOrOpen(const Connection& given, const QString& source);

    bool isOpen() const;
    // The connection's database; an invalid one when none was opened.
    QSqlDatabase database() const;
    // Why it is not open, in words the person can act on.
    QString error() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

}  // namespace db
