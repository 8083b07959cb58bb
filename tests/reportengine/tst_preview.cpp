// The preview: the runs of one print job come together in one window; the window is titled by the
// run's WindowTitle and can save the run as a PDF and print it.

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "reportengine/PreviewWindow.h"
#include "reportengine/ReportControl.h"
#include "tests/support/PlatformEnvironment.h"
#include "tests/support/ReportFixtures.h"

#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace reportengine;
using namespace testsupport;

class TestPreview : public QObject {
    Q_OBJECT

private slots:
    void oneWindowForTheRunsOfAJob()
    {
        PlatformEnvironment env;
        const QString file = QDir(env.folder()).filePath(QStringLiteral("people.db"));
        QCOMPARE(createTypedPeople(file, 48, 2), QString());
        db::overrideDataSource(db::kFrontEndSource, file);

        const QString pdf = QDir(env.folder()).filePath(QStringLiteral("saved.pdf"));
        const QString shot = QDir(QDir::tempPath()).filePath(QStringLiteral("qzrm-preview-type-table.png"));
        QStringList titles;
        bool driven = false;
        env.ui().chooseFile(pdf);
        env.ui().chooseFile(pdf);
        env.ui().answer(ui::Answer::No);
        env.ui().choosePrinterAnswer(ui::PrinterChoice{true, QStringLiteral("No Such Printer"), 1});
        env.ui().onWindow(QStringLiteral("frmReportPreview"), [&](QWidget* w) {
            driven = true;
            auto* preview = static_cast<PreviewWindow*>(w);
            auto* list = w->findChild<QListWidget*>(QStringLiteral("lstRuns"));
            QVERIFY(list && list->isVisible());
            QCOMPARE(list->count(), 3);
            for (int i = 0; i < list->count(); ++i) {
                list->setCurrentRow(i);
                titles << w->windowTitle();
            }
            list->setCurrentRow(1);
            QCOMPARE(preview->currentRun(), 1);
            w->resize(820, 1000);
            QVERIFY(w->grab().save(shot));  // looked at by hand; not compared
            w->findChild<QPushButton*>(QStringLiteral("cmdSavePdf"))->click();
            // Saving over an existing file asks first; No keeps the file.
            const QDateTime saved = QFileInfo(pdf).lastModified();
            list->setCurrentRow(0);
            w->findChild<QPushButton*>(QStringLiteral("cmdSavePdf"))->click();
            QCOMPARE(QFileInfo(pdf).lastModified(), saved);
            list->setCurrentRow(1);
            w->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
            w->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        });

        ReportControl c;
        c.ReportDirectory = files::programFolder() + QStringLiteral("\\Reports\\");
        c.Destination = 1;
        c.Parameters[0] = QStringLiteral("Title=Preview check");
        {
            PrintJob job(c);
            c.ReportName = QStringLiteral("Type Table E.RSW");
            c.WindowTitle = QStringLiteral("Type Table E");
            QVERIFY(c.setAction(1).ok());
            c.ReportName = QStringLiteral("CType Table Percents E.RSW");
            c.WindowTitle = QStringLiteral("CType Table Percents E");
            QVERIFY(c.setAction(1).ok());
            c.ReportName = QStringLiteral("MBTI Results by Last Name.RSW");
            c.WindowTitle = QStringLiteral("MBTI Results by Last Name");
            QVERIFY(c.setAction(1).ok());
            QVERIFY(env.ui().windowsShown().isEmpty());  // nothing shown until the job ends
        }
        QVERIFY(driven);
        QCOMPARE(env.ui().windowsShown(), QStringList{QStringLiteral("frmReportPreview")});
        QCOMPARE(titles, (QStringList{QStringLiteral("Type Table E"), QStringLiteral("CType Table Percents E"),
                                      QStringLiteral("MBTI Results by Last Name")}));

        // The run shown was saved; the second save was refused at the question.
        QCOMPARE(env.ui().fileRequests().size(), 2);
        QCOMPARE(env.ui().boxes().first().title, QStringLiteral("Save as PDF"));
        QCOMPARE(env.ui().boxes().first().answer, ui::Answer::No);
        QVERIFY(env.ui().boxes().first().text.endsWith(QStringLiteral("already exists. Do you want to replace it?")));
        QCOMPARE(env.ui().fileRequests().first().fileName, QStringLiteral("Type Table Percents.pdf"));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString saved = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(saved.contains(QStringLiteral("Type Table Percents")), qPrintable(saved));
        QVERIFY(saved.contains(QStringLiteral("Preview check")));

        // Printing a printer that is not there says so.
        QCOMPARE(env.ui().printerRequests().size(), 1);
        QCOMPARE(env.ui().lastBox().icon, ui::Icon::Exclamation);
        QVERIFY(env.ui().lastBox().text.contains(QStringLiteral("No Such Printer")));
        db::overrideDataSource(db::kFrontEndSource, QString());
    }

    // The window's caption is the WindowTitle a procedure set, the composed file name; what the
    // person reads in the list, in the suggested PDF name and on the pages is the report's own title,
    // the heading its pages print, never its file name with the Form M, colour or scope letters.
    void personReadsTheReportsOwnTitle_data()
    {
        QTest::addColumn<QString>("reportName");
        QTest::addColumn<QString>("windowTitle");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pdfName");
        QTest::newRow("Form M roster") << "MMBTI Results by Last Name.RSW" << "MMBTI Results by Last Name"
                                       << "MMBTI Results by Last Name" << "MBTI Results by Last Name"
                                       << "MBTI Results by Last Name.pdf";
        QTest::newRow("colour, everyone") << "CType Table Percents E.RSW" << "CType Table Percents E"
                                          << "CType Table Percents E" << "Type Table Percents"
                                          << "Type Table Percents.pdf";
        QTest::newRow("Form M handout") << "MUnderstanding Your Scores.RSW" << "MUnderstanding Your Scores"
                                        << "MUnderstanding Your Scores" << "Understanding Your Scores"
                                        << "Understanding Your Scores.pdf";
        // A file name that is not a title (older handouts, the generic profiles): the heading the
        // pages print is what the person reads.
        QTest::newRow("handout") << "Group Pathways Pitfalls.RSW" << "Group Pathways Pitfalls"
                                 << "Group Pathways Pitfalls" << "Sixteen Types and Teamwork"
                                 << "Sixteen Types and Teamwork.pdf";
        QTest::newRow("older handout name") << "CNarrative.RSW" << "CNarrative" << "CNarrative"
                                            << "The History of the Type Questionnaire"
                                            << "The History of the Type Questionnaire.pdf";
        QTest::newRow("no caption set") << "Profile At Work E.RSW" << "" << "Type Profile at Work"
                                        << "Type Profile at Work" << "Type Profile at Work.pdf";
        // The reports batch names a report by its path in the Reports folder ("<r>"): the caption
        // names the report, not the folder.
        QTest::newRow("folder in front") << "<r>Type Table Percents E.RSW" << "<r>Type Table Percents E"
                                         << "Type Table Percents E" << "Type Table Percents"
                                         << "Type Table Percents.pdf";
        // The PDF offered under the title, with a dash for the colon some disks refuse.
        QTest::newRow("title with a colon") << "Opposite Groupings EI.RSW" << "Opposite Groupings EI"
                                            << "Opposite Groupings EI"
                                            << "Opposite Groupings: Extraversion and Introversion"
                                            << "Opposite Groupings - Extraversion and Introversion.pdf";
    }
    void personReadsTheReportsOwnTitle()
    {
        QFETCH(QString, reportName);
        QFETCH(QString, windowTitle);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QString, pdfName);
        PlatformEnvironment env;
        const QString reports = files::withTrailingSeparator(files::reportsFolder());
        reportName.replace(QStringLiteral("<r>"), reports);
        windowTitle.replace(QStringLiteral("<r>"), reports);
        const QString file = QDir(env.folder()).filePath(QStringLiteral("people.db"));
        QCOMPARE(createTypedPeople(file, 6, 1), QString());
        db::overrideDataSource(db::kFrontEndSource, file);
        const QString pdf = QDir(env.folder()).filePath(QStringLiteral("saved.pdf"));
        env.ui().chooseFile(pdf);
        QString shownCaption;
        QStringList listed;
        env.ui().onWindow(QStringLiteral("frmReportPreview"), [&](QWidget* w) {
            auto* list = w->findChild<QListWidget*>(QStringLiteral("lstRuns"));
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            list->setCurrentRow(1);
            shownCaption = w->windowTitle();
            w->findChild<QPushButton*>(QStringLiteral("cmdSavePdf"))->click();
            w->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        });
        ReportControl c;
        c.Destination = 1;
        {
            PrintJob job(c);
            c.ReportName = QStringLiteral("Type Table.RSW");
            c.WindowTitle = QStringLiteral("Type Table");
            QVERIFY(c.setAction(1).ok());
            c.ReportName = reportName;
            c.WindowTitle = windowTitle;
            QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
        }
        QCOMPARE(shownCaption, caption);
        QCOMPARE(listed, (QStringList{QStringLiteral("Type Table"), title}));
        QCOMPARE(env.ui().fileRequests().size(), 1);
        QCOMPARE(env.ui().fileRequests().first().fileName, pdfName);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        // Ligatures ("fi") as the letters they join.
        const QString saved = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        // The footer names the report; the file name's letters appear nowhere on its pages.
        QVERIFY2(saved.contains(QRegularExpression(QRegularExpression::escape(title) + QStringLiteral("\\s+\u00b7"))),
                 qPrintable(saved));
        if (caption != title)
            QVERIFY2(!saved.contains(caption), qPrintable(saved));
        db::overrideDataSource(db::kFrontEndSource, QString());
    }

    // A batch of a hundred runs in one print job gives one window with a hundred entries.
    void hundredRunsOneWindow()
    {
        PlatformEnvironment env;
        const QString file = QDir(env.folder()).filePath(QStringLiteral("people.db"));
        QCOMPARE(createTypedPeople(file, 32, 2), QString());
        db::overrideDataSource(db::kFrontEndSource, file);
        int entries = 0;
        QString lastTitle;
        env.ui().onEveryWindow(QStringLiteral("frmReportPreview"), [&](QWidget* w) {
            auto* list = w->findChild<QListWidget*>(QStringLiteral("lstRuns"));
            entries = list->count();
            list->setCurrentRow(entries - 1);
            lastTitle = w->windowTitle();
        });
        ReportControl c;
        c.Destination = 1;
        {
            PrintJob job(c);
            for (int i = 0; i < 100; ++i) {
                c.ReportName = i % 2 ? QStringLiteral("Understanding Your Scores.RSW") : QStringLiteral("type table.rsw");
                c.WindowTitle = QStringLiteral("Run %1").arg(i + 1);
                QVERIFY2(c.setAction(1).ok(), qPrintable(c.lastError().text()));
            }
            QVERIFY(env.ui().windowsShown().isEmpty());
        }
        QCOMPARE(env.ui().windowsShown().size(), 1);
        QCOMPARE(entries, 100);
        QCOMPARE(lastTitle, QStringLiteral("Run 100"));
        db::overrideDataSource(db::kFrontEndSource, QString());
    }

    // Outside a job, each Action shows its own preview and returns when it is closed.
    void runOutsideAJob()
    {
        PlatformEnvironment env;
        const QString file = QDir(env.folder()).filePath(QStringLiteral("people.db"));
        QCOMPARE(createTypedPeople(file, 10, 1), QString());
        db::overrideDataSource(db::kFrontEndSource, file);
        ReportControl c;
        c.ReportName = QStringLiteral("Company Listing.RSW");
        c.WindowTitle = QStringLiteral("Company Listing");
        QString title;
        bool listShown = true;
        env.ui().onEveryWindow(QStringLiteral("frmReportPreview"), [&](QWidget* w) {
            title = w->windowTitle();
            listShown = w->findChild<QListWidget*>(QStringLiteral("lstRuns"))->isVisible();
        });
        QVERIFY(c.setAction(1).ok());
        QCOMPARE(env.ui().windowsShown().size(), 1);
        QVERIFY(c.setAction(1).ok());
        QCOMPARE(env.ui().windowsShown().size(), 2);
        QCOMPARE(title, QStringLiteral("Company Listing"));
        QVERIFY(!listShown);
        db::overrideDataSource(db::kFrontEndSource, QString());
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
