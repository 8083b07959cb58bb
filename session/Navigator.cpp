#include "session/Navigator.h"

#include "session/PrintRequest.h"

#include <QHash>
#include <QtGlobal>

namespace nav {

namespace {

QHash<int, ConnectedFactory>& factories()
{
    static QHash<int, ConnectedFactory> all;
    return all;
}

QHash<int, RequestFactory>& requestFactories()
{
    static QHash<int, RequestFactory> all;
    return all;
}

}  // namespace

void registerWindow(Window window, RequestFactory factory)
{
    requestFactories().insert(int(window), std::move(factory));
}

std::unique_ptr<QWidget> make(Window window, const PrintRequest& request, const db::Connection& connection)
{
    const RequestFactory f = requestFactories().value(int(window));
    if (!f) {
        qWarning("no window of a print request is registered for destination %d", int(window));
        return nullptr;
    }
    return f(request, connection);
}

Factory factory(Window window, const PrintRequest& request, const db::Connection& connection)
{
    return [window, request, connection] { return make(window, request, connection); };
}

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
