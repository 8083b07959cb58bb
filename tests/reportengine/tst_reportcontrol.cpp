// The report control: template lookup, properties that keep their values, numbered errors, the
// output destinations and their folders, the printer choice per job, and the query dialog.

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Ui.h"
#include "reportengine/DataViews.h"
#include "reportengine/PageLayout.h"
#include "reportengine/PreviewWindow.h"
#include "reportengine/Dbf.h"
#include "reportengine/Output.h"
#include "reportengine/Paths.h"
#include "reportengine/QueryDialog.h"
#include "reportengine/ReportControl.h"
#include "reportengine/Selection.h"
#include "reportengine/Template.h"
#include "reportengine/TextOutput.h"
#include "tests/support/PlatformEnvironment.h"
#include "tests/support/ReportFixtures.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace reportengine;
using namespace testsupport;

namespace {

// A file that cannot be opened and a file without content both come back as empty text, which is
// why the tests of failed runs can take an empty result to mean that nothing was written. The
// bytes are decoded as UTF-8, so names such as Zoë compare equal when the report was written that
// way.
QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Two groups: group 1 has three people (ENFP, ENFP, ISTJ), group 2 has two (INTP, ISTJ).
struct Fixture {
    // Declared first so that it exists before the data file is created in its folder. It is also
    // destroyed last, after the destructor body below has taken back the data source overrides.
    PlatformEnvironment env;
    QString file;
    // The people get their PartID in the order they are listed, so Dee Dunn is number 4, which a
    // memo test relies on. The last value of a person is the box on the board: Ames and Cole are
    // in A, Bécaud in B, Dunn in C, and Eyre in none. Changing a person here changes the counts
    // expected throughout the tests, such as two ENFP in the whole file or two people in group 2.
    Fixture()
    {
        file = QDir(env.folder()).filePath(QStringLiteral("people.db"));
        const QString e = createDataFile(
            file,
            {GroupSpec{1, QStringLiteral("Acme \"East\""), QStringLiteral("Sales"), QStringLiteral("M"), true},
             GroupSpec{2, QStringLiteral("Brill"), QStringLiteral("Board"), QStringLiteral("G"), false}},
            {PersonSpec{1, QStringLiteral("Ann"), QStringLiteral("Ames"), QStringLiteral("ENFP"), QStringLiteral("F"), false, QStringLiteral("A")},
             PersonSpec{1, QStringLiteral("Zoë"), QStringLiteral("Bécaud"), QStringLiteral("ENFP"), QStringLiteral("F"), true, QStringLiteral("B")},
             PersonSpec{1, QStringLiteral("Carl"), QStringLiteral("Cole"), QStringLiteral("ISTJ"), QStringLiteral("M"), false, QStringLiteral("A")},
             PersonSpec{2, QStringLiteral("Dee"), QStringLiteral("Dunn"), QStringLiteral("INTP"), QStringLiteral("F"), true, QStringLiteral("C")},
             PersonSpec{2, QStringLiteral("Ed"), QStringLiteral("Eyre"), QStringLiteral("ISTJ"), QStringLiteral("M"), false, QString()}});
        // A failed QVERIFY in a constructor would leave the constructor but let the test go on
        // without its data. Ending the program is the way to stop at once with the reason.
        if (!e.isEmpty())
            qFatal("fixture: %s", qPrintable(e));
        db::overrideDataSource(db::kFrontEndSource, file);
    }
    // The overrides outlast a single control, so they are taken back here, where it also happens
    // when a failed check returns early from a test. The constructor sets just the front-end
    // source; the other two are cleared because tests of the board and of the couples point them
    // at files of their own.
    ~Fixture()
    {
        db::overrideDataSource(db::kFrontEndSource, QString());
        db::overrideDataSource(db::kWorkshopSource, QString());
        db::overrideDataSource(db::kCouplesSource, QString());
    }
    QString reports() const { return files::join(files::programFolder(), QStringLiteral("Reports")); }
    // A control set up as the print job does it, writing text.
    void setUp(ReportControl& c, const QString& name) const
    {
        // The folder is given with backslashes and a separator at its end, so the runs prepared
        // here also pass through the conversion of such paths. A test that wants another folder
        // has to set it after this call, or it is overwritten.
        c.ReportDirectory = files::programFolder() + QStringLiteral("\\Reports\\");
        c.ReportName = name;
        // Destination 3 is the text file. The name set below is the one textOutput() looks for in
        // the output folder, so a test that chooses another PrintFileName reads lastOutputFile()
        // instead.
        c.Destination = 3;
        c.PrintFileName = QStringLiteral("RaduRer Text Output.txt");
    }
    QString textOutput() const { return readAll(files::join(files::outputFolder(), QStringLiteral("RaduRer Text Output.txt"))); }
};

// A control that writes `name` from the program's Reports folder to a text file.
void toText(ReportControl& c, const QString& name)
{
    // Serves the tests that bring their own data source and have no Fixture. They read the result
    // through lastOutputFile(), since textOutput() belongs to the Fixture and looks for another
    // name.
    c.ReportDirectory = files::join(files::programFolder(), QStringLiteral("Reports"));
    c.ReportName = name;
    c.Destination = 3;
    c.PrintFileName = QStringLiteral("long.txt");
}

}  // namespace

// Runs the report control from its properties to its output and checks the numbered error, the
// text or pages produced, and the folders written to. The usual path is a Fixture, a control
// filled by setUp(), the few properties a test is about, then setAction(1), which returns the
// error that lastError() also keeps. Include 2 takes the selection from Filter and Include 3 asks
// the query dialog. Later tests go below the control to the row store, the data views, composing
// and the code page conversion. Data source overrides are shared by the whole program, so they
// have to be cleared between tests.
class TestReportControl : public QObject {
    Q_OBJECT

private slots:
    void templateLookup_data()
    {
        QTest::addColumn<QString>("directory");  // "<p>" stands for the program folder
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");

        QTest::newRow("as named") << "<p>\\Reports\\" << "Type Table.RSW" << 0;
        QTest::newRow("other capitals") << "<p>\\Reports\\" << "TYPE TABLE.rsw" << 0;
        QTest::newRow("scope suffix") << "<p>\\Reports\\" << "type table e.Rsw" << 0;
        QTest::newRow("lower-case folder") << "<p>\\reports" << "MBTI Results By Last Name.RSW" << 0;
        QTest::newRow("slashes") << "<p>/reports/" << "Type Table Percents.RSW" << 0;
        // An absolute name wins over ReportDirectory, which here names a folder that could not
        // supply the template. The row after it adds other capitals in both the folder and the
        // file name.
        QTest::newRow("absolute name") << "/nowhere" << "<p>\\Reports\\Type Table Gender.RSW" << 0;
        QTest::newRow("absolute, other capitals") << "" << "<p>/REPORTS/type table gender c.rsw" << 0;
        QTest::newRow("missing") << "<p>\\Reports\\" << "No Such Report.RSW" << int(ErrorCode::TemplateNotFound);
        QTest::newRow("missing folder") << "<p>\\Nowhere\\" << "Type Table.RSW" << int(ErrorCode::TemplateNotFound);
        // A path from a Windows machine has to end as an ordinary missing template with its own
        // number.
        QTest::newRow("drive letter") << "" << "C:\\Program Files\\QZRM30\\Reports\\Type Table.rsw" << int(ErrorCode::TemplateNotFound);
        QTest::newRow("no name") << "<p>\\Reports\\" << "" << int(ErrorCode::NoReportName);
    }

    void templateLookup()
    {
        QFETCH(QString, directory);
        QFETCH(QString, name);
        QFETCH(int, error);
        Fixture fx;
        ReportControl c;
        // replace() changes the string in place, so the name checked in the error message further
        // down is already the one with the real program folder. ReportDirectory is set after
        // setUp(), which fills it as well.
        fx.setUp(c, name.replace(QStringLiteral("<p>"), files::programFolder()));
        c.ReportDirectory = directory.replace(QStringLiteral("<p>"), files::programFolder());
        const ReportError e = c.setAction(1);
        QCOMPARE(e.number(), error);
        // A type name in the output shows that the template was really found, read and printed,
        // not just that no error came back. A failed lookup has to carry its number in the text as
        // well, in the form "Report error", the number and a colon.
        if (error == 0)
            QVERIFY(fx.textOutput().contains(QStringLiteral("ISTJ")));
        else
            QVERIFY(e.text().startsWith(QStringLiteral("Report error %1: ").arg(error)));
        // The message has to name the file that was looked for. Where a backslash does not
        // separate folders, fileName() returns the whole Windows path, so the part after the last
        // backslash is cut out: the drive letter row gives "Type Table.rsw". A name without a
        // backslash passes through unchanged.
        if (error == int(ErrorCode::TemplateNotFound))
            QVERIFY2(e.message.contains(QFileInfo(name).fileName().section(QLatin1Char('\\'), -1)), qPrintable(e.message));
    }

    // A print job lists a folder once: its lookups, in any capitals, read the listing it made; a
    // file added during the job is found by other capitals once the job is over.
    void folderListingKeptForAJob()
    {
        PlatformEnvironment env;
        const QString dir = QDir(env.folder()).filePath(QStringLiteral("Reports"));
        QVERIFY(QDir().mkpath(dir));
        auto touch = [&](const QString& name) {
            QFile f(QDir(dir).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        touch(QStringLiteral("Type Table.RSW"));
        {
            // The listing is made by the first lookup in other capitals, which follows directly.
            // The order matters: a file created after that lookup is missing from the listing for
            // as long as this object lives.
            FolderListingCache job;
            QCOMPARE(findPath(dir, QStringLiteral("TYPE TABLE.rsw")), QDir(dir).filePath(QStringLiteral("Type Table.RSW")));
            // Created after the listing was made, so from here to the end of the job the disk and
            // the listing disagree about this file.
            touch(QStringLiteral("Label.RSW"));
            {
                FolderListingCache nested;  // a run inside the job shares its listings
                // The exact name is found although the listing is older than the file, so such a
                // lookup does not depend on the listing. The same name in other capitals does, and
                // comes back empty until the job is over.
                QCOMPARE(findPath(dir, QStringLiteral("Label.RSW")), QDir(dir).filePath(QStringLiteral("Label.RSW")));
                QVERIFY(findPath(dir, QStringLiteral("label.rsw")).isEmpty());
            }
            // Repeated after the inner scope has ended: the end of a nested run must not drop the
            // listings of the job around it. If it did, this lookup would list the folder again
            // and find the file.
            QVERIFY(findPath(dir, QStringLiteral("label.rsw")).isEmpty());
        }
        // With the outer object gone the folder is listed afresh, and the lower-case name now
        // leads to the file under its real capitals.
        QCOMPARE(findPath(dir, QStringLiteral("label.rsw")), QDir(dir).filePath(QStringLiteral("Label.RSW")));
    }

    // A batch changes only what differs: everything else stays as the first run left it.
    void propertiesKeepTheirValues()
    {
        Fixture fx;
        ReportControl c;
        fx.setUp(c, QStringLiteral("Type Table.RSW"));
        // Include 2 makes the run read Filter. Group 2 has two people, Dunn and Eyre, which gives
        // the "N = 2" looked for in the first output.
        c.Include = 2;
        c.Filter = QStringLiteral("MBTI.GroupID=2");
        c.Parameters[0] = QStringLiteral("Title=Board meeting");
        c.Parameters[1] = QStringLiteral("WhoAmI=Dana");
        c.WindowTitle = QStringLiteral("First");
        c.CopiesToPrinter = 4;
        // The destination is a text file, so nobody is asked for a printer. The value is set to
        // see that a run leaves it as it was and does not replace it by an answer or a default.
        c.Printer = QStringLiteral("?");
        c.MemoFileName = fx.reports() + QStringLiteral("\\");
        QVERIFY(c.setAction(1).ok());
        QString first = fx.textOutput();
        QVERIFY(first.contains(QStringLiteral("Total  N = 2")));
        QVERIFY(first.contains(QStringLiteral("Board meeting")));

        // The report name is the one property changed between the runs. The second output can be
        // limited to group 2 and carry the title just because the control kept Filter and
        // Parameters from before.
        c.ReportName = QStringLiteral("MBTI Results by Last Name.RSW");
        QVERIFY(c.setAction(1).ok());
        const QString second = fx.textOutput();
        QVERIFY(second.contains(QStringLiteral("Dunn, Dee")));
        QVERIFY(!second.contains(QStringLiteral("Ames, Ann")));  // still the group-2 filter
        QVERIFY(second.contains(QStringLiteral("Board meeting")));

        QCOMPARE(c.Include, 2);
        QCOMPARE(c.Filter, QStringLiteral("MBTI.GroupID=2"));
        QCOMPARE(c.Parameters[0], QStringLiteral("Title=Board meeting"));
        QCOMPARE(c.Parameters[1], QStringLiteral("WhoAmI=Dana"));
        QCOMPARE(c.WindowTitle, QStringLiteral("First"));
        QCOMPARE(c.CopiesToPrinter, 4);
        QCOMPARE(c.Printer, QStringLiteral("?"));
        QCOMPARE(c.Destination, 3);
        // The test did not set this one. It shows that the front-end source is what a control
        // starts with, and that two runs leave it alone.
        QCOMPARE(c.DataSource, db::kFrontEndSource);
        QCOMPARE(c.ReportName, QStringLiteral("MBTI Results by Last Name.RSW"));
    }

    void numberedErrors_data()
    {
        QTest::addColumn<int>("destination");
        QTest::addColumn<int>("include");
        QTest::addColumn<int>("exportDestination");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("dataSource");
        QTest::addColumn<int>("error");

        // The rows leave the template sound and spoil the other settings, so that the number shows
        // which check refused the run. A destination of 7, an Include of 1 and an export without
        // an export kind are refused as properties.
        QTest::newRow("destination") << 7 << 0 << 0 << "" << "Korvaning RaduRer" << int(ErrorCode::PropertyInvalid);
        QTest::newRow("include") << 3 << 1 << 0 << "" << "Korvaning RaduRer" << int(ErrorCode::PropertyInvalid);
        QTest::newRow("export without file") << 4 << 0 << 0 << "" << "Korvaning RaduRer" << int(ErrorCode::PropertyInvalid);
        // The first half alone would be a valid filter, and OR between two comparisons is accepted
        // elsewhere in these tests. What is refused is 1=1, a comparison with a number where a
        // field has to stand.
        QTest::newRow("bad filter") << 3 << 2 << 0 << "MBTI.GroupID=1 OR 1=1" << "Korvaning RaduRer" << int(ErrorCode::SelectionInvalid);
        QTest::newRow("unknown field") << 3 << 2 << 0 << "Salary > 10" << "Korvaning RaduRer" << int(ErrorCode::SelectionInvalid);
        QTest::newRow("data source not set up") << 3 << 0 << 0 << "" << "Nowhere" << int(ErrorCode::DataSourceFailed);
        // A refused selection is found before any data source is opened.
        QTest::newRow("bad filter, no data source") << 3 << 2 << 0 << "MBTI.GroupID=1; DELETE FROM MBTI" << "Nowhere"
                                                    << int(ErrorCode::SelectionInvalid);
        QTest::newRow("unknown field, no data source") << 3 << 2 << 0 << "MBTI.Password = \"x\"" << "Nowhere"
                                                       << int(ErrorCode::SelectionInvalid);
    }

    void numberedErrors()
    {
        QFETCH(int, destination);
        QFETCH(int, include);
        QFETCH(int, exportDestination);
        QFETCH(QString, filter);
        QFETCH(QString, dataSource);
        QFETCH(int, error);
        Fixture fx;
        ReportControl c;
        fx.setUp(c, QStringLiteral("Type Table.RSW"));
        c.Destination = destination;
        c.Include = include;
        c.ExportDestination = exportDestination;
        c.Filter = filter;
        c.DataSource = dataSource;
        const ReportError e = c.setAction(1);
        QCOMPARE(e.number(), error);
        // The error is available in two ways, as the return value and from the control afterwards,
        // and the two have to agree.
        QCOMPARE(c.lastError().number(), error);
        QVERIFY(!e.message.isEmpty());
        QVERIFY(fx.textOutput().isEmpty());  // nothing written by a failed run
    }

    // A template of the wrong form, or an output that cannot be written, is a numbered error that
    // names the cause; nothing is written.
    void brokenTemplatesAndOutputs_data()
    {
        QTest::addColumn<QString>("templateText");  // empty: "Type Table.RSW" of the program
        QTest::addColumn<QString>("printFileName");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("not JSON") << "Type Table, but not a template" << "out.txt" << int(ErrorCode::TemplateInvalid) << "";
        QTest::newRow("someone else's") << R"({"format": "other 2", "view": "people"})" << "out.txt"
                                        << int(ErrorCode::TemplateInvalid) << "not a report template of this program";
        QTest::newRow("unknown view") << R"({"format": "qzrm-report 1", "view": "salaries"})" << "out.txt"
                                      << int(ErrorCode::TemplateInvalid) << "salaries";
        // A sort field is checked against the view as placeholders are, and the message has to
        // name it.
        QTest::newRow("sorted by an unknown field") << R"({"format": "qzrm-report 1", "view": "people", "sort": ["Secret"]})"
                                                    << "out.txt" << int(ErrorCode::TemplateInvalid) << "Secret";
        // The selection written inside a template goes through the same refusal as a Filter does.
        // The control's own Include is not set in this test, so the error can come from the
        // template alone.
        QTest::newRow("own selection refused") << R"({"format": "qzrm-report 1", "view": "people", "selection": "1=1"})"
                                               << "out.txt" << int(ErrorCode::SelectionInvalid) << "1=1";
        // A dBASE field name holds at most ten characters and this one has eleven. The run writes
        // a text file, not an export, so the column list is checked whatever the destination is.
        QTest::newRow("export column too long") << R"({"format": "qzrm-report 1", "view": "people", "export": [{"name": "ELEVENCHARS"}]})"
                                                << "out.txt" << int(ErrorCode::TemplateInvalid) << "ELEVENCHARS";
        // The template is a good one here; the run fails when the output file cannot be opened.
        // Folders that are missing are not created for the person, and the message names the file.
        QTest::newRow("folder not there") << "" << "<t>/no such folder/out.txt" << int(ErrorCode::OutputFailed) << "out.txt";
        // Parts of the wrong kind, and placeholders nothing fills in, would print blanks or empty pages.
        const QString cannot = QStringLiteral("The report template \"Broken.RSW\" cannot be used: ");
        QTest::newRow("view not a name") << R"({"format": "qzrm-report 1", "view": 123, "body": [{"text": "x"}]})" << "out.txt"
                                         << int(ErrorCode::TemplateInvalid) << cannot + "view is a number, where text is needed.";
        QTest::newRow("body as text") << R"({"format": "qzrm-report 1", "view": "people", "body": "{Name}"})" << "out.txt"
                                      << int(ErrorCode::TemplateInvalid)
                                      << cannot + "body is text, where a list of elements ([...]) is needed.";
        QTest::newRow("columns as text") << R"({"format": "qzrm-report 1", "view": "people", "body": [{"table": {"columns": "{Name}"}}]})"
                                         << "out.txt" << int(ErrorCode::TemplateInvalid)
                                         << cannot + "body > element 1 > table > columns is text, where a list ([...]) is needed.";
        QTest::newRow("detail as an object") << R"({"format": "qzrm-report 1", "view": "people", "body": [{"detail": {"text": "{Name}"}}]})"
                                             << "out.txt" << int(ErrorCode::TemplateInvalid)
                                             << cannot + "body > element 1 > detail is an object, where a list of elements ([...]) is needed.";
        // Places in the message are counted from 1 and follow the nesting from the outside in. The
        // wrong placeholder is in the second column of the table that is the second entry of the
        // body, hence "element 2" and "column 2".
        QTest::newRow("unknown field") << R"({"format": "qzrm-report 1", "view": "people", "body": [{"text": "People"},
                                              {"table": {"columns": [{"title": "Name", "value": "{Name}"},
                                                                     {"title": "What", "value": "{NoSuchField}"}]}}]})"
                                       << "out.txt" << int(ErrorCode::TemplateInvalid)
                                       << cannot + "body > element 2 > table > columns > column 2 > value names the field "
                                                   "{NoSuchField}, which the data view people does not have.";
        // Without a view there are no fields at all, so a placeholder is refused for that reason
        // and not as an unknown name. The message repeats it with its format, {Name:upper}, so
        // that it can be searched for in the template.
        QTest::newRow("field of a template without records") << R"({"format": "qzrm-report 1", "body": [{"text": "{Name:upper}"}]})"
                                                             << "out.txt" << int(ErrorCode::TemplateInvalid)
                                                             << cannot + "body > element 1 > text names the field {Name:upper}, "
                                                                         "but the template reads no records (it has no \"view\").";
        // groupBy takes a bare field name, so the message gives it without braces, unlike a field
        // met inside a text.
        QTest::newRow("grouped by an unknown field") << R"({"format": "qzrm-report 1", "view": "groups", "body": [{"table": {"groupBy": "Colour",
                                                            "columns": [{"title": "Group", "value": "{Group}"}]}}]})"
                                                     << "out.txt" << int(ErrorCode::TemplateInvalid)
                                                     << cannot + "body > element 1 > table > groupBy names the field Colour, "
                                                                 "which the data view groups does not have.";
        // A parameter has to be listed by the template before it can be used. The check reaches
        // conditions as well as printed texts: {$Title} stands in "when", and the list holds just
        // WhoAmI.
        QTest::newRow("parameter not listed") << R"({"format": "qzrm-report 1", "view": "people", "parameters": ["WhoAmI"],
                                                     "pageHeader": [{"text": "x", "when": "{$Title}"}]})"
                                              << "out.txt" << int(ErrorCode::TemplateInvalid)
                                              << cannot + "pageHeader > element 1 > when holds {$Title}, but the template's "
                                                          "\"parameters\" do not list Title.";
        // Names after the # are a fixed set known to the program, such as page and pages, so a
        // misspelt one can be refused when the template is read. The expected text is the
        // beginning of the complaint; the comparison is by containment.
        QTest::newRow("unknown name") << "{\"format\": \"qzrm-report 1\", \"pageFooter\": [{\"text\": \"Page {#pgae}\"}]}" << "out.txt"
                                      << int(ErrorCode::TemplateInvalid)
                                      << cannot + "pageFooter > element 1 > text holds {#pgae}, which is not one of the names";
        QTest::newRow("placeholder never closed") << "{\"format\": \"qzrm-report 1\", \"view\": \"people\", \"pageHeader\": [{\"text\": \"For {Company\"}]}"
                                                  << "out.txt" << int(ErrorCode::TemplateInvalid)
                                                  << cannot + "pageHeader > element 1 > text opens a placeholder that is never closed: {Company.";
        // The entry is refused for its form, before any question of which fields the view has. It
        // is the second of the static lines, so the message speaks of entry 2.
        QTest::newRow("no placeholder") << R"({"format": "qzrm-report 1", "view": "people", "body": [{"static": ["# Notes", "{First Name}"]}]})"
                                        << "out.txt" << int(ErrorCode::TemplateInvalid)
                                        << cannot + "body > element 1 > static > entry 2 holds {First Name}, which is not a placeholder.";
        // whenEquals is a pair, a placeholder and the text it is compared with. A misspelt field
        // would otherwise compare unequal for every record and the element would silently stay
        // out.
        QTest::newRow("shown when an unknown field equals") << R"({"format": "qzrm-report 1", "view": "people",
                                                               "body": [{"static": "x", "whenEquals": ["{GroupFormNam}", "PCI"]}]})"
                                                            << "out.txt" << int(ErrorCode::TemplateInvalid)
                                                            << cannot + "body > element 1 > whenEquals names the field {GroupFormNam}, "
                                                                        "which the data view people does not have.";
        QTest::newRow("shown when equals, one text") << R"({"format": "qzrm-report 1", "view": "people",
                                                        "body": [{"static": "x", "whenEquals": "{GroupFormName}"}]})"
                                                     << "out.txt" << int(ErrorCode::TemplateInvalid)
                                                     << cannot + "body > element 1 > whenEquals is text, where two texts "
                                                                 "([\"{Field}\", \"text\"]) are needed.";
        // The column's own value is sound and the mistake sits one level further in, which shows
        // that the check follows the nested object and names the whole way to it.
        QTest::newRow("shorter column of an unknown field") << R"({"format": "qzrm-report 1", "view": "people", "body": [{"table": {"columns": [
                                                                 {"title": "Group", "value": "{CompanyGroup}",
                                                                  "shortWhenSame": {"same": "{Compnay}", "value": "{Group}"}}]}}]})"
                                                            << "out.txt" << int(ErrorCode::TemplateInvalid)
                                                            << cannot + "body > element 1 > table > columns > column 1 > shortWhenSame > "
                                                                        "same names the field {Compnay}, which the data view people does not have.";
        QTest::newRow("shorter column without its value") << R"({"format": "qzrm-report 1", "view": "people", "body": [{"table": {"columns": [
                                                               {"title": "Group", "value": "{CompanyGroup}", "shortWhenSame": {"same": "{Company}"}}]}}]})"
                                                          << "out.txt" << int(ErrorCode::TemplateInvalid)
                                                          << cannot + "body > element 1 > table > columns > column 1 > shortWhenSame "
                                                                      "needs both \"same\" and \"value\".";
        // The kind of an element is given by the name of its key, so a misspelt "table" is a kind
        // the program does not know. It is an error rather than an element skipped without a word.
        QTest::newRow("element of an unknown kind") << R"({"format": "qzrm-report 1", "body": [{"tabel": {}}]})" << "out.txt"
                                                    << int(ErrorCode::TemplateInvalid)
                                                    << cannot + "body > element 1 is an element of kind tabel, which is not known.";
    }

    void brokenTemplatesAndOutputs()
    {
        QFETCH(QString, templateText);
        QFETCH(QString, printFileName);
        QFETCH(int, error);
        QFETCH(QString, complaint);
        Fixture fx;
        ReportControl c;
        fx.setUp(c, QStringLiteral("Type Table.RSW"));
        // Rows with a template of their own get it written to a separate folder, and the control
        // is pointed there. The other rows keep the program's template that setUp() chose.
        if (!templateText.isEmpty()) {
            const QString folder = QDir(fx.env.folder()).filePath(QStringLiteral("templates"));
            QDir().mkpath(folder);
            QFile f(QDir(folder).filePath(QStringLiteral("Broken.RSW")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(templateText.toUtf8());
            // Closed before the run so that the control reads the whole text from the disk and not
            // a file whose last bytes are still in a buffer.
            f.close();
            c.ReportDirectory = folder;
            // Asked for in lower case although the file is Broken.RSW. The expected messages name
            // it with its capitals, so the error has to use the name found in the folder and not
            // the one that was asked for.
            c.ReportName = QStringLiteral("broken.rsw");
        }
        c.PrintFileName = printFileName.replace(QStringLiteral("<t>"), fx.env.folder());
        const ReportError e = c.setAction(1);
        QCOMPARE(e.number(), error);
        QVERIFY2(e.message.contains(complaint), qPrintable(e.message));
        // Checked beside the file itself: the control must not claim an output file after a
        // failure, and none may be left in the output folder.
        QVERIFY(c.lastOutputFile().isEmpty());
        QVERIFY(!QFileInfo::exists(files::join(files::outputFolder(), QStringLiteral("out.txt"))));
    }

    // A template is read afresh when its bytes change, even to the same length and within the same
    // moment: what was printed from it before says nothing of it now.
    void aTemplateChangedSinceItsLastRunIsReadAgain()
    {
        Fixture fx;
        ReportControl c;
        fx.setUp(c, QStringLiteral("Notes.RSW"));
        const QString folder = QDir(fx.env.folder()).filePath(QStringLiteral("templates"));
        QVERIFY(QDir().mkpath(folder));
        c.ReportDirectory = folder;
        c.PrintFileName = QStringLiteral("notes.txt");
        // Reports success only when the whole text was accepted. The file object ends with the
        // lambda and closes the file, so the run that follows sees the new bytes.
        const auto write = [&](const QByteArray& text) {
            QFile f(QDir(folder).filePath(QStringLiteral("Notes.RSW")));
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
        };
        QVERIFY(write(R"({"format": "qzrm-report 1", "title": "Notes", "body": [{"text": "First words"}]})"));
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        QVERIFY(readAll(c.lastOutputFile()).contains(QStringLiteral("First words")));

        // "First words" and "Other words" have eleven characters each, so the file keeps its
        // length. With both writes a moment apart, neither size nor time of change need tell the
        // versions apart; the content has to.
        QVERIFY(write(R"({"format": "qzrm-report 1", "title": "Notes", "body": [{"text": "Other words"}]})"));
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        QVERIFY(readAll(c.lastOutputFile()).contains(QStringLiteral("Other words")));

        // Again the same length, now with two letters of a key exchanged. A result of the check
        // kept from the sound version would let this one through, so the error shows that the
        // changed text is parsed and checked anew.
        QVERIFY(write(R"({"format": "qzrm-report 1", "title": "Notes", "body": [{"txet": "Other words"}]})"));
        const ReportError e = c.setAction(1);
        QCOMPARE(e.code, ErrorCode::TemplateInvalid);
        QVERIFY2(e.message.contains(QStringLiteral("element of kind txet")), qPrintable(e.message));
    }

    // Detail sections inside detail sections repeat for every record at every level: one and two
    // levels print, deeper templates are refused before any record is read.
    void detailNesting_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("refused");
        QTest::newRow("one") << 1 << false;
        QTest::newRow("two") << 2 << false;
        QTest::newRow("three") << 3 << true;
        QTest::newRow("three hundred") << 300 << true;
    }

    void detailNesting()
    {
        QFETCH(int, depth);
        QFETCH(bool, refused);
        Fixture fx;
        // Built from the inside out: the innermost part is a line with the last name, and each
        // turn of the loop wraps what is there in one more detail section. Depth 2 gives a detail
        // holding a detail holding the text.
        QString body = QStringLiteral(R"({"text": "<{LAST_NAME}>"})");
        for (int level = 0; level < depth; ++level)
            body = QStringLiteral(R"({"detail": [%1]})").arg(body);
        const QString folder = QDir(fx.env.folder()).filePath(QStringLiteral("templates"));
        QVERIFY(QDir().mkpath(folder));
        QFile f(QDir(folder).filePath(QStringLiteral("Nested.RSW")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(R"({"format": "qzrm-report 1", "view": "people", "body": [%1]})").arg(body).toUtf8());
        f.close();
        ReportControl c;
        fx.setUp(c, QStringLiteral("Nested.RSW"));
        c.ReportDirectory = folder;
        const ReportError e = c.setAction(1);
        if (refused) {
            QCOMPARE(e.code, ErrorCode::TemplateInvalid);
            // The message states the real depth, 3 or 300, so the count goes on past the limit
            // instead of stopping at the first level that is too deep.
            QVERIFY2(e.message.contains(QStringLiteral("nested %1 deep").arg(depth)), qPrintable(e.message));
            QVERIFY(c.lastOutputFile().isEmpty());
            return;
        }
        QVERIFY2(e.ok(), qPrintable(e.text()));
        // Five people: every level repeats the one below for each of them.
        QCOMPARE(fx.textOutput().count(QStringLiteral("<Eyre>")), depth == 1 ? 1 : 5);
    }

    // A dBASE file that is not the board's export (none of the fields the eight boxes read) is
    // refused with the fields it lacks, not printed as everyone off the board.
    void boardExportWithoutTheBoardsFields()
    {
        Fixture fx;
        // Two character columns, 20 and 4 wide, make a file that is sound as dBASE. The refusal
        // therefore has to come from the comparison of its fields with what the report needs, not
        // from a failure to read it.
        RecordSet other;
        other.fields = QStringList{QStringLiteral("NAME"), QStringLiteral("TYPE")};
        other.rows.push_back(QStringList{QStringLiteral("Ann"), QStringLiteral("ENFP")});
        other.rows.push_back(QStringList{QStringLiteral("Carl"), QStringLiteral("ISTJ")});
        const QString file = QDir(fx.env.folder()).filePath(QStringLiteral("Other.dbf"));
        QString error;
        QVERIFY2(writeDbf(file, {DbfColumn{QStringLiteral("NAME"), QStringLiteral("NAME"), 'C', 20},
                                 DbfColumn{QStringLiteral("TYPE"), QStringLiteral("TYPE"), 'C', 4}},
                          other, &error),
                 qPrintable(error));
        db::overrideDataSource(db::kWorkshopSource, file);
        ReportControl c;
        fx.setUp(c, QStringLiteral("Workshop Groups Eight Boxes.rsw"));
        c.DataSource = db::kWorkshopSource;
        const ReportError e = c.setAction(1);
        QCOMPARE(e.code, ErrorCode::DataSourceFailed);
        for (const char* field : {"BOX", "FIRSTNAME", "LASTNAME", "COMPANY"})
            QVERIFY2(e.message.contains(QLatin1String(field)), qPrintable(e.message));
        // TYPE is present in the file, so it has no place among the fields that are missing. The
        // message has to be the difference and not a fixed list of what an export contains.
        QVERIFY(!e.message.contains(QStringLiteral("TYPE")));
        QVERIFY(fx.textOutput().isEmpty());
    }

    // Text files never land in the program folder.
    void textFileFolders_data()
    {
        QTest::addColumn<QString>("printFileName");  // <p> program folder, <t> a folder of the test
        QTest::addColumn<QString>("expected");       // <o> output folder

        QTest::newRow("bare name") << "RaduRer Text Output.txt" << "<o>/RaduRer Text Output.txt";
        // A folder inside the program folder is exchanged for the output folder and the file name
        // is kept. That is how a path set by an old procedure still gives a file, in a place meant
        // for files.
        QTest::newRow("program folder") << "<p>\\reports\\One Day Design.txt" << "<o>/One Day Design.txt";
        QTest::newRow("chosen folder") << "<t>/mine/Design.txt" << "<t>/mine/Design.txt";
        QTest::newRow("no name") << "" << "<o>/Type Table.txt";
        // A relative folder is dropped, not created below the output folder. The row after it
        // shows the same for a path that climbs upwards: what remains of both is Design.txt.
        QTest::newRow("relative folder") << "reports\\Design.txt" << "<o>/Design.txt";
        QTest::newRow("climbing out") << "..\\..\\Design.txt" << "<o>/Design.txt";
        QTest::newRow("program folder, other capitals") << "<p>/REPORTS/Design.txt" << "<o>/Design.txt";
        // After the dots are resolved this is the program folder itself. A test on the beginning
        // of the text against the Reports folder alone would miss it, so the path has to be
        // resolved before it is judged.
        QTest::newRow("back into the program folder") << "<p>/Reports/../Design.txt" << "<o>/Design.txt";
        QTest::newRow("chosen folder, dot-dot") << "<t>/mine/../mine/Design.txt" << "<t>/mine/Design.txt";
    }

    void textFileFolders()
    {
        QFETCH(QString, printFileName);
        QFETCH(QString, expected);
        Fixture fx;
        // The chosen folder has to exist beforehand, because a run into a folder that is not there
        // ends in OutputFailed.
        QDir(fx.env.folder()).mkpath(QStringLiteral("mine"));
        // Takes its text by value because replace() works in place. The path is cleaned and its
        // backslashes turned, as the result below is cleaned too, so that two spellings of one
        // path compare equal.
        auto fill = [&](QString s) {
            return QDir::cleanPath(s.replace(QStringLiteral("<p>"), files::programFolder())
                                       .replace(QStringLiteral("<t>"), fx.env.folder())
                                       .replace(QStringLiteral("<o>"), files::outputFolder())
                                       .replace(QLatin1Char('\\'), QLatin1Char('/')));
        };
        ReportControl c;
        fx.setUp(c, QStringLiteral("Type Table.RSW"));
        // The placeholders are filled in but the backslashes stay. Understanding them is the
        // control's part and must not be done for it here.
        c.PrintFileName = printFileName.replace(QStringLiteral("<p>"), files::programFolder()).replace(QStringLiteral("<t>"), fx.env.folder());
        QVERIFY(c.setAction(1).ok());
        QCOMPARE(QDir::cleanPath(c.lastOutputFile()), fill(expected));
        // No filter is set, so the two ENFP people of group 1, Ann and Zoë, are counted. It shows
        // that the file named by the control is the one that holds the report.
        QVERIFY(readAll(c.lastOutputFile()).contains(QStringLiteral("ENFP  N=2")));
        // The three checks look in the places where the rows above would have put their files if a
        // path had been taken literally.
        QVERIFY(!QFileInfo::exists(files::join(fx.reports(), QStringLiteral("One Day Design.txt"))));
        QVERIFY(!QFileInfo::exists(files::join(files::programFolder(), QStringLiteral("Design.txt"))));
        QVERIFY(!QFileInfo::exists(files::join(fx.reports(), QStringLiteral("Design.txt"))));
    }

    // The board's export to dBASE, read back with its fields, and then read as the data source
    // "WorkshopGroups" by the eight-box report.
    void dbaseExportReadBack()
    {
        Fixture fx;
        ReportControl c;
        fx.setUp(c, QStringLiteral("Workshop Groups export.rsw"));
        // Destination 4 is an export to a file and export kind 2 is dBASE. The path below lies in
        // the program's reports folder, and as with text files the result has to land in the
        // output folder.
        c.Destination = 4;
        c.ExportDestination = 2;
        c.PrintFileName = files::programFolder() + QStringLiteral("\\reports\\Groups.dbf");
        const ReportError e = c.setAction(1);
        QVERIFY2(e.ok(), qPrintable(e.text()));
        const QString written = files::join(files::outputFolder(), QStringLiteral("Groups.dbf"));
        QCOMPARE(c.lastOutputFile(), written);

        RecordSet back;
        QString error;
        QVERIFY2(readDbf(written, &back, &error), qPrintable(error));
        // Compared as a list, so the order of the columns counts as well as their names. The names
        // are those of the export, where FIRSTNAME has no underscore.
        QCOMPARE(back.fields, (QStringList{QStringLiteral("PARTID"), QStringLiteral("GROUPID"), QStringLiteral("FIRSTNAME"),
                                           QStringLiteral("LASTNAME"), QStringLiteral("TYPE"), QStringLiteral("BOX"),
                                           QStringLiteral("COMPANY")}));
        // The board's people (those in a box), sorted by box: A (Ames, Cole), B, C.
        QCOMPARE(int(back.rows.size()), 4);
        QCOMPARE(back.value(0, QStringLiteral("LASTNAME")), QStringLiteral("Ames"));
        QCOMPARE(back.value(0, QStringLiteral("PARTID")), QStringLiteral("1"));
        QCOMPARE(back.value(2, QStringLiteral("FIRSTNAME")), QStringLiteral("Zoë"));  // Windows-1252 round trip
        QCOMPARE(back.value(2, QStringLiteral("LASTNAME")), QStringLiteral("Bécaud"));
        QCOMPARE(back.value(2, QStringLiteral("TYPE")), QStringLiteral("ENFP"));
        QCOMPARE(back.value(2, QStringLiteral("BOX")), QStringLiteral("B"));
        // One column carries both parts of the group's name, the company and the group joined by a
        // dash, with the quotation marks inside the company name intact.
        QCOMPARE(back.value(2, QStringLiteral("COMPANY")), QStringLiteral("Acme \"East\" - Sales"));
        QFile raw(written);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // Looks at the bytes themselves, because a wrong code page used for both writing and
        // reading would cancel out in the comparisons above. The é has to be the single byte E9.
        // The literal is split because the letters after it are hexadecimal digits and would be
        // taken into the escape.
        QVERIFY(raw.readAll().contains("B\xe9""caud"));

        // "WorkshopGroups" not set up: the export's own place, where the program wrote it.
        c.DataSource = db::kWorkshopSource;
        // The same control goes on with a text file. The board report below works from the dBASE
        // file just written, so this part depends on the export above having succeeded.
        c.Destination = 3;
        c.PrintFileName = QStringLiteral("RaduRer Text Output.txt");
        c.ReportName = QStringLiteral("Workshop Groups Eight Boxes.rsw");
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        const QString text = fx.textOutput();
        // Ames and Cole are the two people of box A. Their number and the single person of box C
        // have travelled from the database to the dBASE file and back into a report.
        QVERIFY2(text.contains(QStringLiteral("Box A    N = 2")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Eyre")));  // not on the board
        QVERIFY(text.contains(QStringLiteral("Box C    N = 1")));

        // Set up to a file that is not there: a numbered error, not an empty report.
        const QString elsewhere = QDir(fx.env.folder()).filePath(QStringLiteral("Other.dbf"));
        // Opening the file for writing leaves an empty Other.dbf behind. It has no dBASE header,
        // so the run has to fail with an error instead of printing a board with nobody on it.
        QFile(elsewhere).open(QIODevice::WriteOnly);
        db::overrideDataSource(db::kWorkshopSource, elsewhere);
        QCOMPARE(c.setAction(1).code, ErrorCode::DataSourceFailed);
        db::overrideDataSource(db::kWorkshopSource, QString());

        // With their types, straight from the people.
        c.DataSource = db::kFrontEndSource;
        c.ReportName = QStringLiteral("Workshop Groups.rsw");
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        QVERIFY(fx.textOutput().contains(QStringLiteral("Box A    N = 2")));
        QVERIFY(fx.textOutput().contains(QStringLiteral("Dee Dunn")));
        QVERIFY(text.contains(QStringLiteral("Zoë Bécaud")));
    }

    // "?" asks once for the whole print job, whatever the answer.
    void printerAskedOncePerJob_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("error");
        // An accepted choice still ends in an error, since the printer chosen does not exist. The
        // two rows thus differ in their number, and nothing is sent to a real printer in either.
        QTest::newRow("chosen") << true << int(ErrorCode::PrinterUnavailable);
        QTest::newRow("cancelled") << false << int(ErrorCode::PrinterNotChosen);
    }

    void printerAskedOncePerJob()
    {
        QFETCH(bool, accepted);
        QFETCH(int, error);
        Fixture fx;
        fx.env.ui().choosePrinterAnswer(ui::PrinterChoice{accepted, QStringLiteral("No Such Printer"), 1});
        ReportControl c;
        fx.setUp(c, QStringLiteral("Type Table.RSW"));
        c.Destination = 2;
        c.Printer = QStringLiteral("?");
        c.CopiesToPrinter = 3;
        {
            // The scope of this object is the print job. Both runs inside it use the first answer,
            // a refusal too, so a person who cancels is not asked again for the next report of the
            // same job.
            PrintJob job(c);
            QCOMPARE(c.setAction(1).number(), error);
            c.ReportName = QStringLiteral("Type Table Percents.RSW");
            QCOMPARE(c.setAction(1).number(), error);
        }
        QCOMPARE(fx.env.ui().printerRequests().size(), 1);
        // The question starts from the number of copies set on the control, 3, not from the single
        // copy that the prepared answer holds.
        QCOMPARE(fx.env.ui().printerRequests().first().copies, 3);
        // lastError() belongs to the second run here. That it names the printer shows that the
        // choice was kept from the first run, not merely that the question was left out.
        if (accepted)
            QVERIFY(c.lastError().message.contains(QStringLiteral("No Such Printer")));
        // The next job asks again.
        QCOMPARE(c.setAction(1).number(), int(ErrorCode::PrinterNotChosen));
        QCOMPARE(fx.env.ui().printerRequests().size(), 2);
    }

    // "DEFAULT" is the program's default printer from the settings store.
    void defaultPrinterFromSettings()
    {
        Fixture fx;
        // Written before the run under the program's own title, where the report control looks for
        // it. A printer of this name is not available, so the run fails, and the message then
        // gives away which name was read from the store.
        settings::write(ui::applicationTitle(), QStringLiteral("Defaults"), QStringLiteral("DefaultPrinter"), QStringLiteral("Office Laser 5"));
        ReportControl c;
        fx.setUp(c, QStringLiteral("Type Table.RSW"));
        c.Destination = 2;
        c.Printer = QStringLiteral("DEFAULT");
        const ReportError e = c.setAction(1);
        QCOMPARE(e.code, ErrorCode::PrinterUnavailable);
        QVERIFY2(e.message.contains(QStringLiteral("Office Laser 5")), qPrintable(e.message));
        QVERIFY(fx.env.ui().printerRequests().isEmpty());
    }

    // With no printer installed, printing says so (for "DEFAULT" and "?" alike) and asks nothing.
    void noPrinterInstalled()
    {
        // A new Fixture for each of the two values, so that requests and messages counted in one
        // turn cannot come from the other. The list of printers is emptied after it, since the
        // Fixture brings its own environment.
        for (const QString& printer : {QStringLiteral("DEFAULT"), QStringLiteral("?")}) {
            Fixture fx;
            fx.env.ui().setInstalledPrinters({});
            ReportControl c;
            fx.setUp(c, QStringLiteral("Type Table.RSW"));
            c.Destination = 2;
            c.Printer = printer;
            const ReportError e = c.setAction(1);
            QCOMPARE(e.code, ErrorCode::PrinterUnavailable);
            QVERIFY2(e.message.contains(QStringLiteral("No printer is installed: use Screen Preview and Save as PDF")),
                     qPrintable(e.message));
            // Asking somebody to choose among no printers would lead nowhere, so the question is
            // left out. No message box appears either: the control returns the error and leaves it
            // to its caller to show it.
            QVERIFY(fx.env.ui().printerRequests().isEmpty());
            QVERIFY(fx.env.ui().messageTexts().isEmpty());
        }
    }

    // Include 3: our query dialog builds the same selection a Filter would.
    void queryDialog()
    {
        Fixture fx;
        // The handler is registered before the run because the dialog opens inside setAction(),
        // which does not return until the dialog is closed. It fills two conditions joined by And:
        // the group is Sales, and the type is not ISTJ.
        fx.env.ui().onWindow(QStringLiteral("frmReportQuery"), [](QWidget* w) {
            w->findChild<QComboBox*>(QStringLiteral("cboField1"))->setCurrentText(QStringLiteral("Group"));
            w->findChild<QLineEdit*>(QStringLiteral("txtValue1"))->setText(QStringLiteral("Sales"));
            w->findChild<QComboBox*>(QStringLiteral("cboJoin2"))->setCurrentText(QStringLiteral("And"));
            w->findChild<QComboBox*>(QStringLiteral("cboField2"))->setCurrentText(QStringLiteral("Type"));
            w->findChild<QComboBox*>(QStringLiteral("cboCompare2"))->setCurrentText(QStringLiteral("<>"));
            // Given in lower case while the people have ISTJ, so the comparison has to disregard
            // capitals. Sales has Ann, Zoë and Carl; Carl is an ISTJ and drops out, and Dee
            // belongs to the group Board.
            w->findChild<QLineEdit*>(QStringLiteral("txtValue2"))->setText(QStringLiteral("istj"));
            w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        ReportControl c;
        fx.setUp(c, QStringLiteral("MBTI Results by Last Name E.RSW"));
        c.Include = 3;
        // With Include 2 this text would be refused as a selection. The run succeeds, which shows
        // that Filter is not looked at when the dialog makes the selection.
        c.Filter = QStringLiteral("this is not read");
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        const QString text = fx.textOutput();
        QVERIFY(text.contains(QStringLiteral("Ames, Ann")));
        QVERIFY(text.contains(QStringLiteral("Bécaud, Zoë")));
        QVERIFY(!text.contains(QStringLiteral("Cole, Carl")));
        QVERIFY(!text.contains(QStringLiteral("Dunn, Dee")));

        // A value of the wrong kind is refused and the dialog stays open; Cancel ends the run.
        fx.env.ui().onWindow(QStringLiteral("frmReportQuery"), [](QWidget* w) {
            w->findChild<QComboBox*>(QStringLiteral("cboField1"))->setCurrentText(QStringLiteral("E/I Score"));
            w->findChild<QLineEdit*>(QStringLiteral("txtValue1"))->setText(QStringLiteral("1 OR 1=1"));
            w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            QVERIFY(w->isVisible());
            w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        // Cancel is an outcome with its own code, which a caller can tell from a failure. The
        // message box seen last is the one about the refused value, so cancelling added no further
        // box.
        QCOMPARE(c.setAction(1).code, ErrorCode::QueryCancelled);
        QCOMPARE(fx.env.ui().lastBox().text, QStringLiteral("E/I Score takes a whole number."));
    }

    // Parameters are printed as given; a template that does not define one ignores it; a static
    // template ignores the selection.
    void parametersAndStaticTemplates()
    {
        Fixture fx;
        ReportControl c;
        fx.setUp(c, QStringLiteral("Type Table.RSW"));
        // The value contains another parameter's placeholder and a second equals sign. It has to
        // be split at the first one, and the placeholder has to come out as typed although WhoAmI
        // is set to Dana: values are put in once and not searched again.
        c.Parameters[0] = QStringLiteral("Title={$WhoAmI} =1+1 \"q\"");
        c.Parameters[1] = QStringLiteral("WhoAmI=Dana");
        c.Parameters[2] = QStringLiteral("CutOff=9137");  // a number no date or count of the fixture holds
        QVERIFY(c.setAction(1).ok());
        QString text = fx.textOutput();
        QVERIFY2(text.contains(QStringLiteral("{$WhoAmI} =1+1 \"q\"")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("9137")));

        // The control keeps the earlier parameters and gets a filter that is no selection. The run
        // still succeeds, since this template reads no records and there is nothing to select
        // from.
        c.ReportName = QStringLiteral("Understanding Your Scores.RSW");
        c.Include = 2;
        c.Filter = QStringLiteral("not a selection at all");
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        text = fx.textOutput();
        QVERIFY(text.contains(QStringLiteral("Four pairs of preferences")));
    }

    // Page numbers come only from the template: a title or a name that reads "{#page}" is printed
    // as it stands, in the PDF and in the text file.
    void pageNumbersOnlyFromTheTemplate()
    {
        // The people need special names, so the test makes its own data file instead of using the
        // Fixture, and sets and clears the data source itself.
        PlatformEnvironment env;
        const QString file = QDir(env.folder()).filePath(QStringLiteral("pages.db"));
        // createDataFile returns a message when it fails and empty text when it succeeds. One
        // group and one person are enough; their names have the form of the placeholders for page
        // numbers.
        QCOMPARE(createDataFile(file, {GroupSpec{1, QStringLiteral("Acme"), QStringLiteral("{#pages}")}},
                                {PersonSpec{1, QStringLiteral("{#page}"), QStringLiteral("{#pages}"), QStringLiteral("ENFP"),
                                            QStringLiteral("F")}}),
                 QString());
        db::overrideDataSource(db::kFrontEndSource, file);
        ReportControl c;
        c.ReportName = QStringLiteral("MBTI Results by Last Name.RSW");
        c.WindowTitle = QStringLiteral("Run {#page}");
        c.Parameters[0] = QStringLiteral("Title=Page {#page} of {#pages}");
        std::vector<PreviewRun> runs;
        // The destination is left as a new control has it, the preview. The sink receives the
        // finished pages in place of a window, and keeping them lets the test write the PDF from
        // the same pages.
        c.previewSink = [&](std::vector<PreviewRun>&& r) { runs = std::move(r); };
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        QCOMPARE(int(runs.size()), 1);
        const QString pdf = QDir(env.folder()).filePath(QStringLiteral("pages.pdf"));
        QString error;
        QVERIFY2(writePdf(pdf, {&runs[0].pages}, &error), qPrintable(error));
        // The PDF is read back by the pdftotext tool, which has to be installed for this test. The
        // dash as last argument sends the text to standard output. Reading the finished file
        // covers the last step too, where page numbers are filled in while drawing.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished());
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Page {#page} of {#pages}")), qPrintable(text));
        // Last name, then first name, as the report prints them. The line after it does the same
        // for company and group.
        QVERIFY(text.contains(QStringLiteral("{#pages}, {#page}")));
        QVERIFY(text.contains(QStringLiteral("Acme - {#pages}")));
        // The footer names the report by its own title, not by the caption a procedure set.
        QVERIFY(text.contains(QStringLiteral("MBTI Results by Last Name")));
        QVERIFY(!text.contains(QStringLiteral("Run {#page}")));
        QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));  // the template's own page numbers

        // The text file goes through a different writer, which has page numbers of its own to put
        // in and so has to keep the same rule.
        c.Destination = 3;
        c.PrintFileName = QStringLiteral("pages.txt");
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        const QString written = readAll(c.lastOutputFile());
        QVERIFY2(written.contains(QStringLiteral("Page {#page} of {#pages}")), qPrintable(written));
        QVERIFY(written.contains(QStringLiteral("{#pages}, {#page}")));
        db::overrideDataSource(db::kFrontEndSource, QString());
    }

    // The per-person profile reads the per-type memo texts beside MemoFileName; a single memo
    // file that is missing is a numbered error.
    void memoTexts()
    {
        Fixture fx;
        ReportControl c;
        fx.setUp(c, QStringLiteral("Profile.RSW"));
        // The separator at the end makes this a folder. For each person the profile reads the file
        // named after the type in lower case with QK.txt added, such as intpQK.txt for Dee and
        // istjQK.txt for Ed.
        c.MemoFileName = fx.reports() + QStringLiteral("\\");
        c.Include = 2;
        c.Filter = QStringLiteral("MBTI.GroupID=2");
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        const QString text = fx.textOutput();
        QVERIFY(text.contains(QStringLiteral("Dee Dunn")));
        QVERIFY(text.contains(QStringLiteral("People with these preferences are often seen as curious and precise")));  // INTP
        QVERIFY(text.contains(QStringLiteral("steady, thorough")));  // ISTJ

        // The folder exists but is empty, so what is missing is the memo text itself. The error
        // has to come up instead of a profile with an empty place in it.
        const QString dir = QDir(fx.env.folder()).filePath(QStringLiteral("memo"));
        QDir().mkpath(dir);
        c.MemoFileName = dir + QStringLiteral("/");
        QCOMPARE(c.setAction(1).code, ErrorCode::MemoMissing);
    }

    // A template of our own outside the Reports folder: the memo text named by MemoFileName, a
    // page break, and page numbers; a missing memo file is a numbered error.
    void memoFileTemplate()
    {
        Fixture fx;
        // The full path is given to the control as the report name, so the Reports folder set by
        // setUp() plays no part for this template.
        const QString tmpl = QDir(fx.env.folder()).filePath(QStringLiteral("Temperament Note.RSW"));
        QFile t(tmpl);
        QVERIFY(t.open(QIODevice::WriteOnly));
        // Written with single quotes for readability, then made JSON.
        t.write(QByteArray("{'format': 'qzrm-report 1', 'title': 'Temperament Note', 'parameters': ['Title'],"
                           " 'pageFooter': [{'text': 'Page {#page} of {#pages}'}],"
                           " 'body': [{'text': '{$Title}', 'style': 'title'}, {'memo': 'file'}, {'pageBreak': true},"
                           " {'static': '# Notes|- one|- two'}]}")
                    .replace('\'', '"')
                    .replace('|', "\\n"));
        t.close();
        const QString memo = QDir(fx.env.folder()).filePath(QStringLiteral("NF.txt"));
        QFile m(memo);
        QVERIFY(m.open(QIODevice::WriteOnly));
        // The three bytes in the middle are the UTF-8 form of a long dash, compared further down
        // as one character. The first line begins with a # and is expected in the output as a
        // heading text.
        m.write("# The NF temperament\nWarm, idealistic \xe2\x80\x94 looking for meaning.\n");
        m.close();

        ReportControl c;
        fx.setUp(c, tmpl);
        c.MemoFileName = memo;
        c.Parameters[0] = QStringLiteral("Title=Handout");
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        const QString text = fx.textOutput();
        QVERIFY(text.contains(QStringLiteral("The NF temperament")));
        QVERIFY(text.contains(QStringLiteral("Warm, idealistic \u2014 looking for meaning.")));
        // The static text was written with a hyphen before "two". In the text file such a line
        // becomes an indented item with an asterisk.
        QVERIFY(text.contains(QStringLiteral("  * two")));

        // To the preview: two pages, numbered.
        QList<int> pages;
        // Adds one number for each call, so the list compared below says two things: the preview
        // was handed over once, and it had two pages, the second begun by the page break in the
        // template.
        c.previewSink = [&](std::vector<PreviewRun>&& runs) { pages << runs.front().pages.pages.size(); };
        c.Destination = 1;
        QVERIFY(c.setAction(1).ok());
        QCOMPARE(pages, QList<int>{2});

        // Not created by the test. The destination is still the preview, so the missing memo is
        // reported there as well as for a text file.
        c.MemoFileName = QDir(fx.env.folder()).filePath(QStringLiteral("SP.txt"));
        const ReportError e = c.setAction(1);
        QCOMPARE(e.code, ErrorCode::MemoMissing);
        QVERIFY(e.message.contains(QStringLiteral("SP.txt")));
    }

    // A memo text is bounded as a template is, and must be text; a pipe, a folder or a device is
    // named as what it is. The run stops before anything is written. A Windows-1252 text with tabs
    // and Windows line ends is still a memo text.
    void memoTextsThatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("perType");  // met as the per-type memo of a profile, not as MemoFileName
        // The one row with a memo that can be used; it marks the limit of what is refused. The
        // rows after it come from the shared list, which supplies both the kind to create and the
        // reason expected in the message.
        QTest::newRow("Windows-1252 text") << "" << "" << false;
        for (const UnusableMemo& m : unusableMemos())
            QTest::newRow(qPrintable(m.kind)) << m.kind << m.why << false;
        // Opened as a file, a pipe waits for a writer that never comes.
        QTest::newRow("pipe, per type") << "pipe" << "it is a pipe, not a file" << true;
    }
    void memoTextsThatCannotBeUsed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QFETCH(bool, perType);
        Fixture fx;
        QString memo = QDir(fx.env.folder()).filePath(QStringLiteral("SJ.txt"));
        if (perType) {
            // The profile of Dee Dunn, an INTP, reads intpQK.txt beside MemoFileName.
            const QString folder = QDir(fx.env.folder()).filePath(QStringLiteral("memos"));
            QVERIFY(QDir().mkpath(folder));
            memo = QDir(folder).filePath(QStringLiteral("intpQK.txt"));
            // The unusable memo is made under a name of its own and then renamed to the one the
            // profile asks for. Renaming works on a pipe as on a file and does not open it.
            QVERIFY(QFile::rename(makeUnusableMemo(folder, kind), memo));
            ReportControl c;
            fx.setUp(c, QStringLiteral("Profile.RSW"));
            c.MemoFileName = folder + QStringLiteral("/");
            c.Include = 2;
            // Limits the run to Dee Dunn, the fourth person of the Fixture and an INTP, so that
            // intpQK.txt is the one memo needed and the others may be absent from the folder.
            c.Filter = QStringLiteral("MBTI.PartID=4");
            const ReportError e = c.setAction(1);
            QCOMPARE(e.code, ErrorCode::MemoMissing);
            // The whole message is compared, not a part of it. Both values are given to a single
            // arg() call, so a percent sign with a digit in the folder's path could not be taken
            // for the second place.
            QCOMPARE(e.message, QStringLiteral("The memo text file \"%1\" cannot be used: %2.").arg(memo, why));
            return;
        }
        if (kind.isEmpty()) {
            QFile m(memo);
            QVERIFY(m.open(QIODevice::WriteOnly));
            // E9 followed by a space is not valid UTF-8, so the text has to be recognised as
            // Windows-1252. It also brings curly quotation marks, a tab, Windows line ends and a
            // form feed, which a check for binary content could wrongly object to. The literal is
            // split before "careful" because its first letters would be read as part of the
            // escape.
            m.write("# Caf\xe9 talk\r\nSteady\tand \x93" "careful\x94.\r\n\f\r\n");
        } else {
            memo = makeUnusableMemo(fx.env.folder(), kind);
            QVERIFY(!memo.isEmpty());
        }
        ReportControl c;
        fx.setUp(c, QStringLiteral("Temperament Handout.RSW"));
        c.MemoFileName = memo;
        const ReportError e = c.setAction(1);
        if (why.isEmpty()) {
            QVERIFY2(e.ok(), qPrintable(e.text()));
            // The é and both quotation marks have to arrive as the right characters; reading the
            // bytes as Latin-1 would get the first right and lose the quotation marks.
            const QString text = fx.textOutput();
            QVERIFY2(text.contains(QStringLiteral("Caf\u00E9 talk")) && text.contains(QStringLiteral("\u201Ccareful\u201D.")),
                     qPrintable(text));
            return;
        }
        QCOMPARE(e.code, ErrorCode::MemoMissing);
        QCOMPARE(e.message, QStringLiteral("The memo text file \"%1\" cannot be used: %2.").arg(memo, why));
        QVERIFY(!QFileInfo::exists(files::join(files::outputFolder(), QStringLiteral("RaduRer Text Output.txt"))));
    }

    // A roster is written in runs of rows, and its columns are as wide as all of them need: a short
    // table is kept whole from the look at its widths, a long one is read again as it is written.
    void rosterColumnsFitEveryRun_data()
    {
        QTest::addColumn<int>("people");
        // Two sizes for the two ways of handling a table, as the row names say. The checks are the
        // same for both, so a difference between the ways shows as a failure of one row.
        QTest::newRow("700 people, kept whole") << 700;
        QTest::newRow("4,200 people, read again") << 4200;
    }

    void rosterColumnsFitEveryRun()
    {
        QFETCH(int, people);
        // Names grow longer from the 100th person on ("Last000100, First100"); by last name they
        // come after the short ones, in later runs of the table.
        const TypedPeopleSource many(people);
        QCOMPARE(many.error, QString());
        ReportControl c;
        toText(c, QStringLiteral("MBTI Results by Last Name.RSW"));
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        const QStringList lines = readAll(c.lastOutputFile()).split(QLatin1Char('\n'));
        // A heading that is not found gives the index -1, for which value() returns an empty line.
        // "Type" is then not found in it either, and the check two lines on fails, so nothing
        // further down works with a wrong column.
        const QString head = lines.value(lines.indexOf(QRegularExpression(QStringLiteral("^Name +Type .*"))));
        const int typeAt = int(head.indexOf(QLatin1String("Type")));
        QVERIFY(typeAt > 0);
        // Six digits exactly and nothing after the first name. A name cut short to fit its column,
        // or one with part of the next column attached, does not match.
        static const QRegularExpression name(QStringLiteral("^Last(\\d{6}), First\\d+$"));
        QStringList listed;
        for (const QString& l : lines)
            if (l.startsWith(QLatin1String("Last"))) {
                // The Type column where the header says, for the short names and the long ones.
                static const QRegularExpression type(QStringLiteral("^(?:[EI][SN][TF][JP]|    ) "));
                // The line is cut at the place where the heading has "Type". To its left there
                // must be a complete name, and to its right a type of four letters or four blanks
                // for somebody without one. A run of rows with narrower columns would shift its
                // types and fail here.
                const QRegularExpressionMatch m = name.match(l.left(typeAt).trimmed());
                QVERIFY2(m.hasMatch() && type.match(l.mid(typeAt)).hasMatch(), qPrintable(l));
                listed << m.captured(1);
            }
        // Everyone once, in the order of their names.
        QCOMPARE(listed.size(), people);
        // The numbers are padded to six digits, so sorting them as text is sorting them as
        // numbers. The comparison shows that the runs follow one another in order.
        QStringList sorted = listed;
        sorted.sort();
        QCOMPARE(listed, sorted);
        // A sorted list may still hold a person twice. The set drops repeats, so together with the
        // number of entries it shows that nobody was printed twice at the seam of two runs and
        // nobody was lost there.
        QCOMPARE(QSet<QString>(listed.cbegin(), listed.cend()).size(), people);
    }

    // A report of many people is composed, laid out and written in runs of rows. What comes out is
    // as if it were made whole: a group's count is the number of its rows wherever the runs end,
    // labels go on across sheets, and a page laid out again when it is shown is the page it was.
    void longReportsComeOutWhole()
    {
        const TypedPeopleSource many(700);
        QCOMPARE(many.error, QString());
        ReportControl c;

        // By type: the groups are long and run over the ends of runs of rows.
        toText(c, QStringLiteral("MBTI Results by Type.RSW"));
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        const QStringList lines = readAll(c.lastOutputFile()).split(QLatin1Char('\n'));
        static const QRegularExpression heading(QStringLiteral("^(?:[EI][SN][TF][JP]|Type not recorded) +N = (\\d+)$"));
        // listed is -1 as long as no group has begun, which the first heading expects. Afterwards
        // stated is the number in the current heading and listed the names counted below it.
        int groups = 0, stated = 0, listed = -1, total = 0;
        for (const QString& l : lines) {
            const QRegularExpressionMatch m = heading.match(l);
            if (m.hasMatch() || l.endsWith(QLatin1String("people. The number beside each letter is the preference score."))) {
                // A heading closes the group before it: the names counted since then must equal
                // the N that was printed above them. The last group has no heading after it and is
                // closed by the sentence at the end of the report, after which the loop stops.
                QCOMPARE(listed, groups ? stated : -1);
                if (!m.hasMatch())
                    break;
                ++groups;
                stated = m.captured(1).toInt();
                listed = 0;
            } else if (l.startsWith(QLatin1String("Last"))) {
                ++listed;
                ++total;
            }
        }
        // A heading repeated where a run of rows ends would raise this number, and so would a
        // group split in two.
        QCOMPARE(groups, 17);  // sixteen types and the people without a whole type
        QCOMPARE(total, 700);

        // Labels: 30 a sheet.
        c.ReportName = QStringLiteral("Label.RSW");
        c.Destination = 1;
        std::vector<PreviewRun> runs;
        // Each run replaces what the sink held before, so runs is the labels here and the report
        // by type further down.
        c.previewSink = [&](std::vector<PreviewRun>&& r) { runs = std::move(r); };
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        QCOMPARE(runs.front().pages.pages.size(), 24);  // 700 / 30, rounded up
        // A label has one text that begins with "First", so counting those counts labels. The
        // number of sheets alone would not notice empty places in the middle.
        int labels = 0;
        for (const Page& page : runs.front().pages.pages)
            for (const DrawOp& op : page.ops)
                labels += op.text.startsWith(QLatin1String("First")) ? 1 : 0;
        QCOMPARE(labels, 700);

        // Pages asked for backwards and then forwards are the same pages.
        c.ReportName = QStringLiteral("MBTI Results by Type.RSW");
        QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        // A reference into runs, taken after the second run has filled it. Taken earlier, it would
        // refer to pages that the sink has since replaced.
        const PageList& pages = runs.front().pages.pages;
        QVERIFY(pages.size() > 10);
        // Reduces a page to what is comparable: the text, its height on the page and the kind of
        // each drawing step, in drawing order. A page laid out again with other line breaks or
        // another order gives a different list.
        auto texts = [](const Page& page) {
            QStringList t;
            for (const DrawOp& op : page.ops)
                t << QStringLiteral("%1 %2 %3").arg(op.text).arg(op.rect.top()).arg(op.kind);
            return t;
        };
        // Read from the last page to the first but put in at the front, so the entry at i is page
        // i in the end. Reading backwards keeps a page from being correct just because the one
        // before it was laid out first.
        QList<QStringList> backwards;
        for (int i = pages.size() - 1; i >= 0; --i)
            backwards.prepend(texts(pages.at(i)));
        int rows = 0;
        for (int i = 0; i < pages.size(); ++i) {
            const QStringList forwards = texts(pages.at(i));
            QCOMPARE(forwards, backwards.at(i));
            // Counted on the forward pass, so the names also have to add up to the 700 people and
            // a person lost or doubled at a page break is noticed.
            rows += int(forwards.filter(QRegularExpression(QStringLiteral("^Last\\d{6}, "))).size());
        }
        QCOMPARE(rows, 700);
    }

    // A memo text missing for a person far down the list is found before anything is written.
    void memoMissingForALaterPerson()
    {
        const TypedPeopleSource many(400);
        QCOMPARE(many.error, QString());
        // Every memo text but the one of the type that comes last by name.
        RecordSet last;
        // Reads the people in the order the view gives them without a sort, to learn the type in
        // the last row. That type's memo is the one left out, so the gap concerns at least the
        // person at the very end.
        ViewRequest everyone;
        everyone.view = QStringLiteral("people");
        everyone.dataSource = db::kFrontEndSource;
        QVERIFY(readView(everyone, &last).ok());
        const QString lastType = last.value(last.rows.size() - 1, QStringLiteral("TypeCode")).toLower();
        QVERIFY(!lastType.isEmpty());
        const QString memo = QDir(many.env.folder()).filePath(QStringLiteral("memo"));
        QDir().mkpath(memo);
        const QString reports = files::join(files::programFolder(), QStringLiteral("Reports"));
        // Copies the program's memo texts into a folder of the test, leaving out the one. The
        // other types therefore pass, and an error can come from that file alone.
        for (const QString& type : typeOrder())
            if (type.toLower() != lastType)
                QVERIFY(QFile::copy(QDir(reports).filePath(type.toLower() + QStringLiteral("QK.txt")),
                                    QDir(memo).filePath(type.toLower() + QStringLiteral("QK.txt"))));

        ReportControl c;
        c.ReportDirectory = reports;
        c.ReportName = QStringLiteral("Profile.RSW");
        c.MemoFileName = memo + QStringLiteral("/");
        c.Destination = 3;
        // A path of the test's own, outside the program folder, so it is used as it is given and
        // its absence can be checked directly.
        c.PrintFileName = QDir(many.env.folder()).filePath(QStringLiteral("profiles.txt"));
        const ReportError e = c.setAction(1);
        QCOMPARE(e.code, ErrorCode::MemoMissing);
        QVERIFY2(e.message.contains(lastType + QStringLiteral("QK.txt")), qPrintable(e.message));
        // With the check made person by person during writing, hundreds of profiles would already
        // be in the file when the gap was met.
        QVERIFY(!QFileInfo::exists(c.PrintFileName));
    }

    // The rows of a long report are kept out of memory and come back as they went in: NULL apart
    // from empty text, any characters, in any order of reading.
    void rowStoreKeepsRows()
    {
        RowStore store;
        // The row for i mixes the cases on purpose: column 1 is NULL for multiples of 3, column 2
        // is empty but not NULL for multiples of 5 and NULL otherwise, and column 3 is up to 699
        // characters long, so the rows differ in size.
        auto row = [](int i) {
            return QStringList{QString::number(i), i % 3 ? QStringLiteral("Zo\u00eb \u4e2d %1").arg(i) : QString(),
                               i % 5 ? QString() : QStringLiteral(""), QString(i % 700, QLatin1Char('x'))};
        };
        for (int i = 0; i < 1000; ++i)
            store.push_back(row(i));
        QCOMPARE(int(store.size()), 1000);
        // Jumps between the ends and the middle, with neighbours such as 255 and 256 or 511 and
        // 512, where a store that works in blocks of such sizes would go wrong.
        for (int i : {999, 0, 511, 256, 255, 3, 998, 512})
            QCOMPARE(store.at(std::size_t(i)), row(i));
        // QString treats NULL and empty text as equal, so the comparison of whole rows above
        // cannot tell them apart and isNull() is asked as well. Row 5 has text in column 1 and an
        // empty text in column 2; row 6 has NULL in both.
        for (int i : {0, 5, 6}) {
            QCOMPARE(store.at(std::size_t(i)).at(2).isNull(), i % 5 != 0);
            QCOMPARE(store.value(std::size_t(i), 1).isNull(), i % 3 == 0);
        }
        int i = 0;
        for (const QStringList& r : store)
            QCOMPARE(r, row(i++));
        QCOMPARE(i, 1000);
        // Copied before the original is cleared. The copy has to go on giving its rows, whatever
        // the two share underneath.
        const RowStore copy = store;
        store.clear();
        QCOMPARE(int(store.size()), 0);
        QCOMPARE(copy.at(700), row(700));
    }

    // Past the bound kept in memory the rows go to the temporary file; rows on both sides of that
    // line, and of blocks read back from it, come back as they went in, in any order of reading.
    void rowStoreSpillsBeyondItsBound()
    {
        RowStore store;
        // Long texts of Chinese characters in three rows of four, between 300 and 349 characters
        // each, bring the store quickly to its size. The character and the length change from row
        // to row, so a row returned in place of a near one is noticed.
        auto row = [](int i) {
            return QStringList{QString::number(i), i % 4 ? QString(300 + i % 50, QChar(0x4e2d + i % 7)) : QString(),
                               i % 9 ? QStringLiteral("Zo\u00eb %1").arg(i) : QStringLiteral("")};
        };
        const int n = 12000;  // about 11 MB of values: well past the memory bound
        for (int i = 0; i < n; ++i)
            store.push_back(row(i));
        QCOMPARE(int(store.size()), n);
        // Goes back and forth over the whole range and asks for 256 twice, once after its
        // neighbour and once after rows far away, so a block read earlier has to be right when it
        // is needed again.
        for (int i : {n - 1, 0, 7000, 255, 256, 11999, 3, 7001, 6999, 9000, 256})
            QCOMPARE(store.at(std::size_t(i)), row(i));
        // Two rows with NULL, 10000 and 12, and two with text, taken from early and late parts of
        // the store. NULL has to survive being written to the file and read back.
        for (int i : {10000, 12, 10001, 11998})
            QCOMPARE(store.value(std::size_t(i), 1).isNull(), i % 4 == 0);
        // Compared by hand so that the failure can name the row; the counter has already moved on
        // by then, hence the 1 taken off.
        int i = 0;
        for (const QStringList& r : store)
            if (r != row(i++))
                QFAIL(qPrintable(QStringLiteral("row %1 came back changed").arg(i - 1)));
        // The rows end at n - 1 and the columns at 2. Asking beyond either gives empty text and
        // does not fail, as with a RecordSet.
        QCOMPARE(store.value(std::size_t(n), 0), QString());
        QCOMPARE(store.value(5, 3), QString());
    }

    // A type table only counts and lists names: the database counts for it. What it prints is what
    // reading every row gives: counts, men and women, the first names of each type in the report's
    // order, the preferences and whom the rows cover.
    void typeTableCountedByTheDatabase_data()
    {
        QTest::addColumn<QString>("filter");
        // The people are spread over five groups. The filters cover everybody, one group, a field
        // of another table, and two groups joined by OR; group 9 does not exist, so the last row
        // tests a table of zeros.
        QTest::newRow("everyone") << QString();
        QTest::newRow("one group") << QStringLiteral("MBTI.GroupID = 3");
        QTest::newRow("one company") << QStringLiteral("CompanyG.Company = \"Company 2\"");
        QTest::newRow("selected groups") << QStringLiteral("MBTI.GroupID = 1 OR MBTI.GroupID = 5");
        QTest::newRow("nobody") << QStringLiteral("MBTI.GroupID = 9");
    }

    void typeTableCountedByTheDatabase()
    {
        QFETCH(QString, filter);
        PlatformEnvironment env;
        const QString file = QDir(env.folder()).filePath(QStringLiteral("types.db"));
        // About 75 people a type, more than a square lists; some genders in lower case or missing.
        QCOMPARE(createTypedPeople(file, 1200, 5), QString());
        {
            // A named connection of its own, kept in a block so that the query and the database
            // object are gone before removeDatabase() is called; Qt warns about a connection still
            // in use otherwise.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("genders"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Of every seven people one gets a small m, one no gender and one the word female; of
            // every eleven one gets a small first type letter. The database and the code that
            // reads rows each have to interpret such values, and they have to do it alike.
            QVERIFY(q.exec(QStringLiteral("UPDATE MBTI SET GENDER = CASE PartID % 7 WHEN 1 THEN 'm' WHEN 2 THEN NULL "
                                          "WHEN 3 THEN 'female' ELSE GENDER END, EI = CASE PartID % 11 WHEN 4 THEN lower(EI) ELSE EI END")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("genders"));
        db::overrideDataSource(db::kFrontEndSource, file);
        const SelectionParse parsed = parseSelection(filter);
        QVERIFY(parsed.ok);

        for (const QString& name : {QStringLiteral("Type Table E.RSW"), QStringLiteral("Type Table Gender E.RSW"),
                                   QStringLiteral("CType Table Percents.RSW")}) {
            Template tmpl;
            QVERIFY(loadTemplate(files::join(files::join(files::programFolder(), QStringLiteral("Reports")), name), &tmpl).ok());
            // Both arrays are indexed by the way of counting: 0 reads every row, 1 lets the
            // database count.
            QString printed[2];
            QList<TypeCell> cells[2];
            for (int counted : {0, 1}) {
                ViewRequest request;
                request.view = tmpl.view;
                request.dataSource = db::kFrontEndSource;
                request.sort = tmpl.sort;
                // The selection is given in its parsed form and as text, both from the same
                // filter, so the two ways are asked for the same people.
                request.selection = parsed.selection;
                request.selectionText = filter;
                request.summaryOnly = counted;
                request.typeNames = counted;
                request.fields = {QStringLiteral("TypeCode"), QStringLiteral("GENDER"), QStringLiteral("FullName"),
                                  QStringLiteral("Company"), QStringLiteral("Group")};
                // Held by a shared pointer that is also handed to compose as recordsOwner, so the
                // records stay alive for as long as the document needs them, beyond the plain
                // pointer in records.
                auto records = std::make_shared<RecordSet>();
                QVERIFY(readView(request, records.get()).ok());
                // Makes sure that the two turns really took different ways. If the request for a
                // summary were ignored, both would read rows and the comparison below would prove
                // nothing.
                QCOMPARE(bool(records->summary), bool(counted));
                ComposeInput in;
                in.tmpl = &tmpl;
                in.records = records.get();
                in.recordsOwner = records;
                in.everyRow = filter.isEmpty();
                in.reportName = tmpl.title;
                Document document;
                QVERIFY(compose(in, &document).ok());
                printed[counted] = renderText(document);
                // Walks the document block by block: peek() shows the current block and gives null
                // at the end, and next() moves on. The type grid is copied out because the block
                // belongs to the reader.
                BlockReader reader(document);
                while (const Block* b = reader.peek()) {
                    if (b->kind == Block::TypeGrid)
                        cells[counted] = b->cells;
                    reader.next();
                }
            }
            // The printed text is compared first, then the sixteen squares one by one, which
            // points to the figure or the list of names that differs. The names are compared as
            // lists, so their order has to agree too.
            QCOMPARE(printed[1], printed[0]);
            QCOMPARE(cells[1].size(), 16);
            for (int k = 0; k < 16; ++k) {
                QCOMPARE(cells[1][k].count, cells[0][k].count);
                QCOMPARE(cells[1][k].male, cells[0][k].male);
                QCOMPARE(cells[1][k].female, cells[0][k].female);
                QCOMPARE(cells[1][k].names, cells[0][k].names);
            }
        }
    }

    void windows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "Ann Ames" << QByteArray("Ann Ames");
        QTest::newRow("latin") << "Zoë Bécaud" << QByteArray("Zo\xeb B\xe9" "caud");
        // The euro sign, the curly quotation marks and the short dash lie between 80 and 9F, the
        // range in which Windows-1252 differs from Latin-1. A conversion to Latin-1 would pass the
        // row above and fail this one.
        QTest::newRow("euro and quotes") << "€ \u201cx\u201d \u2013" << QByteArray("\x80 \x93x\x94 \x96");
        QTest::newRow("not in the code page") << "\u4e2d" << QByteArray("?");
    }

    void windows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toWindows1252(text), bytes);
        // A question mark stands in for a character the code page does not have, and the original
        // cannot be recovered from it. The way back is therefore tried with the other rows.
        if (!bytes.contains('?'))
            QCOMPARE(fromWindows1252(bytes), text);
    }

    void couplesView()
    {
        // Supplies the platform and a folder, and its destructor clears the override of the
        // couples source set below.
        Fixture fx;
        const QString file = QDir(fx.env.folder()).filePath(QStringLiteral("velmora.db"));
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("velmora-fixture"));
            d.setDatabaseName(file);
            QVERIFY(d.open());
            QSqlQuery q(d);
            // The table holds one letter to a column, four for each partner. The view has to put
            // them together and raise them to capitals: e, n, f, p become ENFP, while the
            // partner's letters are capitals already.
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE YouPartner (You TEXT, Partner TEXT, YEI TEXT, YSN TEXT, YTF TEXT, YJP TEXT, "
                                          "PEI TEXT, PSN TEXT, PTF TEXT, PJP TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO YouPartner VALUES ('Ann', 'Bo', 'e', 'n', 'f', 'p', 'I', 'S', 'T', 'J')")));
            d.close();
        }
        // Called after the block has closed the connection and destroyed the query. The file is
        // then complete and free for the view, which opens it through the data source.
        QSqlDatabase::removeDatabase(QStringLiteral("velmora-fixture"));
        db::overrideDataSource(db::kCouplesSource, file);
        ViewRequest r;
        r.view = QStringLiteral("couple");
        r.dataSource = db::kCouplesSource;
        RecordSet rows;
        QVERIFY(readView(r, &rows).ok());
        QCOMPARE(int(rows.rows.size()), 1);
        QCOMPARE(rows.value(0, QStringLiteral("YouType")), QStringLiteral("ENFP"));
        QCOMPARE(rows.value(0, QStringLiteral("PartnerType")), QStringLiteral("ISTJ"));
    }
};

QTEST_MAIN(TestReportControl)
#include "tst_reportcontrol.moc"
