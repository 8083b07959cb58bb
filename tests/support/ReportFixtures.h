#pragma once
// Small data files for report tests and benchmarks: SQLite files with the program's tables and
// groups and people of known types, so the counts a report prints can be checked.

#include "tests/support/PlatformEnvironment.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

struct GroupSpec {
    int id = 1;
    QString company;
    QString group;
    QString form = QStringLiteral("M");
    bool printGroup = false;
};

struct PersonSpec {
    int groupId = 1;
    QString first;
    QString last;
    QString type;    // four letters, or fewer when not all are recorded
    QString gender;  // "M" or "F"
    bool printIndividual = false;
    QString box{};   // Field6: the board's box letter
};

// The schema as separate statements (triggers kept whole).
QStringList schemaStatements();

// Creates the data file. Returns an empty text on success, else what went wrong.
QString createDataFile(const QString& path, const QList<GroupSpec>& groups, const QList<PersonSpec>& people);

// `count` people spread over `groupCount` groups ("Company 1" ... ), their types taken from the type
// order in a fixed, uneven pattern; every 17th person has no JP letter; names "Last<n>, First<n>".
QString createTypedPeople(const QString& path, int count, int groupCount = 3);

// Such a file in a fresh environment of its own, read as the front end's data while this lives.
struct TypedPeopleSource {
    PlatformEnvironment env;
    QString file = QDir(env.folder()).filePath(QStringLiteral("people.db"));
    QString error;  // empty when the file was made
    explicit TypedPeopleSource(int count, int groupCount = 3);
    ~TypedPeopleSource();
};

// Memo texts no report may use, with the reason a refusal gives (after "cannot be used: "): one
// too long, one that is a program's bytes, one neither UTF-8 nor Windows-1252, one with a
// terminal's control codes, a pipe, a folder and a device.
struct UnusableMemo {
    QString kind;
    QString why;
};
QList<UnusableMemo> unusableMemos();
// Makes the memo text of that kind in `folder`; its path ("/dev/zero" for the device).
QString makeUnusableMemo(const QString& folder, const QString& kind);

}  // namespace testsupport
