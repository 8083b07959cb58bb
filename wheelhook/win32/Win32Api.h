/*
 * Implements the core's system interface on Windows, so that the library's logic can run unchanged
 * on the real desktop or on a simulated one. Handles cross this boundary as plain numbers with 0
 * for none, and failures come back as false, 0, null or an empty string, never as a Windows error
 * code except from winExec.
 */
#pragma once
// The real Windows calls behind the core's interface.
#include "wheelhook/core/WinApi.h"

namespace wheelhook::win32 {

class Win32Api : public WinApi {
public:
    void disableThreadLibraryCalls(Module module) override;
    // extended selects the larger version structure; info is filled only when the result is true.
    bool getVersionEx(bool extended, VersionInfo* info) override;
    uint32_t registerWindowMessage(const char* name) override;
    // room counts characters including the terminator, and the implementation's own buffer sets a
    // second limit.
    std::string getModuleFileName(Module module, uint32_t room) override;
    uint32_t getCurrentProcessId() override;
    std::string getSystemDirectory() override;
    int32_t getSystemMetrics(int32_t index) override;
    // The caller owns the handle and gives it back through closeHandle. existed tells a newly
    // made, zero-filled block from one that another holder of the name already has.
    Handle createFileMapping(const char* name, uint32_t size, bool* existed) override;
    void* mapViewOfFile(Handle mapping, uint32_t size) override;
    bool unmapViewOfFile(void* view) override;
    bool closeHandle(Handle object) override;
    // proc must name one of the hook procedures; the window procedure is not accepted here.
    Handle setWindowsHookEx(int32_t idHook, Proc proc, Module module, uint32_t threadId) override;
    bool unhookWindowsHookEx(Handle hook) override;
    intptr_t callNextHookEx(Handle hook, int32_t code, uintptr_t wParam, intptr_t lParam) override;
    void mouseEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uint32_t extra) override;
    void keybdEvent(uint8_t vk, uint8_t scan, uint32_t flags, uint32_t extra) override;
    bool setCursorPos(int32_t x, int32_t y) override;
    Point getCursorPos() override;
    int16_t getKeyState(int32_t vk) override;
    uint32_t mapVirtualKey(uint32_t code, uint32_t mapType) override;
    bool postMessage(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    intptr_t sendMessage(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void postQuitMessage(int32_t exitCode) override;
    intptr_t defWindowProc(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    uint16_t registerClass(const char* className, uint32_t classStyle, Proc proc, Module instance) override;
    Handle createWindowEx(uint32_t exStyle, const char* className, const char* title, uint32_t style, int32_t x,
                          int32_t y, int32_t width, int32_t height, Handle parent, Module instance) override;
    Handle windowFromPoint(Point point) override;
    Handle getParent(Handle window) override;
    std::string getClassName(Handle window, uint32_t room) override;
    int32_t getWindowLong(Handle window, int32_t index) override;
    bool getWindowRect(Handle window, Rect* rect) override;
    // Visits descendants at every depth, not just direct children, until visit returns false.
    void enumChildWindows(Handle parent, const std::function<bool(Handle)>& visit) override;
    bool isWindow(Handle window) override;
    bool isZoomed(Handle window) override;
    bool isIconic(Handle window) override;
    // Sees only the calling thread's own input queue, so it gives 0 when the focus lies with
    // another, unattached thread.
    Handle getFocus() override;
    Handle setFocus(Handle window) override;
    Handle getForegroundWindow() override;
    bool setForegroundWindow(Handle window) override;
    // Returns the window that held the capture before, or 0 if there was none.
    Handle setCapture(Handle window) override;
    bool releaseCapture() override;
    uint32_t winExec(const std::string& commandLine, uint32_t show) override;
    void sleep(uint32_t milliseconds) override;
};

}  // namespace wheelhook::win32
