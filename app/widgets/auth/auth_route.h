#pragma once

#include "navigation/navigator.h"

#include <functional>
#include <QWidget>

// Whether the screen still stands in its navigator (a closed route's layer lingers until deleted).
bool isScreenShown(const QWidget *screen);
// Closes the screen's own route with a value (or none), wherever it lies in the stack.
template <typename T> void closeScreen(QWidget *screen, T result)
{
    Navigator *navigator = Navigator::of(screen);
    Route *route = navigator ? navigator->routeOf(screen) : nullptr;
    if (!route)
        return;
    if (navigator->topRoute() == route)
        navigator->pop(std::move(result));
    else
        navigator->removeRoute(route);
}
void closeScreen(QWidget *screen);
// Runs the handler instead of the system back action while the screen is on its route.
void catchBackAction(QWidget *screen, std::function<void()> handler);
