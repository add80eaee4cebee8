/*
 * Turns a session and its apps into the texts, sizes and dot positions of the running-session
 * screen. The functions keep no state: what perAppView() finds is meant to be handed to
 * ringLabel(), and the dot positions share the ring's constants with the widget that shows them.
 */
#include "screens/session/running_session_rules.h"

#include "widgets/desk/desk_text.h"

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

bool RunningSessionRules::perAppView(const VorezSession *session)
{
    return session && !session->blockAllApps && session->hasPerAppTimes();
}

QString RunningSessionRules::ringLabel(const QList<SessionApp> &apps, bool perAppView)
{
    if (!perAppView)
        return u"remaining"_s;
    QList<const SessionApp *> locked;
    for (const SessionApp &app : apps) {
        if (app.isLocked())
            locked.append(&app);
    }
    if (locked.size() > 1)
        return u"until all apps unlock"_s;
    if (locked.size() == 1)
        return u"until "_s + locked.first()->displayName() + u" unlocks"_s;
    return u"remaining"_s;
}

int RunningSessionRules::countdownSize(const QString &countdown)
{
    return countdown.size() <= 5 ? 48 : 42;
}

QList<RunningSessionRules::UnlockDot> RunningSessionRules::unlockDots(
    const VorezSession &session, const QList<SessionApp> &apps)
{
    QList<UnlockDot> dots;
    const qint64 span = session.expiresAt - session.startedAt;
    // An empty or negative span has no place for dots, and it would be the divisor below.
    if (span <= 0)
        return dots;
    const double centre = ringSide / 2.0;
    for (const SessionApp &app : apps) {
        if (app.unlocksAt >= session.expiresAt)
            continue;
        // The angle runs clockwise from the top and stands for the time between the unlock and the
        // session's end. In a 60-minute session, an app unlocking after 45 minutes has 15/60 of
        // the circle, a quarter turn, which puts the dot's centre at (216, 110) and its top left
        // at (209, 103).
        const double theta = 2 * std::numbers::pi * double(session.expiresAt - app.unlocksAt) / double(span);
        dots.append({app.packageName,
            QPointF(centre + dotRadius * std::sin(theta) - dotSide / 2.0,
                centre - dotRadius * std::cos(theta) - dotSide / 2.0),
            !app.isLocked()});
    }
    return dots;
}

QString RunningSessionRules::strictLockText(const VorezSession *session)
{
    return u"Strict mode \u2013 locked until "_s + (session ? deskClock(session->expiresAt) : QString());
}
