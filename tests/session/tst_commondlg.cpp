/*
 * Checks what CommonDlg passes to the file dialog and what it makes of the answer. ShowOpen turns
 * the public members into one OpenFileRequest, which the scripted user interface records, and then
 * puts the chosen path into Filename. Where the answer matters, a test queues it beforehand with
 * chooseFile. A cancelled dialog passes silently, while a path too long for the buffer raises
 * CommonDlgError.
 */
#include "session/CommonDlg.h"
#include "tests/support/TestEnvironment.h"

#include <QtTest>

using Pairs = QList<QPair<QString, QString>>;

class TestCommonDlg : public QObject {
    Q_OBJECT
private slots:
    void initialMembers();
    void cancelLeavesFilenameAndRaisesNothing();
    void choiceSetsFilename();
    void requestCarriesMembers();
    void filterPairs_data();
    void filterPairs();
    void mustExistFlag_data();
    void mustExistFlag();
    void bufferTooSmall_data();
    void bufferTooSmall();
};

void TestCommonDlg::initialMembers()
{
    CommonDlg d;
    // The buffer size is the one member with a working default. The others start at zero or empty,
    // so a caller sets only what it needs.
    QCOMPARE(d.FileNameBufferSize, 20000);
    QCOMPARE(d.FilterIndex, 0);
    QCOMPARE(d.Flags, 0);
    QCOMPARE(d.OpenFlags, 0);
    QCOMPARE(d.hWndOwner, 0);
    QVERIFY(d.Filename.isEmpty() && d.Filter.isEmpty() && d.InitDir.isEmpty());
    QVERIFY(d.DefaultExt.isEmpty() && d.DialogTitle.isEmpty());
}

// A nullopt in the queue stands for Cancel. An exception from ShowOpen would fail the test by
// itself, so the absence of an error needs no check of its own.
void TestCommonDlg::cancelLeavesFilenameAndRaisesNothing()
{
    testsupport::TestEnvironment env;
    env.ui().chooseFile(std::nullopt);
    CommonDlg d;
    d.ShowOpen();
    QVERIFY(d.Filename.isEmpty());

    // Whatever it held before stays.
    env.ui().chooseFile(std::nullopt);
    d.Filename = "/data/previous.mdb";
    d.ShowOpen();
    QCOMPARE(d.Filename, QString("/data/previous.mdb"));
    // Both calls did reach the dialog; a ShowOpen that returned early would also have left
    // Filename alone.
    QCOMPARE(env.ui().fileRequests().size(), 2);
}

// The old name is longer than the chosen path, so a leftover tail would show if Filename were not
// replaced as a whole.
void TestCommonDlg::choiceSetsFilename()
{
    testsupport::TestEnvironment env;
    env.ui().chooseFile(QString("/home/trainer/Groups 2024.mdb"));
    CommonDlg d;
    d.Filename = "a much longer name that was shown in the box.mdb";
    d.ShowOpen();
    QCOMPARE(d.Filename, QString("/home/trainer/Groups 2024.mdb"));
}

// No choice is queued, since only the request is looked at. Flags and OpenFlags stay 0, which is
// why mustExist is expected to be false.
void TestCommonDlg::requestCarriesMembers()
{
    testsupport::TestEnvironment env;
    CommonDlg d;
    d.DialogTitle = "Pick";
    d.InitDir = "/data";
    d.Filename = "start.mdb";
    d.DefaultExt = "mdb";
    d.FilterIndex = 2;
    d.Filter = "*.mdb files|*.mdb|All Files|*.*";
    d.ShowOpen();
    const ui::OpenFileRequest r = env.ui().fileRequests().constFirst();
    QCOMPARE(r.title, QString("Pick"));
    QCOMPARE(r.initialFolder, QString("/data"));
    QCOMPARE(r.fileName, QString("start.mdb"));
    QCOMPARE(r.defaultExtension, QString("mdb"));
    QCOMPARE(r.filterIndex, 2);
    QCOMPARE(r.filters, (Pairs{{"*.mdb files", "*.mdb"}, {"All Files", "*.*"}}));
    QVERIFY(!r.mustExist);
}

// Blanks go from the ends of the whole filter but not from its parts, and the parts between the
// bars are taken in twos. Text|*.txt|Other has three parts, and the third is dropped because no
// pattern follows it.
void TestCommonDlg::filterPairs_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<Pairs>("pairs");
    const Pairs mdb{{"*.mdb files", "*.mdb"}, {"All Files", "*.*"}};
    QTest::newRow("callers' filter") << "*.mdb files|*.mdb|All Files|*.*" << mdb;
    QTest::newRow("blanks around") << "   *.mdb files|*.mdb|All Files|*.*  " << mdb;
    QTest::newRow("one pair") << "Answer files|*.r04" << Pairs{{"Answer files", "*.r04"}};
    QTest::newRow("empty") << "" << Pairs{};
    QTest::newRow("only blanks") << "    " << Pairs{};
    QTest::newRow("unfinished last pair") << "Text|*.txt|Other" << Pairs{{"Text", "*.txt"}};
    QTest::newRow("inner blanks kept") << "A b | *.x" << Pairs{{"A b ", " *.x"}};
}

void TestCommonDlg::filterPairs()
{
    QFETCH(QString, filter);
    QFETCH(Pairs, pairs);
    testsupport::TestEnvironment env;
    CommonDlg d;
    d.Filter = filter;
    d.ShowOpen();
    QCOMPARE(env.ui().fileRequests().constFirst().filters, pairs);
}

// The value 4096 in either member asks for an existing file. It is tested as a bit: 4096 | 4 is
// 4100 and still counts, while 4 and 2048 do not.
void TestCommonDlg::mustExistFlag_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("openFlags");
    QTest::addColumn<bool>("mustExist");
    QTest::newRow("none") << 0 << 0 << false;
    QTest::newRow("Flags 4096") << 4096 << 0 << true;
    QTest::newRow("OpenFlags 4096") << 0 << 4096 << true;
    QTest::newRow("other flags") << 4 << 2048 << false;
    QTest::newRow("with others") << (4096 | 4) << 0 << true;
}

void TestCommonDlg::mustExistFlag()
{
    QFETCH(int, flags);
    QFETCH(int, openFlags);
    QFETCH(bool, mustExist);
    testsupport::TestEnvironment env;
    CommonDlg d;
    d.Flags = flags;
    d.OpenFlags = openFlags;
    d.ShowOpen();
    QCOMPARE(env.ui().fileRequests().constFirst().mustExist, mustExist);
}

// The buffer has to hold the path and its closing NUL, so ten characters need a size of 11. The
// last row sets 300 characters against the default of 20000.
void TestCommonDlg::bufferTooSmall_data()
{
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("raises");
    QTest::newRow("fits with its NUL") << 11 << "/a/b/c.mdb" << false;  // 10 characters
    QTest::newRow("one short") << 10 << "/a/b/c.mdb" << true;
    QTest::newRow("default size") << 20000 << QString("/x/").repeated(100) << false;
}

void TestCommonDlg::bufferTooSmall()
{
    QFETCH(int, bufferSize);
    QFETCH(QString, path);
    QFETCH(bool, raises);
    testsupport::TestEnvironment env;
    env.ui().chooseFile(path);
    CommonDlg d;
    d.FileNameBufferSize = bufferSize;
    d.Filename = "kept";
    try {
        d.ShowOpen();
        // This line is reached only when nothing was raised, so a missing error fails here and an
        // unexpected one fails in the handler.
        QVERIFY(!raises);
        QCOMPARE(d.Filename, path);
    } catch (const CommonDlgError& e) {
        QVERIFY(raises);
        QCOMPARE(e.number(), 20476);
        QCOMPARE(e.description(), QString("Filename buffer is too small for the selected files."));
        // A refused path never gets into Filename, so the caller still has the name it set before.
        QCOMPARE(d.Filename, QString("kept"));
    }
}

QTEST_MAIN(TestCommonDlg)
#include "tst_commondlg.moc"
