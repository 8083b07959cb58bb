/*
 * Runs the hook library against a desktop held in memory. SimDesktop keeps what processes have in
 * common, such as windows, named blocks, message ids, hooks and the switches that make calls fail.
 * Each SimProcess owns a Library and is the WinApi that library calls, so a call goes from the
 * library into SimProcess, which changes or reads the desktop and, for most calls with an outside
 * effect, describes itself in a line of text. Messages and synthesized input are only recorded,
 * not delivered. The version and failure switches must be set before the call they are meant to
 * affect.
 */
#include "wheelhook/sim/SimDesktop.h"

#include "wheelhook/core/Constants.h"

#include <cstdio>

namespace wheelhook::sim {

using namespace win;

namespace {

// Lower-case digits without prefix or padding, so 0 prints as 0 and 255 as ff.
std::string hex(uint64_t v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(v));
    return buf;
}

const char* procName(Proc p)
{
    switch (p) {
    case Proc::Mouse: return "MouseProc";
    case Proc::SysMsgFilter: return "SysMsgHookProc";
    case Proc::LowLevelMouse: return "LowLevelMouseProc";
    case Proc::LowLevelMouse5: return "LowLevelMouseProc5";
    case Proc::WheelWindow: return "WheelWndProc";
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets the
    // compiler warn when a new procedure has no name here.
    return "?";
}

// Right and bottom edges lie outside, so windows side by side share no point and an empty
// rectangle contains none. From 0 to 100, 99 is inside and 100 is not.
bool contains(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// Starts as NT 5.1, which osKindFor turns into OsWinXP, with one screen that is also the whole
// virtual screen.
SimDesktop::SimDesktop()
{
    setVersion(VER_PLATFORM_WIN32_NT, 5, 1);
    metrics[SM_CXSCREEN] = 1024;
    metrics[SM_CYSCREEN] = 768;
    metrics[SM_XVIRTUALSCREEN] = 0;
    metrics[SM_YVIRTUALSCREEN] = 0;
    metrics[SM_CXVIRTUALSCREEN] = 1024;
    metrics[SM_CYVIRTUALSCREEN] = 768;
}

// Takes effect at the next version query. A library attaching to a state block that already has a
// system kind does not ask again, so set the version before the first load.
void SimDesktop::setVersion(uint32_t platform, uint32_t major, uint32_t minor)
{
    version = VersionInfo{platform, major, minor};
}

Handle SimDesktop::addWindow(const std::string& className, uint32_t style, Rect rect, Handle parent, uint32_t process)
{
    const Handle h = nextWindow_++;
    windows_[h] = SimWindow{className, style, rect, parent, process};
    // The creation order is kept apart because it serves both as stacking order in windowAt and as
    // the order of enumeration.
    order_.push_back(h);
    return h;
}

// Direct children only; parent 0 gives the top-level windows. The result is a copy, so windows may
// be added while a caller walks it.
std::vector<Handle> SimDesktop::children(Handle parent) const
{
    std::vector<Handle> out;
    for (Handle h : order_)
        if (windows_.at(h).parent == parent)
            out.push_back(h);
    return out;
}

// The last match wins, so a later window lies over an earlier one and a child over the parent made
// before it. Hidden windows are passed over; 0 means that nothing is there.
Handle SimDesktop::windowAt(Point p) const
{
    Handle found = 0;
    for (Handle h : order_) {
        const SimWindow& w = windows_.at(h);
        if ((w.style & WS_VISIBLE) && contains(w.rect, p))
            found = h;
    }
    return found;
}

// Hands over the lines gathered so far and leaves the log empty, so each call returns only what
// happened since the last.
std::vector<std::string> SimDesktop::take()
{
    std::vector<std::string> out;
    out.swap(log);
    return out;
}

// The size is in bytes and is rounded up to whole words: 120 bytes make 30 words, 5 bytes make 2.
// A new block is filled with zeros; an existing one keeps its content and its size, whatever size
// is asked for.
std::vector<int32_t>& SimDesktop::block(const std::string& name, uint32_t size, bool* existed)
{
    auto it = blocks_.find(name);
    *existed = it != blocks_.end();
    if (!*existed)
        it = blocks_.emplace(name, std::make_unique<std::vector<int32_t>>((size + 3) / 4, 0)).first;
    return *it->second;
}

// A name gets the same id in every process, as registered messages must. Ids follow the order of
// first use: 0xC100, then 0xC101, inside the range Windows keeps for registered messages.
uint32_t SimDesktop::messageId(const std::string& name)
{
    auto it = messages_.find(name);
    if (it == messages_.end())
        it = messages_.emplace(name, 0xC100 + static_cast<uint32_t>(messages_.size())).first;
    return it->second;
}

std::string SimDesktop::messageName(uint32_t m) const
{
    static const std::map<uint32_t, const char*> names = {
        {WM_CLOSE, "WM_CLOSE"}, {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_HSCROLL, "WM_HSCROLL"}, {WM_VSCROLL, "WM_VSCROLL"},
        {WM_APPCOMMAND, "WM_APPCOMMAND"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"}, {WM_MBUTTONUP, "WM_MBUTTONUP"}, {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
        {WM_XBUTTONDOWN, "WM_XBUTTONDOWN"}, {WM_XBUTTONUP, "WM_XBUTTONUP"}, {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
        {WM_NCMBUTTONDBLCLK, "WM_NCMBUTTONDBLCLK"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    };
    if (auto it = names.find(m); it != names.end())
        return it->second;
    // Private messages are named by their distance from WM_USER, so 0x405 reads WM_USER+5. The
    // range ends below 0x8000, hence registered ids go on to the search by name.
    if (m >= WM_USER && m < 0x8000)
        return "WM_USER+" + std::to_string(m - WM_USER);
    for (const auto& [name, id] : messages_)
        if (id == m)
            return name;
    return "0x" + hex(m);
}

// The library receives this object while it is still being built. That works because the Library
// constructor only stores the reference and makes no call through it.
SimProcess::SimProcess(SimDesktop& desktop, uint32_t pid, std::string executable)
    : d_(desktop), pid_(pid), executable_(std::move(executable)), lib_(*this)
{
}

// Detaching calls back into this object, so it has to happen while the members still exist. After
// unload() the pointer is null and nothing is detached twice.
SimProcess::~SimProcess()
{
    if (lib_.mapFilePointer())
        lib_.detach();
}

bool SimProcess::load() { return lib_.attach(kModule); }
void SimProcess::unload() { lib_.detach(); }

bool SimProcess::getVersionEx(bool extended, VersionInfo* info)
{
    // Each form of the query has its own switch. If only the extended one fails, attach gets its
    // answer from the short form; if both fail, the system kind stays OsOther.
    if (extended ? d_.extendedVersionFails : d_.versionFails)
        return false;
    *info = d_.version;
    return true;
}

uint32_t SimProcess::registerWindowMessage(const char* name)
{
    note(std::string("registermessage ") + name);
    return d_.messageId(name);
}

std::string SimProcess::getModuleFileName(Module, uint32_t room)
{
    // One place of the room belongs to the terminating null, as in Windows, so 260 gives at most
    // 259 characters.
    return executable_.substr(0, room ? room - 1 : 0);
}

int32_t SimProcess::getSystemMetrics(int32_t index)
{
    auto it = d_.metrics.find(index);
    return it == d_.metrics.end() ? 0 : it->second;
}

Handle SimProcess::createFileMapping(const char* name, uint32_t size, bool* existed)
{
    // Failure is chosen by block name, so either of the two blocks that attach opens can be made
    // to fail alone.
    if (d_.failCreateMapping.count(name))
        return 0;
    d_.block(name, size, existed);
    const Handle h = d_.nextHandle();
    mappings_[h] = name;
    // This count and mappedViews rise with each opening and fall with each release, so a matched
    // attach and detach bring both back to where they were.
    ++d_.openMappingHandles;
    return h;
}

void* SimProcess::mapViewOfFile(Handle mapping, uint32_t size)
{
    auto it = mappings_.find(mapping);
    // A handle counts only in the process that opened it.
    if (it == mappings_.end() || d_.failMapView.count(it->second))
        return nullptr;
    bool existed = false;
    ++d_.mappedViews;
    // The view points straight into the common block, so what one process writes the others see at
    // once.
    return d_.block(it->second, size, &existed).data();
}

bool SimProcess::unmapViewOfFile(void* view)
{
    if (!view)
        return false;
    --d_.mappedViews;
    return true;
}

bool SimProcess::closeHandle(Handle object)
{
    // A handle can be closed once; a second attempt finds nothing, fails and leaves the count
    // alone. The block itself stays, with its content, for the next process that opens the name.
    if (!mappings_.erase(object))
        return false;
    --d_.openMappingHandles;
    return true;
}

Handle SimProcess::setWindowsHookEx(int32_t idHook, Proc proc, Module, uint32_t)
{
    note("hook " + std::to_string(idHook) + " " + procName(proc));
    if (d_.failHooks.count(idHook))
        return 0;
    const Handle h = d_.nextHandle();
    // The hook type is stored under the handle so that the line for unhooking can name it.
    d_.hooks[h] = idHook;
    return h;
}

bool SimProcess::unhookWindowsHookEx(Handle hook)
{
    // Looks before indexing, since indexing an unknown handle would add an entry and the erase
    // below would then succeed.
    note("unhook " + std::to_string(d_.hooks.count(hook) ? d_.hooks[hook] : 0));
    // With failUnhook set the erase is not reached and the hook stays installed.
    if (d_.failUnhook || !d_.hooks.erase(hook))
        return false;
    return true;
}

intptr_t SimProcess::callNextHookEx(Handle, int32_t code, uintptr_t wParam, intptr_t)
{
    note("next " + std::to_string(code) + " " + d_.messageName(static_cast<uint32_t>(wParam)));
    return 0;
}

void SimProcess::mouseEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uint32_t extra)
{
    note("mouse " + hex(flags) + " " + std::to_string(dx) + " " + std::to_string(dy) + " " + hex(data) + " "
         + hex(extra));
}

void SimProcess::keybdEvent(uint8_t vk, uint8_t scan, uint32_t flags, uint32_t extra)
{
    // Scan code and extra information appear only when one of them is not zero.
    note("key " + hex(vk) + " " + hex(flags) + (scan || extra ? " " + hex(scan) + " " + hex(extra) : ""));
}

bool SimProcess::setCursorPos(int32_t x, int32_t y)
{
    d_.cursor = Point{x, y};
    note("cursor " + std::to_string(x) + " " + std::to_string(y));
    return true;
}

int16_t SimProcess::getKeyState(int32_t vk)
{
    // Key states are read from the table alone; keybdEvent does not change them. A key without an
    // entry reads as up.
    auto it = d_.keyState.find(vk);
    return it == d_.keyState.end() ? 0 : it->second;
}

uint32_t SimProcess::mapVirtualKey(uint32_t code, uint32_t mapType)
{
    // Scan codes of a standard keyboard, for the keys the library posts.
    static const std::map<uint32_t, uint32_t> scan = {
        {VK_UP, 0x48}, {VK_DOWN, 0x50}, {VK_LEFT, 0x4B}, {VK_RIGHT, 0x4D}, {VK_PRIOR, 0x49}, {VK_NEXT, 0x51},
    };
    // Only translation from virtual key to scan code is known; other types and keys give 0.
    if (mapType != 0)
        return 0;
    auto it = scan.find(code);
    return it == scan.end() ? 0 : it->second;
}

bool SimProcess::postMessage(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Both parameters are cut to 32 bits, so a line reads the same whatever the pointer size: -120
    // prints as ffffff88.
    note("post " + std::to_string(window) + " " + d_.messageName(message) + " " + hex(static_cast<uint32_t>(wParam))
         + " " + hex(static_cast<uint32_t>(lParam)));
    // Window 0 is accepted, as Windows does for a message to the calling thread; otherwise the
    // window must exist.
    return window == 0 || d_.exists(window);
}

intptr_t SimProcess::sendMessage(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    note("send " + std::to_string(window) + " " + d_.messageName(message) + " " + hex(static_cast<uint32_t>(wParam))
         + " " + hex(static_cast<uint32_t>(lParam)));
    return 0;
}

void SimProcess::postQuitMessage(int32_t exitCode) { note("quit " + std::to_string(exitCode)); }

intptr_t SimProcess::defWindowProc(Handle window, uint32_t message, uintptr_t, intptr_t)
{
    note("default " + std::to_string(window) + " " + d_.messageName(message));
    return 0;
}

uint16_t SimProcess::registerClass(const char* className, uint32_t classStyle, Proc proc, Module)
{
    note(std::string("registerclass ") + className + " " + hex(classStyle) + " " + procName(proc));
    // A class name can be registered once for the whole desktop, so a second attempt fails, from
    // another process too.
    if (d_.failRegisterClass || d_.registeredClasses.count(className))
        return 0;
    d_.registeredClasses.insert(className);
    // The name is already in the set when its size is read, so the first atom is 0xC001 and
    // success is never 0.
    return 0xC000 + static_cast<uint16_t>(d_.registeredClasses.size());
}

Handle SimProcess::createWindowEx(uint32_t exStyle, const char* className, const char* title, uint32_t style,
                                  int32_t x, int32_t y, int32_t width, int32_t height, Handle parent, Module)
{
    note(std::string("create ") + className + " \"" + title + "\" " + hex(exStyle) + " " + hex(style) + " "
         + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " + std::to_string(height)
         + " " + std::to_string(parent));
    if (!d_.registeredClasses.count(className))
        return 0;
    // Position and parent go into the log only. The window is stored as top-level with an empty
    // rectangle, so windowAt does not find it.
    return d_.addWindow(className, style, Rect{}, 0, pid_);
}

Handle SimProcess::getParent(Handle window)
{
    return d_.exists(window) ? d_.window(window).parent : 0;
}

std::string SimProcess::getClassName(Handle window, uint32_t room)
{
    if (!d_.exists(window) || room == 0)
        return {};
    // A name that does not fit is cut: a room of 40 leaves 39 characters.
    return d_.window(window).className.substr(0, room - 1);
}

int32_t SimProcess::getWindowLong(Handle window, int32_t index)
{
    if (!d_.exists(window) || index != GWL_STYLE)
        return 0;
    return static_cast<int32_t>(d_.window(window).style);
}

bool SimProcess::getWindowRect(Handle window, Rect* rect)
{
    if (!d_.exists(window))
        return false;
    *rect = d_.window(window).rect;
    return true;
}

void SimProcess::enumChildWindows(Handle parent, const std::function<bool(Handle)>& visit)
{
    // Depth first, in creation order, like the real enumeration.
    std::function<bool(Handle)> walk = [&](Handle p) {
        for (Handle c : d_.children(p)) {
            // A refusal at any depth ends the whole walk, because each level passes false up to
            // the one above.
            if (!visit(c) || !walk(c))
                return false;
        }
        return true;
    };
    walk(parent);
}

Handle SimProcess::setFocus(Handle window)
{
    note("focus " + std::to_string(window));
    const Handle before = d_.focus;
    d_.focus = window;
    return before;
}

bool SimProcess::setForegroundWindow(Handle window)
{
    note("foreground " + std::to_string(window));
    // An unknown window leaves the foreground as it was, though the attempt has been noted.
    if (!d_.exists(window))
        return false;
    d_.foreground = window;
    return true;
}

Handle SimProcess::setCapture(Handle window)
{
    note("capture " + std::to_string(window));
    const Handle before = d_.capture;
    d_.capture = window;
    return before;
}

bool SimProcess::releaseCapture()
{
    note("releasecapture");
    d_.capture = 0;
    return true;
}

uint32_t SimProcess::winExec(const std::string& commandLine, uint32_t show)
{
    note("exec " + commandLine + " " + std::to_string(show));
    // WinExec reports success by a value above 31.
    return 33;
}

// Only notes the wait, so the caller goes on at once.
void SimProcess::sleep(uint32_t milliseconds) { note("sleep " + std::to_string(milliseconds)); }

}  // namespace wheelhook::sim
