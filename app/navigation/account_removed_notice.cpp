/*
 * Picks the message and its colour at once, but closes the routes and shows it only from a
 * zero-delay timer, on the next pass through the event loop.
 */
#include "navigation/account_removed_notice.h"

#include "navigation/app_keys.h"
#include "navigation/navigator.h"

#include <QCoreApplication>
#include <QTimer>

namespace AccountRemovedNotice {

void show(std::optional<bool> byUser)
{
    if (!byUser)
        return;
    const SnackBar bar = *byUser
        ? SnackBar{QStringLiteral("Account permanently deleted."), QColor::fromRgba(0xFF10B981)}
        : SnackBar{QStringLiteral("This account no longer exists, so you have been signed out."),
            QColor::fromRgba(0xFFF59E0B)};
    // After the current notification has rebuilt the views.
    QTimer::singleShot(0, QCoreApplication::instance(), [bar] {
        // Looked up only when the timer fires, as the navigator may have gone since show returned;
        // the message is then dropped. The bar is captured by value for the same delay.
        Navigator *navigator = AppKeys::navigator();
        if (!navigator)
            return;
        navigator->popToFirst();
        navigator->hideCurrentSnackBar();
        navigator->showSnackBar(bar);
    });
}

} // namespace AccountRemovedNotice
