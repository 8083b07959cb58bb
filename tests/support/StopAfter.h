#pragma once
// Progress windows for tests of long work: one whose Cancel is pressed once `stopAt` steps are
// done, and one that calls the test's hook at every step.

#include "platform/ui/Progress.h"

#include <functional>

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

}  // namespace testsupport
