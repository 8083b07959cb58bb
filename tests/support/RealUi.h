#pragma once
// The program's own Qt windows and boxes installed for one test; what the test ran under before
// (a scripted UI, or none) is installed again when it ends.

#include "platform/ui/QtUi.h"

namespace testsupport {

struct RealUi {
    ui::QtUi real;
    ui::Ui* after;

    explicit RealUi(ui::Ui* restore = nullptr) : after(restore) { ui::install(&real); }
    ~RealUi() { ui::install(after); }
    RealUi(const RealUi&) = delete;
    RealUi& operator=(const RealUi&) = delete;
};

}  // namespace testsupport
