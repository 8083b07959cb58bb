/*
 * Builds a simulated Windows desktop of a chosen version, runs one process on it with the library
 * loaded, and turns the desktop's action log into string lists that can be compared. A test calls
 * the library directly, then drains the log with take and compares it with the expected lines, so
 * each drain covers what happened since the one before.
 */
#pragma once
// A simulated desktop with the host's process loaded, for the hook library's tests.
#include "wheelhook/core/Constants.h"
#include "wheelhook/sim/SimDesktop.h"

#include <QStringList>
#include <QTest>

#include <memory>

namespace wheelhook::test {

using namespace wheelhook::win;
using sim::SimDesktop;
using sim::SimProcess;

inline QStringList toList(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& l : lines)
        out << QString::fromStdString(l);
    return out;
}

inline QStringList repeat(int n, const QString& line)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << line;
    return out;
}

struct Desk {
    // Declared before proc because the process is built on this desktop and has to be destroyed
    // first.
    SimDesktop desktop;
    std::unique_ptr<SimProcess> proc;

    // The desktop as a given system, with one process running the named program.
    explicit Desk(uint32_t platform = VER_PLATFORM_WIN32_NT, uint32_t major = 5, uint32_t minor = 1,
                  const char* exe = "C:\\Program Files\\App\\APP.EXE")
    {
        desktop.setVersion(platform, major, minor);
        proc = std::make_unique<SimProcess>(desktop, 1, exe);
        if (!proc->load())
            qFatal("the library did not load");
        // Drops whatever loading logged, so tests see their own actions only.
        desktop.take();
    }

    Library& lib() { return proc->lib(); }
    SharedState& shared() { return proc->shared(); }
    void set(int slot, int32_t value) { proc->setSlot(slot, value); }
    QStringList take() { return toList(desktop.take()); }
    Handle window(const char* cls, uint32_t style = WS_VISIBLE, Rect r = {0, 0, 400, 300}, Handle parent = 0)
    {
        return desktop.addWindow(cls, style, r, parent, 1);
    }
    static QString n(Handle h) { return QString::number(h); }
};

}  // namespace wheelhook::test
