#pragma once
// Finding a window's named controls in tests; a missing one stops the test run with its name.

#include "platform/widgets/DataGrid.h"
#include "tests/support/PlatformEnvironment.h"

#include <QPushButton>
#include <QWidget>

namespace testsupport {

template <class T>
T* part(QWidget* window, const char* name)
{
    auto* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s in %s", name, qPrintable(window->objectName()));
    return found;
}

inline QPushButton* button(QWidget* window, const char* name) { return part<QPushButton>(window, name); }
inline widgets::DataGrid* grid(QWidget* window, const char* name) { return part<widgets::DataGrid>(window, name); }

// The bottom of the window stack, as the main window is in the program.
struct MainStandIn {
    QWidget window;
    explicit MainStandIn(PlatformEnvironment& env)
    {
        window.setObjectName("frmReports");
        env.ui().showMain(&window);
    }
};

}  // namespace testsupport
