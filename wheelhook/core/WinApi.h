#pragma once
// The Windows calls the hook library makes, one method per call. The core is written against
// this interface only, so the same logic runs in the real DLL and on the simulated desktop.
// Window and hook handles travel as 32-bit values: user handles are 32-bit significant on every
// Windows, which is what lets the settings block keep windows in 32-bit slots.
#include <cstdint>
#include <functional>
#include <string>

namespace wheelhook {

using Handle = uint32_t;   // window, hook, kernel-object handle
using Module = uintptr_t;  // module instance (a load address, pointer-sized)

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct VersionInfo {
    uint32_t platformId = 0;
    uint32_t major = 0;
    uint32_t minor = 0;
};

// Which of the library's own procedures a hook or window class is to call.
enum class Proc { Mouse, SysMsgFilter, LowLevelMouse, LowLevelMouse5, WheelWindow };

class WinApi {
public:
    virtual ~WinApi() = default;

    // Process start-up and system facts.
    virtual void disableThreadLibraryCalls(Module module) = 0;
    // extended: the longer structure first; false when the call fails.
    virtual bool getVersionEx(bool extended, VersionInfo* info) = 0;
    virtual uint32_t registerWindowMessage(const char* name) = 0;
    virtual std::string getModuleFileName(Module module, uint32_t room) = 0;
    virtual uint32_t getCurrentProcessId() = 0;
    virtual std::string getSystemDirectory() = 0;
    virtual int32_t getSystemMetrics(int32_t index) = 0;

    // Named shared memory, paging-file backed, readable and writable by the current user only.
    // *existed tells whether the name was already there (its content then stays as it is).
    virtual Handle createFileMapping(const char* name, uint32_t size, bool* existed) = 0;
    virtual void* mapViewOfFile(Handle mapping, uint32_t size) = 0;
    virtual bool unmapViewOfFile(void* view) = 0;
    virtual bool closeHandle(Handle object) = 0;

    // Hooks.
    virtual Handle setWindowsHookEx(int32_t idHook, Proc proc, Module module, uint32_t threadId) = 0;
    virtual bool unhookWindowsHookEx(Handle hook) = 0;
    virtual intptr_t callNextHookEx(Handle hook, int32_t code, uintptr_t wParam, intptr_t lParam) = 0;

    // Synthesized input and the pointer.
    virtual void mouseEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uint32_t extra) = 0;
    virtual void keybdEvent(uint8_t vk, uint8_t scan, uint32_t flags, uint32_t extra) = 0;
    virtual bool setCursorPos(int32_t x, int32_t y) = 0;
    virtual Point getCursorPos() = 0;
    virtual int16_t getKeyState(int32_t vk) = 0;
    virtual uint32_t mapVirtualKey(uint32_t code, uint32_t mapType) = 0;

    // Messages and the library's one window class.
    virtual bool postMessage(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    virtual intptr_t sendMessage(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    virtual void postQuitMessage(int32_t exitCode) = 0;
    virtual intptr_t defWindowProc(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // Registers a class with no extra bytes, icon, cursor, brush or menu; 0 on failure.
    virtual uint16_t registerClass(const char* className, uint32_t classStyle, Proc proc, Module instance) = 0;
    virtual Handle createWindowEx(uint32_t exStyle, const char* className, const char* title, uint32_t style,
                                  int32_t x, int32_t y, int32_t width, int32_t height, Handle parent,
                                  Module instance) = 0;

    // Window queries, focus, activation and capture.
    virtual Handle windowFromPoint(Point point) = 0;
    virtual Handle getParent(Handle window) = 0;
    virtual std::string getClassName(Handle window, uint32_t room) = 0;
    virtual int32_t getWindowLong(Handle window, int32_t index) = 0;
    virtual bool getWindowRect(Handle window, Rect* rect) = 0;
    // Calls visit for every descendant of parent until it returns false.
    virtual void enumChildWindows(Handle parent, const std::function<bool(Handle)>& visit) = 0;
    virtual bool isWindow(Handle window) = 0;
    virtual bool isZoomed(Handle window) = 0;
    virtual bool isIconic(Handle window) = 0;
    virtual Handle getFocus() = 0;
    virtual Handle setFocus(Handle window) = 0;
    virtual Handle getForegroundWindow() = 0;
    virtual bool setForegroundWindow(Handle window) = 0;
    virtual Handle setCapture(Handle window) = 0;
    virtual bool releaseCapture() = 0;

    // Starting programs and waiting.
    virtual uint32_t winExec(const std::string& commandLine, uint32_t show) = 0;
    virtual void sleep(uint32_t milliseconds) = 0;
};

}  // namespace wheelhook
