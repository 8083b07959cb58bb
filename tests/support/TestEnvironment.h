#pragma once
// The per-test world of code above the platform: with the fresh settings file, the whole session
// (the settings mirrors and every other owner of process-wide state) goes back to its start-up
// state, so that no test reads what an earlier one set. Windows that open windows of other
// subsystems need app::registerWindows() besides.

#include "session/Reset.h"
#include "tests/support/PlatformEnvironment.h"

namespace testsupport {

class TestEnvironment : public PlatformEnvironment {
public:
    TestEnvironment() { session::reset(); }
};

}  // namespace testsupport
