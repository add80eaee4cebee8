/*
 * Words the notice for a blocked site in of(), apart from sending it through the desktop window,
 * so the text can be had without showing anything.
 */
#include "desktop/website_blocked_notice.h"

#include "desktop/desktop_window.h"
#include "widgets/desk/desk_text.h"

WebsiteBlockedNotice WebsiteBlockedNotice::of(const QString &site, std::optional<qint64> sessionEndsAt)
{
    // Without an end time the phrase drops out and the sentence still reads whole.
    const QString until = sessionEndsAt ? QStringLiteral(" until ") + deskClock(*sessionEndsAt) : QString();
    return {site + QStringLiteral(" is blocked"),
        QStringLiteral("Stellwick blocks it") + until + QStringLiteral(", while your vorez session runs.")};
}

void notifyWebsiteBlocked(const QString &site, std::optional<qint64> sessionEndsAt)
{
    const WebsiteBlockedNotice notice = WebsiteBlockedNotice::of(site, sessionEndsAt);
    DesktopWindow::instance().notify(notice.title, notice.body);
}
