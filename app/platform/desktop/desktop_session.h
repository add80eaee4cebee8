#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// The vorez session as the blocking channel's "setBlockedSession" pushes it; ids lower-case.
struct DesktopSession
{
    QSet<QString> packages;
    qint64 expiresAt = 0; // ms since the epoch
    bool isSessionActive = false;
    bool isStrict = false;
    QHash<QString, qint64> appEarlyEndMs; // per program: how long before the end its blocking ends

    bool isRunningAt(qint64 nowMs) const { return isSessionActive && nowMs < expiresAt; }
};
