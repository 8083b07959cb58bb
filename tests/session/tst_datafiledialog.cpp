/*
 * Checks session::askForDataFile, which asks for an existing file in the data folder and gives
 * back a path or nothing. The scripted user interface records what was asked and supplies the
 * choice queued by the test. Cancelling, an empty choice and an overlong path all come back as
 * nullopt, and only the overlong path also shows a message box.
 */
#include "session/DataFileDialog.h"
#include "session/Settings.h"
#include "tests/support/TestEnvironment.h"

#include <QtTest>

using Pairs = QList<QPair<QString, QString>>;

class TestDataFileDialog : public QObject {
    Q_OBJECT
private slots:
    void askTheDataFolderForAnExistingFile();
    void answer_data();
    void answer();
};

void TestDataFileDialog::askTheDataFolderForAnExistingFile()
{
    testsupport::TestEnvironment env;
    session::gDataPath = "/home/trainer/Groups/";
    // No choice is queued, and the call returns nullopt just as for Cancel, while its request is
    // still recorded.
    QCOMPARE(session::askForDataFile(), std::nullopt);
    QCOMPARE(env.ui().fileRequests().size(), 1);
    const ui::OpenFileRequest r = env.ui().fileRequests().constFirst();
    QCOMPARE(r.title, QString());
    // The folder is passed on as it stands in gDataPath, with its closing separator.
    QCOMPARE(r.initialFolder, QString("/home/trainer/Groups/"));
    QCOMPARE(r.fileName, QString());
    QCOMPARE(r.defaultExtension, QString());
    QCOMPARE(r.filters, (Pairs{{"*.mdb files", "*.mdb"}, {"All Files", "*.*"}}));
    QCOMPARE(r.filterIndex, 0);
    QVERIFY(r.mustExist);
    QVERIFY(!r.forSaving);
}

// What the dialog hands back, what the caller gets, and the message (titled as the caller asks)
// for a path too long to be used.
void TestDataFileDialog::answer_data()
{
    QTest::addColumn<std::optional<QString>>("chosen");
    QTest::addColumn<QString>("failureTitle");
    QTest::addColumn<std::optional<QString>>("result");
    QTest::addColumn<QString>("messageTitle");  // empty: no message
    // Padding /d/ with x to 19999 characters leaves room for the closing NUL in a buffer of 20000.
    // One more x makes 20000 characters, which no longer fit.
    const QString longest = QString("/d/").leftJustified(19999, QLatin1Char('x'));
    const QString tooLong = longest + "x";
    const QString program = ui::applicationTitle();
    QTest::newRow("cancelled") << std::optional<QString>() << "" << std::optional<QString>() << "";
    QTest::newRow("chosen") << std::optional<QString>("/home/trainer/Groups 2024.mdb") << ""
                            << std::optional<QString>("/home/trainer/Groups 2024.mdb") << "";
    QTest::newRow("nothing chosen") << std::optional<QString>("") << "" << std::optional<QString>() << "";
    QTest::newRow("longest path") << std::optional<QString>(longest) << "" << std::optional<QString>(longest) << "";
    // With an empty failure title the message carries the application title; in the next row the
    // caller's own title takes its place.
    QTest::newRow("too long") << std::optional<QString>(tooLong) << "" << std::optional<QString>() << program;
    QTest::newRow("too long, caller's title") << std::optional<QString>(tooLong) << "Database Selection"
                                              << std::optional<QString>() << "Database Selection";
}

void TestDataFileDialog::answer()
{
    QFETCH(std::optional<QString>, chosen);
    QFETCH(QString, failureTitle);
    QFETCH(std::optional<QString>, result);
    QFETCH(QString, messageTitle);
    testsupport::TestEnvironment env;
    env.ui().chooseFile(chosen);
    QCOMPARE(session::askForDataFile(failureTitle), result);
    // A row without a message title must show no box at all. It ends here because the checks below
    // need one.
    if (messageTitle.isEmpty()) {
        QVERIFY(env.ui().boxes().isEmpty());
        return;
    }
    QCOMPARE(env.ui().messageTexts(), QStringList{"Filename buffer is too small for the selected files."});
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::Critical);
    QCOMPARE(env.ui().lastBox().buttons, ui::Buttons::Ok);
    QCOMPARE(env.ui().lastBox().title, messageTitle);
}

QTEST_MAIN(TestDataFileDialog)
#include "tst_datafiledialog.moc"
