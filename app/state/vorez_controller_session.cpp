/*
 * Carries a session from its start through extensions to its expiry or an emergency exit. The
 * session lives in m_activeSession; a start stores it, passes it to the native side, begins a
 * one-second ticker and registers it with the back end. Ticks check for a changed system clock
 * before they compare the time with the end. Both endings empty m_activeSession before their first
 * wait, so a second call finds nothing to end, and then settle the statistics locally before the
 * server is asked. m_pendingXp tracks XP changes the server has not answered yet.
 */
#include "clock.h"
#include "debug_log.h"
#include "models/saturating.h"
#include "platform/platform_caps.h"
#include "services/api_service.h"
#include "services/firestore_service.h"
#include "services/native_platform_service.h"
#include "services/storage_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <QPointer>

namespace {

constexpr qint64 tickMs = 1000;
// Differences below this are ignored, so small deviations between the clocks do not cause a store
// write on a tick.
constexpr qint64 clockJumpMs = 5000;
constexpr qint64 sessionMinuteMs = 60'000;
constexpr int emergencyExitXp = 50;
constexpr int maxAddedApps = 999;
constexpr std::array streakMilestones{3, 7, 14, 30, 60, 100};

// The minutes come from the store, so the product saturates instead of overflowing.
int xpFor(int minutes)
{
    // Two XP per minute plus 10 for the session: 25 minutes give 25 + 25 + 10 = 60.
    return saturating::add(saturating::add(minutes, minutes), 10);
}

int creditedMinutes(const VorezSession &session)
{
    // An adopted scheduled session carries its own credit, which can be less than its length;
    // otherwise the full duration counts.
    return session.creditMinutes.value_or(session.durationMinutes);
}

SessionRecord historyRecord(const VorezSession &session, int durationMinutes, bool completed)
{
    SessionRecord record;
    record.id = session.id;
    record.timestamp = session.startedAt;
    // Passed in rather than read from the session: an expired one records its planned length, a
    // cancelled one the minutes it ran.
    record.durationMinutes = durationMinutes;
    record.topic = session.learningTopic;
    record.blockedAttempts = session.distractionsBlockedCount;
    record.challengesSolved = session.challengesSolved;
    record.completed = completed;
    record.platform = PlatformCaps::serverPlatform();
    return record;
}

QString sessionErrorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

QCoro::Task<void> VorezController::startSession(VorezActivityType activityType, QStringList packages, int minutes,
    VorezMode mode, std::optional<QString> learningTopic, bool rememberForQuickStart, bool blockAllApps)
{
    return startSessionUntil(activityType, std::move(packages), minutes, mode, std::move(learningTopic),
        rememberForQuickStart, blockAllApps, std::nullopt);
}

QCoro::Task<void> VorezController::startSessionUntil(VorezActivityType activityType, QStringList packages, int minutes,
    VorezMode mode, std::optional<QString> learningTopic, bool rememberForQuickStart, bool blockAllApps,
    std::optional<qint64> endsAt)
{
    QPointer<VorezController> self(this);
    // Read once, so that id, start and end rest on the same instant.
    const qint64 now = Clock::nowMs();
    VorezSession session;
    session.id = QStringLiteral("sess_") + QString::number(now);
    session.startedAt = now;
    // A fixed end overrides the minutes, which then serve as a count. Without one, 25 minutes put
    // the end 1'500'000 ms after now.
    session.expiresAt = endsAt.value_or(now + qint64(minutes) * sessionMinuteMs);
    session.durationMinutes = minutes;
    session.blockedPackageNames = packages;
    session.mode = mode;
    session.activityType = activityType;
    session.learningTopic = learningTopic;
    session.status = SessionStatus::active;
    session.blockAllApps = blockAllApps;

    // Replaces any session held so far without recording its end, so a caller that must not do
    // that checks isSessionActive first, as startPhoneOnlyMode does.
    m_activeSession = session;
    auto storing = storage().saveActiveSession(session);
    co_await storing;
    if (!self)
        co_return;
    // The block and the ticker start before the slower steps below, so they do not depend on the
    // server answering.
    syncNative();
    startTicker();

    if (rememberForQuickStart) {
        auto remembering = saveQuickStart(QuickStartSettings{minutes, mode, activityType, learningTopic});
        co_await remembering;
        if (!self)
            co_return;
    }
    auto registering = registerBackendSession(session, minutes);
    co_await registering;
    if (!self)
        co_return;
    // Comes after the registration has been answered or has failed; until then the ticks already
    // notify listeners.
    notifyListeners();
}

QCoro::Task<void> VorezController::registerBackendSession(VorezSession session, int minutes)
{
    QPointer<VorezController> self(this);
    try {
        const QString topic = session.learningTopic.value_or(QString()).trimmed();
        // A topic that is missing or made of spaces falls back to a fixed goal text.
        const QString goal = topic.isEmpty() ? QStringLiteral("Deep Vorez") : topic;
        auto starting = api().startSession(
            backendActivityName(session.activityType), session.blockedPackageNames, minutes <= 0 ? 1 : minutes, goal);
        const std::optional<Json> reply = co_await starting;
        if (!self || !reply)
            co_return;
        const Json *registered = json::member(*reply, "session");
        const std::optional<QString> id
            = registered && registered->is_object() ? json::readOptString(*registered, "id") : std::nullopt;
        // By id, not identity: a clock correction or an extension may have replaced the held copy.
        if (!id || !m_activeSession || m_activeSession->id != session.id)
            co_return;
        // The id decides what the end is worth: onSessionExpired credits minutes and XP to a
        // session that has one.
        m_activeSession->backendSessionId = *id;
        // Saves the held session, not the copy passed in, which would undo a correction or
        // extension made while the request ran.
        auto storingId = storage().saveActiveSession(*m_activeSession);
        co_await storingId;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Error starting session on the server: ") + sessionErrorText(error));
    }
}

void VorezController::syncNative()
{
    if (m_activeSession && m_activeSession->isEffectivelyActive()) {
        const VorezSession &session = *m_activeSession;
        // Each value is the number of milliseconds before expiresAt at which that app is released.
        // The native call takes a hash, so the map is copied over.
        QHash<QString, qint64> earlyEnds;
        for (auto it = session.appEarlyEndMs.cbegin(); it != session.appEarlyEndMs.cend(); ++it)
            earlyEnds.insert(it.key(), it.value());
        native().syncBlockedSession(session.blockedPackageNames, session.expiresAt, true,
            session.mode == VorezMode::force, session.blockAllApps, earlyEnds);
    } else {
        // With no session, or one that has run out, zeros and empty lists are sent in place of the
        // previous block.
        native().syncBlockedSession({}, 0, false, false, false, {});
    }
    syncWidgetState();
}

void VorezController::syncWidgetState()
{
    const bool active = isSessionActive();
    QString mode = QStringLiteral("Deep Work");
    // Tested before the mode, because a phone-only session is also in force mode and would
    // otherwise show the strict text.
    if (m_activeSession && m_activeSession->blockAllApps)
        mode = QStringLiteral("All apps blocked");
    else if (m_activeSession && m_activeSession->mode == VorezMode::force)
        mode = QStringLiteral("Strict Vorez");
    // Without an active session the widget gets an end of 0 and a length of 25 minutes.
    native().updateWidgetData(m_stats.streakDays, todayVorezMinutes(), m_stats.totalVorezMinutes,
        m_stats.distractionsBlocked, active, active ? m_activeSession->expiresAt : 0,
        active ? m_activeSession->durationMinutes : 25, mode);
}

bool VorezController::isSessionActive() const
{
    return m_activeSession && m_activeSession->isEffectivelyActive();
}

bool VorezController::isForceVorezActive() const
{
    return isSessionActive() && m_activeSession->mode == VorezMode::force;
}

int VorezController::remainingSeconds() const
{
    if (!m_activeSession)
        return 0;
    const qint64 remaining = m_activeSession->remainingMilliseconds();
    // Rounds up, so a countdown reaches 0 only when no time is left: 1 ms gives 1, 1000 ms give 1
    // and 1001 ms give 2.
    return int((remaining + 999) / 1000);
}

double VorezController::progressFraction() const
{
    return m_activeSession ? m_activeSession->progressFraction() : 0.0;
}

QStringList VorezController::sessionLockedPackages() const
{
    if (!isSessionActive())
        return {};
    QStringList locked;
    for (const QString &package : m_activeSession->blockedPackageNames) {
        // An app with an early end drops out of this list while the session itself goes on.
        if (m_activeSession->appRemainingMilliseconds(package) > 0)
            locked.append(package);
    }
    return locked;
}

// ---- ticker and clock watch

void VorezController::startTicker()
{
    m_sessionTicker.stop();
    // Takes its baseline from m_activeSession, so the session must be in place before the ticker
    // is started.
    restartSessionWatch();
    m_sessionTicker.start(tickMs);
}

void VorezController::onSessionTick()
{
    if (!m_activeSession) {
        m_sessionTicker.stop();
        return;
    }
    // Must come before the expiry test: it moves the end along with a changed clock, where
    // otherwise setting the clock forward would end the session at once. It may replace
    // m_activeSession, which is why the next line reads the member anew.
    followClockChange();
    if (Clock::nowMs() < m_activeSession->expiresAt) {
        notifyListeners();
        return;
    }
    // Stopped first, so that no further tick starts the expiry a second time.
    m_sessionTicker.stop();
    guarded(onSessionExpired(), QStringLiteral("[VorezController] "));
}

void VorezController::restartSessionWatch()
{
    if (!m_activeSession) {
        m_sessionWatchStartedAt.reset();
        return;
    }
    // The two values form one baseline: the time left by the system clock and the monotonic time
    // at that same moment.
    m_remainingAtWatchStart = m_activeSession->expiresAt - Clock::nowMs();
    m_sessionWatchStartedAt = Clock::monotonicMs();
}

void VorezController::followClockChange()
{
    if (!m_activeSession || !m_sessionWatchStartedAt)
        return;
    const qint64 now = Clock::nowMs();
    const qint64 elapsed = Clock::monotonicMs() - *m_sessionWatchStartedAt;
    const qint64 remaining = m_remainingAtWatchStart - elapsed;
    // With 600'000 ms left at the baseline and 60'000 elapsed, 540'000 should remain. If the clock
    // was set an hour forward, the drift is -3'600'000, and start and end both move one hour
    // later.
    const qint64 drift = (m_activeSession->expiresAt - now) - remaining;
    // The baseline stays as it is here, so slow deviations add up until they reach the limit.
    // After a correction the drift is 0 again, and no new baseline is needed.
    if (std::llabs(drift) < clockJumpMs)
        return;
    VorezSession moved = *m_activeSession;
    moved.startedAt -= drift;
    moved.expiresAt = now + remaining;
    m_activeSession = moved;
    // The tick handler cannot wait, so the write is started and left to guarded.
    storeSessionDetached();
    syncNative();
}

void VorezController::storeSessionDetached()
{
    if (m_activeSession)
        guarded(storage().saveActiveSession(*m_activeSession), QStringLiteral("[VorezController] "));
}

// Returns the corrected copy and stores it, but does not set m_activeSession; that is up to the
// caller.
QCoro::Task<VorezSession> VorezController::correctForClockChange(VorezSession session)
{
    auto asking = native().getSessionRemainingMs();
    const std::optional<qint64> nativeRemaining = co_await asking;
    if (!nativeRemaining)
        co_return session;
    const qint64 now = Clock::nowMs();
    // The native remaining time is taken as the truth. If it reports 600'000 ms while the stored
    // end is 300'000 ms away, start and end both move by 300'000 and the length stays the same.
    const qint64 shift = now + *nativeRemaining - session.expiresAt;
    if (std::llabs(shift) < clockJumpMs)
        co_return session;
    session.expiresAt += shift;
    session.startedAt += shift;
    auto storing = storage().saveActiveSession(session);
    co_await storing;
    co_return session;
}

// ---- ends of a session

QCoro::Task<void> VorezController::onSessionExpired()
{
    if (!m_activeSession)
        co_return;
    QPointer<VorezController> self(this);
    m_sessionTicker.stop();
    // Copied and then cleared before the first wait. From here on a new session may take the
    // member, and this coroutine works on its copy.
    VorezSession session = *m_activeSession;
    m_activeSession.reset();
    m_sessionWatchStartedAt.reset();
    session.status = SessionStatus::completed;

    const int credited = creditedMinutes(session);
    m_stats.totalSessions = saturating::add(m_stats.totalSessions, 1);
    std::optional<PendingXp::Ticket> pending;
    // A session the server does not know raises the session count and the history, but brings no
    // minutes and no XP.
    if (session.backendSessionId) {
        m_stats.totalVorezMinutes = saturating::add(m_stats.totalVorezMinutes, credited);
        m_stats.totalXp = saturating::add(m_stats.totalXp, xpFor(credited));
        pending = m_pendingXp.add(xpFor(credited));
    }
    // Newest first, with the full length even where the credit is smaller.
    m_stats.sessionHistory.prepend(historyRecord(session, session.durationMinutes, true));

    // With the member already empty, this sends the native side the cleared state.
    syncNative();
    notifyListeners();
    m_completedSession.setValue(session);

    // Written before the stored session is forgotten: if the app stops earlier, the session is
    // still in the store.
    auto storingStats = storage().saveStats(m_stats);
    co_await storingStats;
    if (!self)
        co_return;
    auto forgetting = forgetEndedSession(session.id);
    co_await forgetting;
    if (!self)
        co_return;

    if (m_user) {
        const QString uid = m_user->id;
        auto recording = cloudStore().recordVorezSession(uid, session);
        co_await recording;
        if (!self)
            co_return;
        auto updating
            = cloudStore().updateUserStats(m_stats.streakDays, m_stats.totalVorezMinutes, m_stats.totalXp, uid);
        co_await updating;
        if (!self)
            co_return;
    }

    if (session.backendSessionId) {
        try {
            auto completing = api().completeSession(true, *session.backendSessionId, xpFor(credited));
            const std::optional<Json> reply = co_await completing;
            if (!self)
                co_return;
            // Answered before refreshStreakFromServer takes its read handle, so that read does not
            // begin with this ticket still open.
            m_pendingXp.answer(*pending);
            const Json *creditedFlag = reply ? json::member(*reply, "credited") : nullptr;
            // An explicit false takes the credit back. A missing flag or one of another type
            // counts as credited, and without a reply the local credit stands.
            if (creditedFlag && creditedFlag->is_boolean() && !creditedFlag->get<bool>()) {
                auto revoking = revokeSessionCredit(session);
                co_await revoking;
            } else if (reply) {
                auto rereading = refreshStreakFromServer();
                co_await rereading;
            }
        } catch (const std::exception &error) {
            debugLog(QStringLiteral("Error completing session in API: ") + sessionErrorText(error));
        }
        if (!self)
            co_return;
        // After an exception this can be the first answer to the ticket; on the normal path it
        // repeats the one above, so answer has to accept a ticket twice.
        m_pendingXp.answer(*pending);
        guarded(refreshWeeklyProgress(), QStringLiteral("[VorezController] "));
    }
    notifyListeners();
}

QCoro::Task<void> VorezController::forgetEndedSession(QString endedId)
{
    // A session started while the end was being stored (a schedule window, a quick start) holds
    // the key by now, and a crash or restart must not forget it.
    const std::optional<VorezSession> stored = storage().getActiveSession();
    // Either sign of a newer session, one held in memory or one stored under another id, leaves
    // the store untouched.
    if (m_activeSession || (stored && stored->id != endedId))
        co_return;
    auto clearing = storage().clearActiveSession();
    co_await clearing;
}

QCoro::Task<void> VorezController::revokeSessionCredit(VorezSession session)
{
    // Undoes what onSessionExpired added and must use the same amounts: for 25 credited minutes
    // that is 25 minutes, one session and 60 XP. The floor of 0 matters because the totals may
    // have changed since.
    const int credited = creditedMinutes(session);
    m_stats.totalVorezMinutes = std::max(0, saturating::sub(m_stats.totalVorezMinutes, credited));
    m_stats.totalSessions = std::max(0, saturating::sub(m_stats.totalSessions, 1));
    m_stats.totalXp = std::max(0, saturating::sub(m_stats.totalXp, xpFor(credited)));
    for (SessionRecord &record : m_stats.sessionHistory) {
        // The entry stays in the history and merely loses its completed mark.
        if (record.id == session.id)
            record.completed = false;
    }
    auto storing = storage().saveStats(m_stats);
    co_await storing;
}

QCoro::Task<void> VorezController::refreshStreakFromServer()
{
    QPointer<VorezController> self(this);
    const int before = m_stats.streakDays;
    // Taken before the request goes out and passed on with the reply, so applyServerUser can
    // relate the server's XP to the changes pending around the read.
    const PendingXp::ReadHandle read = m_pendingXp.readStarted();
    auto asking = api().fetchMe();
    const MeResult me = co_await asking;
    if (!self || me.statusCode != 200 || !me.body)
        co_return;
    const Json *serverUser = json::member(*me.body, "user");
    if (!serverUser || !serverUser->is_object())
        co_return;
    auto applying = applyServerUser(*serverUser, read);
    co_await applying;
    if (!self)
        co_return;
    const int after = m_stats.streakDays;
    // The streak must rise exactly onto a milestone: from 6 to 7 reports 7, while 6 to 8 or an
    // unchanged 7 reports nothing.
    if (after > before && std::find(streakMilestones.begin(), streakMilestones.end(), after) != streakMilestones.end())
        m_streakMilestone.setValue(after);
}

QCoro::Task<void> VorezController::emergencyExitSession()
{
    if (!m_activeSession)
        co_return;
    QPointer<VorezController> self(this);
    m_sessionTicker.stop();
    // As at expiry, the member is emptied before the first wait, and the rest works on the copy.
    VorezSession session = *m_activeSession;
    m_activeSession.reset();
    m_sessionWatchStartedAt.reset();
    session.status = SessionStatus::cancelled;
    const std::optional<QString> backendId = session.backendSessionId;

    native().clearNativeSession(false);
    // The total stops at 0: with 30 XP the exit leaves 0, not -20.
    m_stats.totalXp = std::max(0, saturating::sub(m_stats.totalXp, emergencyExitXp));
    // The back end takes the same XP once it hears of the exit.
    const std::optional<PendingXp::Ticket> pending
        = backendId ? std::optional(m_pendingXp.add(-emergencyExitXp)) : std::nullopt;
    m_stats.streakDays = 0;
    // Records the whole minutes that actually ran and marks the session as not completed.
    m_stats.sessionHistory.prepend(historyRecord(session, session.wholeMinutesRan(Clock::nowMs()), false));

    syncNative();
    notifyListeners();
    auto storingStats = storage().saveStats(m_stats);
    co_await storingStats;
    if (!self)
        co_return;
    auto forgetting = forgetEndedSession(session.id);
    co_await forgetting;
    // Without a back end id there is no ticket and nobody to tell, so the exit ends with the local
    // steps.
    if (!self || !backendId)
        co_return;

    try {
        auto cancelling = api().completeSession(false, *backendId, 0, true);
        const std::optional<Json> reply = co_await cancelling;
        if (!self)
            co_return;
        m_pendingXp.answer(*pending);
        if (reply) {
            auto rereading = refreshStreakFromServer();
            co_await rereading;
        }
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Error cancelling session in API: ") + sessionErrorText(error));
    }
    // Covers the path through the catch; elsewhere the ticket was answered right after the reply.
    if (self)
        m_pendingXp.answer(*pending);
}

QCoro::Task<bool> VorezController::addAppsToSession(QStringList packages, int minutes)
{
    // A full block has nothing to add to, so it is refused like an empty list or a length below
    // one minute.
    if (!isSessionActive() || m_activeSession->blockAllApps || packages.isEmpty() || minutes <= 0)
        co_return false;
    const QStringList locked = sessionLockedPackages();
    QStringList added;
    for (const QString &package : packages) {
        // An app still under its block does not count towards the limit, though its times are set
        // anew below. One whose early end has passed counts as new.
        if (!locked.contains(package))
            added.append(package);
    }
    if (added.size() > maxAddedApps)
        co_return false;

    const VorezSession &old = *m_activeSession;
    const qint64 now = Clock::nowMs();
    const qint64 oldEnd = old.expiresAt;
    const qint64 askedEnd = now + qint64(minutes) * sessionMinuteMs;
    // The session's end moves later or stays, but is not brought forward by a shorter request.
    const qint64 newEnd = std::max(oldEnd, askedEnd);

    QMap<QString, qint64> earlyEnds;
    for (const QString &package : old.blockedPackageNames) {
        // Keeps each earlier app's own end when the session grows. With an old end of 10:30 and a
        // new one of 11:00, an app without an entry gets 30 minutes and is still released at
        // 10:30.
        const qint64 offset = newEnd + old.appEarlyEndMs.value(package, 0) - oldEnd;
        if (offset >= 1)
            earlyEnds.insert(package, offset);
    }
    QMap<QString, qint64> lateStarts = old.appLateStartMs;
    for (const QString &package : packages) {
        // The entry from the loop above reflects the old end and must go, or an app asked for
        // until the new end would be released too soon.
        earlyEnds.remove(package);
        // An app wanted until 10:10 in a session ending at 10:30 gets 20 minutes. One that lasts
        // to the session's end needs no entry.
        if (newEnd - askedEnd > 0)
            earlyEnds.insert(package, newEnd - askedEnd);
        // Counted from the session's start: added at 10:00 to a session begun at 9:40 gives 20
        // minutes, in milliseconds.
        lateStarts.insert(package, now - old.startedAt);
    }

    // old still refers into m_activeSession, which is valid because nothing between there and this
    // copy waits or replaces the member.
    VorezSession extended = old;
    extended.expiresAt = newEnd;
    extended.durationMinutes = int(std::llround(double(newEnd - old.startedAt) / double(sessionMinuteMs)));
    for (const QString &package : packages) {
        if (!extended.blockedPackageNames.contains(package))
            extended.blockedPackageNames.append(package);
    }
    extended.appEarlyEndMs = earlyEnds;
    extended.appLateStartMs = lateStarts;
    auto replacing = replaceRunningSession(std::move(extended));
    // False here means that the controller was destroyed during the store write.
    co_return co_await replacing;
}

// Swaps in a changed version of the running session and brings storage, the native side and
// listeners up to date. It does not start the ticker, which must already be running, and sends
// nothing to the back end.
QCoro::Task<bool> VorezController::replaceRunningSession(VorezSession session)
{
    m_activeSession = session;
    // At once, so a tick during the store write does not take the new end for a clock jump.
    restartSessionWatch();
    QPointer<VorezController> self(this);
    auto storing = storage().saveActiveSession(session);
    co_await storing;
    if (!self)
        co_return false;
    syncNative();
    notifyListeners();
    co_return true;
}
