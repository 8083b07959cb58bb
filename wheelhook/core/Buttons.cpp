// The button dispatcher: the functions the host assigns to the middle and extra buttons, and the
// modes some of them enter.
#include "wheelhook/core/Constants.h"
#include "wheelhook/core/Library.h"

#include <initializer_list>

namespace wheelhook {

using namespace win;

// Middle-button events become the functions the host has put in the settings slots. When no mode
// is running, dispatchButton swallows a middle press, stores the chosen function in the shared
// state and injects a tagged middle release; when that release comes back through the mouse hook,
// runFunction carries the function out. Some functions set a mode in the shared state, and from
// then on dispatchButton asks that mode first what to do with an event. A nonzero result makes
// mouseProc swallow the message, while 0 lets it go on.
bool isButtonPress(uint32_t m)
{
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_XBUTTONDOWN;
}

Handle Library::hostWindow(int slot)
{
    // The block is outside input: a slot that names no window gets nothing.
    const Handle h = static_cast<Handle>(setting(slot));
    return h && api_.isWindow(h) ? h : 0;
}

void Library::postToHost(uint32_t message, uintptr_t wParam)
{
    if (const Handle h = hostWindow(SlotHostWnd))
        api_.postMessage(h, message, wParam, 0);
}

void Library::sendToHost(int slot, uint32_t message, intptr_t lParam)
{
    if (const Handle h = hostWindow(slot))
        api_.sendMessage(h, message, 0, lParam);
}

void Library::keyDown(uint8_t vk)
{
    api_.keybdEvent(vk, 0, vk == VK_LWIN ? KEYEVENTF_EXTENDEDKEY : 0, 0);
}

void Library::keyUp(uint8_t vk)
{
    api_.keybdEvent(vk, 0, KEYEVENTF_KEYUP | (vk == VK_LWIN ? KEYEVENTF_EXTENDEDKEY : 0), 0);
}

// Presses the keys in order and releases them in reverse.
void Library::shortcut(std::initializer_list<uint8_t> keys)
{
    for (uint8_t k : keys)
        keyDown(k);
    // The modifier has to outlast the key it modifies: {VK_MENU, VK_TAB} goes Alt down, Tab down,
    // Tab up, Alt up.
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
        keyUp(*it);
}

int32_t Library::pressKey(Handle window, uint8_t vk)
{
    // Injected keys go to whichever window has the keyboard focus, not to a window named in the
    // call, so the focus has to move before the key goes down.
    if (api_.getFocus() != window)
        api_.setFocus(window);
    keyDown(vk);
    keyUp(vk);
    return 1;
}

void Library::activateTopWindow(Handle window)
{
    api_.setForegroundWindow(topLevel(window));
}

// Ends the mode and tells the host. A key or button the mode holds down is not released here; the
// caller does that.
void Library::endMode(Handle window)
{
    shared().mode = 0;
    postToHost(WM_USER + 1103, 0);
    if (!api_.getForegroundWindow())
        api_.setFocus(window);
}

void Library::postModeToHost()
{
    postToHost(WM_USER + 1102, static_cast<uintptr_t>(shared().mode));
}

void Library::goBackOrForward(Handle window, bool back)
{
    // This relies on the order of the system kinds: those from OsWin2000 up get the application
    // command, and lower ones get Alt+Left or Alt+Right, which need the focus in the foreground
    // window first.
    if (shared().osKind >= OsWin2000) {
        api_.postMessage(window, WM_APPCOMMAND, window, back ? 0x10010000 : 0x10020000);
        return;
    }
    api_.setFocus(api_.getForegroundWindow());
    shortcut({VK_MENU, back ? VK_LEFT : VK_RIGHT});
}

// Maximize or minimize the nearest window, from the one under the pointer outwards, that has the
// box for it and a system menu.
void Library::sizeWindow(Handle window, bool maximize)
{
    const uint32_t box = maximize ? WS_MAXIMIZEBOX : WS_MINIMIZEBOX;
    Handle w = window;
    for (int i = 0; w && i < 256; ++i, w = api_.getParent(w)) {
        const uint32_t style = static_cast<uint32_t>(api_.getWindowLong(w, GWL_STYLE));
        // On child controls the bits of the two box styles mean tab stop and group start, so a box
        // bit alone proves nothing; the system menu bit separates real windows from such controls.
        if ((style & box) && (style & WS_SYSMENU) && !isClassName(w, "SHELLDLL_DefView"))
            break;
    }
    if (!w)
        return;
    // A window already in the wanted state is left alone, so repeating the function does not
    // toggle it back.
    if (maximize ? !api_.isZoomed(w) : !api_.isIconic(w))
        api_.postMessage(w, WM_SYSCOMMAND, maximize ? SC_MAXIMIZE : SC_MINIMIZE, 0);
}

void Library::closeWindow(Handle window)
{
    const Handle top = topLevel(window);
    if (isClassName(window, "SysListView32") && isClassName(top, "Progman")) {
        api_.postMessage(top, WM_CLOSE, 0, 0);
        return;
    }
    if (api_.isWindow(top))
        api_.postMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// System programs start from the system folder by full path, never from a name looked up in the
// folders of whatever program the pointer happens to be over.
void Library::startSystemProgram(const char* program, const char* arguments, uint32_t show)
{
    const std::string folder = api_.getSystemDirectory();
    // With an empty folder the line would start with a bare backslash and name a program in the
    // root of the current drive.
    if (folder.empty())
        return;
    // The quotes keep a folder with spaces in its name from being split into a program and
    // arguments.
    std::string line = "\"" + folder + "\\" + program + "\"";
    if (*arguments)
        line += std::string(" ") + arguments;
    api_.winExec(line, show);
}

int32_t Library::runFunction(Handle window, int32_t code, int32_t x, int32_t y)
{
    SharedState& s = shared();
    static const uint8_t keys[] = {VK_ESCAPE, VK_BACK, VK_RETURN, VK_SPACE, VK_DELETE, VK_PRIOR, VK_NEXT,
                                   VK_TAB,    VK_HOME, VK_END,    VK_UP,    VK_DOWN,   VK_LEFT,  VK_RIGHT};
    static const uint8_t editKeys[] = {'Z', 'Y', 'X', 'C', 'V'};
    // Codes 1 to 10 are F1 to F10: code 1 gives 0x70 and code 10 gives 0x79.
    if (code >= 1 && code <= 10)
        return pressKey(window, static_cast<uint8_t>(VK_F1 + code - 1));
    // The range and the table must change together: 14 codes for 14 keys, with 11 giving keys[0],
    // Escape, and 24 giving keys[13], Right.
    if (code >= 11 && code <= 24)
        return pressKey(window, keys[code - 11]);
    // Ctrl with an editing letter: code 28 takes editKeys[3] and so sends Ctrl+C.
    if (code >= 25 && code <= 29) {
        api_.setFocus(window);
        shortcut({VK_CONTROL, editKeys[code - 25]});
        return 1;
    }
    switch (code) {
    case 0:
    case 45:
        // An ordinary middle click: the application gets a press and then the user's own release.
        api_.mouseEvent(MOUSEEVENTF_MIDDLEDOWN, 0, 0, 0, TagForApplication << 16);
        // The user's release arrives without a tag, and dispatchButton swallows such releases
        // unless this mark is set. It clears the mark on first use, so one release gets through.
        s.passUpMark = kPassUpMark;
        return 1;
    case 40: shortcut({VK_MENU, VK_TAB}); return 1;
    case 41: shortcut({VK_LWIN, 'E'}); return 1;
    case 42: shortcut({VK_LWIN, VK_CONTROL, 'F'}); return 1;
    case 43: shortcut({VK_LWIN, 'F'}); return 1;
    case 44: shortcut({VK_LWIN, VK_F1}); return 1;
    case 46: shortcut({VK_LWIN, 'M'}); return 1;
    case 47: shortcut({VK_LWIN, 'R'}); return 1;
    case 48: shortcut({VK_LWIN}); return 1;
    case 49: startSystemProgram("rundll32.exe", "shell32.dll,Control_RunDLL sysdm.cpl,,0", SW_SHOW); return 1;
    case 50: shortcut({VK_LWIN, VK_SHIFT, 'M'}); return 1;
    case 51: startSystemProgram("control.exe", "", SW_SHOWNORMAL); return 1;
    case 52: closeWindow(window); return 1;
    case 53:
        // Two press and release pairs make a double click of the primary button; the tag takes
        // them past dispatchButton untouched.
        for (int i = 0; i < 2; ++i) {
            sendMouseEvent(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, TagForApplication << 16);
            sendMouseEvent(MOUSEEVENTF_LEFTUP, 0, 0, 0, TagForApplication << 16);
        }
        return 1;
    case 54: sizeWindow(window, true); return 1;
    case 55: sizeWindow(window, false); return 1;
    case 56:
        // The button stays down until the next button press. Without the tag, this injected press
        // could itself count as that press and end the mode at once.
        sendMouseEvent(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, TagForApplication << 16);
        s.mode = 56;
        postModeToHost();
        return 1;
    case 60:
        s.shiftLock = 1;
        s.mode = 60;
        postModeToHost();
        keyDown(VK_SHIFT);
        return 1;
    case 61:
        s.ctrlLock = 1;
        s.mode = 61;
        postModeToHost();
        keyDown(VK_CONTROL);
        return 1;
    case 62:
        s.mode = 62;
        postModeToHost();
        return 1;
    case 70: postToHost(WM_USER + 1109, 0); return 1;
    case 71: postToHost(WM_USER + 1111, 0); return 1;
    case 72: goBackOrForward(window, true); return 1;
    case 73: goBackOrForward(window, false); return 1;
    case 100: return startAutoScroll(window, x, y);
    case 101: return startUniversalScroll(window);
    case 102:
        // Without a live host window the mode is not entered, since it would swallow wheel
        // messages that nobody receives.
        if (!hostWindow(SlotHostWnd))
            return 0;
        sendToHost(SlotHostWnd, WM_USER + 1104, 0);
        s.mode = 102;
        return 1;
    case 103: postToHost(WM_USER + 1110, static_cast<uintptr_t>(s.buttonIndex)); return 1;
    case 151:
        // The count starts at 1 for the Tab that switchWindows presses when the release injected
        // below arrives.
        s.tabCount = 1;
        api_.mouseEvent(MOUSEEVENTF_MIDDLEUP, 0, 0, 0, TagModeEvent << 16);
        s.mode = 151;
        return 1;
    default:
        return 0;
    }
}

int32_t Library::dispatchButton(Handle window, uint32_t message, int32_t x, int32_t y, uint32_t tagHigh,
                                uint32_t tagLow)
{
    SharedState& s = shared();
    // This test must stay ahead of the modes, or they would react to input the library injects for
    // the application.
    if (tagHigh == TagForApplication)
        return 0;

    switch (s.mode) {
    case 56:
        if (!isButtonPress(message))
            return 0;
        endMode(window);
        // The press that ends the mode is swallowed, and this release lets go of the held button.
        // It needs no tag: the mode is already cleared, and a left release falls through to the
        // application.
        sendMouseEvent(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        return 1;
    case 60:
    case 61:
        if (!isButtonPress(message))
            return 0;
        // The mode has to be read before endMode, which sets it to 0.
        if (s.mode == 60) {
            s.shiftLock = 0;
            keyUp(VK_SHIFT);
        } else {
            s.ctrlLock = 0;
            keyUp(VK_CONTROL);
        }
        endMode(window);
        return 1;
    case 62:
        if (message == WM_MOUSEWHEEL) {
            // The wheel now means the library's horizontal sign.
            proc_.wheelDelta = static_cast<int16_t>(proc_.wheelDelta > 0 ? kHorizontalDelta : -kHorizontalDelta);
            // Returning 0 keeps the message alive, so mouseProc goes on to translateWheel with the
            // changed delta.
            return 0;
        }
        if (message == WM_MBUTTONDOWN) {
            endMode(window);
            return 1;
        }
        return 0;
    case 100:
        return autoScrollMouse(window, message, x, y);
    case 101:
        // Puts the extra information back together from the two halves mouseProc split it into.
        return universalScrollMouse(window, message, (tagHigh << 16) | tagLow);
    case 102:
        if (message == WM_MOUSEWHEEL) {
            sendToHost(SlotHostWheelWnd, WM_USER + 1106, proc_.wheelDelta);
            return 1;
        }
        if (isButtonPress(message)) {
            sendToHost(SlotHostWnd, WM_USER + 1105, 0);
            // The mode is cleared here rather than through endMode, so the host gets its own
            // closing message. The mode ends even if the host window is gone.
            s.mode = 0;
            return 1;
        }
        return 0;
    case 151:
        return switchWindows(message, tagHigh);
    default:
        break;
    }

    if (message == WM_MBUTTONDOWN) {
        const uint32_t d = tagLow;
        // A plain middle press has d = 0, and lowLevelMouseProc5 puts the extra button's number
        // here. Button d needs a count of at least d + 3: extra button 1 has its own function from
        // 4 buttons up, and with 3 it falls back to the first function.
        if (d <= 4 && static_cast<uint32_t>(buttonCount()) >= d + 3) {
            s.currentFunction = setting(SlotButtonFunction0 + static_cast<int>(d));
            s.buttonIndex = static_cast<int32_t>(d);
        } else {
            s.currentFunction = setting(SlotButtonFunction0);
            s.buttonIndex = 0;
        }
        activateTopWindow(window);
        // The press is swallowed; the function runs when this tagged release comes back.
        api_.mouseEvent(MOUSEEVENTF_MIDDLEUP, 0, 0, 0, TagRunFunction << 16);
        return 1;
    }
    if (message == WM_MBUTTONUP) {
        if (tagHigh == TagRunFunction)
            return runFunction(window, s.currentFunction, x, y);
        if (s.passUpMark == kPassUpMark) {
            s.passUpMark = 0;
            return 0;
        }
        // The application never saw the press that belongs to this release, so the release is
        // swallowed too.
        return 1;
    }
    return 0;
}

// Window switching: Alt stays down while the wheel steps through the windows with Tab; the
// user's own middle-button release lets go of Alt, which picks the window.
int32_t Library::switchWindows(uint32_t message, uint32_t tagHigh)
{
    SharedState& s = shared();
    // Two releases reach this mode: the tagged one that opens the switcher, then the user's own.
    // Testing the tag first keeps Alt from being let go too early.
    if (message == WM_MBUTTONUP && tagHigh == TagModeEvent) {
        keyDown(VK_MENU);
        shortcut({VK_TAB});
        return 1;
    }
    if (message == WM_MBUTTONUP) {
        keyUp(VK_MENU);
        s.mode = 0;
        if (s.osKind == OsWin98 || s.osKind == OsWinME) {
            keyDown(VK_MENU);
            // These systems get the whole switch replayed after Alt is up: two wheel steps make
            // the count 3, so three Tabs follow under a fresh Alt.
            for (int32_t i = 0; i < s.tabCount; ++i)
                shortcut({VK_TAB});
            keyUp(VK_MENU);
        } else if (s.osKind == OsWin95) {
            keyDown(VK_MENU);
            for (int32_t i = 0; i < s.tabCount; ++i) {
                keyDown(VK_TAB);
                api_.sleep(50);
                keyUp(VK_TAB);
            }
            keyUp(VK_MENU);
        }
        return 1;
    }
    if (message == WM_MOUSEWHEEL) {
        if (s.osKind == OsWin95) {
            ++s.tabCount;
            // Here a wheel step sends the full count again, two Tabs on the first step and three
            // on the second, where other systems get one Tab a step. The wheel's direction plays
            // no part.
            for (int32_t i = 0; i < s.tabCount; ++i)
                shortcut({VK_TAB});
        } else {
            shortcut({VK_TAB});
            ++s.tabCount;
        }
    }
    return 1;
}

}  // namespace wheelhook
