/*
 * Maps destinations to window factories in two tables, one for plain windows and one for windows
 * of a print request. registerWindow() fills them, makeWindow() looks a factory up and calls it at
 * once, and windowFactory() puts that lookup off until the returned function runs. A destination
 * registered in one table is not found through the other.
 */
#include "session/Navigator.h"

#include "session/PrintRequest.h"

#include <QHash>
#include <QtGlobal>

namespace session {

namespace {

// Created on the first call, so the table is ready however early a registration comes.
QHash<int, ConnectedWindowFactory>& factories()
{
    static QHash<int, ConnectedWindowFactory> all;
    return all;
}

QHash<int, RequestWindowFactory>& requestFactories()
{
    static QHash<int, RequestWindowFactory> all;
    return all;
}

}  // namespace

void registerWindow(Window window, RequestWindowFactory factory)
{
    // A second registration for the same destination replaces the first.
    requestFactories().insert(int(window), std::move(factory));
}

std::unique_ptr<QWidget> makeWindow(Window window, const PrintRequest& request, const db::Connection& connection)
{
    // value() gives an empty function for an unregistered destination and, unlike operator[], adds
    // no entry.
    const RequestWindowFactory f = requestFactories().value(int(window));
    if (!f) {
        qWarning("no window of a print request is registered for destination %d", int(window));
        return nullptr;
    }
    return f(request, connection);
}

ui::WindowFactory windowFactory(Window window, const PrintRequest& request, const db::Connection& connection)
{
    // The request is captured by value, so the factory stays usable after the caller's request is
    // gone.
    return [window, request, connection] { return makeWindow(window, request, connection); };
}

void registerWindow(Window window, ui::WindowFactory factory)
{
    // Wrapped to ignore the connection, so both sorts of plain factory fit one table and one
    // lookup.
    factories().insert(int(window), [f = std::move(factory)](const db::Connection&) { return f(); });
}

void registerWindow(Window window, ConnectedWindowFactory factory)
{
    factories().insert(int(window), std::move(factory));
}

std::unique_ptr<QWidget> makeWindow(Window window, const db::Connection& connection)
{
    const ConnectedWindowFactory f = factories().value(int(window));
    if (!f) {
        qWarning("no window is registered for destination %d", int(window));
        return nullptr;
    }
    return f(connection);
}

ui::WindowFactory windowFactory(Window window, const db::Connection& connection)
{
    return [window, connection] { return makeWindow(window, connection); };
}

}  // namespace session
