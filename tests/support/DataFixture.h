#pragma once
// Small data files for tests: two groups, three people, made fresh by each test.
//   group 2 "Acme" / "Sales" (Form M): Ann Berg (ENFP), Carl Dahl (ISTJ)
//   group 3 "Acme" / "Board" (Form G): Eve Falk (INTJ)

#include "platform/db/RecordSetStore.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

class QSqlQuery;

namespace testsupport {

// A data file at `path` holding the groups and people above. Fails the test when it cannot.
bool makeDataFile(const QString& path);
// A front end at `path` linked to `dataFile`.
bool makeFrontEnd(const QString& path, const QString& dataFile);
// A data file in the test's data folder and the per-user front end linked to it; returns the
// data file's path ("" on failure).
QString makeLinkedFrontEnd(const QString& dataFileName = QStringLiteral("Fixture.mdb"));
// Runs one statement on a file as another program would: on a plain connection, past the program's
// checks, limits and windows. The first row it gives; `ok` false (with a warning) when it failed.
QVariantList runPlain(const QString& file, const QString& sql, const QVariantList& params = {}, bool* ok = nullptr);
// Reads one value straight from a data file (runPlain).
QVariant peek(const QString& dataFile, const QString& sql);
// Runs statements on a file with runPlain, until one fails; false then.
bool alterFile(const QString& path, const QStringList& statements);
// Statements that make a file of makeDataFile one made elsewhere, which the program refuses:
// MBTI.LAST_NAME computed whenever it is read, 900 million characters each time;
QStringList computedLastName();
// The NOTES of the person numbered 2 (Carl Dahl) stored two million characters long.
QStringList overlongNotes();
// The field `field` taken out of the table `table`, as a file made by another program may lack it.
QStringList withoutField(const QString& table, const QString& field);

// Every field of the people's table (MBTI), as the schema has them.
QStringList peopleFields();
// The saved queries qryMBTI, qryAllData (whose PrintGroup writes to Groups), qryNames and
// qryCompanyGroup as the platform's tests hand them to a record set: the order each lists its
// rows in, and where it writes. The program's own list of them is out of these tests' reach.
db::RecordSource fixtureQuery(const QString& name);

// Another program holding `file` busy for as long as it lives (or until release()): it has run
// `statements` ("BEGIN IMMEDIATE" to hold it writing; "BEGIN", then a SELECT, to hold it reading,
// so that no one can commit) and keeps its transaction open.
class OtherProgram {
public:
    OtherProgram(const QString& file, const QStringList& statements);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    // Whether every statement ran; otherwise why not.
    bool holds() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Rolls its transaction back and lets the file go.
    void release();

private:
    QString m_name;
    QString m_error;
    std::unique_ptr<QSqlQuery> m_held;  // a SELECT stepped once keeps its read lock while it lives
};

// Every connection of this process waits at most 50 ms for a busy file, not seconds.
void shortenBusyWaits();

}  // namespace testsupport
