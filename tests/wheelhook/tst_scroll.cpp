// The scroll actions and the wheel translation.
#include "SimFixture.h"

using namespace wheelhook;
using namespace wheelhook::test;

namespace {

// %W the window, %P the control's parent, %C the control (as lParam, in hex), %T the top-level window.
struct Layout {
    Desk& d;
    // Members are initialised in the order declared here, whatever the constructor's list says. So
    // top must stand before w and parent, and parent before control, because the later windows are
    // created with an earlier handle as their parent.
    Handle top, w, parent, control;
    explicit Layout(Desk& desk)
        : d(desk),
          top(desk.window("Frame", WS_VISIBLE, {0, 0, 800, 600})),
          w(desk.window("Pane", WS_VISIBLE, {0, 0, 400, 300}, top)),
          parent(desk.window("Holder", WS_VISIBLE, {400, 0, 420, 300}, top)),
          control(desk.window("ScrollBar", WS_VISIBLE | SBS_VERT, {400, 0, 416, 300}, parent))
    {
        // Empties the log, so that a row's expected lines start with what the tested call posts.
        desk.take();
    }
    QStringList fill(const QStringList& lines) const
    {
        QStringList out;
        // The loop variable is a copy because replace() edits the string in place.
        for (QString l : lines)
            out << l.replace("%W", Desk::n(w))
                       .replace("%P", Desk::n(parent))
                       .replace("%C", QString::number(control, 16))
                       .replace("%T", Desk::n(top));
        return out;
    }
};

}  // namespace

// Runs the scroll calls and translateWheel on a simulated desktop and compares the messages they
// post, as text, with an expected log. Qt Test calls a slot once per row of the _data slot with
// the same name, and once if there is none. Each run builds its own Desk, so no row depends on the
// carried wheel movement or key states of another.
class TestScroll : public QObject {
    Q_OBJECT
private slots:
    void actions_data()
    {
        QTest::addColumn<QString>("action");
        // Qt Test checks the type streamed into a row against the column's type, so the kinds are
        // cast to uint and the zero kind is written 0u.
        QTest::addColumn<uint>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("page");
        QTest::addColumn<QString>("modifiers");  // c/s: key held, C/S: lock set
        QTest::addColumn<bool>("win95");
        QTest::addColumn<QStringList>("log");
        // wParam is the scroll bar code: 0 and 1 move by a line, 2 and 3 by a page, and 8 says
        // that scrolling has ended. lParam is 0 for a window's own bar and the control's handle
        // for a separate scroll bar.
        const QString up = "post %W WM_VSCROLL 0 0", down = "post %W WM_VSCROLL 1 0", end = "post %W WM_VSCROLL 8 0";
        // The lParam of a key message packs a repeat count of 1, the scan code in bits 16 to 23
        // and the extended-key bit 24, so scan code 48 hex gives 1480001. A release also sets bits
        // 30 and 31, which turns the leading 01 into c1.
        const QStringList keyUp{"post %W WM_KEYDOWN 26 1480001", "post %W WM_KEYUP 26 c1480001"};
        const QStringList keyDown{"post %W WM_KEYDOWN 28 1500001", "post %W WM_KEYUP 28 c1500001"};
        const QStringList pgUp{"post %W WM_KEYDOWN 21 1490001", "post %W WM_KEYUP 21 c1490001"};
        const QStringList pgDown{"post %W WM_KEYDOWN 22 1510001", "post %W WM_KEYUP 22 c1510001"};
        const QStringList left{"post %W WM_KEYDOWN 25 14b0001", "post %W WM_KEYUP 25 c14b0001"};
        const QStringList right{"post %W WM_KEYDOWN 27 14d0001", "post %W WM_KEYUP 27 c14d0001"};
        // The y value is in the high word and x in the low word: 20 is 14 hex and 10 is 0a hex.
        const QString pt = " 14000a";  // (10, 20)
        // Both directions sit in one kind. Up and down go by the vertical part, left and right by
        // the horizontal part, so this value serves both sorts of row.
        const uint VB = SCROLL_V_BAR | SCROLL_H_BAR;

        QTest::newRow("up, own bar, 3 lines") << "up" << VB << 3 << false << "" << false << repeat(3, up) + QStringList{end};
        QTest::newRow("down, own bar, 2 lines") << "down" << VB << 2 << false << "" << false
                                                << repeat(2, down) + QStringList{end};
        // A page is one message however large the count is: the 5 has no effect here.
        QTest::newRow("down, own bar, page") << "down" << VB << 5 << true << "" << false
                                             << QStringList{"post %W WM_VSCROLL 3 0", end};
        // With a count of 0 the end message is still posted.
        QTest::newRow("up, own bar, no lines") << "up" << VB << 0 << false << "" << false << QStringList{end};
        // At 120 per line, 273 lines make 32760, the last multiple that fits a signed 16-bit word;
        // 274 would make 32880.
        QTest::newRow("up, own bar, capped") << "up" << VB << 5000 << false << "" << false
                                             << repeat(273, up) + QStringList{end};
        // Messages for a separate scroll bar go to the control's parent, and the control is named
        // only in lParam.
        QTest::newRow("up, control, 2 lines") << "up" << uint(SCROLL_V_CONTROL) << 2 << false << "" << false
                                              << QStringList{"post %P WM_VSCROLL 0 %C", "post %P WM_VSCROLL 0 %C",
                                                             "post %P WM_VSCROLL 8 %C"};
        QTest::newRow("down, control, page") << "down" << uint(SCROLL_V_CONTROL) << 2 << true << "" << false
                                             << QStringList{"post %P WM_VSCROLL 3 %C", "post %P WM_VSCROLL 8 %C"};
        QTest::newRow("up, keys, 2") << "up" << uint(SCROLL_V_KEYS) << 2 << false << "" << false << keyUp + keyUp;
        QTest::newRow("down, keys, page") << "down" << uint(SCROLL_V_KEYS) << 2 << true << "" << false << pgDown;
        // The lines are folded into one message, with the delta in the high word of wParam: 3 x
        // 120 = 360 is 168 hex, and two lines down give -240, or ff10.
        QTest::newRow("up, wheel, 3") << "up" << uint(SCROLL_V_WHEEL) << 3 << false << "" << false
                                      << QStringList{"post %W WM_MOUSEWHEEL 1680000" + pt};
        QTest::newRow("down, wheel, 2") << "down" << uint(SCROLL_V_WHEEL) << 2 << false << "" << false
                                        << QStringList{"post %W WM_MOUSEWHEEL ff100000" + pt};
        // A page over a wheel window is sent as a Page Up key press, not as a wheel message.
        QTest::newRow("up, wheel, page") << "up" << uint(SCROLL_V_WHEEL) << 2 << true << "" << false << pgUp;
        // The registered message carries the delta as the whole of wParam, so three lines down are
        // -360, or fffffe98, with no low word set aside for keys.
        QTest::newRow("95: up, wheel, 3") << "up" << uint(SCROLL_V_WHEEL) << 3 << false << "" << true
                                          << QStringList{"post %W MSWHEEL_ROLLMSG 168" + pt};
        QTest::newRow("95: down, wheel, 3") << "down" << uint(SCROLL_V_WHEEL) << 3 << false << "" << true
                                            << QStringList{"post %W MSWHEEL_ROLLMSG fffffe98" + pt};
        QTest::newRow("not scrolling") << "up" << uint(SCROLL_V_NONE) << 3 << false << "" << false << QStringList{};
        // SCROLL_V_NONE stays silent even with Ctrl held, whereas a kind of 0 with Ctrl held sends
        // a notch, as a later row shows. The two values must not be treated as one.
        QTest::newRow("not scrolling, Ctrl held") << "up" << uint(SCROLL_V_NONE) << 3 << false << "c" << false
                                                  << QStringList{};
        QTest::newRow("unclassified") << "up" << 0u << 3 << false << "" << false << QStringList{};
        // With Ctrl held, the count of 3, the page flag and the bar kind all give way to a single
        // notch: 120 is 78 hex in the high word, and 8 in the low word is the Ctrl flag.
        QTest::newRow("Ctrl held: one notch") << "up" << VB << 3 << true << "c" << false
                                              << QStringList{"post %W WM_MOUSEWHEEL 780008" + pt};
        QTest::newRow("Shift held, down") << "down" << VB << 3 << false << "s" << false
                                          << QStringList{"post %W WM_MOUSEWHEEL ff880004" + pt};
        // A lock set in the shared state acts like the held key: this window would otherwise get
        // key presses, but now gets a wheel notch.
        QTest::newRow("Ctrl lock") << "down" << uint(SCROLL_V_KEYS) << 3 << false << "C" << false
                                   << QStringList{"post %W WM_MOUSEWHEEL ff880008" + pt};
        QTest::newRow("Shift lock") << "up" << uint(SCROLL_V_WHEEL) << 3 << false << "S" << false
                                    << QStringList{"post %W WM_MOUSEWHEEL 780004" + pt};
        // Ctrl wins over Shift, so the low word is 8 and not the two flags together, which would
        // be c.
        QTest::newRow("Ctrl and Shift: Ctrl") << "up" << VB << 3 << false << "cS" << false
                                              << QStringList{"post %W WM_MOUSEWHEEL 780008" + pt};
        // One notch down is -120, or ffffff88. The Ctrl flag does not appear in this form of the
        // message.
        QTest::newRow("95: Ctrl held") << "down" << VB << 3 << false << "c" << true
                                       << QStringList{"post %W MSWHEEL_ROLLMSG ffffff88" + pt};
        QTest::newRow("unclassified, Ctrl held") << "up" << 0u << 3 << false << "c" << false
                                                 << QStringList{"post %W WM_MOUSEWHEEL 780008" + pt};

        QTest::newRow("left, keys, 2") << "left" << uint(SCROLL_H_KEYS) << 2 << false << "" << false << left + left;
        // Sideways there is no page key to send, so a page is ten presses of the arrow key,
        // whatever the count.
        QStringList tenRight;
        for (int i = 0; i < 10; ++i)
            tenRight << right;
        QTest::newRow("right, keys, page") << "right" << uint(SCROLL_H_KEYS) << 2 << true << "" << false << tenRight;
        QTest::newRow("right, own bar, 1") << "right" << VB << 1 << false << "" << false
                                           << QStringList{"post %W WM_HSCROLL 1 0", "post %W WM_HSCROLL 8 0"};
        QTest::newRow("left, control, page") << "left" << uint(SCROLL_H_CONTROL) << 4 << true << "" << false
                                             << QStringList{"post %P WM_HSCROLL 2 %C", "post %P WM_HSCROLL 8 %C"};
        QTest::newRow("right, control, 1") << "right" << uint(SCROLL_H_CONTROL) << 1 << false << "" << false
                                           << QStringList{"post %P WM_HSCROLL 1 %C", "post %P WM_HSCROLL 8 %C"};
        QTest::newRow("left, not scrolling") << "left" << uint(SCROLL_H_NONE) << 2 << false << "" << false
                                             << QStringList{};
        QTest::newRow("left, vertical kind only") << "left" << uint(SCROLL_V_BAR) << 2 << false << "" << false
                                                  << QStringList{};
        // The modifier rule belongs to up and down only: here Ctrl is held and the ordinary bar
        // messages are posted all the same.
        QTest::newRow("horizontal ignores Ctrl") << "left" << VB << 1 << false << "c" << false
                                                 << QStringList{"post %W WM_HSCROLL 0 0", "post %W WM_HSCROLL 8 0"};
    }
    void actions()
    {
        QFETCH(QString, action);
        QFETCH(uint, kind);
        QFETCH(int, count);
        QFETCH(bool, page);
        QFETCH(QString, modifiers);
        QFETCH(bool, win95);
        QFETCH(QStringList, log);
        // 1, 4, 0 is detected as Windows 95 and 2, 5, 1 as XP.
        Desk d(win95 ? 1 : 2, win95 ? 4 : 5, win95 ? 0 : 1);
        Layout l(d);
        // A key state is a signed 16-bit value whose top bit means down, so 0xFF80 is a held key
        // with its toggle bit clear.
        if (modifiers.contains('c'))
            d.desktop.keyState[VK_CONTROL] = int16_t(0xFF80);
        if (modifiers.contains('s'))
            d.desktop.keyState[VK_SHIFT] = int16_t(0xFF80);
        d.desktop.keyState[VK_MENU] = 1;  // toggled only: counts as up
        d.shared().ctrlLock = modifiers.contains('C');
        d.shared().shiftLock = modifiers.contains('S');
        // The bar handle is passed only for the two control kinds, and the other rows pass 0.
        const Handle control = kind == SCROLL_V_CONTROL || kind == SCROLL_H_CONTROL ? l.control : 0;
        int32_t result = 0;
        if (action == "up")
            result = d.lib().scrollUp(l.w, 10, 20, kind, count, control, page);
        else if (action == "down")
            result = d.lib().scrollDown(l.w, 10, 20, kind, count, control, page);
        else if (action == "left")
            result = d.lib().scrollLeft(l.w, kind, count, control, page);
        else
            result = d.lib().scrollRight(l.w, kind, count, control, page);
        // The calls return 1 even in the rows that expect an empty log, so the result does not
        // tell whether anything was posted.
        QCOMPARE(result, 1);
        QCOMPARE(d.take(), l.fill(log));
    }

    void wordGetsWheelMessagesAtTheTop_data()
    {
        QTest::addColumn<uint>("kind");
        QTest::addColumn<QString>("modifiers");
        QTest::addColumn<QString>("first");
        // Under this program name a wheel message goes to the top-level window, and so does the
        // notch that Ctrl makes out of a bar scroll. Key and bar messages still go to the window
        // itself.
        QTest::newRow("wheel") << uint(SCROLL_V_WHEEL) << "" << "post %T WM_MOUSEWHEEL 780000 14000a";
        QTest::newRow("Ctrl notch") << uint(SCROLL_V_BAR) << "c" << "post %T WM_MOUSEWHEEL 780008 14000a";
        QTest::newRow("keys stay with the window") << uint(SCROLL_V_KEYS) << "" << "post %W WM_KEYDOWN 26 1480001";
        QTest::newRow("bar messages stay with the window") << uint(SCROLL_V_BAR) << "" << "post %W WM_VSCROLL 0 0";
    }
    void wordGetsWheelMessagesAtTheTop()
    {
        QFETCH(uint, kind);
        QFETCH(QString, modifiers);
        QFETCH(QString, first);
        Desk d(2, 5, 1, "C:\\Office\\WINWORD.EXE");
        Layout l(d);
        if (modifiers.contains('c'))
            d.desktop.keyState[VK_CONTROL] = int16_t(0x8000);
        d.lib().scrollUp(l.w, 10, 20, kind, 1, 0, false);
        // Only the first message is compared. value(0) yields an empty string for an empty log, so
        // the row then fails instead of reading past the end.
        QCOMPARE(d.take().value(0), l.fill({first}).value(0));
    }

    // The wheel over a window with its own bars: how many lines each delta scrolls.
    void wheelCounts_data()
    {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("log");
        const QString up = "post 1 WM_VSCROLL 0 0", down = "post 1 WM_VSCROLL 1 0", end = "post 1 WM_VSCROLL 8 0";
        QTest::newRow("three notches, three lines") << QList<int>{360} << 3 << repeat(9, up) + QStringList{end};
        QTest::newRow("three notches down") << QList<int>{-360} << 3 << repeat(9, down) + QStringList{end};
        // 12000 is 100 notches, which at 100 lines each would be 10000 lines.
        QTest::newRow("capped at 273") << QList<int>{12000} << 100 << repeat(273, up) + QStringList{end};
        // Whole notches are counted before the lines are multiplied in. 40 x 3 would reach 120,
        // yet nothing is scrolled until the deltas themselves add up to 120.
        QTest::newRow("a third of a notch waits") << QList<int>{40} << 3 << QStringList{};
        QTest::newRow("thirds add up to a notch") << QList<int>{40, 40, 40} << 3 << repeat(3, up) + QStringList{end};
        // The first 100 falls short of a notch. The second makes 200, which is one notch and a
        // rest of 80.
        QTest::newRow("rest carried over") << QList<int>{100, 100} << 1 << QStringList{up, end};
        // -80 and -80 make -160: one notch down, two lines, and a rest of -40. The 40 that follows
        // cancels the rest, so nothing more is posted.
        QTest::newRow("carried both ways") << QList<int>{-80, -80, 40} << 2 << repeat(2, down) + QStringList{end};
        QTest::newRow("zero") << QList<int>{0} << 3 << QStringList{};
    }
    void wheelCounts()
    {
        QFETCH(QList<int>, deltas);
        QFETCH(int, lines);
        QFETCH(QStringList, log);
        Desk d;
        const Handle w = d.window("Edit", WS_VISIBLE | WS_VSCROLL);
        // The expected logs are written with the window number 1, so the handle is checked first.
        QCOMPARE(w, Handle(1));
        d.set(SlotWheelEnabled, 1);
        d.set(SlotScrollLines1, lines);
        for (int delta : deltas) {
            d.lib().process().wheelDelta = int16_t(delta);
            // The result is 1 also for a delta that only adds to the rest, or is zero: the wheel
            // message counts as dealt with.
            QCOMPARE(d.lib().translateWheel(10, 10), 1);
        }
        QCOMPARE(d.take(), log);
    }

    void restBelongsToItsWindow()
    {
        Desk d;
        const Handle a = d.window("Edit", WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 100});
        d.window("Edit", WS_VISIBLE | WS_VSCROLL, {200, 0, 300, 100});
        d.set(SlotWheelEnabled, 1);
        d.set(SlotScrollLines1, 1);
        // 80 over the first window and 80 over the second would make a notch if the rest were
        // shared between windows.
        d.lib().process().wheelDelta = 80;
        d.lib().translateWheel(10, 10);
        d.lib().process().wheelDelta = 80;
        d.lib().translateWheel(250, 10);  // another window starts from nothing
        QVERIFY(d.take().isEmpty());
        d.lib().process().wheelDelta = 40;
        d.lib().translateWheel(250, 10);
        // 80 + 40 over the second window is one notch, which gives one line and the end message.
        QCOMPARE(d.take().size(), 2);
        // The simulated desktop hands out handles one after the other, so a + 1 is the second
        // window.
        QCOMPARE(d.lib().process().carryWnd, a + 1);
    }

    void wheelSwitchedOff_data()
    {
        QTest::addColumn<bool>("win95");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("XP: ordinary wheel passes") << false << 120 << 0 << QStringList{};
        QTest::newRow("XP: horizontal still scrolls") << false << 840 << 1
                                                      << QStringList{"post 1 WM_HSCROLL 0 0", "post 1 WM_HSCROLL 8 0"};
        QTest::newRow("95: every wheel scrolls") << true << 120 << 1
                                                 << QStringList{"post 1 WM_VSCROLL 0 0", "post 1 WM_VSCROLL 8 0"};
    }
    void wheelSwitchedOff()
    {
        QFETCH(bool, win95);
        QFETCH(int, delta);
        QFETCH(int, result);
        QFETCH(QStringList, log);
        Desk d(win95 ? 1 : 2, win95 ? 4 : 5, win95 ? 0 : 1);
        d.window("Edit", WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
        // The high word holds the number of wheels, here one, so the first wheel's settings apply.
        d.set(SlotCounts, 3 | (1 << 16));
        d.set(SlotScrollLines1, 1);
        d.lib().process().wheelDelta = int16_t(delta);
        // A result of 0 lets the wheel message pass on to its window, and 1 means it was used
        // here.
        QCOMPARE(d.lib().translateWheel(10, 10), result);
        QCOMPARE(d.take(), log);
    }

    // +840 scrolls left, -840 right, by the first wheel's settings with one wheel and the
    // second's otherwise.
    void horizontal_data()
    {
        QTest::addColumn<int>("wheels");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QStringList>("log");
        const QString l = "post 1 WM_HSCROLL 0 0", r = "post 1 WM_HSCROLL 1 0", end = "post 1 WM_HSCROLL 8 0";
        // 840 marks the direction and is not seven notches: with three lines set, three are
        // scrolled and not 21.
        QTest::newRow("one wheel, left") << 1 << 840 << repeat(3, l) + QStringList{end};
        QTest::newRow("one wheel, right") << 1 << -840 << repeat(3, r) + QStringList{end};
        QTest::newRow("two wheels, left: page") << 2 << 840 << QStringList{"post 1 WM_HSCROLL 2 0", end};
        // Only a count of exactly one picks the first wheel's settings, so 0 falls to the
        // second's, like 2 does.
        QTest::newRow("no wheel count: second settings") << 0 << -840 << QStringList{"post 1 WM_HSCROLL 3 0", end};
    }
    void horizontal()
    {
        QFETCH(int, wheels);
        QFETCH(int, delta);
        QFETCH(QStringList, log);
        Desk d;
        d.window("Edit", WS_VISIBLE | WS_HSCROLL);
        d.set(SlotCounts, 3 | (wheels << 16));
        d.set(SlotWheelEnabled, 1);
        d.set(SlotScrollLines1, 3);
        d.set(SlotPageScroll1, 0);
        // The two wheels get different settings, so the log shows which set was used: lines for
        // the first, a page for the second.
        d.set(SlotScrollLines2, 7);
        d.set(SlotPageScroll2, 1);
        d.lib().process().wheelDelta = int16_t(delta);
        QCOMPARE(d.lib().translateWheel(10, 10), 1);
        QCOMPARE(d.take(), log);
    }

    void ctrlHeld_data()
    {
        QTest::addColumn<uint>("style");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QStringList>("log");
        // Three notches at three lines would be nine lines, but with Ctrl down one notch is sent
        // for the whole rotation.
        QTest::newRow("own bar: one Ctrl notch") << uint(WS_VSCROLL) << "Edit"
                                                 << QStringList{"post 1 WM_MOUSEWHEEL 780008 a000a"};
        // The result is 1 for this row too, so the wheel message is held back though nothing is
        // posted.
        QTest::newRow("not scrolling: nothing") << 0u << "ListBox" << QStringList{};
    }
    void ctrlHeld()
    {
        QFETCH(uint, style);
        QFETCH(QString, cls);
        QFETCH(QStringList, log);
        Desk d;
        d.window(cls.toLatin1(), WS_VISIBLE | style);
        d.set(SlotWheelEnabled, 1);
        d.set(SlotScrollLines1, 3);
        d.desktop.keyState[VK_CONTROL] = int16_t(0x8000);
        d.lib().process().wheelDelta = 360;
        QCOMPARE(d.lib().translateWheel(10, 10), 1);
        QCOMPARE(d.take(), log);
    }

    void pageScrollGoesOnePagePerRotation()
    {
        Desk d;
        d.window("Edit", WS_VISIBLE | WS_VSCROLL);
        d.set(SlotWheelEnabled, 1);
        d.set(SlotScrollLines1, 3);
        d.set(SlotPageScroll1, 1);
        // Two notches down in one message still give a single page and its end message.
        d.lib().process().wheelDelta = -240;
        d.lib().translateWheel(10, 10);
        QCOMPARE(d.take(), QStringList({"post 1 WM_VSCROLL 3 0", "post 1 WM_VSCROLL 8 0"}));
    }
};

// The class is declared in a source file, so the moc output has to be included below for Q_OBJECT
// to link.
QTEST_APPLESS_MAIN(TestScroll)
#include "tst_scroll.moc"
