#include "session/Navigator.h"

#include <QHash>
#include <QtGlobal>

namespace nav {

namespace {

QHash<int, ConnectedFactory>& factories()
{
    static QHash<int, ConnectedFactory> all;
    return all;
}

}  // namespace

void registerWindow(Window window, Factory factory)
{
    factories().insert(int(window), [f = std::move(factory)](const db::Connection&) { return f(); });
}

void registerWindow(Window window, ConnectedFactory factory) { factories().insert(int(window), std::move(factory)); }

std::unique_ptr<QWidget> make(Window window, const db::Connection& connection)
{
    const ConnectedFactory f = factories().value(int(window));
    if (!f) {
        qWarning("no window is registered for destination %d", int(window));
        return nullptr;
    }
    return f(connection);
}

Factory factory(Window window, const db::Connection& connection)
{
    return [window, connection] { return make(window, connection); };
}

}  // namespace nav
