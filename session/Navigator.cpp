#include "session/Navigator.h"

#include <QHash>
#include <QtGlobal>

namespace nav {

namespace {

QHash<int, Factory>& factories()
{
    static QHash<int, Factory> all;
    return all;
}

}  // namespace

void registerWindow(Window window, Factory factory) { factories().insert(int(window), std::move(factory)); }

std::unique_ptr<QWidget> make(Window window)
{
    const Factory f = factories().value(int(window));
    if (!f) {
        qWarning("no window is registered for destination %d", int(window));
        return nullptr;
    }
    return f();
}

Factory factory(Window window)
{
    return [window] { return make(window); };
}

}  // namespace nav
