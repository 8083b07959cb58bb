// The message window through which Windows 95 programs learn of the wheel.
#include "wheelhook/core/Constants.h"
#include "wheelhook/core/Library.h"

namespace wheelhook {

using namespace win;

Handle Library::createWheelWindow(Module instance, Handle parent)
{
    if (shared().osKind != OsWin95)
        return 0;
    if (!api_.registerClass("MouseZ", 0, Proc::WheelWindow, instance))
        return 0;
    return api_.createWindowEx(0, "MouseZ", "Magellan MSWHEEL", WS_POPUP | WS_CLIPSIBLINGS, CW_USEDEFAULT, 0,
                               CW_USEDEFAULT, 0, parent, instance);
}

intptr_t Library::wheelWndProc(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (proc_.msgWheelSupport && message == proc_.msgWheelSupport)
        return 1;
    // One line per notch: the rolls already carry the notches times the host's line count.
    if (proc_.msgScrollLines && message == proc_.msgScrollLines)
        return setting(SlotPageScroll1) ? -1 : 1;
    if (message == WM_CLOSE) {
        api_.postQuitMessage(0);
        return 0;
    }
    return api_.defWindowProc(window, message, wParam, lParam);
}

}  // namespace wheelhook
