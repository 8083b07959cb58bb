#pragma once
// Progress windows for tests of long work: one whose Cancel is pressed once `stopAt` steps are
// done, and one that calls the test's hook at every step; and long work cut off part-way.

#include "platform/ui/Progress.h"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class StopAfter : public ui::Progress {
public:
    explicit StopAfter(qint64 stopAt) : m_stopAt(stopAt) {}
    bool advance(qint64 done) override { return done < m_stopAt; }

private:
    qint64 m_stopAt;
};

// The hook gets the steps done so far; its false is a Cancel.
class ProgressHook : public ui::Progress {
public:
    explicit ProgressHook(std::function<bool(qint64)> hook) : m_hook(std::move(hook)) {}
    bool advance(qint64 done) override { return m_hook(done); }

private:
    std::function<bool(qint64)> m_hook;
};

// Runs `work` in a child process that is killed (as by kill -9 or a power cut) once its progress
// has done `stopAt` steps; true when it ended so.
inline bool killedAtStep(qint64 stopAt, const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ui::setProgressFactory([stopAt](const ui::ProgressRequest&) {
            return std::make_unique<ProgressHook>([stopAt](qint64 done) {
                if (done >= stopAt)
                    ::raise(SIGKILL);
                return true;
            });
        });
        work();
        ::_exit(3);  // never reached the step
    }
    int wstatus = 0;
    return child > 0 && ::waitpid(child, &wstatus, 0) == child && WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL;
}

}  // namespace testsupport
