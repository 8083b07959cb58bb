#pragma once
// Old data files of our own format for the import tests: both tables with every copied field (no
// keys or checks, so that a test can store what a damaged old file may hold), marked as ours.

#include "import/ImportFields.h"
#include "platform/db/FileFormat.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QFile>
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

// An old file with both tables; the person fields named in `leaveOut` are not in its MBTI table,
// and without `withPeople` it has no MBTI table at all.
inline bool make(const QString& path, const QStringList& leaveOut = {}, bool withPeople = true)
{
    QStringList columns;
    for (const auto& f : importer::personFields())
        if (!leaveOut.contains(f.name))
            columns << QStringLiteral("\"%1\"").arg(f.name);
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

inline QByteArray checksum(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace oldfiles
