// Auto-scroll and universal scroll: the anchor window scrolled by pointer moves or by the host.
#include "wheelhook/core/Constants.h"
#include "wheelhook/core/Library.h"

#include <cstdlib>

namespace wheelhook {

using namespace win;

// Scrolls an anchored window by two routes that share their state between processes.
// startAutoScroll records the window, its scroll kind, the screen limits and the speed, and
// autoScrollMouse then turns pointer moves into the doAuto calls. startUniversalScroll hands the
// work either to a browser or to the host's scroll window, and universalScrollMouse watches the
// mouse to see when that ends. The mode field is 100 for the first route, 101 for the second and 0
// once universal scroll is over. The doAuto calls read only the stored anchor, so it must be set
// before they are used.
int32_t Library::doAutoUp(int32_t count)
{
    const SharedState& s = shared();
    return scrollUp(static_cast<Handle>(s.anchorWnd), s.anchorX, s.anchorY, static_cast<uint32_t>(s.anchorKind),
                    count, static_cast<Handle>(s.anchorVBar), false);
}

int32_t Library::doAutoDown(int32_t count)
{
    const SharedState& s = shared();
    return scrollDown(static_cast<Handle>(s.anchorWnd), s.anchorX, s.anchorY, static_cast<uint32_t>(s.anchorKind),
                      count, static_cast<Handle>(s.anchorVBar), false);
}

// The sideways calls use the horizontal bar and take no anchor point, unlike the vertical ones.
int32_t Library::doAutoLeft(int32_t count)
{
    const SharedState& s = shared();
    return scrollLeft(static_cast<Handle>(s.anchorWnd), static_cast<uint32_t>(s.anchorKind), count,
                      static_cast<Handle>(s.anchorHBar), false);
}

int32_t Library::doAutoRight(int32_t count)
{
    const SharedState& s = shared();
    return scrollRight(static_cast<Handle>(s.anchorWnd), static_cast<uint32_t>(s.anchorKind), count,
                       static_cast<Handle>(s.anchorHBar), false);
}

int32_t Library::startAutoScroll(Handle window, int32_t x, int32_t y)
{
    SharedState& s = shared();
    // The window is classified once, at the start. Later moves reuse the stored kind and bars,
    // even if the pointer has left the window.
    const ScrollTarget t = scrollKindOf(window);
    s.anchorWnd = static_cast<int32_t>(window);
    s.anchorKind = static_cast<int32_t>(t.kind);
    s.anchorVBar = static_cast<int32_t>(t.vBar);
    s.anchorHBar = static_cast<int32_t>(t.hBar);

    // These systems do not know the virtual screen metrics, so the primary screen is used: a width
    // of 1024 gives 0 to 1023.
    if (s.osKind == OsWin95 || s.osKind == OsNT4) {
        s.boxLeft = 0;
        s.boxTop = 0;
        s.boxRight = api_.getSystemMetrics(SM_CXSCREEN) - 1;
        s.boxBottom = api_.getSystemMetrics(SM_CYSCREEN) - 1;
    } else {
        s.boxLeft = api_.getSystemMetrics(SM_XVIRTUALSCREEN);
        s.boxTop = api_.getSystemMetrics(SM_YVIRTUALSCREEN);
        // The primary screen starts at 0, so the left edge is never positive and taking off its
        // absolute value gives the right edge. With a left of -1024 and a width of 2048, the last
        // column is 1023.
        s.boxRight = api_.getSystemMetrics(SM_CXVIRTUALSCREEN) - std::abs(s.boxLeft) - 1;
        s.boxBottom = api_.getSystemMetrics(SM_CYVIRTUALSCREEN) - std::abs(s.boxTop) - 1;
    }

    const int32_t speedV = setting(SlotAutoSpeedVert);
    const int32_t speedH = setting(SlotAutoSpeedHorz);
    // A higher speed needs less movement and scrolls further: speed 1 gives 20 pixels and 2 lines,
    // speed 10 gives 2 pixels and 20 lines. The speed must stay below 11 here and below 6 for the
    // horizontal one, or the threshold is no longer positive.
    s.vertThreshold = 2 * (11 - speedV);
    s.vertStep = 2 * speedV;
    s.horzThreshold = 2 * (6 - speedH);
    s.horzStep = 2 * speedH;

    s.anchorX = s.lastX = x;
    s.anchorY = s.lastY = y;
    // The mode changes last, when the fields that autoScrollMouse reads are filled in.
    s.mode = 100;
    postModeToHost();
    return 1;
}

int32_t Library::autoScrollMouse(Handle window, uint32_t message, int32_t x, int32_t y)
{
    SharedState& s = shared();
    if (isButtonPress(message)) {
        endMode(window);
        // Any button press ends the mode, but only the middle one is kept from the window below,
        // and it also puts the pointer back on the anchor.
        if (message != WM_MBUTTONDOWN)
            return 0;
        api_.setCursorPos(s.anchorX, s.anchorY);
        return 1;
    }
    if (message != WM_MOUSEMOVE && message != WM_NCMOUSEMOVE)
        return 0;
    // At the edge of the screen the pointer goes back to the anchor, so scrolling can go on.
    if (x >= s.boxRight || x <= s.boxLeft || y >= s.boxBottom || y <= s.boxTop) {
        // The last position has to move with the pointer. Otherwise the jump back from the edge
        // would be measured as a long move the other way.
        s.lastX = s.anchorX;
        s.lastY = s.anchorY;
        api_.setCursorPos(s.anchorX, s.anchorY);
        return 1;
    }
    // Movement is measured from the last position that scrolled, not from the last message, so
    // slow moves add up: with a threshold of 20, moves of 8, 8 and 8 pixels scroll once, at 24.
    int32_t dx = x - s.lastX;
    int32_t dy = y - s.lastY;
    if (setting(SlotAutoScrollReverse)) {
        dx = -dx;
        dy = -dy;
    }
    if (setting(SlotAutoScrollHorz)) {
        // One message scrolls one step, however far the pointer went. The two axes keep separate
        // positions, so a diagonal move can scroll both ways.
        if (dx >= s.horzThreshold) {
            doAutoRight(s.horzStep);
            s.lastX = x;
        } else if (dx <= -s.horzThreshold) {
            doAutoLeft(s.horzStep);
            s.lastX = x;
        }
    }
    if (setting(SlotAutoScrollVert)) {
        if (dy >= s.vertThreshold) {
            doAutoDown(s.vertStep);
            s.lastY = y;
        } else if (dy <= -s.vertThreshold) {
            doAutoUp(s.vertStep);
            s.lastY = y;
        }
    }
    return 0;
}

int32_t Library::startUniversalScroll(Handle window)
{
    SharedState& s = shared();
    if (isClassName(window, "Internet Explorer_Server") || isClassName(window, "HTML_Internet Explorer")) {
        // The browser scrolls by itself: hand it a middle press of its own.
        s.browserScrollProcess = static_cast<int32_t>(api_.getCurrentProcessId());
        // The state is written before the press is injected, so that it is in place when the press
        // arrives.
        s.mode = 101;
        s.passUpMark = kPassUpMark;
        api_.mouseEvent(MOUSEEVENTF_MIDDLEDOWN, 0, 0, 0, TagForApplication << 16);
        return 1;
    }
    const Handle scroller = hostWindow(SlotHostScrollWnd);
    if (!scroller)
        return 0;
    const Point p = api_.getCursorPos();
    s.anchorX = p.x;
    s.anchorY = p.y;
    s.anchorWnd = static_cast<int32_t>(window);
    // For this program the window is not classified: arrow keys are used in both directions.
    if (proc_.processKind == ProcNetscape6) {
        s.anchorKind = static_cast<int32_t>(SCROLL_V_KEYS | SCROLL_H_KEYS);
    } else {
        const ScrollTarget t = scrollKindOf(window);
        s.anchorKind = static_cast<int32_t>(t.kind);
        s.anchorVBar = static_cast<int32_t>(t.vBar);
        s.anchorHBar = static_cast<int32_t>(t.hBar);
    }
    // This must be read before the scroll window is brought to the front, or that window itself
    // would be saved.
    s.savedForeground = static_cast<int32_t>(api_.getForegroundWindow());
    sendToHost(SlotHostWnd, WM_USER + 1107, 0);
    api_.setForegroundWindow(scroller);
    s.mode = 101;
    return 1;
}

// Every way out of universal scroll with the host: tell the host, let go of the mouse, and give
// the front back to the window that had it.
void Library::endUniversalScroll()
{
    SharedState& s = shared();
    sendToHost(SlotHostWnd, WM_USER + 1108, 0);
    s.mode = 0;
    api_.releaseCapture();
    const Handle saved = static_cast<Handle>(s.savedForeground);
    // The saved handle is cleared, and the front is given back only if the window still exists.
    s.savedForeground = 0;
    if (api_.isWindow(saved))
        api_.setForegroundWindow(saved);
}

int32_t Library::universalScrollMouse(Handle window, uint32_t message, uint32_t tag)
{
    SharedState& s = shared();
    // The browser's own scrolling, in whichever process the message arrives: the release that
    // follows the start reaches the browser, anything else ends the hand-over.
    if (s.browserScrollProcess) {
        if (message == WM_MBUTTONUP)
            return 0;
        if (message == WM_MBUTTONDOWN)
            s.passUpMark = kPassUpMark;
        s.browserScrollProcess = 0;
        s.mode = 0;
        return 0;
    }
    const Handle scroller = hostWindow(SlotHostScrollWnd);
    // A message for any other window means that the pointer is no longer held by the scroll
    // window, so the mode ends.
    if (!scroller || window != scroller) {
        endUniversalScroll();
        return 1;
    }
    if (message == WM_MOUSEWHEEL) {
        if (s.osKind != OsWin95)
            sendMouseEvent(MOUSEEVENTF_MIDDLEUP, 0, 0, 0, 0);
        endUniversalScroll();
        return 1;
    }
    if (message == WM_MBUTTONUP) {
        // The user has let go, so a new press is injected to keep the middle button down for the
        // system. The tag lets the check below recognise it when it comes back.
        api_.mouseEvent(MOUSEEVENTF_MIDDLEDOWN, 0, 0, 0, TagModeEvent << 16);
        api_.setCapture(scroller);
        return 1;
    }
    if (isButtonPress(message)) {
        // This is the injected press returning: it is swallowed, and the mode goes on.
        if ((tag >> 16) == TagModeEvent)
            return 1;
        // A real press ends the mode. The release balances the injected press, which would
        // otherwise leave the middle button down.
        sendMouseEvent(MOUSEEVENTF_MIDDLEUP, 0, 0, 0, 0);
        endUniversalScroll();
        return 1;
    }
    return 0;
}

}  // namespace wheelhook
