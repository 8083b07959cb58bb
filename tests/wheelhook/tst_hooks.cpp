// Hook installation and the hook procedures.
#include "SimFixture.h"

using namespace wheelhook;
using namespace wheelhook::test;

// Each test drives the library on a simulated desktop and compares the log of system calls it
// made. take() returns the log and empties it, so a later take() shows just what happened since.
// Entries starting with "next" are calls passed on to the next hook.
class TestHooks : public QObject {
    Q_OBJECT
private slots:
    void installHook_data()
    {
        QTest::addColumn<uint>("platform");
        QTest::addColumn<uint>("major");
        QTest::addColumn<uint>("minor");
        // The setting matters on NT 4, where it adds the low-level wheel hook. The 2000 row sets
        // it too and still expects LowLevelMouseProc5.
        QTest::addColumn<int>("useNT4Hook");
        QTest::addColumn<QStringList>("hooks");
        // The value identifies the system and not the hooks: both NT 4 rows expect 3, though one
        // installs three hooks and the other two.
        QTest::addColumn<int>("again");  // result of the second call
        // The lists are compared in order, so the mouse hook must be installed before the message
        // filter, and any low-level hook after both.
        const QStringList common{"hook 7 MouseProc", "hook 6 SysMsgHookProc"};
        QTest::newRow("98") << 1u << 4u << 10u << 0 << common << 2;
        QTest::newRow("NT 4 with wheel hook") << 2u << 4u << 0u << 1 << common + QStringList{"hook 14 LowLevelMouseProc"}
                                              << 3;
        QTest::newRow("NT 4 without") << 2u << 4u << 0u << 0 << common << 3;
        QTest::newRow("2000") << 2u << 5u << 0u << 1 << common + QStringList{"hook 14 LowLevelMouseProc5"} << 4;
        QTest::newRow("XP") << 2u << 5u << 1u << 0 << common + QStringList{"hook 14 LowLevelMouseProc5"} << 6;
        QTest::newRow("10") << 2u << 10u << 0u << 0 << common + QStringList{"hook 14 LowLevelMouseProc5"} << 6;
        QTest::newRow("unknown system") << 0u << 1u << 0u << 0 << common << 1;
    }
    void installHook()
    {
        QFETCH(uint, platform);
        QFETCH(uint, major);
        QFETCH(uint, minor);
        QFETCH(int, useNT4Hook);
        QFETCH(QStringList, hooks);
        QFETCH(int, again);
        Desk d(platform, major, minor);
        d.set(SlotUseNT4WheelHook, useNT4Hook);
        const int32_t first = d.lib().installHook(1);
        QCOMPARE(d.take(), hooks);
        QVERIFY(first != 0);
        // A reference to the live shared state, so the checks after removal see the current values
        // and not a copy from before.
        const SharedState& s = d.shared();
        // On these systems the first successful call returns the handle of the low-level hook it
        // has just placed, while a repeated call returns the system's number, such as 6 on XP.
        // Code that tests for success should compare with 0.
        if (s.osKind == OsWin2000 || s.osKind == OsWinXP)
            QCOMPARE(first, s.llButtonHook);  // the new low-level hook, as hosts expect
        else
            QCOMPARE(first, again);
        // A second call finds every hook in place.
        QCOMPARE(d.lib().installHook(1), again);
        // An empty log proves that the repeated call installed nothing twice.
        QVERIFY(d.take().isEmpty());

        // Removal runs in the order of installation. The log names the hook type, so 14 stands for
        // either low-level procedure.
        QStringList removed{"unhook 7", "unhook 6"};
        if (hooks.size() == 3)
            removed << "unhook 14";
        QCOMPARE(d.lib().installHook(0), 1);
        QCOMPARE(d.take(), removed);
        QCOMPARE(s.mouseHook, 0);
        QCOMPARE(s.msgFilterHook, 0);
        QCOMPARE(s.llWheelHook, 0);
        QCOMPARE(s.llButtonHook, 0);
        QCOMPARE(d.lib().installHook(0), 1);  // nothing left to remove is no failure
    }

    void failedInstallationReportsZeroAndIsRetried_data()
    {
        QTest::addColumn<uint>("platform");
        QTest::addColumn<uint>("major");
        QTest::addColumn<uint>("minor");
        // The hook type the simulated system refuses. The last column names the one hook the
        // second attempt must then install.
        QTest::addColumn<int>("failingHook");
        QTest::addColumn<QString>("retried");
        QTest::newRow("mouse hook, 98") << 1u << 4u << 10u << WH_MOUSE << "hook 7 MouseProc";
        QTest::newRow("filter hook, XP") << 2u << 5u << 1u << WH_SYSMSGFILTER << "hook 6 SysMsgHookProc";
        QTest::newRow("low-level hook, XP") << 2u << 5u << 1u << WH_MOUSE_LL << "hook 14 LowLevelMouseProc5";
        QTest::newRow("low-level wheel hook, NT 4") << 2u << 4u << 0u << WH_MOUSE_LL << "hook 14 LowLevelMouseProc";
    }
    void failedInstallationReportsZeroAndIsRetried()
    {
        QFETCH(uint, platform);
        QFETCH(uint, major);
        QFETCH(uint, minor);
        QFETCH(int, failingHook);
        QFETCH(QString, retried);
        Desk d(platform, major, minor);
        // Needed for the NT 4 row: without it no low-level hook would be attempted there, and
        // nothing would fail.
        d.set(SlotUseNT4WheelHook, 1);
        d.desktop.failHooks.insert(failingHook);
        // One refused hook makes the whole call report 0, but the hooks that did succeed stay in
        // place.
        QCOMPARE(d.lib().installHook(1), 0);
        d.desktop.failHooks.clear();
        // Throws away the log of the failed attempt, so the comparison below sees the retry alone.
        // It must list just the missing hook, which shows that the others were remembered.
        d.take();
        QVERIFY(d.lib().installHook(1) != 0);
        QCOMPARE(d.take(), QStringList{retried});
    }

    void failedRemovalReportsZero()
    {
        Desk d;
        QVERIFY(d.lib().installHook(1));
        d.desktop.failUnhook = true;
        QCOMPARE(d.lib().installHook(0), 0);
        // The handle is forgotten even though the system refused to remove the hook, so the shared
        // state counts it as not installed.
        QCOMPARE(d.shared().mouseHook, 0);
    }

    // Messages that leave at once, before any window is looked at.
    void earlyDismissals_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<uint>("message");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("menuActive");
        QTest::addColumn<QString>("next");
        QTest::newRow("negative code") << -1 << WM_MOUSEWHEEL << 0 << 0 << "next -1 WM_MOUSEWHEEL";
        // HC_NOREMOVE is 3, as the log shows. It marks a message that was peeked at and stays in
        // the queue, so acting on it could handle one wheel notch twice.
        QTest::newRow("no-remove peek") << HC_NOREMOVE << WM_MOUSEWHEEL << 0 << 0 << "next 3 WM_MOUSEWHEEL";
        QTest::newRow("move, idle") << 0 << WM_MOUSEMOVE << 0 << 0 << "next 0 WM_MOUSEMOVE";
        QTest::newRow("non-client move, mode 62") << 0 << WM_NCMOUSEMOVE << 62 << 0 << "next 0 WM_NCMOUSEMOVE";
        QTest::newRow("wheel during a menu") << 0 << WM_MOUSEWHEEL << 0 << 1 << "next 0 WM_MOUSEWHEEL";
        // 0xa7 is the number of WM_NCMBUTTONDOWN itself: during a menu the message goes on
        // unconverted.
        QTest::newRow("non-client press during a menu") << 0 << WM_NCMBUTTONDOWN << 0 << 1 << "next 0 0xa7";
    }
    void earlyDismissals()
    {
        QFETCH(int, code);
        QFETCH(uint, message);
        QFETCH(int, mode);
        QFETCH(int, menuActive);
        QFETCH(QString, next);
        Desk d;
        // Wheel support is switched on and the window has a vertical bar, so a wheel message that
        // was not dismissed would have something to scroll. This keeps the test from passing
        // merely because the wheel is off.
        d.set(SlotWheelEnabled, 1);
        d.set(SlotScrollLines1, 3);
        const Handle w = d.window("Edit", WS_VISIBLE | WS_VSCROLL);
        d.shared().mode = mode;
        d.shared().menuActive = menuActive;
        MouseHookInfo info{{10, 10}, w, 1, 0, 0xFF880000u};
        QCOMPARE(d.lib().mouseProc(code, message, info, 0), intptr_t(0));
        QCOMPARE(d.take(), QStringList{next});
        // The message data carries 0xFF88, which is -120. A delta still at 0 proves that the
        // procedure left before reading it.
        QCOMPARE(d.lib().process().wheelDelta, int16_t(0));
    }

    // Non-client button messages go on as their client twins.
    void normalization_data()
    {
        QTest::addColumn<uint>("message");
        QTest::addColumn<QString>("next");
        QTest::newRow("left down") << WM_NCLBUTTONDOWN << "next 0 WM_LBUTTONDOWN";
        QTest::newRow("left up") << WM_NCLBUTTONUP << "next 0 WM_LBUTTONUP";
        QTest::newRow("right down") << WM_NCRBUTTONDOWN << "next 0 WM_RBUTTONDOWN";
        QTest::newRow("right up") << WM_NCRBUTTONUP << "next 0 WM_RBUTTONUP";
        QTest::newRow("extra up") << WM_NCXBUTTONUP << "next 0 WM_XBUTTONUP";
        QTest::newRow("extra down") << WM_NCXBUTTONDOWN << "next 0 WM_XBUTTONDOWN";
        // Unlike the presses and releases above, a non-client middle double click is not turned
        // into its client message.
        QTest::newRow("middle double click keeps its number") << WM_NCMBUTTONDBLCLK << "next 0 WM_NCMBUTTONDBLCLK";
        QTest::newRow("left double click") << WM_LBUTTONDBLCLK << "next 0 WM_LBUTTONDBLCLK";
    }
    void normalization()
    {
        QFETCH(uint, message);
        QFETCH(QString, next);
        Desk d;
        const Handle w = d.window("Edit");
        QCOMPARE(d.lib().mouseProc(0, message, MouseHookInfo{{5, 5}, w, 2, 0, 0}, 0), intptr_t(0));
        QCOMPARE(d.take(), QStringList{next});
    }

    // Where the wheel delta is read from, by system.
    void wheelDeltaSource_data()
    {
        QTest::addColumn<uint>("platform");
        QTest::addColumn<uint>("major");
        QTest::addColumn<uint>("minor");
        QTest::addColumn<uint>("message");
        QTest::addColumn<uint>("mouseData");
        QTest::addColumn<uint>("extra");
        QTest::addColumn<int>("delta");
        QTest::newRow("XP: mouse data") << 2u << 5u << 1u << WM_MOUSEWHEEL << 0xFF880000u << 0u << -120;
        // Extra info holds a tagged 120, but the high word of the mouse data, 0x00F0 or 240, is
        // what counts on this system.
        QTest::newRow("2000: mouse data") << 2u << 5u << 0u << WM_MOUSEWHEEL << 0x00F00000u << 0x40010078u << 240;
        QTest::newRow("10: mouse data") << 2u << 10u << 0u << WM_MOUSEWHEEL << 0x00780000u << 0u << 120;
        // The two sources disagree on purpose: mouse data says 120, while the low word of extra
        // info, 0xFF88, says -120. The high word 0x4001 is the tag that lowLevelMouseProc adds
        // when it sends a wheel event again.
        QTest::newRow("NT 4 tagged: extra info") << 2u << 4u << 0u << WM_MOUSEWHEEL << 0x00780000u << 0x4001FF88u
                                                 << -120;
        // Without the tag the delta stays 0, although the mouse data holds 120. On 98, in the next
        // row, an untagged value in extra info is accepted.
        QTest::newRow("NT 4 untagged: nothing") << 2u << 4u << 0u << WM_MOUSEWHEEL << 0x00780000u << 0u << 0;
        QTest::newRow("98: extra info") << 1u << 4u << 10u << WM_MOUSEWHEEL << 0u << 0x00000078u << 120;
        // Here the wheel arrives as a middle button release, and the tag is what marks it as a
        // wheel turn. The non-client release below is treated alike.
        QTest::newRow("95: tagged middle release") << 1u << 4u << 0u << WM_MBUTTONUP << 0u << 0x4001FF88u << -120;
        QTest::newRow("95: tagged non-client release") << 1u << 4u << 0u << WM_NCMBUTTONUP << 0u << 0x40010078u
                                                       << 120;
    }
    void wheelDeltaSource()
    {
        QFETCH(uint, platform);
        QFETCH(uint, major);
        QFETCH(uint, minor);
        QFETCH(uint, message);
        QFETCH(uint, mouseData);
        QFETCH(uint, extra);
        QFETCH(int, delta);
        Desk d(platform, major, minor);
        const Handle w = d.window("Edit");
        // The result is left unchecked, since the rows are about the stored delta alone.
        d.lib().mouseProc(0, message, MouseHookInfo{{5, 5}, w, 1, extra, mouseData}, 0);
        QCOMPARE(int(d.lib().process().wheelDelta), delta);
    }

    void wheelReversal_data()
    {
        QTest::addColumn<int>("wheels");
        QTest::addColumn<int>("reverse");
        QTest::addColumn<int>("reverse2");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("plain") << 1 << 0 << 0 << 120 << 120;
        QTest::newRow("reversed") << 1 << 1 << 0 << 120 << -120;
        // 840 is seven notches of 120. With two wheels configured, a delta of this size is taken
        // as the second wheel, whose own reversal is applied on top of the general one.
        QTest::newRow("second wheel reversed once") << 2 << 1 << 0 << 840 << -840;
        // Both reversals apply and cancel out: 840 becomes -840 and then 840 again.
        QTest::newRow("second wheel reversed twice") << 2 << 1 << 1 << 840 << 840;
        QTest::newRow("second wheel, only its own reversal") << 2 << 0 << 1 << -840 << 840;
        QTest::newRow("first wheel untouched by the second's setting") << 2 << 1 << 1 << 120 << -120;
        // With one wheel, 840 is just a large delta, so the second wheel's setting has no effect.
        QTest::newRow("one wheel: no second reversal") << 1 << 0 << 1 << 840 << 840;
    }
    void wheelReversal()
    {
        QFETCH(int, wheels);
        QFETCH(int, reverse);
        QFETCH(int, reverse2);
        QFETCH(int, in);
        QFETCH(int, out);
        Desk d;
        // The number of wheels goes into the high half of the slot: two wheels give 0x20003.
        d.set(SlotCounts, 3 | (wheels << 16));
        d.set(SlotWheelReverse, reverse);
        d.set(SlotWheelReverse2, reverse2);
        const Handle w = d.window("Edit");
        // The signed delta is packed into the high word through unsigned types: -840 becomes
        // 0xFCB8 and then 0xFCB80000.
        d.lib().mouseProc(0, WM_MOUSEWHEEL, MouseHookInfo{{5, 5}, w, 1, 0, uint32_t(uint16_t(in)) << 16}, 0);
        QCOMPARE(int(d.lib().process().wheelDelta), out);
    }

    void wheelOverScrollBarWindowIsSwallowed()
    {
        Desk d;
        d.set(SlotWheelEnabled, 1);
        d.set(SlotScrollLines1, 1);
        const Handle w = d.window("Edit", WS_VISIBLE | WS_VSCROLL);
        QCOMPARE(d.lib().mouseProc(0, WM_MOUSEWHEEL, MouseHookInfo{{5, 5}, w, 1, 0, 0x00780000u}, 0), intptr_t(1));
        // One notch up with one line per notch posts a line up (0) followed by an end of scrolling
        // (8). There is no "next" entry, and the result 1 tells the system to drop the wheel
        // message, so the window does not scroll a second time by itself.
        QCOMPARE(d.take(), QStringList({"post " + d.n(w) + " WM_VSCROLL 0 0", "post " + d.n(w) + " WM_VSCROLL 8 0"}));
    }

    void menuFilter_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<uint>("message");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("menu loop message") << MSGF_MENU << WM_MOUSEMOVE << 0 << 1;
        // WM_MENUSELECT with the menu code clears the flag, while another message with that code
        // sets it. The last two rows show that other codes leave it as it was, whether 0 or 1.
        QTest::newRow("menu closed") << MSGF_MENU << WM_MENUSELECT << 1 << 0;
        QTest::newRow("dialog box filter") << 0 << WM_MOUSEMOVE << 0 << 0;
        QTest::newRow("other code leaves it set") << 5 << WM_MENUSELECT << 1 << 1;
    }
    void menuFilter()
    {
        QFETCH(int, code);
        QFETCH(uint, message);
        QFETCH(int, before);
        QFETCH(int, after);
        Desk d;
        d.shared().menuActive = before;
        d.lib().sysMsgHookProc(code, 0, message, 0);
        QCOMPARE(d.shared().menuActive, after);
        // The call is passed on in all four rows, whether or not the flag changed, so other
        // filters still see the message.
        QCOMPARE(d.take(), QStringList{"next " + QString::number(code) + " 0x0"});
    }

    void lowLevelWheelReinjection_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<uint>("message");
        QTest::addColumn<uint>("mouseData");
        QTest::addColumn<uint>("extra");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("log");
        // The notch is sent again as a wheel event (0x800) at the same point, with 0x40010000
        // combined with the delta as extra info. The result 1 drops the original, so just the
        // tagged copy travels on.
        QTest::newRow("untagged notch up") << 0 << WM_MOUSEWHEEL << 0x00780000u << 0u << 1
                                           << "mouse 800 7 9 78 40010078";
        // The delta is handed over as an unsigned 16-bit value, ff88 and not ffffff88. Sign
        // extension would spill into the tag.
        QTest::newRow("untagged notch down") << 0 << WM_MOUSEWHEEL << 0xFF880000u << 0u << 1
                                             << "mouse 800 7 9 ff88 4001ff88";
        // The tag makes the procedure recognise its own event and let it through. Without this
        // check each copy would be caught and sent again without end.
        QTest::newRow("our own re-injection") << 0 << WM_MOUSEWHEEL << 0x00780000u << 0x40010078u << 0
                                              << "next 0 WM_MOUSEWHEEL";
        QTest::newRow("negative code") << -1 << WM_MOUSEWHEEL << 0x00780000u << 0u << 0 << "next -1 WM_MOUSEWHEEL";
        QTest::newRow("a button") << 0 << WM_MBUTTONDOWN << 0u << 0u << 0 << "next 0 WM_MBUTTONDOWN";
    }
    void lowLevelWheelReinjection()
    {
        QFETCH(int, code);
        QFETCH(uint, message);
        QFETCH(uint, mouseData);
        QFETCH(uint, extra);
        QFETCH(int, result);
        QFETCH(QString, log);
        // NT 4 is the system on which installHook() chooses this procedure, and where mouseProc()
        // reads the delta from the tagged extra info.
        Desk d(2, 4, 0);
        QCOMPARE(d.lib().lowLevelMouseProc(code, message, LowLevelMouseInfo{{7, 9}, mouseData, 0, 0, extra}, 0),
                 intptr_t(result));
        QCOMPARE(d.take(), QStringList{log});
    }

    void lowLevelExtraButtons_data()
    {
        QTest::addColumn<uint>("message");
        QTest::addColumn<uint>("mouseData");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("log");
        // An extra button is replaced by the middle button: 20 is middle down and 40 middle up.
        // The high word of the mouse data, 1 or 2, travels along as extra info to tell the two
        // buttons apart.
        QTest::newRow("first extra down") << WM_XBUTTONDOWN << 0x00010000u << 0u << 1 << "mouse 20 3 4 0 1";
        QTest::newRow("second extra up") << WM_XBUTTONUP << 0x00020000u << 0u << 1 << "mouse 40 3 4 0 2";
        QTest::newRow("injected alone: passed on") << WM_XBUTTONDOWN << 0x00010000u << 1u << 0
                                                   << "next 0 WM_XBUTTONDOWN";
        // Flag 1 alone marks an injected event and lets it pass, but together with flag 2 the
        // event is converted like one from the device.
        QTest::newRow("injected from a lower level") << WM_XBUTTONDOWN << 0x00010000u << 3u << 1
                                                     << "mouse 20 3 4 0 1";
        QTest::newRow("middle button") << WM_MBUTTONDOWN << 0u << 0u << 0 << "next 0 WM_MBUTTONDOWN";
    }
    void lowLevelExtraButtons()
    {
        QFETCH(uint, message);
        QFETCH(uint, mouseData);
        QFETCH(uint, flags);
        QFETCH(int, result);
        QFETCH(QString, log);
        Desk d;
        QCOMPARE(d.lib().lowLevelMouseProc5(0, message, LowLevelMouseInfo{{3, 4}, mouseData, flags, 0, 0}, 0),
                 intptr_t(result));
        QCOMPARE(d.take(), QStringList{log});
    }

    void primaryButtonFollowsTheSwap_data()
    {
        QTest::addColumn<int>("swapped");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("log");
        QTest::newRow("left down") << 0 << MOUSEEVENTF_LEFTDOWN << "mouse 2 0 0 0 30000";
        QTest::newRow("left down, swapped") << 1 << MOUSEEVENTF_LEFTDOWN << "mouse 8 0 0 0 30000";
        QTest::newRow("left up, swapped") << 1 << MOUSEEVENTF_LEFTUP << "mouse 10 0 0 0 30000";
        // Each bit is exchanged separately, so combined flags work: right down and up, 8 and 10,
        // become left down and up, 2 and 4, which add up to 6.
        QTest::newRow("right down and up, swapped") << 1 << (MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP)
                                                    << "mouse 6 0 0 0 30000";
        QTest::newRow("middle up, swapped") << 1 << MOUSEEVENTF_MIDDLEUP << "mouse 40 0 0 0 30000";
    }
    void primaryButtonFollowsTheSwap()
    {
        QFETCH(int, swapped);
        QFETCH(uint, flags);
        QFETCH(QString, log);
        Desk d;
        d.desktop.metrics[SM_SWAPBUTTON] = swapped;
        // The extra info 0x30000 must reach the system unchanged in every row, whichever button is
        // sent.
        d.lib().sendMouseEvent(flags, 0, 0, 0, 0x30000);
        // Only the event: the user's button setting is never touched.
        QCOMPARE(d.take(), QStringList{log});
    }
};

// No application object is created, as the simulated desktop is called directly and no event loop
// runs.
QTEST_APPLESS_MAIN(TestHooks)
#include "tst_hooks.moc"
