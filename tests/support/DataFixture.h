#pragma once
// Small data files for tests: two groups, three people, made fresh by each test.
//   group 2 "Acme" / "Sales" (Form M): Ann Berg (ENFP), Carl Dahl (ISTJ)
//   group 3 "Acme" / "Board" (Form G): Eve Falk (INTJ)

#include "platform/db/RecordSetStore.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace testsupport {

// A data file at `path` holding the groups and people above. Fails the test when it cannot.
bool makeDataFile(const QString& path);
// A front end at `path` linked to `dataFile`.
bool makeFrontEnd(const QString& path, const QString& dataFile);
// A data file in the test's data folder and the per-user front end linked to it; returns the
// data file's path ("" on failure).
QString makeLinkedFrontEnd(const QString& dataFileName = QStringLiteral("Fixture.mdb"));
// Reads one value straight from a data file, past the record sets and windows.
QVariant peek(const QString& dataFile, const QString& sql);

// Every field of the people's table (MBTI), as the schema has them.
QStringList peopleFields();
// The saved queries qryMBTI, qryAllData (whose PrintGroup writes to Groups), qryNames and
// qryCompanyGroup as the platform's tests hand them to a record set: the order each lists its
// rows in, and where it writes. The program's own list of them is out of these tests' reach.
db::RecordSource fixtureQuery(const QString& name);

}  // namespace testsupport
