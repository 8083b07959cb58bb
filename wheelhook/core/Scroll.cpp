// The four scroll actions and the translation of a wheel rotation into one of them.
#include "wheelhook/core/Constants.h"
#include "wheelhook/core/Library.h"

#include <algorithm>

namespace wheelhook {

using namespace win;

namespace {

// Window messages carry a point as x in the low half and y in the high half. The casts through 16
// bits keep the sign of a negative x out of the y half: x = -5, y = 10 gives 0x000AFFFB.
intptr_t pointParam(int32_t x, int32_t y)
{
    return static_cast<intptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(x))
                                 | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

// The high byte tells whether the key is down. The low bit is the toggle state and is masked off,
// so a key that was merely tapped earlier does not count as held.
bool isHeld(int16_t state) { return (static_cast<uint16_t>(state) & 0xFF00) != 0; }

}  // namespace

// Posts a whole keystroke to one window's queue. The system's key state stays as it is, and the
// window need not have the focus.
void Library::postKey(Handle window, uint8_t vk)
{
    const uint32_t scan = api_.mapVirtualKey(vk, 0) & 0xFF;
    // Repeat count 1, scan code in bits 16 to 23, and bit 24 for an extended key, which the
    // separate arrow and page keys are. A scan code of 0x48 gives 0x01480001.
    const uint32_t lParam = 1 | (scan << 16) | (1u << 24);
    api_.postMessage(window, WM_KEYDOWN, vk, static_cast<intptr_t>(lParam));
    // Bits 30 and 31 say that the key was down before and is now going up; without them the
    // message would not describe a release.
    api_.postMessage(window, WM_KEYUP, vk, static_cast<intptr_t>(lParam | 0xC0000000u));
}

// In a Word process wheel messages go to the top-level window instead of the one under the
// pointer. Both wheel branches of scrollVertical ask here.
Handle Library::wheelTargetWindow(Handle window)
{
    return proc_.processKind == ProcWord ? topLevel(window) : window;
}

// Scroll-bar messages go to the window itself, or for a separate control to the control's parent,
// naming the control; a last SB_ENDSCROLL closes the run.
void Library::postScrollCodes(Handle window, uint32_t message, Handle viaControl, Handle control, uint32_t code,
                              int32_t times)
{
    // Without a separate control, or when that control has no parent, the codes go to the window
    // itself.
    Handle target = window;
    if (viaControl) {
        if (const Handle parent = api_.getParent(viaControl))
            target = parent;
    }
    const intptr_t lParam = static_cast<intptr_t>(control);
    for (int32_t i = 0; i < times; ++i)
        api_.postMessage(target, message, code, lParam);
    // Posted even when times is 0, so a count of zero still sends the closing code.
    api_.postMessage(target, message, SB_ENDSCROLL, lParam);
}

// Common body of scrollUp and scrollDown. It returns 1 on each path, also when the window has
// nothing to scroll, and translateWheel passes that result on.
int32_t Library::scrollVertical(Handle window, int32_t x, int32_t y, uint32_t kind, int32_t count, Handle control,
                                bool page, bool up)
{
    const uint32_t v = kind & 0xFFFF;
    if (v == SCROLL_V_NONE)
        return 1;
    // The upper limit also protects the wheel delta below: 273 * 120 = 32760 still fits a signed
    // 16-bit word, while 274 * 120 = 32880 would turn negative and scroll the other way.
    count = std::clamp(count, 0, kMaxScrollCount);
    const SharedState& s = shared();
    // A lock in the shared state counts as a held key, in whichever process it was set.
    const bool ctrl = isHeld(api_.getKeyState(VK_CONTROL)) || s.ctrlLock;
    const bool shift = isHeld(api_.getKeyState(VK_SHIFT)) || s.shiftLock;
    if (ctrl || shift) {
        // With a modifier the application does its own thing with one notch (zoom, history, ...).
        const Handle target = wheelTargetWindow(window);
        const uint32_t delta = up ? 0x0078u : 0xFF88u;
        // The Windows 95 roll message takes the signed delta as its whole wParam and so carries no
        // key flag. WM_MOUSEWHEEL has the delta in the high half and the flag in the low half;
        // with both modifiers active only Ctrl is reported.
        if (s.osKind == OsWin95)
            api_.postMessage(target, proc_.msgRoll, static_cast<uintptr_t>(static_cast<intptr_t>(up ? kNotch : -kNotch)),
                             pointParam(x, y));
        else
            api_.postMessage(target, WM_MOUSEWHEEL, (delta << 16) | (ctrl ? MK_CONTROL : MK_SHIFT), pointParam(x, y));
        return 1;
    }
    if (v == SCROLL_V_BAR || v == SCROLL_V_CONTROL) {
        // A page scroll posts one page code whatever the count is; a line scroll repeats the line
        // code count times.
        postScrollCodes(window, WM_VSCROLL, v == SCROLL_V_CONTROL ? control : 0, control,
                        page ? (up ? SB_PAGEUP : SB_PAGEDOWN) : (up ? SB_LINEUP : SB_LINEDOWN), page ? 1 : count);
    } else if (v == SCROLL_V_KEYS) {
        if (page)
            postKey(window, up ? VK_PRIOR : VK_NEXT);
        else
            for (int32_t i = 0; i < count; ++i)
                postKey(window, up ? VK_UP : VK_DOWN);
    } else if (v == SCROLL_V_WHEEL) {
        // A wheel message cannot ask for a page, so the page keys do it.
        if (page) {
            postKey(window, up ? VK_PRIOR : VK_NEXT);
        } else {
            // All lines travel in one message: three lines down make -360, which becomes 0xFE98 in
            // the high half of wParam.
            const int32_t amount = (up ? kNotch : -kNotch) * count;
            const Handle target = wheelTargetWindow(window);
            if (s.osKind == OsWin95)
                api_.postMessage(target, proc_.msgRoll, static_cast<uintptr_t>(static_cast<intptr_t>(amount)),
                                 pointParam(x, y));
            else
                api_.postMessage(target, WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(amount)) << 16,
                                 pointParam(x, y));
        }
    }
    return 1;
}

int32_t Library::scrollHorizontal(Handle window, uint32_t kind, int32_t count, Handle control, bool page, bool left)
{
    const uint32_t h = kind & 0xFFFF0000u;
    if (h == SCROLL_H_NONE)
        return 1;
    // Counts come from the host; a wild one must not keep a hooked thread posting for ever.
    count = std::clamp(count, 0, kMaxScrollCount);
    if (h == SCROLL_H_KEYS) {
        // There is no key for a page sideways, so ten arrow presses take its place.
        const int32_t n = page ? 10 : count;
        for (int32_t i = 0; i < n; ++i)
            postKey(window, left ? VK_LEFT : VK_RIGHT);
    } else if (h == SCROLL_H_BAR || h == SCROLL_H_CONTROL) {
        postScrollCodes(window, WM_HSCROLL, h == SCROLL_H_CONTROL ? control : 0, control,
                        page ? (left ? SB_PAGELEFT : SB_PAGERIGHT) : (left ? SB_LINELEFT : SB_LINERIGHT),
                        page ? 1 : count);
    }
    return 1;
}

int32_t Library::scrollUp(Handle w, int32_t x, int32_t y, uint32_t kind, int32_t count, Handle control, bool page)
{
    return scrollVertical(w, x, y, kind, count, control, page, true);
}

int32_t Library::scrollDown(Handle w, int32_t x, int32_t y, uint32_t kind, int32_t count, Handle control, bool page)
{
    return scrollVertical(w, x, y, kind, count, control, page, false);
}

int32_t Library::scrollLeft(Handle w, uint32_t kind, int32_t count, Handle control, bool page)
{
    return scrollHorizontal(w, kind, count, control, page, true);
}

int32_t Library::scrollRight(Handle w, uint32_t kind, int32_t count, Handle control, bool page)
{
    return scrollHorizontal(w, kind, count, control, page, false);
}

// Works on proc_.wheelDelta, which must be set before the call. Returns 0 when the rotation is
// left alone and 1 when it has been dealt with.
int32_t Library::translateWheel(int32_t x, int32_t y)
{
    const int32_t delta = proc_.wheelDelta;
    const bool horizontal = delta == kHorizontalDelta || delta == -kHorizontalDelta;
    // The switch for the wheel does not govern horizontal scrolling or Windows 95.
    if (!setting(SlotWheelEnabled) && shared().osKind != OsWin95 && !horizontal)
        return 0;
    const Handle window = api_.windowFromPoint(Point{x, y});

    if (horizontal) {
        Handle control = 0;
        const uint32_t kind = horzScrollKind(window, &control);
        // With a single wheel its own settings serve both directions; otherwise horizontal
        // scrolling has the second set.
        const bool one = wheelCount() == 1;
        const bool page = setting(one ? SlotPageScroll1 : SlotPageScroll2) != 0;
        const int32_t count = setting(one ? SlotScrollLines1 : SlotScrollLines2);
        return delta > 0 ? scrollLeft(window, kind, count, control, page)
                         : scrollRight(window, kind, count, control, page);
    }

    // Fine-grained wheels send less than a notch at a time: keep the rest for the same window
    // until it makes a whole notch, so no rotation is lost.
    if (window != proc_.carryWnd) {
        // A remainder from another window is dropped, so half a notch aimed there cannot scroll
        // this one.
        proc_.carryWnd = window;
        proc_.carryDelta = 0;
    }
    const int32_t total = proc_.carryDelta + delta;
    // Division rounds toward zero, so the remainder keeps its direction. A carry of 80 plus a
    // delta of 80 gives one notch and leaves 40; -150 gives one notch down and leaves -30.
    const int32_t notches = total / kNotch;
    proc_.carryDelta = total - notches * kNotch;
    // Nothing scrolls yet, but the rotation is stored and therefore counts as handled.
    if (notches == 0)
        return 1;

    Handle control = 0;
    const uint32_t kind = vertScrollKind(window, &control);
    // The line count is whatever the block holds, so the product is formed in 64 bits: two notches
    // of 2,000,000,000 lines would overflow 32. The clamp then yields 273, and a negative setting
    // yields 0.
    const int64_t lines = static_cast<int64_t>(notches < 0 ? -notches : notches) * setting(SlotScrollLines1);
    const int32_t count = static_cast<int32_t>(std::clamp<int64_t>(lines, 0, kMaxScrollCount));
    const bool page = setting(SlotPageScroll1) != 0;
    return notches > 0 ? scrollUp(window, x, y, kind, count, control, page)
                       : scrollDown(window, x, y, kind, count, control, page);
}

}  // namespace wheelhook
