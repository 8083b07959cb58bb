/*
 * Carries out the core's system requests with real Windows calls, converting arguments on the way
 * in and results on the way out. The adapter keeps no state of its own: handles travel as 32-bit
 * numbers and are widened again just before use. Registration closes a circle, because the hook
 * and window procedures handed to Windows are the exports, which pass events to the library, which
 * in turn calls back through this adapter. Creating the shared block takes the most work, since
 * its access list has to be built first.
 */
#include "wheelhook/win32/Win32Api.h"

#include "wheelhook/win32/Exports.h"

#include <aclapi.h>

namespace wheelhook::win32 {

namespace {

// User handles are 32-bit significant; they widen by sign extension, as the system does.
HWND hwnd(Handle h) { return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(h))); }
Handle handleOf(HWND h) { return static_cast<Handle>(reinterpret_cast<uintptr_t>(h)); }
// Kernel handles also have only 32 significant bits, so the same narrowing and sign extension
// serve mappings.
HANDLE kernelHandle(Handle h) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(static_cast<int32_t>(h))); }
HHOOK hook(Handle h) { return reinterpret_cast<HHOOK>(static_cast<intptr_t>(static_cast<int32_t>(h))); }

// Translates the core's platform-neutral names into exported addresses. WheelWindow is a window
// procedure and no hook, so it yields null, and installing a hook with a null procedure in this
// way fails.
HOOKPROC hookProc(Proc proc)
{
    switch (proc) {
    case Proc::Mouse: return MouseProc;
    case Proc::SysMsgFilter: return SysMsgHookProc;
    case Proc::LowLevelMouse: return LowLevelMouseProc;
    case Proc::LowLevelMouse5: return LowLevelMouseProc5;
    case Proc::WheelWindow: break;
    }
    return nullptr;
}

// The LPARAM carries the address of the caller's function object. That is sound because
// EnumChildWindows finishes before it returns, while the object still exists. A false answer from
// the visitor ends the enumeration.
BOOL CALLBACK visitChild(HWND child, LPARAM param)
{
    const auto& visit = *reinterpret_cast<const std::function<bool(Handle)>*>(param);
    return visit(handleOf(child)) ? TRUE : FALSE;
}

}  // namespace

void Win32Api::disableThreadLibraryCalls(Module module)
{
    DisableThreadLibraryCalls(reinterpret_cast<HMODULE>(module));
}

bool Win32Api::getVersionEx(bool extended, VersionInfo* info)
{
    OSVERSIONINFOEXW v{};
    // The size field tells Windows which form of the structure it gets. The extended one begins
    // with the same members as the basic one, so one variable and a cast serve both. On failure
    // the caller's info is left untouched.
    v.dwOSVersionInfoSize = extended ? sizeof(OSVERSIONINFOEXW) : sizeof(OSVERSIONINFOW);
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&v)))
        return false;
    *info = VersionInfo{v.dwPlatformId, v.dwMajorVersion, v.dwMinorVersion};
    return true;
}

uint32_t Win32Api::registerWindowMessage(const char* name) { return RegisterWindowMessageA(name); }

std::string Win32Api::getModuleFileName(Module module, uint32_t room)
{
    // The smaller of room and the buffer size limits the call. The string is built from the
    // returned length, so a failure gives an empty string and a path that does not fit comes back
    // cut short.
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(reinterpret_cast<HMODULE>(module), path,
                                       room < sizeof path ? room : static_cast<DWORD>(sizeof path));
    return std::string(path, n);
}

uint32_t Win32Api::getCurrentProcessId() { return GetCurrentProcessId(); }

std::string Win32Api::getSystemDirectory()
{
    char dir[MAX_PATH + 1] = {};
    const UINT n = GetSystemDirectoryA(dir, MAX_PATH);
    // When the buffer is too small the call returns the size it needs, not a length copied, so a
    // value of MAX_PATH or more must not be used to read dir. That case and failure both give an
    // empty string.
    return n && n < MAX_PATH ? std::string(dir, n) : std::string();
}

int32_t Win32Api::getSystemMetrics(int32_t index) { return GetSystemMetrics(index); }

// Created with an access list that names the current user alone, so no other user's process can
// read or change what the host wrote. Without that list the block is not made at all.
Handle Win32Api::createFileMapping(const char* name, uint32_t size, bool* existed)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return 0;
    // Holds the TOKEN_USER structure and, behind it, the SID it points to. sid below therefore
    // points into this buffer, which has to live until the access list is filled.
    alignas(8) unsigned char userBuf[256];
    DWORD len = 0;
    const BOOL gotUser = GetTokenInformation(token, TokenUser, userBuf, sizeof userBuf, &len);
    CloseHandle(token);
    if (!gotUser)
        return 0;
    PSID sid = reinterpret_cast<TOKEN_USER*>(userBuf)->User.Sid;
    alignas(8) unsigned char aclBuf[256];
    // An access entry ends in a DWORD that marks where the SID begins, so that DWORD is subtracted
    // to avoid counting it twice. A 28-byte SID needs 8 + 12 - 4 + 28 = 44 bytes.
    const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(sid);
    if (aclSize > sizeof aclBuf)
        return 0;
    ACL* acl = reinterpret_cast<ACL*>(aclBuf);
    SECURITY_DESCRIPTOR sd;
    // The descriptor only points at the list, so both must stay on the stack until the mapping is
    // created. TRUE marks the list as present.
    if (!InitializeAcl(acl, aclSize, ACL_REVISION) || !AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid)
        || !InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION)
        || !SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE))
        return 0;
    SECURITY_ATTRIBUTES sa{sizeof sa, &sd, FALSE};
    // INVALID_HANDLE_VALUE asks for memory backed by the paging file. An existing name also yields
    // a valid handle, told apart only by the last error, which must be read before another call
    // can change it. The early returns above leave existed unwritten.
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, &sa, PAGE_READWRITE, 0, size, name);
    *existed = mapping && GetLastError() == ERROR_ALREADY_EXISTS;
    return static_cast<Handle>(reinterpret_cast<uintptr_t>(mapping));
}

void* Win32Api::mapViewOfFile(Handle mapping, uint32_t size)
{
    return MapViewOfFile(kernelHandle(mapping), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, size);
}

bool Win32Api::unmapViewOfFile(void* view) { return UnmapViewOfFile(view); }
bool Win32Api::closeHandle(Handle object) { return CloseHandle(kernelHandle(object)); }

Handle Win32Api::setWindowsHookEx(int32_t idHook, Proc proc, Module module, uint32_t threadId)
{
    // Thread 0 asks for a hook on all threads of the desktop. Failure comes back as handle 0.
    HHOOK h = SetWindowsHookExA(idHook, hookProc(proc), reinterpret_cast<HINSTANCE>(module), threadId);
    return static_cast<Handle>(reinterpret_cast<uintptr_t>(h));
}

bool Win32Api::unhookWindowsHookEx(Handle h) { return UnhookWindowsHookEx(hook(h)); }

intptr_t Win32Api::callNextHookEx(Handle h, int32_t code, uintptr_t wParam, intptr_t lParam)
{
    return CallNextHookEx(hook(h), code, wParam, lParam);
}

void Win32Api::mouseEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uint32_t extra)
{
    mouse_event(flags, static_cast<DWORD>(dx), static_cast<DWORD>(dy), data, extra);
}

void Win32Api::keybdEvent(uint8_t vk, uint8_t scan, uint32_t flags, uint32_t extra)
{
    keybd_event(vk, scan, flags, extra);
}

bool Win32Api::setCursorPos(int32_t x, int32_t y) { return SetCursorPos(x, y); }

Point Win32Api::getCursorPos()
{
    // Zeroed first, so a failed query gives the point 0, 0 and not stack contents.
    POINT p{};
    GetCursorPos(&p);
    return Point{p.x, p.y};
}

int16_t Win32Api::getKeyState(int32_t vk) { return GetKeyState(vk); }
uint32_t Win32Api::mapVirtualKey(uint32_t code, uint32_t mapType) { return MapVirtualKeyA(code, mapType); }

bool Win32Api::postMessage(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return PostMessageA(hwnd(window), message, wParam, lParam);
}

intptr_t Win32Api::sendMessage(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return SendMessageA(hwnd(window), message, wParam, lParam);
}

void Win32Api::postQuitMessage(int32_t exitCode) { PostQuitMessage(exitCode); }

intptr_t Win32Api::defWindowProc(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return DefWindowProcA(hwnd(window), message, wParam, lParam);
}

// The requested procedure is ignored, as WheelWndProc is the one window procedure exported here.
// The result is the class atom, or 0 on failure.
uint16_t Win32Api::registerClass(const char* className, uint32_t classStyle, Proc, Module instance)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = WheelWndProc;
    wc.hInstance = reinterpret_cast<HINSTANCE>(instance);
    wc.lpszClassName = className;
    return RegisterClassExA(&wc);
}

Handle Win32Api::createWindowEx(uint32_t exStyle, const char* className, const char* title, uint32_t style,
                                int32_t x, int32_t y, int32_t width, int32_t height, Handle parent, Module instance)
{
    return handleOf(CreateWindowExA(exStyle, className, title, style, x, y, width, height, hwnd(parent), nullptr,
                                    reinterpret_cast<HINSTANCE>(instance), nullptr));
}

Handle Win32Api::windowFromPoint(Point point) { return handleOf(WindowFromPoint(POINT{point.x, point.y})); }
Handle Win32Api::getParent(Handle window) { return handleOf(GetParent(hwnd(window))); }

std::string Win32Api::getClassName(Handle window, uint32_t room)
{
    char name[128] = {};
    // The size passed includes the terminator, so at most 127 characters fit, or room - 1 if that
    // is less; longer names are cut. Failure gives an empty string.
    const int n = GetClassNameA(hwnd(window), name, room < sizeof name ? static_cast<int>(room) : int(sizeof name));
    return std::string(name, n > 0 ? n : 0);
}

int32_t Win32Api::getWindowLong(Handle window, int32_t index) { return GetWindowLongA(hwnd(window), index); }

bool Win32Api::getWindowRect(Handle window, Rect* rect)
{
    RECT r{};
    // On failure the caller's rectangle keeps its old contents.
    if (!GetWindowRect(hwnd(window), &r))
        return false;
    *rect = Rect{r.left, r.top, r.right, r.bottom};
    return true;
}

void Win32Api::enumChildWindows(Handle parent, const std::function<bool(Handle)>& visit)
{
    EnumChildWindows(hwnd(parent), visitChild, reinterpret_cast<LPARAM>(&visit));
}

bool Win32Api::isWindow(Handle window) { return window && IsWindow(hwnd(window)); }
bool Win32Api::isZoomed(Handle window) { return IsZoomed(hwnd(window)); }
bool Win32Api::isIconic(Handle window) { return IsIconic(hwnd(window)); }
Handle Win32Api::getFocus() { return handleOf(GetFocus()); }
Handle Win32Api::setFocus(Handle window) { return handleOf(SetFocus(hwnd(window))); }
Handle Win32Api::getForegroundWindow() { return handleOf(GetForegroundWindow()); }
bool Win32Api::setForegroundWindow(Handle window) { return SetForegroundWindow(hwnd(window)); }
Handle Win32Api::setCapture(Handle window) { return handleOf(SetCapture(hwnd(window))); }
bool Win32Api::releaseCapture() { return ReleaseCapture(); }

// WinExec signals success with a value above 31; smaller values are error codes and pass through
// unchanged.
uint32_t Win32Api::winExec(const std::string& commandLine, uint32_t show) { return WinExec(commandLine.c_str(), show); }
void Win32Api::sleep(uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace wheelhook::win32
