#pragma once
// A simulated desktop for the hook library's tests: windows with class, style, rectangle, parent
// and process; foreground, focus, capture, pointer and key state; system metrics and version; the
// named shared blocks. Every call the library makes that changes something is written to one log
// in a compact text form, so a test states the exact messages and input it expects.
#include "wheelhook/core/Library.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace wheelhook::sim {

struct SimWindow {
    std::string className;
    uint32_t style = 0;
    Rect rect;
    Handle parent = 0;
    uint32_t process = 1;
    bool zoomed = false;
    bool iconic = false;
};

class SimDesktop {
public:
    SimDesktop();

    Handle addWindow(const std::string& className, uint32_t style = 0, Rect rect = {}, Handle parent = 0,
                     uint32_t process = 1);
    SimWindow& window(Handle w) { return windows_.at(w); }
    bool exists(Handle w) const { return windows_.count(w) != 0; }
    std::vector<Handle> children(Handle parent) const;  // direct children, in creation order
    // The deepest visible window whose rectangle holds the point (later windows lie on top).
    Handle windowAt(Point p) const;

    // Pretends the given system, by the platform and version that the version call reports.
    void setVersion(uint32_t platform, uint32_t major, uint32_t minor);

    Handle foreground = 0;
    Handle focus = 0;
    Handle capture = 0;
    Point cursor;
    std::map<int32_t, int16_t> keyState;
    std::map<int32_t, int32_t> metrics;
    VersionInfo version;
    bool extendedVersionFails = false;
    bool versionFails = false;
    std::set<std::string> failCreateMapping;
    std::set<std::string> failMapView;
    std::set<int32_t> failHooks;       // hook ids whose installation fails
    bool failUnhook = false;
    bool failRegisterClass = false;
    std::set<std::string> registeredClasses;
    std::map<Handle, int32_t> hooks;   // installed hooks and their ids, desktop-wide

    // Everything the library did, oldest first; take() hands it over and starts afresh.
    std::vector<std::string> log;
    std::vector<std::string> take();
    int openMappingHandles = 0;
    int mappedViews = 0;

    // Shared storage behind the named blocks; zero-filled when first created.
    std::vector<int32_t>& block(const std::string& name, uint32_t size, bool* existed);
    uint32_t messageId(const std::string& name);
    std::string messageName(uint32_t message) const;
    Handle nextHandle() { return nextHandle_++; }

private:
    std::map<Handle, SimWindow> windows_;
    std::vector<Handle> order_;
    std::map<std::string, std::unique_ptr<std::vector<int32_t>>> blocks_;
    std::map<std::string, uint32_t> messages_;
    Handle nextHandle_ = 0x1000;  // hooks and mappings
    Handle nextWindow_ = 1;
};

// One process on the simulated desktop, with its own copy of the library.
class SimProcess : public WinApi {
public:
    SimProcess(SimDesktop& desktop, uint32_t pid, std::string executable);
    ~SimProcess() override;

    bool load();    // process attach
    void unload();  // process detach
    Library& lib() { return lib_; }
    SharedState& shared() { return lib_.shared(); }
    // Writes a slot of the settings block through the pointer the host gets.
    void setSlot(int slot, int32_t value) { lib_.mapFilePointer()[slot] = value; }
    static constexpr Module kModule = 0x10000000;

    void disableThreadLibraryCalls(Module) override {}
    bool getVersionEx(bool extended, VersionInfo* info) override;
    uint32_t registerWindowMessage(const char* name) override;
    std::string getModuleFileName(Module module, uint32_t room) override;
    uint32_t getCurrentProcessId() override { return pid_; }
    std::string getSystemDirectory() override { return "C:\\WINDOWS\\system32"; }
    int32_t getSystemMetrics(int32_t index) override;
    Handle createFileMapping(const char* name, uint32_t size, bool* existed) override;
    void* mapViewOfFile(Handle mapping, uint32_t size) override;
    bool unmapViewOfFile(void* view) override;
    bool closeHandle(Handle object) override;
    Handle setWindowsHookEx(int32_t idHook, Proc proc, Module module, uint32_t threadId) override;
    bool unhookWindowsHookEx(Handle hook) override;
    intptr_t callNextHookEx(Handle hook, int32_t code, uintptr_t wParam, intptr_t lParam) override;
    void mouseEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uint32_t extra) override;
    void keybdEvent(uint8_t vk, uint8_t scan, uint32_t flags, uint32_t extra) override;
    bool setCursorPos(int32_t x, int32_t y) override;
    Point getCursorPos() override { return d_.cursor; }
    int16_t getKeyState(int32_t vk) override;
    uint32_t mapVirtualKey(uint32_t code, uint32_t mapType) override;
    bool postMessage(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    intptr_t sendMessage(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void postQuitMessage(int32_t exitCode) override;
    intptr_t defWindowProc(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    uint16_t registerClass(const char* className, uint32_t classStyle, Proc proc, Module instance) override;
    Handle createWindowEx(uint32_t exStyle, const char* className, const char* title, uint32_t style, int32_t x,
                          int32_t y, int32_t width, int32_t height, Handle parent, Module instance) override;
    Handle windowFromPoint(Point point) override { return d_.windowAt(point); }
    Handle getParent(Handle window) override;
    std::string getClassName(Handle window, uint32_t room) override;
    int32_t getWindowLong(Handle window, int32_t index) override;
    bool getWindowRect(Handle window, Rect* rect) override;
    void enumChildWindows(Handle parent, const std::function<bool(Handle)>& visit) override;
    bool isWindow(Handle window) override { return window && d_.exists(window); }
    bool isZoomed(Handle window) override { return d_.exists(window) && d_.window(window).zoomed; }
    bool isIconic(Handle window) override { return d_.exists(window) && d_.window(window).iconic; }
    Handle getFocus() override { return d_.focus; }
    Handle setFocus(Handle window) override;
    Handle getForegroundWindow() override { return d_.foreground; }
    bool setForegroundWindow(Handle window) override;
    Handle setCapture(Handle window) override;
    bool releaseCapture() override;
    uint32_t winExec(const std::string& commandLine, uint32_t show) override;
    void sleep(uint32_t milliseconds) override;

private:
    void note(const std::string& line) { d_.log.push_back(line); }

    SimDesktop& d_;
    uint32_t pid_;
    std::string executable_;
    std::map<Handle, std::string> mappings_;
    Library lib_;
};

}  // namespace wheelhook::sim
