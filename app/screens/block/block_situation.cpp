/*
 * Works out from a session and a rule status which of the two blocks a program, then words the
 * result for both layouts. The factory sets mode and ruleOnly together, and the text methods
 * dereference the optionals on the strength of them, so a situation should come from there.
 */
#include "screens/block/block_situation.h"

#include "models/format_countdown.h"
#include "models/session_title.h"

using namespace Qt::StringLiterals;

BlockSituation BlockSituation::of(std::optional<VorezSession> session, qint64 remainingSeconds,
    const RuleBlockStatus &ruleStatus, const QString &package)
{
    BlockSituation situation;
    // A program outside the session gets the session's countdown, or 0 without one. A listed
    // program gets its own time, rounded up: 1 ms gives 1 second, 1001 ms gives 2.
    if (!session || !session->blockedPackageNames.contains(package))
        situation.countdownSeconds = session ? remainingSeconds : 0;
    else
        situation.countdownSeconds = (session->appRemainingMilliseconds(package) + 999) / 1000;
    if (ruleStatus.isBlocked)
        situation.rule = ruleStatus;
    // A session can be present without being effectively active; it is still stored, but a rule
    // may then take over the mode.
    const bool sessionActive = session && session->isEffectivelyActive();
    situation.ruleOnly = situation.rule && !sessionActive;
    if (situation.ruleOnly)
        situation.mode = Mode::rule;
    else if (sessionActive)
        situation.mode = Mode::session;
    // Moved last, since the lines above still read it.
    situation.session = std::move(session);
    return situation;
}

bool BlockSituation::isUsageLimitBlock() const
{
    // ruleOnly implies a stored rule, so the short circuit guards the dereference.
    return ruleOnly && rule->reason == RuleBlockReason::usageLimitReached;
}

bool BlockSituation::isScheduleBlock() const
{
    return ruleOnly && rule->reason == RuleBlockReason::scheduleActive;
}

qint64 BlockSituation::minutesDone(qint64 nowMs) const
{
    // Part minutes are dropped, so 119,999 ms gives 1. A start in the future gives 0.
    return session ? std::max<qint64>(0, (nowMs - session->startedAt) / 60'000) : 0;
}

QString BlockSituation::explanation(qint64 nowMs) const
{
    if (mode == Mode::session) {
        const qint64 minutes = minutesDone(nowMs);
        const QString title = sessionTitle(*session);
        // The title goes in with the last arg call, so a "%1" inside it stays as it is.
        if (minutes > 0)
            return u"Stellwick minimized it. You are %1 %2 into %3."_s.arg(minutes).arg(
                minutes == 1 ? u"minute"_s : u"minutes"_s, title);
        return u"Stellwick minimized it. Your %1 session just started."_s.arg(title);
    }
    if (mode == Mode::rule && isUsageLimitBlock())
        return u"Stellwick minimized it. You've used today's time for it."_s;
    return u"Stellwick minimized it. One of your rules blocks it right now."_s;
}

QString BlockSituation::phoneStatusLine() const
{
    if (isScheduleBlock())
        return u"is blocked by schedule"_s;
    if (isUsageLimitBlock())
        return u"Daily limit reached"_s;
    if (session && session->isEffectivelyActive())
        return u"You're in Vorez Mode"_s;
    // Also reached by a rule with some other reason.
    return u"is blocked by Stellwick"_s;
}

QString BlockSituation::phoneBadge() const
{
    if (session && session->isEffectivelyActive())
        return formatCountdown(countdownSeconds) + u" remaining"_s;
    return u"Stellwick Protection Active"_s;
}

QString formatRuleMinutes(int minutes)
{
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (hours < 1)
        return u"%1m"_s.arg(rest);
    if (rest < 1)
        return u"%1h"_s.arg(hours);
    return u"%1h %2m"_s.arg(hours).arg(rest);
}
