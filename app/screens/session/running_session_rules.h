#pragma once

#include "models/session_app.h"

#include <QList>
#include <QPointF>
#include <QString>

// The running-session screen's values that depend only on the session and the clock, recomputed
// at every refresh.
namespace RunningSessionRules {

inline constexpr int ringSide = 220;
inline constexpr double dotRadius = 106; // the circle the unlock dots' centres sit on
inline constexpr int dotSide = 14;

// Per-app countdowns and dots: a session of its own apps (not every app) whose apps' times differ.
bool perAppView(const VorezSession *session);
// Under the countdown: "remaining", or which unlock it counts down to.
QString ringLabel(const QList<SessionApp> &apps, bool perAppView);
// The countdown's size: 48 up to five characters, 42 beyond, so "1:00:00" is smaller than "59:59".
int countdownSize(const QString &countdown);

struct UnlockDot
{
    QString package;
    QPointF topLeft; // within the ring's square
    bool unlocked = false;
};
// One dot for each app that unlocks before the session ends, where the shrinking arc will be
// when it unlocks; none when the session's span is empty.
QList<UnlockDot> unlockDots(const VorezSession &session, const QList<SessionApp> &apps);

// "Strict mode – locked until " and the end as the device writes hour and minute.
QString strictLockText(const VorezSession *session);

} // namespace RunningSessionRules
