#pragma once
// The per-test world of code above the platform: with the fresh settings file, the session's
// copies of the settings go back to their start-up values, so that no test reads what an earlier
// one set. Windows that open windows of other subsystems need app::registerWindows() besides.

#include "session/Settings.h"
#include "tests/support/PlatformEnvironment.h"

namespace testsupport {

class TestEnvironment : public PlatformEnvironment {
public:
    TestEnvironment() { appsettings::resetSettingsMirrors(); }
};

}  // namespace testsupport
