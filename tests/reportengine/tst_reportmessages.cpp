// What a failed run tells the person: the system's own reason when an output cannot be written,
// no library warnings, and input from outside shown cut to a readable length with its control
// characters escaped.

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "reportengine/Output.h"
#include "reportengine/PreviewWindow.h"
#include "reportengine/ReportControl.h"
#include "tests/support/PlatformEnvironment.h"
#include "tests/support/ReportFixtures.h"

#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace reportengine;
using namespace testsupport;

namespace {

QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg)
        g_warnings << text;
}

bool hasControlCharacters(const QString& s)
{
    for (QChar c : s)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    return false;
}

// Limits the size of any file this process writes, as a full disk would.
class SmallDisk {
public:
    SmallDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_saved;
        small.rlim_cur = 2048;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    struct rlimit m_saved {};
    void (*m_handler)(int) = nullptr;
};

}  // namespace

class TestReportMessages : public QObject {
    Q_OBJECT

private slots:
    void shownInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "MBTI.GroupID = 3" << "MBTI.GroupID = 3";
        QTest::newRow("accents and quotes") << "Zoë \"Bécaud\"" << "Zoë \"Bécaud\"";
        QTest::newRow("line breaks") << "a\nb\r\tc" << "a\\nb\\r\\tc";
        QTest::newRow("terminal escape") << "\x1b[2Jgone" << "\\u001B[2Jgone";
        QTest::newRow("bell and delete") << "\a\x7f" << "\\u0007\\u007F";
        QTest::newRow("right-to-left override") << "abc\u202Egpj.exe" << "abc\\u202Egpj.exe";
        QTest::newRow("long") << QString(200, QLatin1Char('x')) << QString(80, QLatin1Char('x')) + "... (200 characters in all)";
        QTest::newRow("emoji counts as one") << QString::fromUtf8("\xF0\x9F\x98\x80") + QString(79, QLatin1Char('y'))
                                             << QString::fromUtf8("\xF0\x9F\x98\x80") + QString(79, QLatin1Char('y'));
    }
    void shownInput()
    {
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QCOMPARE(reportengine::shownInput(input), shown);
    }

    // Refused selections say what is wrong, with the selection shown safely.
    void selectionMessages_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("neverSays");
        QTest::newRow("full-width digits") << "MBTI.GroupID = \uFF11\uFF12" << "is not a number" << "too large";
        QTest::newRow("Arabic-Indic digits") << "MBTI.GroupID = \u0661" << "is not a number" << "too large";
        QTest::newRow("too large") << "MBTI.GroupID = 99999999999999999999" << "too large" << "not a number";
        QTest::newRow("escape in the text") << "CompanyG.Company = \"\x1b[31mred\" OR" << "\\u001B[31mred" << "\x1b";
        QTest::newRow("very long") << "MBTI.GroupID = 1 AND " + QString(5000, QLatin1Char('z')) << "characters in all"
                                   << QString(100, QLatin1Char('z'));
    }
    void selectionMessages()
    {
        QFETCH(QString, filter);
        QFETCH(QString, says);
        QFETCH(QString, neverSays);
        PlatformEnvironment env;
        const QString file = QDir(env.folder()).filePath(QStringLiteral("people.db"));
        QCOMPARE(createTypedPeople(file, 8, 2), QString());
        db::overrideDataSource(db::kFrontEndSource, file);
        ReportControl c;
        c.ReportName = QStringLiteral("Type Table.RSW");
        c.Destination = 3;
        c.PrintFileName = QStringLiteral("messages.txt");
        c.Include = 2;
        c.Filter = filter;
        const ReportError e = c.setAction(1);
        db::overrideDataSource(db::kFrontEndSource, QString());
        QCOMPARE(e.code, ErrorCode::SelectionInvalid);
        QVERIFY2(e.message.contains(says), qPrintable(e.message));
        QVERIFY2(!e.message.contains(neverSays), qPrintable(e.message));
        QVERIFY2(!hasControlCharacters(e.message), qPrintable(e.message));
        QVERIFY(e.message.size() < 600);
    }

    // The command line's own complaints show what was typed in the same safe form.
    void toolEchoesSafely()
    {
        QProcess p;
        const QString typed = QStringLiteral("--\x1b]0;owned\a") + QString(3000, QLatin1Char('w'));
        p.start(files::join(files::programFolder(), QStringLiteral("qzrm-report")), {typed});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        const QString first = err.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(first.startsWith(QStringLiteral("Unknown argument: --\\u001B]0;owned\\u0007w")), qPrintable(first));
        QVERIFY(first.size() < 200);
        QVERIFY(!hasControlCharacters(QString(err).remove(QLatin1Char('\n'))));
    }

    // An output the system refuses to take (here: more than this process may write, as on a full
    // disk) fails with the system's reason, keeps the last file, and prints no library warning.
    void outputFailuresNameTheSystemCause_data()
    {
        QTest::addColumn<int>("destination");  // 1 PDF through the preview's pages, 3 text, 4 dBASE
        QTest::newRow("text") << 3;
        QTest::newRow("PDF") << 1;
        QTest::newRow("dBASE") << 4;
    }
    void outputFailuresNameTheSystemCause()
    {
        QFETCH(int, destination);
        PlatformEnvironment env;
        const QString file = QDir(env.folder()).filePath(QStringLiteral("people.db"));
        QCOMPARE(createTypedPeople(file, 400, 2), QString());
        db::overrideDataSource(db::kFrontEndSource, file);
        const QString out = QDir(env.folder()).filePath(destination == 4 ? QStringLiteral("big.dbf") : destination == 3 ? QStringLiteral("big.txt") : QStringLiteral("big.pdf"));
        {
            QFile last(out);
            QVERIFY(last.open(QIODevice::WriteOnly));
            last.write("the last good one");
        }
        ReportControl c;
        c.ReportName = destination == 4 ? QStringLiteral("Workshop Groups export.RSW") : QStringLiteral("MBTI Results by Last Name.RSW");
        c.Destination = destination;
        c.ExportDestination = 2;
        c.PrintFileName = out;
        c.Include = 2;
        c.Filter = QStringLiteral("MBTI.GroupID > 0");  // everyone, also those on no board: a large export
        std::vector<PreviewRun> runs;
        c.previewSink = [&](std::vector<PreviewRun>&& r) { runs = std::move(r); };
        QString reason;
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        {
            SmallDisk disk;
            if (destination == 1) {
                QVERIFY(c.setAction(1).ok());
                QCOMPARE(int(runs.size()), 1);
                QVERIFY(!writePdf(out, {&runs[0].pages}, &reason));
            } else {
                const ReportError e = c.setAction(1);
                QCOMPARE(e.code, ErrorCode::OutputFailed);
                reason = e.message;
            }
        }
        qInstallMessageHandler(previous);
        db::overrideDataSource(db::kFrontEndSource, QString());
        QVERIFY2(reason.contains(QStringLiteral("File too large")), qPrintable(reason));
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
        QFile last(out);
        QVERIFY(last.open(QIODevice::ReadOnly));
        QCOMPARE(last.readAll(), QByteArray("the last good one"));
        QCOMPARE(QDir(env.folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("big")), QStringList{QFileInfo(out).fileName()});
    }

    // The preview's "Save as PDF" onto a link to a file of the program folder: the person is told
    // why, and the file stays as it was.
    void previewSaveRefusesLinks()
    {
        PlatformEnvironment env;
        const QString file = QDir(env.folder()).filePath(QStringLiteral("people.db"));
        QCOMPARE(createTypedPeople(file, 8, 2), QString());
        db::overrideDataSource(db::kFrontEndSource, file);
        const QString reports = files::join(files::programFolder(), QStringLiteral("Reports"));
        const QString program = QDir(env.folder()).filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(program + QStringLiteral("/Reports")));
        const QString label = program + QStringLiteral("/Reports/Label.RSW");
        QVERIFY(QFile::copy(files::join(reports, QStringLiteral("Label.RSW")), label));
        files::setProgramFolder(program);
        const QString link = QDir(env.folder()).filePath(QStringLiteral("Label.pdf"));
        QVERIFY(QFile::link(label, link));
        QFile f(label);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();

        env.ui().chooseFile(link);
        env.ui().answer(ui::Answer::Yes);  // replace it?
        env.ui().onWindow(QStringLiteral("frmReportPreview"), [](QWidget* w) {
            w->findChild<QPushButton*>(QStringLiteral("cmdSavePdf"))->click();
            w->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        });
        ReportControl c;
        c.ReportDirectory = reports;
        c.ReportName = QStringLiteral("Type Table.RSW");
        const ReportError e = c.setAction(1);
        files::setProgramFolder(QString());
        db::overrideDataSource(db::kFrontEndSource, QString());
        QVERIFY2(e.ok(), qPrintable(e.text()));
        QCOMPARE(env.ui().lastBox().icon, ui::Icon::Exclamation);
        QVERIFY2(env.ui().lastBox().text.contains(QStringLiteral("symbolic link")), qPrintable(env.ui().lastBox().text));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY(QFileInfo(link).isSymLink());
    }
};

QTEST_MAIN(TestReportMessages)
#include "tst_reportmessages.moc"
