// The DLL's entry point and exports: each one hands over to the core.
#include "wheelhook/win32/Exports.h"

#include "wheelhook/core/Library.h"
#include "wheelhook/win32/Win32Api.h"

namespace {

// Must stay declared before library, which is built from it: globals in one source file are
// constructed in order of declaration and destroyed in reverse, so the interface outlives its
// user.
wheelhook::win32::Win32Api api;
wheelhook::Library library(api);

wheelhook::Handle handleOf(HWND h) { return static_cast<wheelhook::Handle>(reinterpret_cast<uintptr_t>(h)); }
// Restores a full-width handle by sign extension: 0x80001234 becomes 0xFFFFFFFF80001234 in a
// 64-bit process, and zero stays the null window.
HWND hwnd(wheelhook::Handle h) { return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(h))); }

}  // namespace

// A FALSE answer to process attach makes the load fail. The system then sends process detach at
// once, so detach() can run after an attach() that gave up. Thread notifications need no work.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        return library.attach(reinterpret_cast<wheelhook::Module>(instance)) ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
        library.detach();
        return TRUE;
    default:
        return TRUE;
    }
}

HWND WINAPI CreateWheelWindow(HINSTANCE instance, HWND parent)
{
    return hwnd(library.createWheelWindow(reinterpret_cast<wheelhook::Module>(instance), handleOf(parent)));
}

LONG WINAPI DoAutoDown(LONG count) { return library.doAutoDown(count); }
LONG WINAPI DoAutoLeft(LONG count) { return library.doAutoLeft(count); }
LONG WINAPI DoAutoRight(LONG count) { return library.doAutoRight(count); }
LONG WINAPI DoAutoUp(LONG count) { return library.doAutoUp(count); }
int32_t* WINAPI GetMapFilePointer() { return library.mapFilePointer(); }
LONG WINAPI InstallHook(LONG on) { return library.installHook(on); }

LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam)
{
    // Stays at its default values when the code is negative or there is no structure; the core
    // still gets the call, with the raw lParam for the next hook in the chain.
    wheelhook::MouseHookInfo info;
    if (code >= 0 && lParam) {
        const auto* m = reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(lParam);
        info.pt = wheelhook::Point{m->pt.x, m->pt.y};
        info.window = handleOf(m->hwnd);
        info.hitTest = m->wHitTestCode;
        info.extraInfo = static_cast<uint32_t>(m->dwExtraInfo);
        info.mouseData = m->mouseData;
    }
    return library.mouseProc(code, wParam, info, lParam);
}

LRESULT CALLBACK SysMsgHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    // A null lParam reaches the core as message 0.
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    return library.sysMsgHookProc(code, wParam, msg ? msg->message : 0, lParam);
}

// Both low-level procedures unpack their event here and differ only in the core method they call.
// mouseData is passed unsplit: a wheel notch of -120 arrives as 0xFF880000, with the amount in the
// high word.
static wheelhook::LowLevelMouseInfo lowLevelInfo(int code, LPARAM lParam)
{
    wheelhook::LowLevelMouseInfo info;
    if (code >= 0 && lParam) {
        const auto* m = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        info.pt = wheelhook::Point{m->pt.x, m->pt.y};
        info.mouseData = m->mouseData;
        info.flags = m->flags;
        info.time = m->time;
        info.extraInfo = static_cast<uint32_t>(m->dwExtraInfo);
    }
    return info;
}

LRESULT CALLBACK LowLevelMouseProc(int code, WPARAM wParam, LPARAM lParam)
{
    return library.lowLevelMouseProc(code, wParam, lowLevelInfo(code, lParam), lParam);
}

LRESULT CALLBACK LowLevelMouseProc5(int code, WPARAM wParam, LPARAM lParam)
{
    return library.lowLevelMouseProc5(code, wParam, lowLevelInfo(code, lParam), lParam);
}

LRESULT CALLBACK WheelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return library.wheelWndProc(handleOf(window), message, wParam, lParam);
}
