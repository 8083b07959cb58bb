// Hook installation and the hook procedures: the library's input pipeline.
#include "wheelhook/core/Constants.h"
#include "wheelhook/core/Library.h"

namespace wheelhook {

using namespace win;

namespace {

uint32_t high16(uint32_t v) { return v >> 16; }
uint32_t low16(uint32_t v) { return v & 0xFFFF; }

// Non-client button messages become their client twins; everything else keeps its number.
uint32_t normalized(uint32_t message)
{
    switch (message) {
    case WM_NCLBUTTONDOWN: return WM_LBUTTONDOWN;
    case WM_NCLBUTTONUP: return WM_LBUTTONUP;
    case WM_NCRBUTTONDOWN: return WM_RBUTTONDOWN;
    case WM_NCRBUTTONUP: return WM_RBUTTONUP;
    case WM_NCMBUTTONDOWN: return WM_MBUTTONDOWN;
    case WM_NCMBUTTONUP: return WM_MBUTTONUP;
    case WM_NCXBUTTONDOWN: return WM_XBUTTONDOWN;
    case WM_NCXBUTTONUP: return WM_XBUTTONUP;
    default: return message;
    }
}

}  // namespace

// Nonzero means the hooks are in place; 0 means at least one hook this system needs could not be
// installed (the next call tries again). Which nonzero value keeps what hosts already rely on:
// 3 on NT 4, the new low-level button hook or the system kind on 2000 and later, else the kind.
int32_t Library::installHook(int32_t on)
{
    SharedState& s = shared();
    const Module m = proc_.moduleInstance;
    if (on) {
        if (!s.mouseHook)
            s.mouseHook = static_cast<int32_t>(api_.setWindowsHookEx(WH_MOUSE, Proc::Mouse, m, 0));
        if (!s.msgFilterHook)
            s.msgFilterHook = static_cast<int32_t>(api_.setWindowsHookEx(WH_SYSMSGFILTER, Proc::SysMsgFilter, m, 0));
        bool ok = s.mouseHook && s.msgFilterHook;
        if (s.osKind == OsNT4) {
            const bool wanted = setting(SlotUseNT4WheelHook) != 0;
            if (wanted && !s.llWheelHook)
                s.llWheelHook = static_cast<int32_t>(api_.setWindowsHookEx(WH_MOUSE_LL, Proc::LowLevelMouse, m, 0));
            return ok && (!wanted || s.llWheelHook) ? 3 : 0;
        }
        if (s.osKind == OsWin2000 || s.osKind == OsWinXP) {
            if (!s.llButtonHook) {
                s.llButtonHook = static_cast<int32_t>(api_.setWindowsHookEx(WH_MOUSE_LL, Proc::LowLevelMouse5, m, 0));
                return ok && s.llButtonHook ? s.llButtonHook : 0;
            }
            return ok ? s.osKind : 0;
        }
        return ok ? (s.osKind ? s.osKind : 1) : 0;
    }
    // Removing: 1 when every hook that was in place is gone, 0 when a removal failed.
    int32_t result = 1;
    for (int32_t* hook : {&s.mouseHook, &s.msgFilterHook, &s.llWheelHook, &s.llButtonHook}) {
        if (*hook) {
            if (!api_.unhookWindowsHookEx(static_cast<Handle>(*hook)))
                result = 0;
            *hook = 0;
        }
    }
    return result;
}

intptr_t Library::mouseProc(int32_t code, uintptr_t wParam, const MouseHookInfo& info, intptr_t lParam)
{
    SharedState& s = shared();
    const Handle next = static_cast<Handle>(s.mouseHook);
    uint32_t message = static_cast<uint32_t>(wParam);
    // The commonest messages leave after a few comparisons.
    if (code < 0 || code == HC_NOREMOVE)
        return api_.callNextHookEx(next, code, wParam, lParam);
    if ((message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) && s.mode != 100)
        return api_.callNextHookEx(next, code, wParam, lParam);
    if (s.menuActive)
        return api_.callNextHookEx(next, code, wParam, lParam);

    if (s.osKind == OsWin95 && (message == WM_MBUTTONUP || message == WM_NCMBUTTONUP)
        && high16(info.extraInfo) == TagWheel) {
        message = WM_MOUSEWHEEL;
        proc_.wheelDelta = static_cast<int16_t>(low16(info.extraInfo));
    } else if (message == WM_MOUSEWHEEL) {
        const bool fromMouseData = s.osKind == OsWin2000 || s.osKind == OsWinXP;
        proc_.wheelDelta = static_cast<int16_t>(fromMouseData ? high16(info.mouseData) : low16(info.extraInfo));
    }
    if (message == WM_MOUSEWHEEL) {
        if (setting(SlotWheelReverse))
            proc_.wheelDelta = static_cast<int16_t>(-proc_.wheelDelta);
        if (wheelCount() > 1 && (proc_.wheelDelta == kHorizontalDelta || proc_.wheelDelta == -kHorizontalDelta)
            && setting(SlotWheelReverse2))
            proc_.wheelDelta = static_cast<int16_t>(-proc_.wheelDelta);
    }

    message = normalized(message);
    if (dispatchButton(info.window, message, info.pt.x, info.pt.y, high16(info.extraInfo), low16(info.extraInfo)))
        return 1;
    if (message == WM_MOUSEWHEEL && translateWheel(info.pt.x, info.pt.y))
        return 1;
    return api_.callNextHookEx(next, code, message, lParam);
}

intptr_t Library::sysMsgHookProc(int32_t code, uintptr_t wParam, uint32_t message, intptr_t lParam)
{
    SharedState& s = shared();
    if (code == MSGF_MENU)
        s.menuActive = message != WM_MENUSELECT ? 1 : 0;
    return api_.callNextHookEx(static_cast<Handle>(s.msgFilterHook), code, wParam, lParam);
}

intptr_t Library::lowLevelMouseProc(int32_t code, uintptr_t wParam, const LowLevelMouseInfo& info, intptr_t lParam)
{
    SharedState& s = shared();
    if (code >= 0 && wParam == WM_MOUSEWHEEL && high16(info.extraInfo) == 0) {
        const uint32_t delta = high16(info.mouseData);
        api_.mouseEvent(MOUSEEVENTF_WHEEL, info.pt.x, info.pt.y, delta, (TagWheel << 16) | delta);
        return 1;
    }
    return api_.callNextHookEx(static_cast<Handle>(s.llWheelHook), code, wParam, lParam);
}

intptr_t Library::lowLevelMouseProc5(int32_t code, uintptr_t wParam, const LowLevelMouseInfo& info, intptr_t lParam)
{
    SharedState& s = shared();
    if (code >= 0 && info.flags != LLMHF_INJECTED && (wParam == WM_XBUTTONDOWN || wParam == WM_XBUTTONUP)) {
        const uint32_t flags = wParam == WM_XBUTTONDOWN ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
        api_.mouseEvent(flags, info.pt.x, info.pt.y, 0, high16(info.mouseData));
        return 1;
    }
    return api_.callNextHookEx(static_cast<Handle>(s.llButtonHook), code, wParam, lParam);
}

// A left-button flag stands for the primary button, whichever physical button that is. The swap
// is read from the system metric; the user's setting is never touched.
void Library::sendMouseEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uint32_t extra)
{
    if (api_.getSystemMetrics(SM_SWAPBUTTON)) {
        const uint32_t left = flags & (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP);
        const uint32_t right = flags & (MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP);
        flags &= ~(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP | MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP);
        flags |= (left << 2) | (right >> 2);
    }
    api_.mouseEvent(flags, dx, dy, data, extra);
}

}  // namespace wheelhook
