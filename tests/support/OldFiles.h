#pragma once
// Old data files of our own format for the import and the old-file readers: both tables with every
// field the import copies (no keys or checks, so that a test can store what a damaged old file may
// hold), marked as ours.

#include "platform/db/FileFormat.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

namespace oldfiles {

// Runs statements on a file, each with its bound values; fails the test on an error.
inline bool exec(const QString& path, const QList<QPair<QString, QVariantList>>& statements)
{
    static QAtomicInt counter;
    const QString name = QStringLiteral("oldfiles-%1").arg(counter.fetchAndAddRelaxed(1));
    bool ok = true;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        ok = database.open();
        for (const auto& [sql, values] : statements) {
            if (!ok)
                break;
            QSqlQuery q(database);
            ok = q.prepare(sql);
            for (const QVariant& v : values)
                q.addBindValue(v);
            ok = ok && q.exec();
            if (!ok)
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

inline bool exec(const QString& path, const QString& sql, const QVariantList& values = {})
{
    return exec(path, {{sql, values}});
}

// The MBTI fields the import copies, in an old file's order: the fixture's own list, so that the
// readers' tests need not link the import (the import's tests report a field it lacks).
inline QStringList personColumns()
{
    QStringList columns{"GroupID", "FIRST_NAME", "PartID", "LAST_NAME", "GENDER", "BIRTH_DATE", "TAKE_DATE",
                        "RACE", "POSITION", "EDUCATION", "NOTES"};
    for (const QString pair : {"EI", "SN", "TF", "JP"})
        columns << pair << pair + "SCORE" << pair + "DISCREP";
    for (const QString suffix : {"Raw", "RawDiscrep"})
        for (const QChar pole : QStringLiteral("EISNTFJP"))
            columns << pole + suffix;
    columns << "Form" << "CPPScoring" << "Field6" << "Field7" << "Field8" << "Field9" << "PrintIndividual";
    for (int q = 1; q <= 96; ++q)
        columns << QStringLiteral("Q%1").arg(q, 2, 10, QLatin1Char('0'));
    return columns;
}

// An old file with both tables; the person fields named in `leaveOut` are not in its MBTI table,
// and without `withPeople` it has no MBTI table at all.
inline bool make(const QString& path, const QStringList& leaveOut = {}, bool withPeople = true)
{
    QStringList columns;
    for (const QString& name : personColumns())
        if (!leaveOut.contains(name))
            columns << QStringLiteral("\"%1\"").arg(name);
    columns << QStringLiteral("Field1") << QStringLiteral("Q97");
    QList<QPair<QString, QVariantList>> script = {
        {QStringLiteral("CREATE TABLE Groups (GroupID INTEGER, Company TEXT, \"Group\" TEXT, PrintGroup INTEGER, "
                        "Form TEXT, Counter INTEGER)"), {}},
        {QStringLiteral("PRAGMA application_id = %1").arg(db::kDataFileId), {}},
        {QStringLiteral("PRAGMA user_version = 1"), {}},
    };
    if (withPeople)
        script << qMakePair(QStringLiteral("CREATE TABLE MBTI (%1)").arg(columns.join(QStringLiteral(", "))),
                            QVariantList{});
    return exec(path, script);
}

inline bool addGroup(const QString& path, const QVariant& id, const QString& company, const QString& group,
                     const QVariant& printGroup = 0, const QString& form = QStringLiteral("M"))
{
    return exec(path, QStringLiteral("INSERT INTO Groups (GroupID, Company, \"Group\", PrintGroup, Form, Counter) "
                                     "VALUES (?, ?, ?, ?, ?, 5)"),
                {id, company, group, printGroup, form});
}

inline bool addPerson(const QString& path, const QVariant& partId, const QVariant& groupId, const QString& last,
                      const QVariantMap& more = {})
{
    QStringList names{QStringLiteral("PartID"), QStringLiteral("GroupID"), QStringLiteral("LAST_NAME")};
    QVariantList values{partId, groupId, last};
    for (auto it = more.begin(); it != more.end(); ++it) {
        names << QStringLiteral("\"%1\"").arg(it.key());
        values << it.value();
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    return exec(path, QStringLiteral("INSERT INTO MBTI (%1) VALUES (%2)")
                          .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
}

// A file of the shared test fixtures, read where it lies (the checkout's parent folder holds
// shared/, in every checkout and in CI); empty when it is not there.
inline QString sharedFixture(const QString& relativePath)
{
    // Qt Test's build rules name the tests' source folder (__FILE__ may be a relative path).
#ifdef QT_TESTCASE_SOURCEDIR
    const QString tests = QStringLiteral(QT_TESTCASE_SOURCEDIR);
#else
    const QString tests = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/..");
#endif
    const QFileInfo file(tests + QStringLiteral("/../../shared/fixtures/") + relativePath);
    return file.isFile() ? file.absoluteFilePath() : QString();
}

// A stand-in for the reader program of the older engine's files: a shell script in `folder`.
inline QString readerScript(const QString& folder, const QByteArray& body)
{
    static int n = 0;
    const QString path = QDir(folder).filePath(QStringLiteral("reader%1.sh").arg(++n));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A file that carries the older engine's mark and nothing a reader could read.
inline QString jetMarkedFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2048, '\0'));
    return path;
}

// The processes this one started that are still there (zombies included).
inline QList<qint64> childProcesses()
{
    QList<qint64> children;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after its closing bracket.
        const QString line = QString::fromUtf8(stat.readAll());
        const QStringList after = line.mid(line.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        if (after.value(1) == self)
            children << pid.toLongLong();
    }
    return children;
}

inline QByteArray checksum(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace oldfiles
