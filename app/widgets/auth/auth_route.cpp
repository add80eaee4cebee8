/*
 * Looks up a screen's route afresh on each call, so closing a screen or taking over its back
 * action does nothing once it has no route.
 */
#include "auth_route.h"

bool isScreenShown(const QWidget *screen)
{
    const Navigator *navigator = screen ? Navigator::of(screen) : nullptr;
    return navigator && navigator->routeOf(screen);
}

void closeScreen(QWidget *screen)
{
    Navigator *navigator = Navigator::of(screen);
    if (Route *route = navigator ? navigator->routeOf(screen) : nullptr)
        navigator->removeRoute(route);
}

void catchBackAction(QWidget *screen, std::function<void()> handler)
{
    Navigator *navigator = Navigator::of(screen);
    if (Route *route = navigator ? navigator->routeOf(screen) : nullptr)
        route->setPopHandler(std::move(handler));
}
