// Auto-scroll, universal scroll and the host's scrolling of the anchor window.
#include "SimFixture.h"

using namespace wheelhook;
using namespace wheelhook::test;

// Qt Test runs a slot once per row of the slot that has the same name plus _data. Every test body
// builds its own Desk, so the mode, the slots and the log of one row cannot leak into the next.
class TestAutoScroll : public QObject {
    Q_OBJECT
private slots:
    void speeds_data()
    {
        QTest::addColumn<int>("speedV");
        QTest::addColumn<int>("speedH");
        QTest::addColumn<QList<int>>("expected");  // vertical threshold and step, horizontal threshold and step
        // The rows fit threshold = 22 - 2 * speed and step = 2 * speed vertically, and 12 - 2 *
        // speed with the same step horizontally. Speed 5 gives 12 and 10, horizontal speed 3 gives
        // 6 and 6. The vertical range ends at 11 and the horizontal one at 6, where the threshold
        // reaches 0.
        QTest::newRow("slowest") << 0 << 0 << QList<int>{22, 0, 12, 0};
        QTest::newRow("middle") << 5 << 3 << QList<int>{12, 10, 6, 6};
        QTest::newRow("fastest") << 11 << 6 << QList<int>{0, 22, 0, 12};
    }
    void speeds()
    {
        QFETCH(int, speedV);
        QFETCH(int, speedH);
        QFETCH(QList<int>, expected);
        Desk d;
        const Handle w = d.window("Edit", WS_VISIBLE | WS_VSCROLL);
        d.set(SlotAutoSpeedVert, speedV);
        d.set(SlotAutoSpeedHorz, speedH);
        QCOMPARE(d.lib().startAutoScroll(w, 100, 100), 1);
        const SharedState& s = d.shared();
        QCOMPARE(QList<int>({s.vertThreshold, s.vertStep, s.horzThreshold, s.horzStep}), expected);
        QCOMPARE(s.mode, 100);
        QCOMPARE(s.anchorWnd, int32_t(w));
        // The window was made with WS_VSCROLL alone, so the anchor has a vertical bar and no way
        // to scroll sideways.
        QCOMPARE(uint32_t(s.anchorKind), uint32_t(SCROLL_V_BAR | SCROLL_H_NONE));
    }

    void screenBox_data()
    {
        QTest::addColumn<uint>("platform");
        QTest::addColumn<uint>("major");
        QTest::addColumn<uint>("minor");
        QTest::addColumn<QList<int>>("box");
        // One 1024x768 screen, and a virtual screen of 2304x1024 reaching 1280 pixels to the left.
        QTest::newRow("95: the screen") << 1u << 4u << 0u << QList<int>{0, 0, 1023, 767};
        QTest::newRow("NT 4: the screen") << 2u << 4u << 0u << QList<int>{0, 0, 1023, 767};
        // The box edges are inclusive: right is -1280 + 2304 - 1 = 1023 and bottom is -100 + 1024
        // - 1 = 923.
        QTest::newRow("XP: the virtual screen") << 2u << 5u << 1u << QList<int>{-1280, -100, 1023, 923};
        QTest::newRow("98: the virtual screen") << 1u << 4u << 10u << QList<int>{-1280, -100, 1023, 923};
    }
    void screenBox()
    {
        QFETCH(uint, platform);
        QFETCH(uint, major);
        QFETCH(uint, minor);
        QFETCH(QList<int>, box);
        Desk d(platform, major, minor);
        // Set for every row, also those that expect the plain screen, so the 95 and NT 4 rows show
        // that these metrics are ignored there.
        d.desktop.metrics[SM_XVIRTUALSCREEN] = -1280;
        d.desktop.metrics[SM_YVIRTUALSCREEN] = -100;
        d.desktop.metrics[SM_CXVIRTUALSCREEN] = 2304;
        d.desktop.metrics[SM_CYVIRTUALSCREEN] = 1024;
        d.lib().startAutoScroll(d.window("Edit"), 10, 10);
        const SharedState& s = d.shared();
        QCOMPARE(QList<int>({s.boxLeft, s.boxTop, s.boxRight, s.boxBottom}), box);
    }

    // Pointer moves after auto-scroll started at (100, 100) over a window with its own bars.
    void moves_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QList<QPoint>>("moves");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QPoint>("last");
        const QString down = "post 1 WM_VSCROLL 1 0", up = "post 1 WM_VSCROLL 0 0", end = "post 1 WM_VSCROLL 8 0";
        const QString right = "post 1 WM_HSCROLL 1 0", hend = "post 1 WM_HSCROLL 8 0";
        // At speed 5 the threshold is 12, so 10 pixels scroll nothing and the last position stays
        // at the starting point.
        QTest::newRow("10 px: nothing") << 5 << false << QList<QPoint>{{100, 110}} << QStringList{} << QPoint(100, 100);
        QTest::newRow("12 px: ten lines") << 5 << false << QList<QPoint>{{100, 112}} << repeat(10, down) + QStringList{end}
                                          << QPoint(100, 112);
        // The distance counts from the last move that scrolled, not from the anchor or the
        // previous move. After scrolling at 112, the move to 120 is only 8 pixels and is ignored;
        // 124 is 12 pixels from 112 and scrolls again.
        QTest::newRow("in steps from the last scroll") << 5 << false << QList<QPoint>{{100, 112}, {100, 120}, {100, 124}}
                                                       << repeat(10, down) + QStringList{end} + repeat(10, down)
                                                              + QStringList{end}
                                                       << QPoint(100, 124);
        QTest::newRow("up") << 5 << false << QList<QPoint>{{100, 88}} << repeat(10, up) + QStringList{end}
                            << QPoint(100, 88);
        // Reversing changes the direction of the lines only; the recorded last position still
        // follows the pointer down to 112.
        QTest::newRow("reversed") << 5 << true << QList<QPoint>{{100, 112}} << repeat(10, up) + QStringList{end}
                                  << QPoint(100, 112);
        // Speed 0 means threshold 22 and step 0: the move of 22 pixels counts and updates the last
        // position, but posts no line before the closing message.
        QTest::newRow("speed 0: only the end") << 0 << false << QList<QPoint>{{100, 122}} << QStringList{end}
                                               << QPoint(100, 122);
        // Speed 11 makes the threshold 0, so even a distance of 0 reaches it, and a distance of 0
        // scrolls down.
        QTest::newRow("speed 11: no movement scrolls") << 11 << false << QList<QPoint>{{100, 100}}
                                                       << repeat(22, down) + QStringList{end} << QPoint(100, 100);
        // The horizontal speed is 1, so 12 pixels pass the threshold of 10 and give 2 lines. The
        // vertical distance is 0, below its threshold of 12, and adds nothing.
        QTest::newRow("sideways too") << 5 << false << QList<QPoint>{{112, 100}}
                                      << repeat(2, right) + QStringList{hend} << QPoint(112, 100);
        // The first move of 50 pixels still gives just 10 lines, as the step does not grow with
        // the distance. The second touches the right edge at 1023: nothing scrolls, the cursor
        // returns to the anchor and the last position is reset to it.
        QTest::newRow("box edge: back to the anchor") << 5 << false << QList<QPoint>{{100, 150}, {1023, 150}}
                                                      << repeat(10, down) + QStringList{end, "cursor 100 100"}
                                                      << QPoint(100, 100);
        QTest::newRow("top edge") << 5 << false << QList<QPoint>{{100, 0}} << QStringList{"cursor 100 100"}
                                  << QPoint(100, 100);
    }
    void moves()
    {
        QFETCH(int, speed);
        QFETCH(bool, reverse);
        QFETCH(QList<QPoint>, moves);
        QFETCH(QStringList, log);
        QFETCH(QPoint, last);
        Desk d;
        const Handle w = d.window("Edit", WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, {0, 0, 1024, 768});
        // The expected logs spell out "post 1", so the window must get handle 1 and has to be the
        // first one created.
        QCOMPARE(w, Handle(1));
        d.set(SlotAutoScrollVert, 1);
        // Sideways scrolling is on for a single row, which keeps the other expected logs purely
        // vertical.
        d.set(SlotAutoScrollHorz, QByteArray(QTest::currentDataTag()) == "sideways too");
        d.set(SlotAutoScrollReverse, reverse);
        d.set(SlotAutoSpeedVert, speed);
        d.set(SlotAutoSpeedHorz, 1);  // threshold 10, step 2
        d.lib().startAutoScroll(w, 100, 100);
        d.take();
        for (const QPoint& p : moves) {
            // Moves reach the dispatcher only in this mode; the ones that scroll still go on.
            const intptr_t r = d.lib().mouseProc(0, WM_MOUSEMOVE, MouseHookInfo{{p.x(), p.y()}, w, 1, 0, 0}, 0);
            // Covers the right and top edges, the two the rows reach. A move that hits an edge is
            // swallowed because the library has put the cursor elsewhere.
            const bool atEdge = p.x() >= 1023 || p.y() <= 0;
            QCOMPARE(r, intptr_t(atEdge ? 1 : 0));
        }
        QStringList got = d.take();
        // A move that is passed on also logs the call to the next hook. These lines are removed so
        // that the expected logs hold scrolling and cursor moves only.
        got.removeAll("next 0 WM_MOUSEMOVE");
        QCOMPARE(got, log);
        QCOMPARE(QPoint(d.shared().lastX, d.shared().lastY), last);
    }

    void hostScrollsTheAnchor_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("log");
        // The argument is the number of lines, and a single closing message follows them, whatever
        // the count: down 2 gives two line messages and one end.
        QTest::newRow("down 2") << "down" << QStringList{"post 1 WM_VSCROLL 1 0", "post 1 WM_VSCROLL 1 0", "post 1 WM_VSCROLL 8 0"};
        QTest::newRow("up 2") << "up" << QStringList{"post 1 WM_VSCROLL 0 0", "post 1 WM_VSCROLL 0 0", "post 1 WM_VSCROLL 8 0"};
        QTest::newRow("left 2") << "left" << QStringList{"post 1 WM_HSCROLL 0 0", "post 1 WM_HSCROLL 0 0", "post 1 WM_HSCROLL 8 0"};
        QTest::newRow("right 2") << "right" << QStringList{"post 1 WM_HSCROLL 1 0", "post 1 WM_HSCROLL 1 0", "post 1 WM_HSCROLL 8 0"};
    }
    void hostScrollsTheAnchor()
    {
        QFETCH(QString, call);
        QFETCH(QStringList, log);
        Desk d;
        const Handle w = d.window("Edit", WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
        // The doAuto calls take no window. They scroll the anchor recorded here, so the start has
        // to come first.
        d.lib().startAutoScroll(w, 10, 10);
        d.take();
        Library& lib = d.lib();
        const int32_t r = call == "down" ? lib.doAutoDown(2) : call == "up" ? lib.doAutoUp(2)
                        : call == "left" ? lib.doAutoLeft(2) : lib.doAutoRight(2);
        QCOMPARE(r, 1);
        QCOMPARE(d.take(), log);
    }

    void browserScrollsItself()
    {
        Desk d;
        // No scroll bar styles are needed: the window class alone makes the library leave the
        // scrolling to the browser.
        const Handle browser = d.window("Internet Explorer_Server", WS_VISIBLE);
        QCOMPARE(d.lib().startUniversalScroll(browser), 1);
        // The browser starts its own scrolling on a middle press, so the library injects one,
        // tagged as meant for the application.
        QCOMPARE(d.take(), QStringList{"mouse 20 0 0 0 30000"});
        QCOMPARE(d.shared().mode, 101);
        QCOMPARE(d.shared().passUpMark, 45);
        // Our own press goes to the browser, then the user's release.
        QCOMPARE(d.lib().dispatchButton(browser, WM_MBUTTONDOWN, 5, 5, TagForApplication, 0), 0);
        // The user's release follows the injected press and passes as well. It must not end the
        // mode, or the browser's scrolling would be over as soon as the button is let go.
        QCOMPARE(d.lib().dispatchButton(browser, WM_MBUTTONUP, 5, 5, 0, 0), 0);
        QCOMPARE(d.shared().mode, 101);
        // The next press ends the hand-over and reaches the browser with its release.
        QCOMPARE(d.lib().dispatchButton(browser, WM_MBUTTONDOWN, 5, 5, 0, 0), 0);
        QCOMPARE(d.shared().mode, 0);
        // The mark is set again for the press that ended the mode, so its release passes too and
        // the browser does not get half a click.
        QCOMPARE(d.shared().passUpMark, 45);
        QCOMPARE(d.shared().browserScrollProcess, 0);
        QVERIFY(d.take().isEmpty());
    }

    // A message in another process ends the browser's hand-over there too, without bringing back
    // a foreground window saved by some earlier universal scroll.
    void browserHandOverIsSystemWide()
    {
        Desk d;
        const Handle browser = d.window("HTML_Internet Explorer", WS_VISIBLE);
        SimProcess other(d.desktop, 2, "C:\\OTHER.EXE");
        QVERIFY(other.load());
        const Handle elsewhere = d.desktop.addWindow("Pane", WS_VISIBLE, {500, 0, 600, 100}, 0, 2);
        // A leftover value that names a real window, so a wrongly restored foreground would show
        // up in the log.
        d.shared().savedForeground = static_cast<int32_t>(elsewhere);
        // With a host window present, a message to it at the end would be logged too; the empty
        // log below rules out both.
        d.set(SlotHostWnd, static_cast<int32_t>(d.window("Host", 0)));
        QCOMPARE(d.lib().startUniversalScroll(browser), 1);
        d.take();
        // The library in process 2 handles this press, yet the mode read through process 1 drops
        // to 0, because both use the same shared state. The result 0 lets the press reach its own
        // window.
        QCOMPARE(other.lib().dispatchButton(elsewhere, WM_LBUTTONDOWN, 5, 5, 0, 0), 0);
        QCOMPARE(d.shared().mode, 0);
        QVERIFY(d.take().isEmpty());
    }

    void noHostWindow()
    {
        Desk d;
        const Handle w = d.window("Pane", WS_VISIBLE);
        // Neither the host's window nor its scroll window is set, so function 101 cannot start and
        // the mode stays 0.
        d.set(SlotButtonFunction0, 101);
        d.lib().dispatchButton(w, WM_MBUTTONDOWN, 5, 5, 0, 0);
        // The synthesized release reaches the application.
        QCOMPARE(d.lib().dispatchButton(w, WM_MBUTTONUP, 5, 5, TagRunFunction, 0), 0);
        QCOMPARE(d.shared().mode, 0);
    }

    // Universal scroll with the host's window: start, the user's release gives it the capture, and
    // each way out tells the host, releases the capture and restores the foreground window.
    void withTheHost_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("log");
        // The order matters to the log comparison: the host is told first, then the capture is
        // released, and the earlier foreground window returns last.
        const QStringList out{"send %H WM_USER+1108 0 0", "releasecapture", "foreground %F"};
        // A wheel turn or a press over the scroll window first injects a middle release, which
        // pairs with the middle press injected when the capture was taken.
        QTest::newRow("wheel") << "wheel" << QStringList{"mouse 40 0 0 0 0"} + out;
        QTest::newRow("left press") << "left" << QStringList{"mouse 40 0 0 0 0"} + out;
        // Any message for a window other than the host's scroll window ends the mode, even a mere
        // button release, and no middle release is injected.
        QTest::newRow("message over another window") << "elsewhere" << out;
    }
    void withTheHost()
    {
        QFETCH(QString, end);
        QFETCH(QStringList, log);
        Desk d;
        const Handle w = d.window("Edit", WS_VISIBLE | WS_VSCROLL, {0, 0, 400, 300});
        const Handle host = d.window("Host", 0);
        const Handle scroller = d.window("HostScroll", WS_VISIBLE, {500, 500, 600, 600});
        const Handle fg = d.window("Frame", WS_VISIBLE, {700, 0, 800, 100});
        // Handles are known only after the windows exist, so the data rows hold placeholders that
        // are filled in here.
        auto fill = [&](QStringList lines) {
            for (QString& l : lines)
                l.replace("%H", d.n(host)).replace("%F", d.n(fg)).replace("%S", d.n(scroller));
            return lines;
        };
        d.set(SlotHostWnd, static_cast<int32_t>(host));
        d.set(SlotHostScrollWnd, static_cast<int32_t>(scroller));
        // The window that has to come back to the foreground at the end.
        d.desktop.foreground = fg;
        d.desktop.cursor = Point{40, 50};
        QCOMPARE(d.lib().startUniversalScroll(w), 1);
        QCOMPARE(d.take(), fill({"send %H WM_USER+1107 0 0", "foreground %S"}));
        // A reference to the live state, so the checks further down see the mode change without
        // fetching it again.
        const SharedState& s = d.shared();
        QCOMPARE(s.mode, 101);
        // The function gets no coordinates; the anchor is the cursor position at the start.
        QCOMPARE(QPoint(s.anchorX, s.anchorY), QPoint(40, 50));
        QCOMPARE(s.anchorWnd, int32_t(w));
        QCOMPARE(uint32_t(s.anchorKind), uint32_t(SCROLL_V_BAR | SCROLL_H_NONE));

        QCOMPARE(d.lib().dispatchButton(scroller, WM_MBUTTONUP, 5, 5, 0, 0), 1);
        // The injected press carries the tag of the library's own mode events, and the capture
        // goes to the scroll window only now, after the user let go of the button.
        QCOMPARE(d.take(), fill({"mouse 20 0 0 0 40000", "capture %S"}));
        // The injected press comes back here and is swallowed. Without its tag it would count as a
        // user's press and end the mode at once.
        QCOMPARE(d.lib().dispatchButton(scroller, WM_MBUTTONDOWN, 5, 5, TagModeEvent, 0), 1);
        // Pointer moves pass on to the scroll window and leave the mode running.
        QCOMPARE(d.lib().dispatchButton(scroller, WM_MOUSEMOVE, 5, 5, 0, 0), 0);
        QVERIFY(d.take().isEmpty());

        if (end == "wheel")
            QCOMPARE(d.lib().dispatchButton(scroller, WM_MOUSEWHEEL, 5, 5, 0, 0), 1);
        else if (end == "left")
            QCOMPARE(d.lib().dispatchButton(scroller, WM_LBUTTONDOWN, 5, 5, 0, 0), 1);
        else
            QCOMPARE(d.lib().dispatchButton(w, WM_LBUTTONUP, 5, 5, 0, 0), 1);
        QCOMPARE(d.take(), fill(log));
        QCOMPARE(s.mode, 0);
        QCOMPARE(d.desktop.capture, Handle(0));
    }

    void netscapeScrollsByKeys()
    {
        Desk d(2, 5, 1, "C:\\Netscape\\NETSCP6.EXE");
        // The window has a vertical bar, which would normally give SCROLL_V_BAR; the program's
        // name takes precedence and selects keys for both directions.
        const Handle w = d.window("Edit", WS_VISIBLE | WS_VSCROLL);
        // The host's main window stays unset: the scroll window is what universal scroll needs in
        // order to start.
        d.set(SlotHostScrollWnd, static_cast<int32_t>(d.window("HostScroll", WS_VISIBLE)));
        QCOMPARE(d.lib().startUniversalScroll(w), 1);
        QCOMPARE(uint32_t(d.shared().anchorKind), uint32_t(SCROLL_V_KEYS | SCROLL_H_KEYS));
    }
};

// No application object is created; the tests call the library directly and need no event loop.
QTEST_APPLESS_MAIN(TestAutoScroll)
#include "tst_autoscroll.moc"
