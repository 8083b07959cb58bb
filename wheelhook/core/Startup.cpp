// Library start-up: the system and program kinds, and the two shared blocks.
#include "wheelhook/core/Constants.h"
#include "wheelhook/core/Library.h"

#include <cctype>

namespace wheelhook {

// The platform decides first, because version 4.0 means Windows 95 on one and NT 4 on the other.
// Version 4.10 of the first line gives OsWin98; NT 6.1 gives OsWinXP.
int32_t osKindFor(const VersionInfo& v)
{
    if (v.platformId == win::VER_PLATFORM_WIN32_WINDOWS && v.major == 4) {
        switch (v.minor) {
        case 0: return OsWin95;
        case 10: return OsWin98;
        case 90: return OsWinME;
        default: return OsOther;
        }
    }
    if (v.platformId == win::VER_PLATFORM_WIN32_NT) {
        if (v.major <= 4)
            return OsNT4;
        if (v.major == 5 && v.minor == 0)
            return OsWin2000;
        // Every later NT system takes the wheel delta from the mouse data and has the
        // low-level hooks, just as XP does.
        return OsWinXP;
    }
    return OsOther;
}

// Compares the bare program name without regard to case, so a path ending in \WinWord.exe gives
// ProcWord.
int32_t processKindFor(const std::string& path)
{
    std::string upper;
    for (char c : path)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Drive and folder end at the last separator; the extension starts at the last dot after it.
    size_t start = upper.find_last_of("\\/:");
    start = start == std::string::npos ? 0 : start + 1;
    size_t dot = upper.find_last_of('.');
    // A dot before the start belongs to a folder. In C:\app.v2\excel the name starts at 10 and the
    // dot is at 6, so the whole rest is the name.
    std::string name = upper.substr(start, dot == std::string::npos || dot < start ? std::string::npos : dot - start);
    if (name == "WINWORD")
        return ProcWord;
    if (name == "EXCEL")
        return ProcExcel;
    if (name == "NETSCP6")
        return ProcNetscape6;
    if (name == "RUNDLL32")
        return ProcRundll32;
    return ProcOther;
}

int32_t Library::setting(int slot) const
{
    // Before attach, after detach and for a slot out of range the answer is 0, so callers need no
    // check of their own.
    if (!proc_.mapFilePtr || slot < 0 || slot >= SlotCount)
        return 0;
    // The host writes the block while hooks read it: read each slot afresh, as one word.
    return static_cast<const volatile int32_t*>(proc_.mapFilePtr)[slot];
}

// On failure no handle stays open and *handle is 0. *created tells whether this call made the
// block and its first values are still to be set.
bool Library::openBlock(const char* name, uint32_t size, Handle* handle, void** view, bool* created)
{
    bool existed = false;
    *handle = api_.createFileMapping(name, size, &existed);
    if (!*handle)
        return false;
    *view = api_.mapViewOfFile(*handle, size);
    if (!*view) {
        api_.closeHandle(*handle);
        *handle = 0;
        return false;
    }
    *created = !existed;
    return true;
}

// Skips whatever is already null or zero, so it may run on a block that was never opened or is
// already closed.
void Library::closeBlock(Handle* handle, void** view)
{
    if (*view)
        api_.unmapViewOfFile(*view);
    *view = nullptr;
    if (*handle)
        api_.closeHandle(*handle);
    *handle = 0;
}

bool Library::attach(Module module)
{
    api_.disableThreadLibraryCalls(module);

    void* sharedView = nullptr;
    bool created = false;
    if (!openBlock(kSharedStateName, sizeof(SharedState), &proc_.sharedHandle, &sharedView, &created))
        return false;
    proc_.shared = static_cast<SharedState*>(sharedView);
    SharedState& s = *proc_.shared;
    // Only the process that made the block sets these; a later one would overwrite values already
    // in use. The other fields start at zero.
    if (created) {
        s.vertThreshold = 1;
        s.horzThreshold = 1;
        s.vertStep = 1;
        s.horzStep = 1;
    }

    // The kind is shared, so the first process to find it spares the others the query. While it is
    // still OsOther, each new process tries again.
    if (s.osKind == OsOther) {
        VersionInfo v;
        if (api_.getVersionEx(true, &v) || api_.getVersionEx(false, &v))
            s.osKind = osKindFor(v);
    }
    // Elsewhere these ids stay 0, which wheelWndProc takes as not registered.
    if (s.osKind == OsWin95) {
        proc_.msgRoll = api_.registerWindowMessage("MSWHEEL_ROLLMSG");
        proc_.msgWheelSupport = api_.registerWindowMessage("MSH_WHEELSUPPORT_MSG");
        proc_.msgScrollLines = api_.registerWindowMessage("MSH_SCROLL_LINES_MSG");
    }
    proc_.processKind = processKindFor(api_.getModuleFileName(0, 260));
    proc_.moduleInstance = module;

    void* settingsView = nullptr;
    if (!openBlock(kSettingsBlockName, kSettingsBlockSize, &proc_.mapFileHandle, &settingsView, &created)) {
        // closeBlock clears only this local copy, so the field is reset by hand. The state block
        // must be given up here because a failed attach may keep nothing open.
        void* v = proc_.shared;
        closeBlock(&proc_.sharedHandle, &v);
        proc_.shared = nullptr;
        proc_.moduleInstance = 0;
        return false;
    }
    proc_.mapFilePtr = static_cast<int32_t*>(settingsView);
    return true;
}

// Also fits a library that never attached. Afterwards setting() answers 0, but shared() has no
// block to refer to and must not be called.
void Library::detach()
{
    proc_.moduleInstance = 0;
    void* v = proc_.mapFilePtr;
    closeBlock(&proc_.mapFileHandle, &v);
    proc_.mapFilePtr = nullptr;
    v = proc_.shared;
    closeBlock(&proc_.sharedHandle, &v);
    proc_.shared = nullptr;
}

}  // namespace wheelhook
