/*
 * Keeps the navigator in a function-local QPointer, which turns null by itself when the navigator
 * is destroyed.
 */
#include "navigation/app_keys.h"

#include "navigation/navigator.h"

#include <QPointer>

namespace {
QPointer<Navigator> &rootNavigator()
{
    static QPointer<Navigator> navigator;
    return navigator;
}
} // namespace

Navigator *AppKeys::navigator()
{
    return rootNavigator().data();
}

void AppKeys::setNavigator(Navigator *navigator)
{
    rootNavigator() = navigator;
}
