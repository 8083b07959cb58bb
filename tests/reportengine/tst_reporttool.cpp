// qzrm-report end to end: every first template renders to PDF and text against a data file, and
// the type table's counts read back from the PDF match the same rows counted by sqlite3.

#include "platform/files/Folders.h"
#include "reportengine/DataViews.h"
#include "reportengine/Dbf.h"
#include "tests/support/DataFixture.h"
#include "tests/support/PlatformEnvironment.h"
#include "tests/support/ReportFixtures.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runProgram(const QString& program, const QStringList& args, const QString& dataFolder = {},
               const QString& workingFolder = {}, const QString& programFolder = {})
{
    QProcess p;
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!dataFolder.isEmpty())
        env.insert(QStringLiteral("QZRM_DATA_DIR"), dataFolder);
    if (!programFolder.isEmpty())
        env.insert(QStringLiteral("QZRM_PROGRAM_DIR"), programFolder);
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString tool() { return files::join(files::programFolder(), QStringLiteral("qzrm-report")); }

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name).join(QLatin1Char(','));
}

QString pdfText(const QString& pdf)
{
    return runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).out;
}

// Counts per type from the PDF: each square reads "ISTJ    N = 5".
QMap<QString, int> countsFromPdf(const QString& text)
{
    QMap<QString, int> counts;
    static const QRegularExpression re(QStringLiteral("\\b([EI][SN][TF][JP])\\s+N\\s*=\\s*(\\d+)"));
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        counts[m.captured(1)] = m.captured(2).toInt();
    }
    return counts;
}

// The same rows counted by the sqlite3 program, independently of our code.
QMap<QString, int> countsBySqlite(const QString& file, const QString& where)
{
    const Run r = runProgram(QStringLiteral("sqlite3"),
                             {file, QStringLiteral("SELECT UPPER(EI||SN||TF||JP), COUNT(*) FROM MBTI "
                                                   "WHERE length(EI||SN||TF||JP) = 4 %1 GROUP BY 1;").arg(where)});
    QMap<QString, int> counts;
    for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        counts[line.section(QLatin1Char('|'), 0, 0)] = line.section(QLatin1Char('|'), 1, 1).toInt();
    for (const QString& t : reportengine::typeOrder())
        if (!counts.contains(t))
            counts[t] = 0;
    return counts;
}

}  // namespace

class TestReportTool : public QObject {
    Q_OBJECT

    PlatformEnvironment* m_env = nullptr;
    QString m_data;
    QString m_out;
    QString m_program;  // a program folder of the test's own, so that a fault hurts no real template

private slots:
    void initTestCase()
    {
        m_env = new PlatformEnvironment;
        m_data = QDir(m_env->folder()).filePath(QStringLiteral("demo.db"));
        QCOMPARE(createTypedPeople(m_data, 240, 4), QString());
        m_out = QDir(m_env->folder()).filePath(QStringLiteral("out"));
        QDir().mkpath(m_out);
        QVERIFY(QFileInfo(tool()).isExecutable());
        m_program = QDir(m_env->folder()).filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(m_program + QStringLiteral("/Reports")));
        for (const char* name : {"Type Table.RSW", "Workshop Groups export.RSW", "Label.RSW"})
            QVERIFY(QFile::copy(files::join(files::programFolder(), QStringLiteral("Reports/") + QLatin1String(name)),
                                m_program + QStringLiteral("/Reports/") + QLatin1String(name)));
    }
    void cleanupTestCase() { delete m_env; }

    void firstTemplates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shows");  // a text the output must hold
        QTest::newRow("107") << "Company Listing" << "Company 2";
        QTest::newRow("type table") << "Type Table" << "INTP";
        QTest::newRow("percents") << "Type Table Percents E" << "%";
        QTest::newRow("gender") << "CType Table Gender" << "male";
        QTest::newRow("by name") << "MBTI Results by Last Name" << "Last000001, First1";
        QTest::newRow("by name, Form M") << "MMBTI Results by Last Name C" << "Form M";
        QTest::newRow("by type") << "MBTI Results by Type E" << "Type not recorded";
        QTest::newRow("profile") << "Profile" << "Taken together";
        QTest::newRow("labels") << "Label" << "First1 Last000001";
        QTest::newRow("handout") << "MUnderstanding Your Scores" << "Four pairs of preferences";
    }

    void firstTemplates()
    {
        QFETCH(QString, name);
        QFETCH(QString, shows);
        for (const QString& ext : {QStringLiteral("pdf"), QStringLiteral("txt")}) {
            const QString out = QDir(m_out).filePath(name + QLatin1Char('.') + ext);
            const Run r = runProgram(tool(), {QStringLiteral("--data"), m_data, QStringLiteral("--template"), name,
                                              QStringLiteral("--param"), QStringLiteral("Title=Spring Workshop"),
                                              QStringLiteral("--param"), QStringLiteral("WhoAmI=Dana Trainer"),
                                              QStringLiteral("--out"), out},
                                     m_env->dataFolder());
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            QVERIFY(QFileInfo(out).size() > 200);
            QString text;
            if (ext == QLatin1String("pdf")) {
                text = pdfText(out);
            } else {
                QFile f(out);
                QVERIFY(f.open(QIODevice::ReadOnly));
                text = QString::fromUtf8(f.readAll());
            }
            QVERIFY2(text.contains(shows), qPrintable(name + QLatin1Char(' ') + ext + QLatin1Char('\n') + text.left(1500)));
            if (name != QLatin1String("Label"))
                QVERIFY(text.contains(QStringLiteral("Spring Workshop")));
        }
    }

    // A company's type table printed for one group names that company and group in its heading,
    // not the scope letter of its file name.
    void headingNamesTheGroupPrinted()
    {
        const QString out = QDir(m_out).filePath(QStringLiteral("group type table.pdf"));
        const Run r = runProgram(tool(), {QStringLiteral("--data"), m_data, QStringLiteral("--template"), QStringLiteral("CType Table C"),
                                          QStringLiteral("--filter"), QStringLiteral("MBTI.GroupID=3"), QStringLiteral("--out"), out},
                                 m_env->dataFolder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QStringList lines = pdfText(out).split(QLatin1Char('\n'));
        for (QString& l : lines)
            l = l.trimmed();
        QVERIFY2(lines.contains(QStringLiteral("Company 2 - Group 3")), qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(!lines.contains(QStringLiteral("Company")));
    }

    void typeTableCountsMatchSqlite_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("where");
        QTest::newRow("everyone") << "" << "";
        QTest::newRow("one group") << "MBTI.GroupID=2" << "AND GroupID = 2";
        QTest::newRow("selected groups") << "PrintGroup = .T." << "AND GroupID IN (SELECT GroupID FROM Groups WHERE PrintGroup <> 0)";
        QTest::newRow("company") << "CompanyG.Company = \"Company 2\"" << "AND GroupID IN (SELECT GroupID FROM Groups WHERE Company = 'Company 2')";
    }

    void typeTableCountsMatchSqlite()
    {
        QFETCH(QString, filter);
        QFETCH(QString, where);
        const QString out = QDir(m_out).filePath(QStringLiteral("counts.pdf"));
        QStringList args{QStringLiteral("--data"), m_data, QStringLiteral("--template"), QStringLiteral("Type Table Percents"),
                         QStringLiteral("--out"), out};
        if (!filter.isEmpty())
            args << QStringLiteral("--filter") << filter;
        const Run r = runProgram(tool(), args, m_env->dataFolder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QMap<QString, int> fromPdf = countsFromPdf(pdfText(out));
        const QMap<QString, int> expected = countsBySqlite(m_data, where);
        QCOMPARE(fromPdf.size(), 16);
        QCOMPARE(fromPdf, expected);
        int total = 0;
        for (int n : expected)
            total += n;
        QVERIFY(total > 0);
        QVERIFY(pdfText(out).contains(QRegularExpression(QStringLiteral("Total\\s+N = %1\\b").arg(total))));
    }

    // Every first template against the demonstration data file shipped with the program, to PDF and
    // text; the type table's counts there match sqlite3's count of the same rows in both outputs.
    void demonstrationFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("shows");
        QTest::newRow("107") << "Company Listing" << "" << "14 groups";
        QTest::newRow("type table") << "Type Table" << "" << "Total";
        QTest::newRow("percents") << "CType Table Percents" << "" << "%";
        QTest::newRow("gender") << "Type Table Gender E" << "" << "male";
        QTest::newRow("by name") << "MBTI Results by Last Name" << "" << "Aldermoor, Anton";
        QTest::newRow("by type") << "MMBTI Results by Type C" << "" << "Form M";
        QTest::newRow("profile") << "Profile" << "" << "Taken together";
        QTest::newRow("labels") << "Label" << "" << "Anton Aldermoor";
        QTest::newRow("handout") << "Understanding Your Scores" << "" << "Four pairs of preferences";
        QTest::newRow("temperament") << "Temperament Handout" << "NF.txt" << "Intuition with Feeling";
    }

    void demonstrationFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, memo);
        QFETCH(QString, shows);
        const QString shipped = files::join(files::programFolder(), QStringLiteral("demo/Sample.mdb"));
        QVERIFY2(QFileInfo::exists(shipped), qPrintable(shipped));
        // A copy, so that nothing a run could do touches the shipped file.
        const QString demo = QDir(m_out).filePath(QStringLiteral("Sample.mdb"));
        QFile::remove(demo);
        QVERIFY(QFile::copy(shipped, demo));
        for (const QString& ext : {QStringLiteral("pdf"), QStringLiteral("txt")}) {
            const QString out = QDir(m_out).filePath(QStringLiteral("demo ") + name + QLatin1Char('.') + ext);
            QStringList args{QStringLiteral("--data"), demo, QStringLiteral("--template"), name, QStringLiteral("--param"),
                             QStringLiteral("Title=Demonstration"), QStringLiteral("--out"), out};
            if (!memo.isEmpty())
                args << QStringLiteral("--memo") << files::join(files::programFolder(), QStringLiteral("Reports/") + memo);
            const Run r = runProgram(tool(), args, m_env->dataFolder());
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            QString text;
            if (ext == QLatin1String("pdf")) {
                text = pdfText(out);
            } else {
                QFile f(out);
                QVERIFY(f.open(QIODevice::ReadOnly));
                text = QString::fromUtf8(f.readAll());
            }
            QVERIFY2(text.contains(shows), qPrintable(name + QLatin1Char(' ') + ext + QLatin1Char('\n') + text.left(1500)));
            if (name == QLatin1String("Type Table")) {
                const QMap<QString, int> expected = countsBySqlite(demo, QString());
                QMap<QString, int> got = countsFromPdf(text);
                if (ext == QLatin1String("txt")) {
                    static const QRegularExpression re(QStringLiteral("\\b([EI][SN][TF][JP])\\s+N=(\\d+)"));
                    for (auto it = re.globalMatch(text); it.hasNext();) {
                        const auto m = it.next();
                        got[m.captured(1)] = m.captured(2).toInt();
                    }
                }
                QCOMPARE(got.size(), 16);
                QCOMPARE(got, expected);
            }
        }
    }

    // --memo with a name alone: the current folder first, then the program's memo texts.
    void memoNamedWithoutFolder_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("ownCopy");
        QTest::addColumn<QString>("shows");
        QTest::newRow("shipped") << "sp.TXT" << false << "Sensing with Perceiving";
        QTest::newRow("in the current folder") << "NF.txt" << true << "My own NF text";
        QTest::newRow("nowhere") << "XX.txt" << false << "";
    }
    void memoNamedWithoutFolder()
    {
        QFETCH(QString, memo);
        QFETCH(bool, ownCopy);
        QFETCH(QString, shows);
        const QString here = QDir(m_out).filePath(QStringLiteral("memo here"));
        QDir(here).removeRecursively();
        QVERIFY(QDir().mkpath(here));
        if (ownCopy) {
            QFile f(QDir(here).filePath(memo));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# My own NF text\nWritten for this workshop.\n");
        }
        const QString out = QDir(m_out).filePath(QStringLiteral("memo.txt"));
        QFile::remove(out);
        const Run r = runProgram(tool(), {QStringLiteral("--data"), m_data, QStringLiteral("--template"), QStringLiteral("Temperament Handout"),
                                          QStringLiteral("--memo"), memo, QStringLiteral("--out"), out},
                                 m_env->dataFolder(), here);
        if (shows.isEmpty()) {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(QStringLiteral("Report error 20507")), qPrintable(r.err));
            QVERIFY2(r.err.contains(QDir(here).filePath(memo)), qPrintable(r.err));
            return;
        }
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains(shows), qPrintable(text));
    }

    // A memo text named by --memo that no report may use ends the run with the reason, and
    // nothing is written.
    void memoTextsThatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        for (const UnusableMemo& m : unusableMemos())
            QTest::newRow(qPrintable(m.kind)) << m.kind << m.why;
    }
    void memoTextsThatCannotBeUsed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        const QString folder = QDir(m_env->folder()).filePath(QStringLiteral("odd memos"));
        QVERIFY(QDir().mkpath(folder));
        const QString memo = makeUnusableMemo(folder, kind);
        QVERIFY(!memo.isEmpty());
        const QString out = QDir(m_out).filePath(QStringLiteral("odd memo.pdf"));
        const Run r = runProgram(tool(), {QStringLiteral("--data"), m_data, QStringLiteral("--template"),
                                          QStringLiteral("Temperament Handout"), QStringLiteral("--memo"), memo,
                                          QStringLiteral("--out"), out},
                                 m_env->dataFolder());
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QStringLiteral("Report error 20507: The memo text file \"%1\" cannot be used: %2.\n").arg(memo, why));
        QVERIFY(!QFileInfo::exists(out));
    }

    // Asked to write into the program folder, the tool refuses, for every kind of output and every
    // spelling of the folder, and writes nothing anywhere.
    void neverIntoTheProgramFolder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder");  // in the program folder
        QTest::newRow("pdf") << "Tool Output.pdf" << "Reports";
        QTest::newRow("text") << "Tool Output.txt" << "Reports";
        QTest::newRow("dBASE") << "Tool Output.dbf" << "Reports";
        QTest::newRow("the folder itself") << "Tool Output.txt" << ".";
        QTest::newRow("other capitals") << "Tool Output.txt" << "REPORTS";
    }
    void neverIntoTheProgramFolder()
    {
        QFETCH(QString, file);
        QFETCH(QString, folder);
        const QString asked = QDir::cleanPath(files::join(m_program, folder + QLatin1Char('/') + file));
        const QString before = listing(m_program + QStringLiteral("/Reports")) + listing(m_program);
        const Run r = runProgram(tool(), {QStringLiteral("--data"), m_data, QStringLiteral("--template"),
                                          file.endsWith(QLatin1String(".dbf")) ? QStringLiteral("Workshop Groups export")
                                                                               : QStringLiteral("Type Table"),
                                          QStringLiteral("--out"), asked},
                                 m_env->dataFolder(), QString(), m_program);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("Report error 20508: The file \"%1\"").arg(asked)), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("it is in the program folder")), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        QCOMPARE(listing(m_program + QStringLiteral("/Reports")) + listing(m_program), before);
        QCOMPARE(listing(files::join(m_env->dataFolder(), QStringLiteral("Output"))).contains(file), false);
    }

    // An output that is one of the files the run reads is refused whatever the path's spelling,
    // and the message says which input it is; the input stays as it was.
    void outputIsAnInput_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("spelling");  // how --out names the input
        QTest::addColumn<QString>("named");     // what the message names
        QTest::newRow("data, same path") << "--data" << "same" << "--data";
        QTest::newRow("data, other spelling") << "--data" << "dot-dot" << "--data";
        QTest::newRow("data, through a linked folder") << "--data" << "linked folder" << "--data";
        QTest::newRow("board") << "--board" << "same" << "--board";
        QTest::newRow("board read by default") << "" << "default board" << "when --board is not given";
        QTest::newRow("memo") << "--memo" << "dot-dot" << "--memo";
    }
    void outputIsAnInput()
    {
        QFETCH(QString, option);
        QFETCH(QString, spelling);
        QFETCH(QString, named);
        const QString folder = QDir(m_env->folder()).filePath(QStringLiteral("inputs"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
        const QString linked = QDir(m_env->folder()).filePath(QStringLiteral("inputs-link"));
        QFile::remove(linked);
        QVERIFY(QFile::link(folder, linked));
        const bool board = option == QLatin1String("--board") || spelling == QLatin1String("default board");
        // Real inputs, named like outputs: a run would succeed and write its report over them.
        const QString input = spelling == QLatin1String("default board")
                                  ? files::join(m_env->dataFolder(), QStringLiteral("Output/Groups.dbf"))
                                  : QDir(folder).filePath(board ? QStringLiteral("board.dbf") : QStringLiteral("input.txt"));
        QVERIFY(QDir().mkpath(QFileInfo(input).absolutePath()));
        QFile::remove(input);
        const auto removeInput = qScopeGuard([&] { QFile::remove(input); });  // other tests expect no board export
        if (board) {
            reportengine::RecordSet people;
            people.fields = QStringList{QStringLiteral("FIRSTNAME"), QStringLiteral("LASTNAME"), QStringLiteral("BOX"),
                                        QStringLiteral("COMPANY")};
            people.rows.push_back({QStringLiteral("Ann"), QStringLiteral("Ames"), QStringLiteral("A"), QStringLiteral("Acme")});
            QString error;
            QVERIFY2(reportengine::writeDbf(input,
                                            {{QStringLiteral("FIRSTNAME"), QStringLiteral("FIRSTNAME"), 'C', 30},
                                             {QStringLiteral("LASTNAME"), QStringLiteral("LASTNAME"), 'C', 40},
                                             {QStringLiteral("BOX"), QStringLiteral("BOX"), 'C', 2},
                                             {QStringLiteral("COMPANY"), QStringLiteral("COMPANY"), 'C', 80}},
                                            people, &error),
                     qPrintable(error));
        } else {
            QFile f(input);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(option == QLatin1String("--data") ? bytesOf(m_data) : QByteArray("what the run reads"));
        }
        const QByteArray original = bytesOf(input);
        QString out = input;
        if (spelling == QLatin1String("dot-dot"))
            out = folder + QStringLiteral("/sub/../") + QFileInfo(input).fileName();
        else if (spelling == QLatin1String("linked folder"))
            out = linked + QLatin1Char('/') + QFileInfo(input).fileName();
        QStringList args{QStringLiteral("--template"), board ? QStringLiteral("Workshop Groups Eight Boxes") : QStringLiteral("Type Table")};
        if (!option.isEmpty())
            args << option << input;
        if (option != QLatin1String("--data"))
            args << QStringLiteral("--data") << m_data;
        args << QStringLiteral("--out") << out;
        const Run r = runProgram(tool(), args, m_env->dataFolder());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("Report error 20508: ")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("which the report reads")) && r.err.contains(named), qPrintable(r.err));
        QCOMPARE(bytesOf(input), original);
        QCOMPARE(listing(QFileInfo(input).absolutePath()).contains(QLatin1String(".part-")), false);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing template") << QStringList{QStringLiteral("--template"), QStringLiteral("No Such Report"), QStringLiteral("--out"), QStringLiteral("x.pdf")}
                                          << 1 << "Report error 20502: The report template";
        QTest::newRow("refused filter") << QStringList{QStringLiteral("--template"), QStringLiteral("Type Table"), QStringLiteral("--filter"),
                                                       QStringLiteral("MBTI.GroupID=1 OR 1=1"), QStringLiteral("--out"), QStringLiteral("x.txt")}
                                        << 1 << "Report error 20505: The record selection";
        QTest::newRow("unknown field") << QStringList{QStringLiteral("--template"), QStringLiteral("Type Table"), QStringLiteral("--filter"),
                                                      QStringLiteral("Secret = \"x\""), QStringLiteral("--out"), QStringLiteral("x.txt")}
                                       << 1 << "the field Secret is not one of this report's fields";
        QTest::newRow("unknown output") << QStringList{QStringLiteral("--template"), QStringLiteral("Type Table"), QStringLiteral("--out"), QStringLiteral("x.doc")}
                                        << 2 << ".pdf, .txt or .dbf";
        QTest::newRow("unknown parameter") << QStringList{QStringLiteral("--template"), QStringLiteral("Type Table"), QStringLiteral("--param"),
                                                          QStringLiteral("Shell=rm"), QStringLiteral("--out"), QStringLiteral("x.txt")}
                                           << 2 << "Unknown parameter";
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        for (QString& a : args)
            if (a.startsWith(QLatin1String("x.")))
                a = QDir(m_out).filePath(a);
        const Run r = runProgram(tool(), QStringList{QStringLiteral("--data"), m_data} + args, m_env->dataFolder());
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(QDir(m_out).filePath(QStringLiteral("x.pdf"))));
    }

    // A template that is a pipe, a device or a file far larger than any template is refused at once
    // with the reason, as a malformed one is; nothing is written.
    void templatesThatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("a pipe") << "pipe" << "it is a pipe, not a file.";
        QTest::newRow("a link to a device") << "device" << "it is a device, not a file.";
        QTest::newRow("600 MB") << "huge" << "it is 600 MB long, and no file of this kind is larger than 1 MB.";
        QTest::newRow("an unknown field") << "unknown field"
                                          << "body > element 1 > text names the field {NoSuchField}, which the data "
                                             "view people does not have.";
    }

    void templatesThatCannotBeUsed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        const QString folder = QDir(m_env->folder()).filePath(QStringLiteral("odd templates"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(kind + QStringLiteral(".RSW"));
        QFile::remove(path);
        if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("huge"))
                QVERIFY(f.resize(qint64(600) << 20));  // sparse: it takes no room on the disk
            else
                f.write(R"({"format": "qzrm-report 1", "view": "people", "body": [{"text": "{NoSuchField}"}]})");
        }
        const QString out = QDir(m_out).filePath(QStringLiteral("odd.txt"));
        const Run r = runProgram(tool(), {QStringLiteral("--data"), m_data, QStringLiteral("--template"), path,
                                          QStringLiteral("--out"), out},
                                 m_env->dataFolder());
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QStringLiteral("Report error 20503: The report template \"%1.RSW\" cannot be used: %2\n").arg(kind, why));
        QVERIFY(!QFileInfo::exists(out));
    }

    // A data file made elsewhere ends the run at once, in words that name what is wrong and where.
    void aDataFileMadeElsewhereIsRefused_data()
    {
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");  // %1 is the file
        const QString opened = QStringLiteral("Report error 20504: The data source \"Korvaning RaduRer\" could not be "
                                              "opened: %1 ");
        const QStringList computed = computedLastName();
        const QString computedMessage = opened
            + QStringLiteral("is not a data file of The Korvaning RaduRer. Choose a data file made by this program "
                             "(for example a copy of Sample.mdb). (the field LAST_NAME of its table MBTI is computed "
                             "from other fields, which the program never makes)\n");
        const QStringList overlong = overlongNotes();
        const QString overlongMessage = opened
            + QStringLiteral("is damaged (the field NOTES of the table MBTI holds a value of more than 1 MB, longer "
                             "than any the program writes). Use a backup copy of the file.\n");
        QTest::newRow("computed names, to PDF") << computed << "x.pdf" << computedMessage;
        QTest::newRow("computed names, to text") << computed << "x.txt" << computedMessage;
        QTest::newRow("notes past the limit, to PDF") << overlong << "x.pdf" << overlongMessage;
        QTest::newRow("notes past the limit, to text") << overlong << "x.txt" << overlongMessage;
        // Refused before a row is read, not by a query that fails in the middle of the report.
        QTest::newRow("groups without their company, to PDF")
            << withoutField(QStringLiteral("Groups"), QStringLiteral("Company")) << "x.pdf"
            << opened + QStringLiteral("cannot be used as a data file: its table Groups has no field Company.\n");
        QTest::newRow("people without their position, to text")
            << withoutField(QStringLiteral("MBTI"), QStringLiteral("POSITION")) << "x.txt"
            << opened + QStringLiteral("cannot be used as a data file: its table MBTI has no field POSITION.\n");
    }

    void aDataFileMadeElsewhereIsRefused()
    {
        QFETCH(QStringList, change);
        QFETCH(QString, output);
        QFETCH(QString, message);
        const QString sent = QDir(m_env->folder()).filePath(QStringLiteral("sent.db"));
        QFile::remove(sent);
        QVERIFY(QFile::copy(m_data, sent));
        QVERIFY(alterFile(sent, change));
        const QByteArray before = bytesOf(sent);
        const QString out = QDir(m_out).filePath(output);
        const Run r = runProgram(tool(), {QStringLiteral("--data"), sent, QStringLiteral("--template"),
                                          QStringLiteral("Type Table"), QStringLiteral("--out"), out},
                                 m_env->dataFolder());
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, message.arg(sent));
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(bytesOf(sent), before);
    }

    // An empty data file is called empty, in the program's words, not a file of some other kind.
    void anEmptyDataFileIsCalledEmpty()
    {
        const QString empty = QDir(m_env->folder()).filePath(QStringLiteral("empty.mdb"));
        QFile f(empty);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString out = QDir(m_out).filePath(QStringLiteral("from empty.txt"));
        const Run r = runProgram(tool(), {QStringLiteral("--data"), empty, QStringLiteral("--template"),
                                          QStringLiteral("Type Table"), QStringLiteral("--out"), out},
                                 m_env->dataFolder());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(empty + QStringLiteral(" is empty: it holds no data at all.")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("not a data file")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(QFileInfo(empty).size(), 0);
    }

    // Each kind of output against what may stand at the target. A plain file is replaced by one its
    // owner alone may read; a read-only file, a symbolic link to a template of the program folder,
    // a hard link to it and a link to a folder are refused: nothing changes, nothing is left
    // behind, and one message says why.
    void outputSafety_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("refusal");  // empty: written
        for (const char* extension : {"txt", "pdf", "dbf"}) {
            const QString e = QLatin1String(extension);
            QTest::addRow("%s, plain file", extension) << e << "plain" << "";
            QTest::addRow("%s, read-only file", extension) << e << "read-only" << "it is read-only";
            QTest::addRow("%s, symbolic link to a program file", extension) << e << "symlink" << "it is a symbolic link";
            QTest::addRow("%s, hard link", extension) << e << "hardlink" << "hard links";
            QTest::addRow("%s, link to a folder", extension) << e << "folder link" << "it is a symbolic link";
        }
    }
    void outputSafety()
    {
        QFETCH(QString, extension);
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        const QString folder = QDir(m_env->folder()).filePath(QStringLiteral("safety"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString out = QDir(folder).filePath(QStringLiteral("Report.") + extension);
        const QString label = m_program + QStringLiteral("/Reports/Label.RSW");
        const QByteArray template_ = bytesOf(label);
        QVERIFY(!template_.isEmpty());
        if (target == QLatin1String("plain") || target == QLatin1String("read-only")) {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the last report");
            f.close();
            if (target == QLatin1String("read-only"))
                QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        } else if (target == QLatin1String("symlink")) {
            QVERIFY(QFile::link(label, out));
        } else if (target == QLatin1String("hardlink")) {
            QCOMPARE(::link(QFile::encodeName(label).constData(), QFile::encodeName(out).constData()), 0);
        } else {
            QVERIFY(QFile::link(m_program + QStringLiteral("/Reports"), out));
        }
        const QByteArray before = bytesOf(out);
        const QString listed = listing(folder);

        const Run r = runProgram(tool(), {QStringLiteral("--data"), m_data, QStringLiteral("--template"),
                                          extension == QLatin1String("dbf") ? QStringLiteral("Workshop Groups export")
                                                                            : QStringLiteral("Type Table"),
                                          QStringLiteral("--out"), out},
                                 m_env->dataFolder(), QString(), m_program);
        QCOMPARE(bytesOf(label), template_);
        QCOMPARE(listing(m_program + QStringLiteral("/Reports")), QStringLiteral("Label.RSW,Type Table.RSW,Workshop Groups export.RSW"));
        if (refusal.isEmpty()) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            QCOMPARE(r.err, QString());  // no library chatter either
            QCOMPARE(r.out.trimmed(), out);
            QCOMPARE(listing(folder), QFileInfo(out).fileName());
            struct stat st {};
            QCOMPARE(::lstat(QFile::encodeName(out).constData(), &st), 0);
            QCOMPARE(st.st_mode & 07777, mode_t(0600));
            QVERIFY(bytesOf(out) != before);
            if (extension == QLatin1String("pdf")) {
                QVERIFY(bytesOf(out).startsWith("%PDF"));
            } else if (extension == QLatin1String("txt")) {
                QVERIFY(bytesOf(out).contains("ISTJ"));
            } else {
                reportengine::RecordSet back;
                QString error;
                QVERIFY2(reportengine::readDbf(out, &back, &error), qPrintable(error));
                QVERIFY(back.fields.contains(QStringLiteral("LASTNAME")));
            }
            return;
        }
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QStringLiteral("Report error 20508: The file \"%1\" could not be written: ").arg(out)),
                 qPrintable(r.err));
        QVERIFY2(lines.first().contains(refusal), qPrintable(r.err));
        QCOMPARE(bytesOf(out), before);
        QCOMPARE(listing(folder), listed);
        QCOMPARE(QFileInfo(out).isSymLink(), target == QLatin1String("symlink") || target == QLatin1String("folder link"));
    }

    // The eight boxes read the board's export: --board names it; without it the export the
    // program writes to its output folder is read; other templates refuse --board.
    void boardTemplates()
    {
        const QString board = QDir(m_out).filePath(QStringLiteral("board export.dbf"));
        reportengine::RecordSet people;
        people.fields = QStringList{QStringLiteral("PartID"), QStringLiteral("FIRST_NAME"), QStringLiteral("LAST_NAME"),
                                    QStringLiteral("Box"), QStringLiteral("Company")};
        people.rows.push_back({QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Ames"), QStringLiteral("A"), QStringLiteral("Acme - Sales")});
        people.rows.push_back({QStringLiteral("2"), QStringLiteral("Carl"), QStringLiteral("Cole"), QStringLiteral("A"), QStringLiteral("Acme - Sales")});
        people.rows.push_back({QStringLiteral("3"), QStringLiteral("Zoë"), QStringLiteral("Bécaud"), QStringLiteral("C"), QStringLiteral("Brill - Board")});
        const QList<reportengine::DbfColumn> columns{{QStringLiteral("PARTID"), QStringLiteral("PartID"), 'N', 9},
                                                     {QStringLiteral("FIRSTNAME"), QStringLiteral("FIRST_NAME"), 'C', 30},
                                                     {QStringLiteral("LASTNAME"), QStringLiteral("LAST_NAME"), 'C', 40},
                                                     {QStringLiteral("BOX"), QStringLiteral("Box"), 'C', 2},
                                                     {QStringLiteral("COMPANY"), QStringLiteral("Company"), 'C', 80}};
        QString error;
        QVERIFY2(reportengine::writeDbf(board, columns, people, &error), qPrintable(error));

        const QString out = QDir(m_out).filePath(QStringLiteral("boxes.txt"));
        Run r = runProgram(tool(), {QStringLiteral("--template"), QStringLiteral("workshop groups eight boxes"), QStringLiteral("--board"),
                                    board, QStringLiteral("--out"), out},
                           m_env->dataFolder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = QString::fromUtf8(bytesOf(out));
        QVERIFY2(text.contains(QStringLiteral("Box A    N = 2")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Zoë Bécaud")));

        // Without --board: Groups.dbf of the output folder, which is not there yet.
        r = runProgram(tool(), {QStringLiteral("--template"), QStringLiteral("Workshop Groups Eight Boxes"), QStringLiteral("--out"), out},
                       m_env->dataFolder());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Report error 20504")) && r.err.contains(QStringLiteral("Groups.dbf")), qPrintable(r.err));

        r = runProgram(tool(), {QStringLiteral("--data"), m_data, QStringLiteral("--template"), QStringLiteral("Type Table"),
                                QStringLiteral("--board"), board, QStringLiteral("--out"), out},
                       m_env->dataFolder());
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QStringLiteral("--board is only for templates of the workshop board")), qPrintable(r.err));

        r = runProgram(tool(), {QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(QStringLiteral("--board FILE")));
        QVERIFY(r.out.contains(QStringLiteral("Workshop Groups Eight Boxes")));
    }

    void dbaseOutput()
    {
        const QString out = QDir(m_out).filePath(QStringLiteral("Groups.dbf"));
        const Run r = runProgram(tool(), {QStringLiteral("--data"), m_data, QStringLiteral("--template"), QStringLiteral("Workshop Groups export"),
                                          QStringLiteral("--filter"), QStringLiteral("MBTI.GroupID=3"), QStringLiteral("--out"), out},
                                 m_env->dataFolder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        reportengine::RecordSet back;
        QString error;
        QVERIFY2(reportengine::readDbf(out, &back, &error), qPrintable(error));
        QCOMPARE(int(back.rows.size()), 60);
        QVERIFY(back.fields.contains(QStringLiteral("LASTNAME")));
        for (std::size_t i = 0; i < back.rows.size(); ++i)
            QCOMPARE(back.value(i, QStringLiteral("GROUPID")), QStringLiteral("3"));
    }
};

QTEST_MAIN(TestReportTool)
#include "tst_reporttool.moc"
