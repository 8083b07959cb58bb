// Host of the Wine smoke tests: loads wheelhook32.dll as a real host would, writes the settings
// block through GetMapFilePointer, installs the hooks and plays input at the target window.
// Usage: wh_host DLL COMMAND [ARGS]. Every wait is bounded; the result is printed, one fact a line.
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using InstallHookFn = LONG(WINAPI*)(LONG);
using GetMapFilePointerFn = int32_t*(WINAPI*)();
using DoAutoFn = LONG(WINAPI*)(LONG);
using CreateWheelWindowFn = HWND(WINAPI*)(HINSTANCE, HWND);

// Sorted by ordinal, counting from 1: InstallHook at index 6 must be ordinal 7. checkOrdinals()
// depends on this order.
const char* const kExports[] = {"CreateWheelWindow", "DoAutoDown", "DoAutoLeft", "DoAutoRight",
                                "DoAutoUp", "GetMapFilePointer", "InstallHook", "LowLevelMouseProc5",
                                "LowLevelMouseProc", "MouseProc", "SysMsgHookProc", "WheelWndProc"};

HMODULE dll = nullptr;
HWND hostWindow = nullptr;

// Flushes after each line, so that output sent to a pipe appears at once and the lines of the host
// and of the reader process keep their order.
void say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    std::fflush(stdout);
}

// Runs the message loop for the given time: the low-level hooks run in this thread, and the host
// window receives the library's notifications here.
void pump(DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    for (;;) {
        const DWORD now = GetTickCount();
        // The signed difference stays right when the tick counter wraps: with end at 0x10 and now
        // at 0xFFFFFFF0 it is 32, so 32 milliseconds remain.
        if (static_cast<LONG>(end - now) <= 0)
            return;
        // Wakes early for new input, after which the loop works out the remaining time again. The
        // queue must be emptied each time, since this wait does not report messages that were
        // already seen and left there.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Prints the messages of this range with their offset from WM_USER, so a test can match them
    // as text; others get the default handling.
    if (message >= WM_USER + 1100 && message <= WM_USER + 1120) {
        say("host WM_USER+%u %lu %ld", message - WM_USER, static_cast<unsigned long>(wParam),
            static_cast<long>(lParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void makeHostWindow()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = hostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "WheelHost";
    RegisterClassA(&wc);
    // Created without the visible style, so it never covers the target; it exists to receive
    // messages.
    hostWindow = CreateWindowExA(0, "WheelHost", "Wheel host", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 wc.hInstance, nullptr);
}

HWND waitForTarget()
{
    // Gives up after 300 rounds of 100 milliseconds, about 30 seconds, and returns null. Pumping
    // while it waits keeps this thread's messages moving.
    for (int i = 0; i < 300; ++i) {
        if (HWND w = FindWindowA("WheelTarget", nullptr); w && IsWindowVisible(w))
            return w;
        pump(100);
    }
    return nullptr;
}

// Sends one event with no movement, so the pointer stays where aimAt() put it. data is the wheel
// amount, and 0 for buttons.
void input(DWORD flags, DWORD data)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    in.mi.mouseData = data;
    SendInput(1, &in, sizeof in);
}

// Points the pointer at the target's client area and brings it to the front.
bool aimAt(HWND target)
{
    RECT r;
    GetWindowRect(target, &r);
    SetForegroundWindow(target);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Gives the activation and the pointer move time to take effect before the position is read
    // back. The check needs the target itself under the pointer; a child window there counts as a
    // miss.
    pump(500);
    POINT p;
    GetCursorPos(&p);
    return WindowFromPoint(p) == target;
}

// An export by name as the function type it has. GetProcAddress hands every export back as one
// generic pointer type; going through void* says the cast is meant.
template <typename Fn>
Fn exported(const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

int32_t* block()
{
    auto get = exported<GetMapFilePointerFn>("GetMapFilePointer");
    // Null if the export is absent or the library has no block to give; callers test for it before
    // touching a slot.
    return get ? get() : nullptr;
}

LONG installHook(LONG on)
{
    return exported<InstallHookFn>("InstallHook")(on);
}

// Looks each export up twice, by name and by number, and requires the same address. The first
// mismatch is printed and ends the check with 1.
int checkOrdinals()
{
    for (int i = 0; i < 12; ++i) {
        FARPROC byName = GetProcAddress(dll, kExports[i]);
        FARPROC byOrdinal = GetProcAddress(dll, MAKEINTRESOURCEA(i + 1));
        if (!byName || byName != byOrdinal) {
            say("ordinal %d does not lead to %s", i + 1, kExports[i]);
            return 1;
        }
    }
    say("ordinals ok");
    return 0;
}

int showVersion(const char* path)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    // A resource larger than this buffer is reported in the same way as an absent one.
    static char data[8192];
    if (!size || size > sizeof data || !GetFileVersionInfoA(path, 0, size, data)) {
        say("no version resource");
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    if (VerQueryValueA(data, "\\", reinterpret_cast<void**>(&fixed), &len) && fixed)
        say("fixed %u.%u.%u.%u %u.%u.%u.%u", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
            HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS), HIWORD(fixed->dwProductVersionMS),
            LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
            LOWORD(fixed->dwProductVersionLS));
    WORD* translation = nullptr;
    // The value is an array of language and code page pairs; four bytes are needed before both
    // words of the first pair can be read.
    if (VerQueryValueA(data, "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &len) && len >= 4)
        say("translation %04x %u", translation[0], translation[1]);
    for (const char* key : {"FileDescription", "FileVersion", "ProductVersion", "InternalName", "OriginalFilename",
                            "CompanyName", "ProductName"}) {
        char query[128];
        // The strings are looked up under one fixed table name, whatever the translation entry
        // says. A missing key is printed as such and does not change the result.
        std::snprintf(query, sizeof query, "\\StringFileInfo\\040904b0\\%s", key);
        char* value = nullptr;
        if (VerQueryValueA(data, query, reinterpret_cast<void**>(&value), &len))
            say("%s=%s", key, value ? value : "");
        else
            say("%s missing", key);
    }
    return 0;
}

// A second process: prints what it finds in the block.
int readBlock()
{
    int32_t* slots = block();
    if (!slots) {
        say("no block");
        return 1;
    }
    // With the parent's writes in view this prints slot2=1 slot7=3 slot26=4660, the values set by
    // writeAndSpawnReader().
    say("reader slot2=%d slot7=%d slot26=%d", slots[2], slots[7], slots[26]);
    return 0;
}

int writeAndSpawnReader(const char* self, const char* dllPath)
{
    int32_t* slots = block();
    if (!slots) {
        say("no block");
        return 1;
    }
    // Read before the writes below, so the line shows what loading the library left in the slot.
    say("host sees slot7=%d before writing", slots[7]);
    slots[2] = 1;
    slots[7] = 3;
    slots[26] = 4660;
    // Room for two full paths, plus the quotes, spaces, command word and terminator.
    char command[2 * MAX_PATH + 32];
    std::snprintf(command, sizeof command, "\"%s\" \"%s\" read", self, dllPath);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Handles are inherited so that the reader can print to the same redirected output.
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        say("cannot start the reader");
        return 1;
    }
    // Waits at most a minute. After a timeout the exit code would only say that the process is
    // still running, so the wait result is tested before the code is used. This process keeps the
    // library loaded meanwhile, which keeps the named block alive.
    const DWORD waited = WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (waited != WAIT_OBJECT_0) {
        say("reader did not finish");
        return 1;
    }
    return static_cast<int>(code);
}

// Sets the block for the scenario, installs the hooks and plays the input at the target.
int play(const char* scenario)
{
    int32_t* slots = block();
    if (!slots) {
        say("no block");
        return 1;
    }
    makeHostWindow();
    // The low half counts buttons and the high half wheels, giving 0x10003.
    slots[0] = 3 | (1 << 16);  // three buttons, one wheel
    slots[2] = 1;              // wheel enabled
    slots[7] = 3;              // three lines a notch
    // The slot takes the low 32 bits, which are all the significant ones in a window handle.
    slots[26] = static_cast<int32_t>(reinterpret_cast<intptr_t>(hostWindow));
    HWND target = waitForTarget();
    if (!target) {
        say("no target window");
        return 1;
    }
    // The settings are in the block before any hook can run. The second call below, with no
    // removal in between, shows the answer to a repeated install.
    const LONG installed = installHook(1);
    say("InstallHook(1) %s", installed ? "nonzero" : "0");
    say("InstallHook(1) again %ld", static_cast<long>(installHook(1)));
    // A miss is only reported; the scenario still plays.
    if (!aimAt(target))
        say("pointer is not over the target");

    if (!std::strcmp(scenario, "wheel")) {
        // A negative amount turns the wheel towards the user by one notch. The pump afterwards is
        // essential, as low-level hooks are called through this thread's message loop.
        input(MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA));
        pump(3000);
    } else if (!std::strcmp(scenario, "wheel-off")) {
        // Changed after the hooks went in, so this plays a setting altered while they are active.
        slots[2] = 0;
        input(MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA));
        pump(3000);
    } else if (!std::strcmp(scenario, "enter")) {
        slots[21] = 13;  // the middle button presses Enter
        input(MOUSEEVENTF_MIDDLEDOWN, 0);
        input(MOUSEEVENTF_MIDDLEUP, 0);
        pump(3000);
    } else if (!std::strcmp(scenario, "horizontal-mode")) {
        slots[21] = 62;  // wheel to horizontal
        input(MOUSEEVENTF_MIDDLEDOWN, 0);
        input(MOUSEEVENTF_MIDDLEUP, 0);
        // Lets the click take effect before the wheel turns; the pump after the notch likewise
        // separates it from the second click.
        pump(2000);
        input(MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA));
        pump(2000);
        input(MOUSEEVENTF_MIDDLEDOWN, 0);
        input(MOUSEEVENTF_MIDDLEUP, 0);
        pump(2000);
    } else if (!std::strcmp(scenario, "autoscroll")) {
        slots[21] = 100;  // auto-scroll
        input(MOUSEEVENTF_MIDDLEDOWN, 0);
        input(MOUSEEVENTF_MIDDLEUP, 0);
        pump(2000);
        // Calls the export directly between the two clicks, while the mode is meant to be on, and
        // prints what it returns.
        say("DoAutoDown %ld", static_cast<long>(exported<DoAutoFn>("DoAutoDown")(2)));
        pump(2000);
        input(MOUSEEVENTF_MIDDLEDOWN, 0);  // ends auto-scroll
        input(MOUSEEVENTF_MIDDLEUP, 0);
        pump(2000);
    } else {
        say("unknown scenario %s", scenario);
    }
    // Reached by unknown scenarios too, so the hooks are taken out before the target is asked to
    // close.
    say("InstallHook(0) %ld", static_cast<long>(installHook(0)));
    PostMessageA(target, WM_CLOSE, 0, 0);
    pump(300);
    return 0;
}

int wheelWindow()
{
    auto create = exported<CreateWheelWindowFn>("CreateWheelWindow");
    HWND w = create(GetModuleHandleA(nullptr), nullptr);
    say("CreateWheelWindow %s", w ? "window" : "none");
    WNDCLASSA wc{};
    // Window classes are found by name and module, so the lookup uses the same module that was
    // passed to create().
    say("MouseZ class %s", GetClassInfoA(GetModuleHandleA(nullptr), "MouseZ", &wc) ? "registered" : "not registered");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means a wrong command line, 1 a failed step.
    if (argc < 3) {
        say("usage: wh_host DLL COMMAND");
        return 2;
    }
    // Loading runs the library's process attach, so the block is set up, or the load has failed,
    // before a command starts.
    dll = LoadLibraryA(argv[1]);
    if (!dll) {
        say("LoadLibrary failed: %lu", GetLastError());
        return 1;
    }
    const char* command = argv[2];
    if (!std::strcmp(command, "ordinals"))
        return checkOrdinals();
    if (!std::strcmp(command, "version"))
        return showVersion(argv[1]);
    if (!std::strcmp(command, "read"))
        return readBlock();
    if (!std::strcmp(command, "block"))
        return writeAndSpawnReader(argv[0], argv[1]);
    if (!std::strcmp(command, "wheelwindow"))
        return wheelWindow();
    // Without a scenario name this falls through to the unknown command message.
    if (!std::strcmp(command, "play") && argc > 3)
        return play(argv[3]);
    say("unknown command %s", command);
    return 2;
}
