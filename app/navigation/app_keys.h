#pragma once

class Navigator;

// The root navigator of the window, reachable from code that holds no view, as the toolkit's
// navigator and messenger keys would give it. Its snack bars are the root messenger's.
class AppKeys final
{
public:
    AppKeys() = delete;

    // Null until the root view is mounted, and again once its navigator is gone.
    static Navigator *navigator();
    static void setNavigator(Navigator *navigator);
};
