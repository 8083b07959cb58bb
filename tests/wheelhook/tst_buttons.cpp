// The button dispatcher: function codes, modes and their ends, host messages.
#include "SimFixture.h"

using namespace wheelhook;
using namespace wheelhook::test;

namespace {

// A frame with a pane under the pointer, the host's window, and the desktop as foreground.
struct Scene {
    Desk& d;
    // Members are initialized in this order, and w takes top as its parent, so top has to stay
    // ahead of it.
    Handle top, w, host, wheelHost, fg;
    explicit Scene(Desk& desk)
        : d(desk),
          top(desk.window("Frame", WS_VISIBLE | WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX, {0, 0, 800, 600})),
          w(desk.window("Pane", WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, {0, 0, 400, 300}, top)),
          host(desk.window("Host", 0, {}, 0)),
          wheelHost(desk.window("HostWheel", 0, {}, 0)),
          fg(desk.window("Other", WS_VISIBLE, {900, 0, 1000, 100}))
    {
        // The low half holds the number of buttons; extraButtons overwrites it to change how extra
        // buttons are numbered.
        desk.set(SlotCounts, 3 | (1 << 16));
        desk.set(SlotHostWnd, static_cast<int32_t>(host));
        desk.set(SlotHostWheelWnd, static_cast<int32_t>(wheelHost));
        desk.set(SlotWheelEnabled, 1);
        desk.set(SlotScrollLines1, 3);
        // The foreground window is not the frame under the pointer, so a press has something to
        // activate.
        desk.desktop.foreground = fg;
        desk.take();
    }
    // %HW is replaced before %H, since the shorter mark would otherwise eat its start and leave a
    // stray W. %W and %w are the same window in decimal and in hexadecimal, because the log prints
    // a message's target one way and its parameters the other.
    QStringList fill(const QStringList& lines) const
    {
        QStringList out;
        for (QString l : lines)
            out << l.replace("%W", Desk::n(w))
                       .replace("%w", QString::number(w, 16))
                       .replace("%T", Desk::n(top))
                       .replace("%HW", Desk::n(wheelHost))
                       .replace("%H", Desk::n(host))
                       .replace("%F", Desk::n(fg));
        return out;
    }
    // A middle press and the release the library synthesizes for it.
    int32_t click(uint32_t tagLow = 0)
    {
        d.lib().dispatchButton(w, WM_MBUTTONDOWN, 50, 60, 0, tagLow);
        // The press logs the activation and the injected release. Dropping both leaves only what
        // the function itself does.
        d.take();
        // The desktop merely logs injected input, so the test hands the tagged release back
        // itself. The function runs on this release, not on the press.
        return d.lib().dispatchButton(w, WM_MBUTTONUP, 50, 60, TagRunFunction, 0);
    }
};

// Each entry is a virtual key in hexadecimal and its event flags: 0 presses, 2 releases, and the
// extended Windows key uses 1 and 3.
QStringList keys(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString("key ") + l;
    return out;
}

// Expects the window under the pointer to get the focus before the key goes down and up, as
// keyboard input goes to the focused window.
QStringList press(const char* vk) { return {QString("focus %W"), QString("key %1 0").arg(vk), QString("key %1 2").arg(vk)}; }

}  // namespace

// Tests that check what a function does go through click, which plays the press and the tagged
// release. Tests of messages and modes call dispatchButton or mouseProc; the latter also logs what
// is passed to the next hook. Every body starts from a fresh Desk, so no mode survives into
// another row.
class TestButtons : public QObject {
    Q_OBJECT
private slots:
    void functions_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("mode");
        const char* fkeys[] = {"70", "71", "72", "73", "74", "75", "76", "77", "78", "79"};
        QTest::newRow("0 middle click") << 0 << QStringList{"mouse 20 0 0 0 30000"} << 1 << 0;
        // Codes 1 to 10 map to F1 to F10, so code 3 takes fkeys[2], which is 72.
        for (int i = 1; i <= 10; ++i)
            QTest::addRow("%d F%d", i, i) << i << press(fkeys[i - 1]) << 1 << 0;
        const char* named[] = {"1b", "8", "d", "20", "2e", "21", "22", "9", "24", "23", "26", "28", "25", "27"};
        // Codes 11 to 24 index this table from 0; code 13 takes entry 2, the key d. The order of
        // the table is therefore part of the test.
        for (int i = 11; i <= 24; ++i)
            QTest::addRow("%d key %s", i, named[i - 11]) << i << press(named[i - 11]) << 1 << 0;
        const char* letters[] = {"5a", "59", "58", "43", "56"};
        // Ctrl goes down before the letter and up after it, so the letter arrives as a shortcut:
        // code 25 gives 11, 5a, 5a, 11.
        for (int i = 25; i <= 29; ++i)
            QTest::addRow("%d Ctrl+%s", i, letters[i - 25])
                << i
                << QStringList{"focus %W"} + QStringList{QString("key 11 0"), QString("key %1 0").arg(letters[i - 25]),
                                                         QString("key %1 2").arg(letters[i - 25]), "key 11 2"}
                << 1 << 0;
        // This and the Windows key shortcuts have no focus line, unlike codes 1 to 29: the system
        // handles them, whichever window has the focus.
        QTest::newRow("40 Alt+Tab") << 40 << keys({"12 0", "9 0", "9 2", "12 2"}) << 1 << 0;
        QTest::newRow("41 Win+E") << 41 << keys({"5b 1", "45 0", "45 2", "5b 3"}) << 1 << 0;
        QTest::newRow("42 Win+Ctrl+F") << 42 << keys({"5b 1", "11 0", "46 0", "46 2", "11 2", "5b 3"}) << 1 << 0;
        QTest::newRow("43 Win+F") << 43 << keys({"5b 1", "46 0", "46 2", "5b 3"}) << 1 << 0;
        QTest::newRow("44 Win+F1") << 44 << keys({"5b 1", "70 0", "70 2", "5b 3"}) << 1 << 0;
        QTest::newRow("45 middle click") << 45 << QStringList{"mouse 20 0 0 0 30000"} << 1 << 0;
        QTest::newRow("46 Win+M") << 46 << keys({"5b 1", "4d 0", "4d 2", "5b 3"}) << 1 << 0;
        QTest::newRow("47 Win+R") << 47 << keys({"5b 1", "52 0", "52 2", "5b 3"}) << 1 << 0;
        QTest::newRow("48 Win") << 48 << keys({"5b 1", "5b 3"}) << 1 << 0;
        QTest::newRow("49 system properties")
            << 49 << QStringList{"exec \"C:\\WINDOWS\\system32\\rundll32.exe\" shell32.dll,Control_RunDLL sysdm.cpl,,0 5"}
            << 1 << 0;
        // The keys are released in the reverse order of their presses, so the combination is whole
        // while M is down.
        QTest::newRow("50 Win+Shift+M") << 50 << keys({"5b 1", "10 0", "4d 0", "4d 2", "10 2", "5b 3"}) << 1 << 0;
        QTest::newRow("51 control panel") << 51 << QStringList{"exec \"C:\\WINDOWS\\system32\\control.exe\" 1"} << 1
                                          << 0;
        // The window commands go to the frame, found upwards from the pane under the pointer.
        QTest::newRow("52 close") << 52 << QStringList{"post %T WM_SYSCOMMAND f060 0"} << 1 << 0;
        // All four events carry the tag for the application, so the hook lets them through.
        QTest::newRow("53 double click") << 53
                                         << QStringList{"mouse 2 0 0 0 30000", "mouse 4 0 0 0 30000",
                                                        "mouse 2 0 0 0 30000", "mouse 4 0 0 0 30000"}
                                         << 1 << 0;
        QTest::newRow("54 maximize") << 54 << QStringList{"post %T WM_SYSCOMMAND f030 0"} << 1 << 0;
        QTest::newRow("55 minimize") << 55 << QStringList{"post %T WM_SYSCOMMAND f020 0"} << 1 << 0;
        // The left button goes down and stays down until the mode ends. The host is told the new
        // mode in hexadecimal: 38 is 56, as 3c is 60 and 64 is 100 in the rows below.
        QTest::newRow("56 drag lock") << 56 << QStringList{"mouse 2 0 0 0 30000", "post %H WM_USER+1102 38 0"} << 1
                                      << 56;
        // The key is pressed without a release; the mode's end sends it.
        QTest::newRow("60 Shift lock") << 60 << QStringList{"post %H WM_USER+1102 3c 0", "key 10 0"} << 1 << 60;
        QTest::newRow("61 Ctrl lock") << 61 << QStringList{"post %H WM_USER+1102 3d 0", "key 11 0"} << 1 << 61;
        QTest::newRow("62 wheel to horizontal") << 62 << QStringList{"post %H WM_USER+1102 3e 0"} << 1 << 62;
        QTest::newRow("70 host") << 70 << QStringList{"post %H WM_USER+1109 0 0"} << 1 << 0;
        QTest::newRow("71 host") << 71 << QStringList{"post %H WM_USER+1111 0 0"} << 1 << 0;
        QTest::newRow("72 back") << 72 << QStringList{"post %W WM_APPCOMMAND %w 10010000"} << 1 << 0;
        QTest::newRow("73 forward") << 73 << QStringList{"post %W WM_APPCOMMAND %w 10020000"} << 1 << 0;
        QTest::newRow("100 auto-scroll") << 100 << QStringList{"post %H WM_USER+1102 64 0"} << 1 << 100;
        // The scene sets the host's main window but not its scroll window, so the function fails,
        // and the result 0 lets the release through.
        QTest::newRow("101 universal scroll without a host window") << 101 << QStringList{} << 0 << 0;
        // Sent, not posted like the other host messages in this table, so the host has handled it
        // before the call returns.
        QTest::newRow("102 host capture") << 102 << QStringList{"send %H WM_USER+1104 0 0"} << 1 << 102;
        QTest::newRow("103 host, button index") << 103 << QStringList{"post %H WM_USER+1110 0 0"} << 1 << 0;
        // Only a tagged release is injected at this point. Alt and Tab follow when that release
        // comes back, as windowSwitching shows.
        QTest::newRow("151 window switching") << 151 << QStringList{"mouse 40 0 0 0 40000"} << 1 << 151;
        // Samples from the gaps between the assigned codes, beside their ends, and far outside.
        // The result 0 means that nothing ran and the release goes on.
        for (int code : {30, 35, 39, 57, 58, 59, 63, 69, 74, 99, 104, 150, 152, 1000, -1})
            QTest::addRow("%d nothing", code) << code << QStringList{} << 0 << 0;
    }
    void functions()
    {
        QFETCH(int, code);
        QFETCH(QStringList, log);
        QFETCH(int, result);
        QFETCH(int, mode);
        Desk d;
        Scene s(d);
        d.set(SlotButtonFunction0, code);
        QCOMPARE(s.click(), result);
        QCOMPARE(d.take(), s.fill(log));
        QCOMPARE(d.shared().mode, mode);
        // The press stores the code even when no function belongs to it.
        QCOMPARE(d.shared().currentFunction, code);
        QCOMPARE(d.shared().shiftLock, code == 60 ? 1 : 0);
        QCOMPARE(d.shared().ctrlLock, code == 61 ? 1 : 0);
    }

    void keyGoesToTheFocusedWindowWithoutRefocusing()
    {
        Desk d;
        Scene s(d);
        // With the focus already on the target, the expected log has no focus line.
        d.desktop.focus = s.w;
        d.set(SlotButtonFunction0, 13);
        s.click();
        QCOMPARE(d.take(), keys({"d 0", "d 2"}));
    }

    void pressActivatesAndSwallows()
    {
        Desk d;
        Scene s(d);
        QCOMPARE(d.lib().dispatchButton(s.w, WM_MBUTTONDOWN, 5, 5, 0, 0), 1);
        // The frame, not the pane, comes to the foreground, and a middle release tagged to run the
        // function is injected. The result 1 keeps the user's press from the application.
        QCOMPARE(d.take(), s.fill({"foreground %T", "mouse 40 0 0 0 10000"}));
    }

    void extraButtons_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<uint>("button");
        QTest::addColumn<int>("index");
        QTest::newRow("middle") << 3 << 0u << 0;
        // With three buttons there is no separate extra button, so the first extra is treated as
        // the middle button and uses index 0.
        QTest::newRow("three buttons: first extra is the middle") << 3 << 1u << 0;
        QTest::newRow("four buttons: first extra") << 4 << 1u << 1;
        // With four buttons only one extra has its own index; the second falls back to the middle.
        QTest::newRow("four buttons: second extra is the middle") << 4 << 2u << 0;
        QTest::newRow("five buttons: first extra") << 5 << 1u << 1;
        QTest::newRow("five buttons: second extra") << 5 << 2u << 2;
        QTest::newRow("seven buttons: index 4") << 7 << 4u << 4;
        // The function slots end at index 4, so button 5 falls back to index 0 even when nine
        // buttons are reported.
        QTest::newRow("no index 5") << 9 << 5u << 0;
    }
    void extraButtons()
    {
        QFETCH(int, buttons);
        QFETCH(uint, button);
        QFETCH(int, index);
        Desk d;
        Scene s(d);
        d.set(SlotCounts, buttons | (1 << 16));
        // Gives each of the five slots its own code, so the current function shows which slot was
        // used: index 2 must give 13.
        for (int i = 0; i < 5; ++i)
            d.set(SlotButtonFunction0 + i, 11 + i);
        QCOMPARE(d.lib().dispatchButton(s.w, WM_MBUTTONDOWN, 5, 5, 0, button), 1);
        QCOMPARE(d.shared().buttonIndex, index);
        QCOMPARE(d.shared().currentFunction, 11 + index);
    }

    // Function 0: the application sees a middle press and the user's release, as if the library
    // were not there.
    void middleClickRoundTrip()
    {
        Desk d;
        Scene s(d);
        // Goes through mouseProc, where a tag sits in the high half of the extra information:
        // 0x10000 marks the release that runs the function, 0x30000 a press meant for the
        // application.
        auto hook = [&](uint32_t message, uint32_t extra) {
            return d.lib().mouseProc(0, message, MouseHookInfo{{50, 60}, s.w, 1, extra, 0}, 0);
        };
        QCOMPARE(hook(WM_MBUTTONDOWN, 0), intptr_t(1));
        QCOMPARE(d.take(), s.fill({"foreground %T", "mouse 40 0 0 0 10000"}));
        // The tagged release is swallowed too; in its place the application gets a press of its
        // own, tagged 3.
        QCOMPARE(hook(WM_MBUTTONUP, 0x10000), intptr_t(1));
        QCOMPARE(d.take(), QStringList{"mouse 20 0 0 0 30000"});
        // Set so that the user's release, still to come, is let through to complete the injected
        // press.
        QCOMPARE(d.shared().passUpMark, 45);
        QCOMPARE(hook(WM_MBUTTONDOWN, 0x30000), intptr_t(0));
        QCOMPARE(d.take(), QStringList{"next 0 WM_MBUTTONDOWN"});
        // This release uses up the mark, so it passes exactly once.
        QCOMPARE(hook(WM_MBUTTONUP, 0), intptr_t(0));
        QCOMPARE(d.take(), QStringList{"next 0 WM_MBUTTONUP"});
        QCOMPARE(d.shared().passUpMark, 0);
        // Without a pass mark the user's own release is swallowed: its press was.
        QCOMPARE(hook(WM_MBUTTONUP, 0), intptr_t(1));
    }

    void unassignedFunctionLetsTheReleaseThrough()
    {
        Desk d;
        Scene s(d);
        d.set(SlotButtonFunction0, 33);
        QCOMPARE(d.lib().mouseProc(0, WM_MBUTTONDOWN, MouseHookInfo{{5, 5}, s.w, 1, 0, 0}, 0), intptr_t(1));
        // The tagged release goes on to the application here, as no function took it.
        QCOMPARE(d.lib().mouseProc(0, WM_MBUTTONUP, MouseHookInfo{{5, 5}, s.w, 1, 0x10000, 0}, 0), intptr_t(0));
        // No pass mark was set, so the user's own release is swallowed like its press.
        QCOMPARE(d.lib().mouseProc(0, WM_MBUTTONUP, MouseHookInfo{{5, 5}, s.w, 1, 0, 0}, 0), intptr_t(1));
    }

    // The press that ends each mode, and what it releases.
    void modeEnds_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<uint>("message");
        QTest::addColumn<uint>("tagHigh");
        QTest::addColumn<bool>("foreground");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("modeAfter");
        const QString ended = "post %H WM_USER+1103 0 0";
        // The untagged release of the left button drops what was being dragged. The right press
        // that ended the lock is swallowed, so it opens no menu.
        QTest::newRow("drag lock: right press") << 56 << WM_RBUTTONDOWN << 0u << true << 1
                                                << QStringList{ended, "mouse 4 0 0 0 0"} << 0;
        // Without a foreground window, the window under the pointer gets the focus before the
        // button is released.
        QTest::newRow("drag lock: no foreground") << 56 << WM_LBUTTONDOWN << 0u << false << 1
                                                  << QStringList{ended, "focus %W", "mouse 4 0 0 0 0"} << 0;
        // A release does not end the lock; otherwise the user's next ordinary click could not be
        // told from the one that ends it.
        QTest::newRow("drag lock: release goes on") << 56 << WM_LBUTTONUP << 0u << true << 0 << QStringList{} << 56;
        QTest::newRow("drag lock: wheel goes on") << 56 << WM_MOUSEWHEEL << 0u << true << 0 << QStringList{} << 56;
        // Tag 3 marks the library's own input for the application, so the left press that starts
        // the lock does not end it at once.
        QTest::newRow("drag lock: our own press passes") << 56 << WM_LBUTTONDOWN << 3u << true << 0 << QStringList{}
                                                         << 56;
        // The key goes up before the host hears that the mode is over.
        QTest::newRow("Shift lock: left press") << 60 << WM_LBUTTONDOWN << 0u << true << 1
                                                << QStringList{"key 10 2", ended} << 0;
        QTest::newRow("Ctrl lock: extra press") << 61 << WM_XBUTTONDOWN << 0u << true << 1
                                                << QStringList{"key 11 2", ended} << 0;
        QTest::newRow("Ctrl lock: middle press") << 61 << WM_MBUTTONDOWN << 0u << true << 1
                                                 << QStringList{"key 11 2", ended} << 0;
        QTest::newRow("horizontal: middle press") << 62 << WM_MBUTTONDOWN << 0u << true << 1 << QStringList{ended}
                                                  << 0;
        // Only the middle button ends this mode, so left clicks keep working while the wheel
        // scrolls sideways.
        QTest::newRow("horizontal: left press goes on") << 62 << WM_LBUTTONDOWN << 0u << true << 0 << QStringList{}
                                                        << 62;
        QTest::newRow("host capture: right press") << 102 << WM_RBUTTONDOWN << 0u << true << 1
                                                   << QStringList{"send %H WM_USER+1105 0 0"} << 0;
        // ffffff88 is -120 as 32 bits, the wheel delta set in the test body. It goes to the host's
        // wheel window, and the mode goes on.
        QTest::newRow("host capture: wheel to the host") << 102 << WM_MOUSEWHEEL << 0u << true << 1
                                                         << QStringList{"send %HW WM_USER+1106 0 ffffff88"} << 102;
        QTest::newRow("host capture: release goes on") << 102 << WM_MBUTTONUP << 0u << true << 0 << QStringList{}
                                                       << 102;
        // The left press ends auto-scroll and still reaches the application, so it works as a
        // normal click.
        QTest::newRow("auto-scroll: left press goes on") << 100 << WM_LBUTTONDOWN << 0u << true << 0
                                                         << QStringList{ended} << 0;
        // The middle press ends the mode as well, but is swallowed, and the cursor goes back to
        // the anchor at (70, 80).
        QTest::newRow("auto-scroll: middle press") << 100 << WM_MBUTTONDOWN << 0u << true << 1
                                                   << QStringList{ended, "cursor 70 80"} << 0;
        QTest::newRow("switching: other messages swallowed") << 151 << WM_LBUTTONDOWN << 0u << true << 1
                                                             << QStringList{} << 151;
    }
    void modeEnds()
    {
        QFETCH(int, mode);
        QFETCH(uint, message);
        QFETCH(uint, tagHigh);
        QFETCH(bool, foreground);
        QFETCH(int, result);
        QFETCH(QStringList, log);
        QFETCH(int, modeAfter);
        Desk d;
        Scene s(d);
        SharedState& st = d.shared();
        // Puts the library straight into the mode without starting it, so the log holds only what
        // the ending message causes.
        st.mode = mode;
        // The lock flags go with modes 60 and 61, and both must be 0 afterwards in every row.
        st.shiftLock = mode == 60;
        st.ctrlLock = mode == 61;
        st.anchorX = 70;
        st.anchorY = 80;
        // The dispatcher gets no delta as an argument; it reads the one kept for the process.
        d.lib().process().wheelDelta = -120;
        if (!foreground)
            d.desktop.foreground = 0;
        QCOMPARE(d.lib().dispatchButton(s.w, message, 5, 5, tagHigh, 0), result);
        QCOMPARE(d.take(), s.fill(log));
        QCOMPARE(st.mode, modeAfter);
        QCOMPARE(st.shiftLock, 0);
        QCOMPARE(st.ctrlLock, 0);
    }

    // Mode 62: the wheel scrolls sideways by the horizontal settings until the middle button.
    void wheelToHorizontal_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("code");
        QTest::newRow("up scrolls left") << 120 << "0";
        // Three notches in one message still give three lines, not nine: the sign of the delta
        // chooses the direction and its size does not multiply the lines.
        QTest::newRow("down scrolls right") << -360 << "1";
    }
    void wheelToHorizontal()
    {
        QFETCH(int, delta);
        QFETCH(QString, code);
        Desk d;
        Scene s(d);
        d.set(SlotButtonFunction0, 62);
        s.click();
        d.take();
        // The signed delta travels in the upper 16 bits: -360 becomes fe98, and the word is
        // fe980000.
        QCOMPARE(d.lib().mouseProc(0, WM_MOUSEWHEEL, MouseHookInfo{{50, 60}, s.w, 1, 0, uint32_t(uint16_t(delta)) << 16}, 0),
                 intptr_t(1));
        const QString line = "post %W WM_HSCROLL " + code + " 0";
        QCOMPARE(d.take(), s.fill({line, line, line, "post %W WM_HSCROLL 8 0"}));
        QCOMPARE(d.lib().dispatchButton(s.w, WM_MBUTTONDOWN, 5, 5, 0, 0), 1);
        QCOMPARE(d.shared().mode, 0);
    }

    // Function 60, then the wheel: one notch with Shift; the next press lets go of Shift.
    void shiftLockWithTheWheel()
    {
        Desk d;
        Scene s(d);
        d.set(SlotButtonFunction0, 60);
        s.click();
        d.take();
        QCOMPARE(d.lib().mouseProc(0, WM_MOUSEWHEEL, MouseHookInfo{{10, 20}, s.w, 1, 0, 0x00780000u}, 0), intptr_t(1));
        // The wheel message is posted anew with the Shift flag in it: 78 is the delta 120 and 4 is
        // Shift. In the position, 14 is y = 20 and a is x = 10, high half first.
        QCOMPARE(d.take(), s.fill({"post %W WM_MOUSEWHEEL 780004 14000a"}));
        QCOMPARE(d.lib().mouseProc(0, WM_RBUTTONDOWN, MouseHookInfo{{10, 20}, s.w, 1, 0, 0}, 0), intptr_t(1));
        // The right press ends the lock and is swallowed; the window does not see it.
        QCOMPARE(d.take(), s.fill({"key 10 2", "post %H WM_USER+1103 0 0"}));
    }

    void windowSwitching_data()
    {
        QTest::addColumn<uint>("platform");
        QTest::addColumn<uint>("minor");
        QTest::addColumn<QStringList>("wheels");   // after two wheel notches
        QTest::addColumn<QStringList>("release");  // after the user's release
        const QStringList tab = keys({"9 0", "9 2"});
        // One Tab per notch while Alt stays down, and letting go of Alt on the release picks the
        // window.
        QTest::newRow("XP") << 2u << 1u << tab + tab << keys({"12 2"});
        // Here the release lets go of Alt, presses it again and repeats all three Tabs in one run
        // before the final Alt up, so the choice is made by the replay.
        QTest::newRow("98") << 1u << 10u << tab + tab << keys({"12 2", "12 0"}) + tab + tab + tab + keys({"12 2"});
        QTest::newRow("ME") << 1u << 90u << tab + tab << keys({"12 2", "12 0"}) + tab + tab + tab + keys({"12 2"});
        const QStringList slowTab{"key 9 0", "sleep 50", "key 9 2"};
        // Two notches give five Tabs in total, which fits the count after each notch, 2 and then
        // 3. The replay on release waits 50 between a Tab's press and its release.
        QTest::newRow("95") << 1u << 0u << tab + tab + tab + tab + tab
                            << keys({"12 2", "12 0"}) + slowTab + slowTab + slowTab + keys({"12 2"});
    }
    void windowSwitching()
    {
        QFETCH(uint, platform);
        QFETCH(uint, minor);
        QFETCH(QStringList, wheels);
        QFETCH(QStringList, release);
        // The platform decides the major version: 5 for platform 2, 4 for the others.
        Desk d(platform, platform == 2 ? 5 : 4, minor);
        Scene s(d);
        d.set(SlotButtonFunction0, 151);
        s.click();
        d.take();
        // The library's own tagged release starts the switching.
        QCOMPARE(d.lib().dispatchButton(s.w, WM_MBUTTONUP, 5, 5, TagModeEvent, 0), 1);
        // Alt goes down and stays down, and the first Tab already moves the choice one window on.
        QCOMPARE(d.take(), keys({"12 0", "9 0", "9 2"}));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(d.lib().dispatchButton(s.w, WM_MOUSEWHEEL, 5, 5, 0, 0), 1);
        QCOMPARE(d.take(), wheels);
        // The first Tab and one for each of the two notches; the replay on release uses this
        // count.
        QCOMPARE(d.shared().tabCount, 3);
        QCOMPARE(d.lib().dispatchButton(s.w, WM_MBUTTONUP, 5, 5, 0, 0), 1);
        QCOMPARE(d.take(), release);
        QCOMPARE(d.shared().mode, 0);
    }

    void backAndForward_data()
    {
        QTest::addColumn<uint>("platform");
        QTest::addColumn<uint>("major");
        QTest::addColumn<uint>("minor");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("log");
        // Version 5.0 is the first here to get the application command, sent to the pane itself;
        // version 10 does the same, so later versions must not fall back to keys.
        QTest::newRow("2000 back") << 2u << 5u << 0u << 72 << QStringList{"post %W WM_APPCOMMAND %w 10010000"};
        QTest::newRow("10 forward") << 2u << 10u << 0u << 73 << QStringList{"post %W WM_APPCOMMAND %w 10020000"};
        // Older systems get Alt with the Left or Right key. The focus goes to the frame, not to
        // the pane as for plain keys.
        QTest::newRow("98 back") << 1u << 4u << 10u << 72
                                 << QStringList{"focus %T"} + keys({"12 0", "25 0", "25 2", "12 2"});
        QTest::newRow("NT 4 forward") << 2u << 4u << 0u << 73
                                      << QStringList{"focus %T"} + keys({"12 0", "27 0", "27 2", "12 2"});
    }
    void backAndForward()
    {
        QFETCH(uint, platform);
        QFETCH(uint, major);
        QFETCH(uint, minor);
        QFETCH(int, code);
        QFETCH(QStringList, log);
        Desk d(platform, major, minor);
        Scene s(d);
        d.set(SlotButtonFunction0, code);
        s.click();  // the press made the frame the foreground window
        QCOMPARE(d.take(), s.fill(log));
    }

    void closeOnTheDesktopClosesTheShell()
    {
        Desk d;
        const Handle shell = d.window("Progman", WS_VISIBLE, {0, 0, 1024, 768});
        const Handle view = d.window("SHELLDLL_DefView", WS_VISIBLE, {0, 0, 1024, 768}, shell);
        const Handle icons = d.window("SysListView32", WS_VISIBLE, {0, 0, 1024, 768}, view);
        d.set(SlotButtonFunction0, 52);
        d.lib().dispatchButton(icons, WM_MBUTTONDOWN, 5, 5, 0, 0);
        d.take();
        d.lib().dispatchButton(icons, WM_MBUTTONUP, 5, 5, TagRunFunction, 0);
        // The search climbs from the icon list through the view to the shell's window, which gets
        // WM_CLOSE instead of the system command used for ordinary frames.
        QCOMPARE(d.take(), QStringList{"post " + d.n(shell) + " WM_CLOSE 0 0"});
    }

    void maximizeFindsTheNearestFrame_data()
    {
        QTest::addColumn<bool>("zoomed");
        QTest::addColumn<bool>("viewHasBox");
        QTest::addColumn<QString>("target");  // "dialog", "frame" or "" for nothing
        QTest::newRow("frame") << false << false << "frame";
        // A maximized frame gets no message at all; the function does not restore it.
        QTest::newRow("already maximized") << true << false << "";
        // The view has both styles a frame needs and lies nearer, yet is passed over because of
        // its class.
        QTest::newRow("folder view with a box is skipped") << false << true << "frame";
    }
    void maximizeFindsTheNearestFrame()
    {
        QFETCH(bool, zoomed);
        QFETCH(bool, viewHasBox);
        QFETCH(QString, target);
        Desk d;
        const Handle frame = d.window("Frame", WS_VISIBLE | WS_SYSMENU | WS_MAXIMIZEBOX, {0, 0, 800, 600});
        const Handle view = d.window("SHELLDLL_DefView", WS_VISIBLE | (viewHasBox ? WS_SYSMENU | WS_MAXIMIZEBOX : 0),
                                     {0, 0, 800, 600}, frame);
        // The pane has a maximize box but no system menu, so it does not count as a frame and the
        // search goes on to its parents.
        const Handle pane = d.window("Pane", WS_VISIBLE | WS_MAXIMIZEBOX, {0, 0, 800, 600}, view);
        d.desktop.window(frame).zoomed = zoomed;
        d.set(SlotButtonFunction0, 54);
        d.lib().dispatchButton(pane, WM_MBUTTONDOWN, 5, 5, 0, 0);
        d.take();
        d.lib().dispatchButton(pane, WM_MBUTTONUP, 5, 5, TagRunFunction, 0);
        QCOMPARE(d.take(), target.isEmpty() ? QStringList{} : QStringList{"post " + d.n(frame) + " WM_SYSCOMMAND f030 0"});
    }

    // A host slot that names no window gets no message; host capture then does not start.
    void hostSlotsAreChecked_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("result");
        QTest::newRow("70") << 70 << 1;
        QTest::newRow("102") << 102 << 0;
        QTest::newRow("62") << 62 << 1;
    }
    void hostSlotsAreChecked()
    {
        QFETCH(int, code);
        QFETCH(int, result);
        Desk d;
        Scene s(d);
        // A value that is not zero but names no window, so testing the slot for zero alone would
        // not be enough.
        d.set(SlotHostWnd, 0x7777);
        d.set(SlotButtonFunction0, code);
        QCOMPARE(s.click(), result);
        QCOMPARE(d.take(), QStringList{});
        // Mode 62 works without the host and starts although the notice cannot be delivered. Host
        // capture depends on the host, so its mode stays 0 and the release passes.
        QCOMPARE(d.shared().mode, code == 62 ? 62 : 0);
    }
};

// As in the other test program, no application object is needed.
QTEST_APPLESS_MAIN(TestButtons)
#include "tst_buttons.moc"
