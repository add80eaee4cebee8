#pragma once

#include "models/app_info.h"
#include "models/vorez_session.h"

#include <optional>
#include <QList>

// One blocked app of the running session, with its own start and unlock instants (an app can be
// added later or end early). Views list the session's apps through SessionApp::of.
struct SessionApp
{
    QString packageName;
    std::optional<AppInfo> app; // none when the app list does not hold the package
    qint64 startsAt = 0; // epoch ms
    qint64 unlocksAt = 0; // epoch ms

    // Locked apps first, each group by unlock time; read against the clock now.
    static QList<SessionApp> of(const VorezSession &session, const QList<AppInfo> &apps);

    qint64 remainingMs() const;
    double remainingFraction() const;
    bool isLocked() const { return remainingMs() > 0; }
    // The app's name, or the package name without one.
    QString displayName() const;
};
