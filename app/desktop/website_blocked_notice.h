#pragma once

#include <optional>
#include <QString>

// The desktop notification for a website the blocker refused.
struct WebsiteBlockedNotice
{
    QString title;
    QString body;

    // The body names the session's end, in local time, when it is known.
    static WebsiteBlockedNotice of(const QString &site, std::optional<qint64> sessionEndsAt);
};

// Sends the notification without waiting for the host.
void notifyWebsiteBlocked(const QString &site, std::optional<qint64> sessionEndsAt);
