/*
 * Supplies typed compile-time numbers and holds no state or functions. The values are part of the
 * Windows interface: they are compared with what the hooks receive and passed back to the system,
 * so they must not be renumbered. The names are those of macros in the Windows headers, so a
 * source file that includes both would have these declarations or their uses rewritten by the
 * preprocessor.
 */
#pragma once
// The numbers of the Windows messages, styles, flags and keys the library works with. The core
// is plain C++ and builds natively, so it names them itself.
#include <cstdint>

namespace wheelhook::win {

// Mouse messages, client and non-client.
constexpr uint32_t WM_MOUSEMOVE = 0x200, WM_LBUTTONDOWN = 0x201, WM_LBUTTONUP = 0x202, WM_LBUTTONDBLCLK = 0x203,
                   WM_RBUTTONDOWN = 0x204, WM_RBUTTONUP = 0x205, WM_RBUTTONDBLCLK = 0x206, WM_MBUTTONDOWN = 0x207,
                   WM_MBUTTONUP = 0x208, WM_MBUTTONDBLCLK = 0x209, WM_MOUSEWHEEL = 0x20A, WM_XBUTTONDOWN = 0x20B,
                   WM_XBUTTONUP = 0x20C, WM_XBUTTONDBLCLK = 0x20D;
// Each number is its client twin less 0x160: 0x207 becomes 0xA7. The gap at 0xAA is where the
// wheel message would fall, which has no non-client form.
constexpr uint32_t WM_NCMOUSEMOVE = 0xA0, WM_NCLBUTTONDOWN = 0xA1, WM_NCLBUTTONUP = 0xA2, WM_NCLBUTTONDBLCLK = 0xA3,
                   WM_NCRBUTTONDOWN = 0xA4, WM_NCRBUTTONUP = 0xA5, WM_NCRBUTTONDBLCLK = 0xA6, WM_NCMBUTTONDOWN = 0xA7,
                   WM_NCMBUTTONUP = 0xA8, WM_NCMBUTTONDBLCLK = 0xA9, WM_NCXBUTTONDOWN = 0xAB, WM_NCXBUTTONUP = 0xAC,
                   WM_NCXBUTTONDBLCLK = 0xAD;

// Other messages.
constexpr uint32_t WM_CLOSE = 0x10, WM_KEYDOWN = 0x100, WM_KEYUP = 0x101, WM_SYSCOMMAND = 0x112, WM_HSCROLL = 0x114,
                   WM_VSCROLL = 0x115, WM_MENUSELECT = 0x11F, WM_APPCOMMAND = 0x319, WM_USER = 0x400;
constexpr uint32_t SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060;

// Scroll-bar codes.
constexpr uint32_t SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_ENDSCROLL = 8;
// These share their numbers with the vertical codes; the message they travel in, WM_HSCROLL or
// WM_VSCROLL, gives the direction.
constexpr uint32_t SB_LINELEFT = 0, SB_LINERIGHT = 1, SB_PAGELEFT = 2, SB_PAGERIGHT = 3;

// Window and scroll-bar styles.
constexpr uint32_t WS_POPUP = 0x80000000u, WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000,
                   WS_CLIPSIBLINGS = 0x04000000, WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000,
                   WS_SYSMENU = 0x00080000, WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000;
// The low style bits mean different things for different classes, so test them after the class
// name. A horizontal bar has no bit of its own and shows by the absence of SBS_VERT.
constexpr uint32_t SBS_VERT = 0x1, SBS_SIZEBOX = 0x8;
constexpr int32_t GWL_STYLE = -16;
constexpr int32_t CW_USEDEFAULT = static_cast<int32_t>(0x80000000u);

// Hooks.
constexpr int32_t WH_SYSMSGFILTER = 6, WH_MOUSE = 7, WH_MOUSE_LL = 14;
// HC_NOREMOVE marks a message that was looked at but left in the queue. It can come to the hook
// again, so acting on it would handle one event twice.
constexpr int32_t HC_NOREMOVE = 3, MSGF_MENU = 2;
constexpr uint32_t LLMHF_INJECTED = 1;

// Synthesized input.
constexpr uint32_t MOUSEEVENTF_LEFTDOWN = 0x2, MOUSEEVENTF_LEFTUP = 0x4, MOUSEEVENTF_RIGHTDOWN = 0x8,
                   MOUSEEVENTF_RIGHTUP = 0x10, MOUSEEVENTF_MIDDLEDOWN = 0x20, MOUSEEVENTF_MIDDLEUP = 0x40,
                   MOUSEEVENTF_WHEEL = 0x800;
constexpr uint32_t KEYEVENTF_EXTENDEDKEY = 0x1, KEYEVENTF_KEYUP = 0x2;
constexpr uint32_t MK_SHIFT = 0x4, MK_CONTROL = 0x8;

// System facts.
constexpr uint32_t VER_PLATFORM_WIN32_WINDOWS = 1, VER_PLATFORM_WIN32_NT = 2;
constexpr int32_t SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_SWAPBUTTON = 23, SM_XVIRTUALSCREEN = 76,
                  SM_YVIRTUALSCREEN = 77, SM_CXVIRTUALSCREEN = 78, SM_CYVIRTUALSCREEN = 79;
constexpr uint32_t SW_SHOWNORMAL = 1, SW_SHOW = 5;

// Virtual keys.
constexpr uint8_t VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                  VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
                  VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
                  VK_DELETE = 0x2E, VK_LWIN = 0x5B, VK_F1 = 0x70;

}  // namespace wheelhook::win
