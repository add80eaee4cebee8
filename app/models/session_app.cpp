/*
 * Lists a session's blocked apps with their lock times and works out how much of each lock is
 * left. The order is fixed when the list is built, while the remaining time is worked out from the
 * clock at each call.
 */
#include "session_app.h"

#include "clock.h"
#include "models/saturating.h"

#include <algorithm>
#include <QHash>

QList<SessionApp> SessionApp::of(const VorezSession &session, const QList<AppInfo> &apps)
{
    QHash<QString, AppInfo> byPackage;
    for (const AppInfo &app : apps)
        byPackage.insert(app.packageName, app);

    QList<SessionApp> list;
    for (const QString &name : session.blockedPackageNames) {
        SessionApp entry;
        entry.packageName = name;
        if (const auto found = byPackage.constFind(name); found != byPackage.constEnd())
            entry.app = *found;
        entry.startsAt = session.appStartedAt(name);
        entry.unlocksAt = session.appExpiresAt(name);
        list.append(entry);
    }
    // One reading of the clock serves the whole sort, as an answer changing midway would break the
    // ordering. With now at 100, unlock times 90, 150, 120 come out as 120, 150, 90.
    const qint64 now = Clock::nowMs();
    std::stable_sort(list.begin(), list.end(), [now](const SessionApp &a, const SessionApp &b) {
        const bool aLocked = a.unlocksAt > now;
        const bool bLocked = b.unlocksAt > now;
        if (aLocked != bLocked)
            return aLocked;
        return a.unlocksAt < b.unlocksAt;
    });
    return list;
}

qint64 SessionApp::remainingMs() const
{
    return qMax<qint64>(0, saturating::sub(unlocksAt, Clock::nowMs()));
}

double SessionApp::remainingFraction() const
{
    const qint64 span = saturating::sub(unlocksAt, startsAt);
    // Guards the division below against an empty or reversed span.
    if (span <= 0)
        return 0;
    return std::clamp(static_cast<double>(remainingMs()) / static_cast<double>(span), 0.0, 1.0);
}

QString SessionApp::displayName() const
{
    return app ? app->name : packageName;
}
