#pragma once
// The hook library's logic: start-up, the hook procedures, scroll-target classification, the
// scroll actions and the button functions. One Library object lives in every process that has
// the library loaded; the settings block and the system-wide state are shared named blocks.
#include "wheelhook/core/WinApi.h"

#include <initializer_list>

namespace wheelhook {

// Slots of the host's settings block (30 signed 32-bit words).
enum Slot : int {
    SlotCounts = 0,  // button count (low 16 bits), wheel count (high 16 bits)
    SlotUseNT4WheelHook = 1,
    SlotWheelEnabled = 2,
    SlotWheelReverse = 5,
    SlotPageScroll1 = 6,
    SlotScrollLines1 = 7,
    SlotWheelReverse2 = 9,
    SlotPageScroll2 = 10,
    SlotScrollLines2 = 11,
    SlotAutoScrollVert = 12,
    SlotAutoScrollHorz = 13,
    SlotAutoScrollReverse = 14,
    SlotAutoSpeedVert = 15,
    SlotAutoSpeedHorz = 16,
    SlotButtonFunction0 = 21,
    SlotHostWnd = 26,
    SlotHostWheelWnd = 28,
    SlotHostScrollWnd = 29,
    SlotCount = 30
};

constexpr const char* kSettingsBlockName = "Drovik_wheelhook32_3";
constexpr uint32_t kSettingsBlockSize = SlotCount * 4;
// The system-wide state lives in a second named block rather than a shared image section, so
// that it carries the same owner-only security as the settings block.
constexpr const char* kSharedStateName = "Drovik_wheelhook32_3_state";

// System kinds.
enum OsKind : int32_t { OsOther = 0, OsWin95 = 1, OsWin98 = 2, OsNT4 = 3, OsWin2000 = 4, OsWinME = 5, OsWinXP = 6 };
// Kinds of program a process runs.
enum ProcessKind : int32_t { ProcOther = 0, ProcWord = 1, ProcExcel = 3, ProcNetscape6 = 4, ProcRundll32 = 5 };

// Scroll kinds: vertical kind in the low half, horizontal kind in the high half.
enum ScrollKind : uint32_t {
    SCROLL_V_NONE = 0x1,
    SCROLL_V_BAR = 0x2,
    SCROLL_V_WHEEL = 0x4,
    SCROLL_V_CONTROL = 0x8,
    SCROLL_V_KEYS = 0x10,
    SCROLL_H_NONE = 0x10000,
    SCROLL_H_BAR = 0x20000,
    SCROLL_H_CONTROL = 0x40000,
    SCROLL_H_KEYS = 0x80000,
};

// Tags in the high 16 bits of a synthesized mouse event's extra information.
constexpr uint32_t TagRunFunction = 1, TagForApplication = 3, TagModeEvent = 4, TagWheel = 0x4001;

constexpr int32_t kNotch = 120;
constexpr int32_t kHorizontalDelta = 840;  // the library's sign for horizontal scrolling
constexpr int32_t kMaxScrollCount = 273;
constexpr int32_t kPassUpMark = 45;

// One copy for all processes. Every field is an aligned 32-bit word, read and written whole.
struct SharedState {
    int32_t anchorKind;
    int32_t anchorWnd;
    int32_t anchorVBar;
    int32_t anchorHBar;
    int32_t savedForeground;
    int32_t anchorX, anchorY;
    int32_t lastX, lastY;
    int32_t boxLeft, boxTop, boxRight, boxBottom;
    int32_t vertThreshold, horzThreshold, vertStep, horzStep;
    int32_t mode;
    int32_t currentFunction;
    int32_t passUpMark;
    int32_t ctrlLock, shiftLock;
    int32_t buttonIndex;
    int32_t tabCount;
    int32_t osKind;
    int32_t mouseHook, msgFilterHook;
    int32_t menuActive;
    int32_t llWheelHook;
    int32_t llButtonHook;
    int32_t browserScrollProcess;  // process whose browser runs its own scrolling, 0 = none
};

// One copy in each process.
struct ProcessState {
    int32_t* mapFilePtr = nullptr;
    Handle mapFileHandle = 0;
    SharedState* shared = nullptr;
    Handle sharedHandle = 0;
    Module moduleInstance = 0;
    int16_t wheelDelta = 0;
    int32_t processKind = ProcOther;
    uint32_t msgRoll = 0, msgWheelSupport = 0, msgScrollLines = 0;
    // Wheel deltas short of a notch, kept for the window they were aimed at.
    Handle carryWnd = 0;
    int32_t carryDelta = 0;
};

// What a mouse hook receives.
struct MouseHookInfo {
    Point pt;
    Handle window = 0;
    uint32_t hitTest = 0;
    uint32_t extraInfo = 0;
    uint32_t mouseData = 0;
};

// What a low-level mouse hook receives.
struct LowLevelMouseInfo {
    Point pt;
    uint32_t mouseData = 0;
    uint32_t flags = 0;
    uint32_t time = 0;
    uint32_t extraInfo = 0;
};

// A classified window: its scroll kind and the scroll-bar controls to drive.
struct ScrollTarget {
    uint32_t kind = 0;
    Handle vBar = 0;
    Handle hBar = 0;
};

int32_t osKindFor(const VersionInfo& version);
// A press of the left, right, middle or an extra button: what ends most modes.
bool isButtonPress(uint32_t message);
int32_t processKindFor(const std::string& executablePath);

class Library {
public:
    explicit Library(WinApi& api) : api_(api) {}

    // Process attach and detach; attach fails when a shared block cannot be had.
    bool attach(Module module);
    void detach();
    int32_t* mapFilePointer() const { return proc_.mapFilePtr; }

    // Hooks.
    int32_t installHook(int32_t on);
    intptr_t mouseProc(int32_t code, uintptr_t wParam, const MouseHookInfo& info, intptr_t lParam);
    intptr_t sysMsgHookProc(int32_t code, uintptr_t wParam, uint32_t message, intptr_t lParam);
    intptr_t lowLevelMouseProc(int32_t code, uintptr_t wParam, const LowLevelMouseInfo& info, intptr_t lParam);
    intptr_t lowLevelMouseProc5(int32_t code, uintptr_t wParam, const LowLevelMouseInfo& info, intptr_t lParam);
    void sendMouseEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uint32_t extra);

    // Scroll-target classification.
    bool isClassName(Handle window, const char* name, uint32_t room = 40);
    Handle topLevel(Handle window);
    uint32_t classifyByStyle(Handle window);
    uint32_t classifyExcelWindow(Handle window);
    uint32_t vertScrollKind(Handle window, Handle* control);
    uint32_t horzScrollKind(Handle window, Handle* control);
    ScrollTarget scrollKindOf(Handle window);
    Handle findVertScrollBar(Handle window);
    Handle findHorzScrollBar(Handle window);

    // Scroll actions and wheel translation.
    int32_t scrollUp(Handle window, int32_t x, int32_t y, uint32_t kind, int32_t count, Handle control, bool page);
    int32_t scrollDown(Handle window, int32_t x, int32_t y, uint32_t kind, int32_t count, Handle control, bool page);
    int32_t scrollLeft(Handle window, uint32_t kind, int32_t count, Handle control, bool page);
    int32_t scrollRight(Handle window, uint32_t kind, int32_t count, Handle control, bool page);
    int32_t translateWheel(int32_t x, int32_t y);
    void postKey(Handle window, uint8_t vk);
    Handle wheelTargetWindow(Handle window);

    // The host's scrolling of the anchor window.
    int32_t doAutoUp(int32_t count);
    int32_t doAutoDown(int32_t count);
    int32_t doAutoLeft(int32_t count);
    int32_t doAutoRight(int32_t count);

    // The wheel message window of the Windows 95 wheel protocol.
    Handle createWheelWindow(Module instance, Handle parent);
    intptr_t wheelWndProc(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    // The button dispatcher: 1 swallows the message.
    int32_t dispatchButton(Handle window, uint32_t message, int32_t x, int32_t y, uint32_t tagHigh, uint32_t tagLow);
    int32_t runFunction(Handle window, int32_t code, int32_t x, int32_t y);
    int32_t pressKey(Handle window, uint8_t vk);
    void activateTopWindow(Handle window);
    void endMode(Handle window);
    void postModeToHost();

    // Auto-scroll and universal scroll.
    int32_t startAutoScroll(Handle window, int32_t x, int32_t y);
    int32_t autoScrollMouse(Handle window, uint32_t message, int32_t x, int32_t y);
    int32_t startUniversalScroll(Handle window);
    int32_t universalScrollMouse(Handle window, uint32_t message, uint32_t tag);

    SharedState& shared() { return *proc_.shared; }
    ProcessState& process() { return proc_; }
    int32_t setting(int slot) const;
    int32_t buttonCount() const { return setting(SlotCounts) & 0xFFFF; }
    int32_t wheelCount() const { return static_cast<uint32_t>(setting(SlotCounts)) >> 16; }

private:
    Handle hostWindow(int slot);
    void postToHost(uint32_t message, uintptr_t wParam);
    void sendToHost(int slot, uint32_t message, intptr_t lParam);
    void keyDown(uint8_t vk);
    void keyUp(uint8_t vk);
    void shortcut(std::initializer_list<uint8_t> keys);
    void goBackOrForward(Handle window, bool back);
    void sizeWindow(Handle window, bool maximize);
    void closeWindow(Handle window);
    void startSystemProgram(const char* program, const char* arguments, uint32_t show);
    int32_t switchWindows(uint32_t message, uint32_t tagHigh);
    void endUniversalScroll();
    bool openBlock(const char* name, uint32_t size, Handle* handle, void** view, bool* created);
    void closeBlock(Handle* handle, void** view);
    Handle findScrollBar(Handle window, bool vertical);
    void postScrollCodes(Handle window, uint32_t message, Handle viaControl, Handle control, uint32_t code,
                         int32_t times);
    int32_t scrollVertical(Handle window, int32_t x, int32_t y, uint32_t kind, int32_t count, Handle control,
                           bool page, bool up);
    int32_t scrollHorizontal(Handle window, uint32_t kind, int32_t count, Handle control, bool page, bool left);

    WinApi& api_;
    ProcessState proc_;
};

}  // namespace wheelhook
