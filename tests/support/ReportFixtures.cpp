/*
 * Builds SQLite data files for report tests, and memo files of unusable kinds. createTypedPeople
 * derives groups and people from their index, so equal counts give equal rows in every run, and
 * hands them to createDataFile, which runs the statements from schemaStatements before it inserts
 * the rows. TypedPeopleSource ties this to a lifetime: it makes such a file and overrides the
 * front-end data source with it until it is destroyed. Failures come back as text or an empty
 * path.
 */
#include "tests/support/ReportFixtures.h"

#include "data/SqlText.h"
#include "platform/db/DataSource.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <sys/stat.h>

namespace testsupport {

// Works by line, not by SQL grammar: a statement ends at a line ending in a semicolon, except
// after BEGIN, where only a line starting with END; closes it. A trigger with two inserts in its
// body thus comes out as one entry.
QStringList schemaStatements()
{
    QStringList out;
    QString current;
    bool inBody = false;
    const QStringList lines = QString::fromUtf8(sqltext::kSchema).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        // Blank lines are dropped only between statements; inside one they are kept, while comment
        // lines go everywhere.
        if (t.startsWith(QLatin1String("--")) || (t.isEmpty() && current.isEmpty()))
            continue;
        current += line + QLatin1Char('\n');
        if (t.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0 || t.endsWith(QLatin1String(" BEGIN"), Qt::CaseInsensitive))
            inBody = true;
        else if (inBody && t.startsWith(QLatin1String("END;"), Qt::CaseInsensitive)) {
            inBody = false;
            out << current.trimmed();
            current.clear();
        } else if (!inBody && t.endsWith(QLatin1Char(';'))) {
            out << current.trimmed();
            current.clear();
        }
    }
    // A last statement without a closing semicolon is still returned.
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

QString createDataFile(const QString& path, const QList<GroupSpec>& groups, const QList<PersonSpec>& people)
{
    QFile::remove(path);
    // A unique name keeps this connection from replacing another one that is open in the process.
    const QString name = QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            return db.lastError().text();
        QSqlQuery q(db);
        for (const QString& s : schemaStatements())
            if (!q.exec(s))
                return QStringLiteral("%1 in: %2").arg(q.lastError().text(), s.left(80));
        // One transaction for all rows; otherwise SQLite would commit after each insert, which is
        // slow for large counts.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO Groups (GroupID, Company, \"Group\", Form, PrintGroup) VALUES (?, ?, ?, ?, ?)"));
        for (const GroupSpec& g : groups) {
            q.addBindValue(g.id);
            q.addBindValue(g.company);
            q.addBindValue(g.group);
            q.addBindValue(g.form);
            q.addBindValue(g.printGroup ? 1 : 0);
            if (!q.exec())
                error = q.lastError().text();
        }
        q.prepare(QStringLiteral("INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, GENDER, EI, SN, TF, JP, EISCORE, SNSCORE, "
                                 "TFSCORE, JPSCORE, PrintIndividual, Field6, TAKE_DATE, Form) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        int i = 0;
        for (const PersonSpec& p : people) {
            q.addBindValue(p.groupId);
            q.addBindValue(p.first);
            q.addBindValue(p.last);
            q.addBindValue(p.gender);
            for (int k = 0; k < 4; ++k)
                q.addBindValue(k < p.type.size() ? QVariant(QString(p.type[k])) : QVariant(QString()));
            // Scores stay within 5 to 49: the second person (i = 1) gets 12, 23, 34 and 45. A
            // missing letter gets a null score, so "ENF" has no JPSCORE.
            for (int k = 0; k < 4; ++k)
                q.addBindValue(k < p.type.size() ? QVariant(5 + (i * 7 + k * 11) % 45) : QVariant());
            q.addBindValue(p.printIndividual ? 1 : 0);
            q.addBindValue(p.box);
            q.addBindValue(QStringLiteral("2024-03-15"));
            q.addBindValue(QStringLiteral("M"));
            // A failed row does not stop the loop. The first error is kept, so one left by the
            // groups insert outlasts those found here.
            if (!q.exec() && error.isEmpty())
                error = q.lastError().text();
            ++i;
        }
        db.commit();
        db.close();
    }
    // The block above has destroyed the query and the database handle, which Qt requires before a
    // connection is removed.
    QSqlDatabase::removeDatabase(name);
    return error;
}

QString createTypedPeople(const QString& path, int count, int groupCount)
{
    static const QStringList types = {
        QStringLiteral("ENFJ"), QStringLiteral("ENFP"), QStringLiteral("ENTJ"), QStringLiteral("ENTP"),
        QStringLiteral("ESFJ"), QStringLiteral("ESFP"), QStringLiteral("ESTJ"), QStringLiteral("ESTP"),
        QStringLiteral("INFJ"), QStringLiteral("INFP"), QStringLiteral("INTJ"), QStringLiteral("INTP"),
        QStringLiteral("ISFJ"), QStringLiteral("ISFP"), QStringLiteral("ISTJ"), QStringLiteral("ISTP")};
    QList<GroupSpec> groups;
    // Groups 1 and 2 share Company 1 and group 3 starts Company 2; odd groups have form M, even
    // ones G, and only group 1 is marked for printing.
    for (int g = 1; g <= groupCount; ++g)
        groups << GroupSpec{g, QStringLiteral("Company %1").arg((g + 1) / 2), QStringLiteral("Group %1").arg(g),
                            g % 2 ? QStringLiteral("M") : QStringLiteral("G"), g == 1};
    QList<PersonSpec> people;
    people.reserve(count);
    for (int i = 1; i <= count; ++i) {
        PersonSpec p;
        // With three groups, people 1, 2 and 3 go to groups 2, 3 and 1. groupCount must not be
        // zero, as it is the divisor.
        p.groupId = 1 + i % groupCount;
        p.first = QStringLiteral("First%1").arg(i);
        // Leading zeros make text order match number order: Last000002 sorts before Last000010.
        p.last = QStringLiteral("Last%1").arg(i, 6, 10, QLatin1Char('0'));
        // Uneven on purpose: the first seven types come about twice as often as the rest.
        const int t = ((i * 7) % 23) % 16;
        // Person 1 gets index 7, ESTP; person 3 gets 21 % 16 = 5, ESFP. Remainders 16 to 22 wrap
        // onto 0 to 6.
        p.type = types[t];
        if (i % 17 == 0)
            p.type = p.type.left(3);
        p.gender = i % 3 ? QStringLiteral("F") : QStringLiteral("M");
        p.printIndividual = i % 10 == 0;
        p.box = QString(QChar(QLatin1Char('A').unicode() + i % 8));
        people << p;
    }
    return createDataFile(path, groups, people);
}

QList<UnusableMemo> unusableMemos()
{
    // makeUnusableMemo compares these kinds by their text, so a renamed kind must change in both
    // places.
    return {
        {QStringLiteral("19 MB"), QStringLiteral("it is 19 MB long, and no file of this kind is larger than 1 MB")},
        {QStringLiteral("binary"), QStringLiteral("it is not text (it holds NUL bytes)")},
        {QStringLiteral("no known encoding"), QStringLiteral("it is not text (it is neither UTF-8 nor Windows-1252)")},
        {QStringLiteral("control codes"), QStringLiteral("it is not text (it holds the control character 0x1B)")},
        {QStringLiteral("pipe"), QStringLiteral("it is a pipe, not a file")},
        {QStringLiteral("folder"), QStringLiteral("it is a folder, not a file")},
        {QStringLiteral("device"), QStringLiteral("it is a device, not a file")},
    };
}

QString makeUnusableMemo(const QString& folder, const QString& kind)
{
    if (kind == QLatin1String("device"))
        return QStringLiteral("/dev/zero");
    const QString path = QDir(folder).filePath(kind + QStringLiteral(".txt"));
    // Clears a file or folder left by an earlier call, since mkfifo fails on a name that exists.
    QFile::remove(path);
    QDir(path).removeRecursively();
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path) ? path : QString();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    if (kind == QLatin1String("19 MB"))
        return f.resize(qint64(19) << 20) ? path : QString();  // sparse: it takes no room on the disk
    // Readable text comes first for the remaining kinds; a kind not named in the branches below
    // gets the escape sequences.
    QByteArray bytes = "# A heading\nSome text.\n";
    // The length is given because the bytes hold NULs, where a plain C string would end. The
    // literal is split so that the E is not read as another hex digit.
    if (kind == QLatin1String("binary"))
        bytes += QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00\x00", 10);
    else if (kind == QLatin1String("no known encoding"))
        bytes += "Caf\xe9 \x81\x8d";  // not UTF-8, and bytes Windows-1252 leaves unassigned
    else
        bytes += "\x1b[31mred\x1b[0m";
    return f.write(bytes) == bytes.size() ? path : QString();
}

// env and file are declared before error, so the folder and path are ready when createTypedPeople
// runs. The override follows even if that fails; error tells.
TypedPeopleSource::TypedPeopleSource(int count, int groupCount) : error(createTypedPeople(file, count, groupCount))
{
    db::overrideDataSource(db::kFrontEndSource, file);
}

TypedPeopleSource::~TypedPeopleSource() { db::overrideDataSource(db::kFrontEndSource, QString()); }

}  // namespace testsupport
