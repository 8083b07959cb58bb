// Library start-up: system and program kinds, the shared blocks, a failed attach.
#include "SimFixture.h"

using namespace wheelhook;
using namespace wheelhook::test;

// Checks what loading the library into a simulated process leaves behind: the system kind in the
// state shared by all processes, the kind of the program, and the two mapped blocks. A SimDesktop
// stands for the machine and each SimProcess on it for one program, so several of them on one
// desktop show which values are shared. Version and failure switches on the desktop have to be set
// before load(), because detection and mapping happen there.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void systemKind_data()
    {
        QTest::addColumn<uint>("platform");
        QTest::addColumn<uint>("major");
        QTest::addColumn<uint>("minor");
        QTest::addColumn<int>("kind");
        QTest::newRow("95") << 1u << 4u << 0u << 1;
        QTest::newRow("98") << 1u << 4u << 10u << 2;
        QTest::newRow("ME") << 1u << 4u << 90u << 5;
        // On platform 1 an unknown minor version gives 0, whereas on platform 2 anything from 5.1
        // up counts as XP.
        QTest::newRow("unknown 9x") << 1u << 4u << 20u << 0;
        QTest::newRow("NT 3.51") << 2u << 3u << 51u << 3;
        QTest::newRow("NT 4") << 2u << 4u << 0u << 3;
        QTest::newRow("2000") << 2u << 5u << 0u << 4;
        QTest::newRow("XP") << 2u << 5u << 1u << 6;
        // Later systems work like XP instead of losing the wheel.
        QTest::newRow("Server 2003") << 2u << 5u << 2u << 6;
        QTest::newRow("Vista") << 2u << 6u << 0u << 6;
        QTest::newRow("8 as reported") << 2u << 6u << 2u << 6;
        QTest::newRow("10") << 2u << 10u << 0u << 6;
        QTest::newRow("Win32s") << 0u << 3u << 10u << 0;
    }
    void systemKind()
    {
        QFETCH(uint, platform);
        QFETCH(uint, major);
        QFETCH(uint, minor);
        QFETCH(int, kind);
        // The kind is checked twice: from the function alone, and then as the shared state holds
        // it after a load with the same version.
        QCOMPARE(osKindFor(VersionInfo{platform, major, minor}), kind);
        Desk d(platform, major, minor);
        QCOMPARE(d.shared().osKind, kind);
    }

    void versionCallFallsBackToShortStructure()
    {
        SimDesktop desktop;
        desktop.setVersion(2, 5, 0);
        // Only the query with the extended structure fails. The short one still answers 5.0, which
        // is enough to tell Windows 2000.
        desktop.extendedVersionFails = true;
        SimProcess p(desktop, 1, "C:\\A.EXE");
        QVERIFY(p.load());
        QCOMPARE(p.shared().osKind, int(OsWin2000));
    }

    void failedDetectionGivesOtherAndIsRetriedByTheNextProcess()
    {
        SimDesktop desktop;
        desktop.setVersion(2, 5, 1);
        desktop.extendedVersionFails = desktop.versionFails = true;
        SimProcess first(desktop, 1, "C:\\A.EXE");
        // A failed detection does not stop the load; the kind stays 0.
        QVERIFY(first.load());
        QCOMPARE(first.shared().osKind, 0);
        desktop.extendedVersionFails = desktop.versionFails = false;
        SimProcess second(desktop, 2, "C:\\B.EXE");
        QVERIFY(second.load());
        // This reads through the first process although the second did the detecting, since both
        // see the same shared state.
        QCOMPARE(first.shared().osKind, int(OsWinXP));
    }

    void kindIsDetectedOncePerSystem()
    {
        SimDesktop desktop;
        desktop.setVersion(2, 5, 0);
        SimProcess first(desktop, 1, "C:\\A.EXE");
        QVERIFY(first.load());
        // Unlike a kind of 0, a kind already found is not worked out again, so the changed version
        // has no effect.
        desktop.setVersion(1, 4, 10);  // a later process sees the system-wide kind
        SimProcess second(desktop, 2, "C:\\B.EXE");
        QVERIFY(second.load());
        QCOMPARE(second.shared().osKind, int(OsWin2000));
    }

    void wheelMessagesAreRegisteredOnWindows95Only_data()
    {
        QTest::addColumn<uint>("minor");
        QTest::addColumn<bool>("registered");
        QTest::newRow("95") << 0u << true;
        QTest::newRow("98") << 10u << false;
    }
    void wheelMessagesAreRegisteredOnWindows95Only()
    {
        QFETCH(uint, minor);
        QFETCH(bool, registered);
        SimDesktop desktop;
        desktop.setVersion(1, 4, minor);
        SimProcess p(desktop, 1, "C:\\A.EXE");
        QVERIFY(p.load());
        const ProcessState& s = p.lib().process();
        // An id of 0 means that the message was not registered.
        QCOMPARE(s.msgRoll != 0, registered);
        QCOMPARE(s.msgWheelSupport != 0, registered);
        QCOMPARE(s.msgScrollLines != 0, registered);
        // The log is compared in order, so the three names must be registered in this sequence. On
        // the other system the load must log nothing at all.
        if (registered)
            QCOMPARE(toList(desktop.take()), QStringList({"registermessage MSWHEEL_ROLLMSG",
                                                          "registermessage MSH_WHEELSUPPORT_MSG",
                                                          "registermessage MSH_SCROLL_LINES_MSG"}));
        else
            QVERIFY(desktop.take().empty());
    }

    void processKind_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::newRow("word") << "C:\\Program Files\\Office\\WINWORD.EXE" << 1;
        QTest::newRow("word, mixed case") << "c:\\office\\WinWord.exe" << 1;
        // The whole file name has to match, not just its beginning.
        QTest::newRow("begins with WINWORD") << "C:\\office\\WINWORD2.EXE" << 0;
        QTest::newRow("excel") << "C:\\office\\excel.exe" << 3;
        QTest::newRow("netscape 6") << "C:\\Netscape\\Netscp6.exe" << 4;
        QTest::newRow("rundll32") << "C:\\WINDOWS\\system32\\rundll32.exe" << 5;
        // Only the last part of the path counts, so a folder called EXCEL does not make Notepad a
        // known program.
        QTest::newRow("folder named like a program") << "C:\\EXCEL\\notepad.exe" << 0;
        QTest::newRow("no extension") << "C:\\bin\\EXCEL" << 3;
        // The dot belongs to the folder. Cutting the path at its last dot, without first looking
        // for the last backslash, would leave C:\a and lose the name.
        QTest::newRow("dotted folder") << "C:\\a.b\\WINWORD" << 1;
        QTest::newRow("other") << "C:\\WINDOWS\\explorer.exe" << 0;
    }
    void processKind()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QCOMPARE(processKindFor(path.toStdString()), kind);
        SimDesktop desktop;
        SimProcess p(desktop, 1, path.toStdString());
        QVERIFY(p.load());
        QCOMPARE(p.lib().process().processKind, kind);
    }

    void failedMappingFailsTheAttach_data()
    {
        QTest::addColumn<QString>("name");
        // Creating the mapping and mapping the view are separate steps that can fail on their own,
        // so each block has a row for both.
        QTest::addColumn<bool>("viewFails");
        QTest::newRow("settings block not created") << kSettingsBlockName << false;
        QTest::newRow("settings block not mapped") << kSettingsBlockName << true;
        QTest::newRow("shared state not created") << kSharedStateName << false;
        QTest::newRow("shared state not mapped") << kSharedStateName << true;
    }
    void failedMappingFailsTheAttach()
    {
        QFETCH(QString, name);
        QFETCH(bool, viewFails);
        SimDesktop desktop;
        (viewFails ? desktop.failMapView : desktop.failCreateMapping).insert(name.toStdString());
        SimProcess p(desktop, 1, "C:\\A.EXE");
        // Either block is essential: if one cannot be set up, the load is refused.
        QVERIFY(!p.load());
        QVERIFY(!p.lib().mapFilePointer());
        // Nothing is left open behind a refused load.
        QCOMPARE(desktop.openMappingHandles, 0);
        // The counters cover both blocks, so a block that was set up before the other failed has
        // to be given back as well.
        QCOMPARE(desktop.mappedViews, 0);
    }

    void secondProcessSeesTheHostsValues()
    {
        SimDesktop desktop;
        SimProcess host(desktop, 1, "C:\\HOST.EXE");
        QVERIFY(host.load());
        SimProcess early(desktop, 2, "C:\\EARLY.EXE");
        QVERIFY(early.load());
        // The settings block exists as soon as a process has loaded, and its slots read 0 until
        // the host writes them.
        QCOMPARE(early.lib().setting(SlotScrollLines1), 0);  // nothing written yet: all off
        host.setSlot(SlotScrollLines1, 3);
        host.setSlot(SlotHostWnd, 77);
        SimProcess later(desktop, 3, "C:\\LATER.EXE");
        QVERIFY(later.load());
        QCOMPARE(later.lib().setting(SlotScrollLines1), 3);
        QCOMPARE(later.lib().setting(SlotHostWnd), 77);
        // No process may keep its own copy of a setting: this one loaded before the host wrote and
        // must still see the 3.
        QCOMPARE(early.lib().setting(SlotScrollLines1), 3);  // read afresh at each use
        // The system-wide state is one copy.
        later.shared().mode = 62;
        QCOMPARE(host.shared().mode, 62);
    }

    void sharedStateStartsWithUnitThresholds()
    {
        Desk d;
        const SharedState& s = d.shared();
        // autoScrollMouse tests dx >= threshold, so with a threshold of 0 a pointer that had not
        // moved would already scroll. With 1, at least one pixel of movement is needed.
        QCOMPARE(s.vertThreshold, 1);
        QCOMPARE(s.horzThreshold, 1);
        QCOMPARE(s.vertStep, 1);
        QCOMPARE(s.horzStep, 1);
        QCOMPARE(s.mode, 0);
        QCOMPARE(s.mouseHook, 0);
    }

    void detachReleasesBothBlocks()
    {
        SimDesktop desktop;
        SimProcess p(desktop, 1, "C:\\A.EXE");
        QVERIFY(p.load());
        // One handle belongs to the settings block and one to the shared state.
        QCOMPARE(desktop.openMappingHandles, 2);
        p.unload();
        QCOMPARE(desktop.openMappingHandles, 0);
        QCOMPARE(desktop.mappedViews, 0);
        // After the unload the pointer must be null again and not point at an unmapped view.
        QVERIFY(!p.lib().mapFilePointer());
        QCOMPARE(p.lib().process().moduleInstance, Module(0));
    }
};

QTEST_APPLESS_MAIN(TestStartup)
#include "tst_startup.moc"
