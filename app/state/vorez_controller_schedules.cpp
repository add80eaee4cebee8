/*
 * Turns scheduled time windows into sessions. A window can arrive through the schedule service's
 * callback or as a session the native side has already begun, and a stored token of schedule id
 * and start time keeps one window from being started through both. If a session is running, the
 * window extends or tightens it instead of starting a second one. When schedules change, the
 * upcoming alarms are sent to the native side again.
 */
#include "clock.h"
#include "debug_log.h"
#include "platform/desktop/step_queue.h"
#include "services/native_platform_service.h"
#include "services/storage_service.h"
#include "services/vorez_schedule_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"

#include <algorithm>
#include <cmath>
#include <QPointer>

namespace {

constexpr qint64 minuteMs = 60'000;

QString windowToken(const QString &scheduleId, qint64 fireAt)
{
    // Schedule "s1" with a window at 1700000000000 gives "s1@1700000000000". Callback and native
    // record must both use the start in milliseconds, or their tokens would not match.
    return scheduleId + QLatin1Char('@') + QString::number(fireAt);
}

int roundedMinutes(qint64 ms)
{
    // Rounds to the nearest minute: 89'999 ms give 1, and 90'000 ms give 2.
    return int(std::llround(double(ms) / double(minuteMs)));
}

// A stored but empty topic counts as no topic.
bool hasTopic(const std::optional<QString> &topic)
{
    return topic && !topic->isEmpty();
}

void appendMissing(QStringList &packages, const QStringList &more)
{
    for (const QString &package : more) {
        if (!packages.contains(package))
            packages.append(package);
    }
}

} // namespace

QCoro::Task<void> VorezController::initSchedules()
{
    QPointer<VorezController> self(this);
    try {
        // Installed before init, so a window found during start-up has a handler. The inner lambda
        // copies its values, as the step may run after the callback has returned.
        m_scheduleService->setOnWindowStart([this](VorezSchedule schedule, QDateTime start, QDateTime end) {
            return m_windowStarts->run(
                [this, schedule, start, end] { return onScheduleWindowStart(schedule, start, end); });
        });
        auto starting = m_scheduleService->init();
        co_await starting;
        if (!self)
            co_return;
        // Connected after init, so changes signalled while the service loads cause no alarm sync
        // of their own; the one at the end of this method covers them.
        m_schedulesSubscription
            = connect(m_scheduleService.get(), &ChangeNotifier::changed, this, &VorezController::onSchedulesChanged);
        auto reconciling = reconcileNativeScheduledSession();
        co_await reconciling;
        if (!self)
            co_return;
        // Must follow the reconciliation: that stores the token of a window the native side has
        // begun, and onScheduleWindowStart then leaves the window alone.
        m_scheduleService->checkNow();
        auto syncing = syncScheduleAlarms();
        co_await syncing;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Schedule service init error: ") + QString::fromUtf8(error.what()));
    }
}

void VorezController::onSchedulesChanged()
{
    guarded(syncScheduleAlarms(), QStringLiteral("[VorezController] "));
    notifyListeners();
}

QCoro::Task<void> VorezController::syncScheduleAlarms()
{
    // Packages are resolved at the moment of the sync, so the alarms carry the block list as it
    // stands now.
    const Json entries = m_scheduleService->upcomingAlarmEntries(
        [this](const VorezSchedule &schedule) { return resolveSchedulePackages(schedule); });
    QList<Json> list;
    for (const Json &entry : entries)
        list.append(entry);
    auto sending = native().scheduleVorezAlarms(list);
    co_await sending;
}

QStringList VorezController::resolveSchedulePackages(const VorezSchedule &schedule) const
{
    // The schedule's own list counts if it is not empty and the distraction list is not asked for.
    // Otherwise the apps flagged as blocked are used.
    if (!schedule.useDistractionList && !schedule.blockedPackages.isEmpty())
        return schedule.blockedPackages;
    QStringList packages;
    for (const AppInfo &app : m_apps) {
        if (app.isBlocked)
            packages.append(app.packageName);
    }
    return packages;
}

QList<VorezSchedule> VorezController::vorezSchedules() const
{
    return m_scheduleService->schedules();
}

std::optional<VorezScheduleService::Occurrence> VorezController::nextScheduledVorez() const
{
    return m_scheduleService->nextOccurrence();
}

QCoro::Task<void> VorezController::onScheduleWindowStart(VorezSchedule schedule, QDateTime start, QDateTime end)
{
    QPointer<VorezController> self(this);
    const QString token = windowToken(schedule.id, start.toMSecsSinceEpoch());
    // Stops a repeated call for the same window, also when the session it started has since been
    // ended early.
    if (storage().getLastScheduledSessionKey() == token)
        co_return;
    const qint64 windowEnd = end.toMSecsSinceEpoch();
    // Whole minutes, rounded down: 90 s left give 1, while 59 s left give 0 and no session is
    // started or extended.
    const qint64 minutesLeft = (windowEnd - Clock::nowMs()) / minuteMs;
    if (minutesLeft <= 0)
        co_return;

    const bool phoneOnly = schedule.phoneOnly;
    QStringList packages;
    if (phoneOnly) {
        auto resolving = phoneOnlyBlockedPackages();
        packages = co_await resolving;
        if (!self)
            co_return;
    } else {
        packages = resolveSchedulePackages(schedule);
    }

    // Tested after the wait above, since a session may have started or ended in the meantime.
    if (isSessionActive()) {
        const VorezSession &running = *m_activeSession;
        const bool raise = phoneOnly && !running.blockAllApps;
        // A running session that lasts to 11:00 is left as it is by a plain window ending at
        // 10:30. A phone-only window still raises it to a full block, with the end staying at
        // 11:00.
        if (running.expiresAt >= windowEnd && !raise)
            co_return;
        // running refers into m_activeSession, which replaceRunningSession overwrites, so the
        // changes are made on a copy.
        VorezSession extended = running;
        extended.expiresAt = std::max(running.expiresAt, windowEnd);
        // Measured from the original start: begun at 9:00 and extended to 10:30 gives 90 minutes.
        extended.durationMinutes = roundedMinutes(extended.expiresAt - running.startedAt);
        appendMissing(extended.blockedPackageNames, packages);
        // Without a raise the running session keeps its mode; the mode set in the schedule is not
        // applied to it.
        if (raise)
            extended.mode = VorezMode::force;
        extended.blockAllApps = running.blockAllApps || phoneOnly;
        auto replacing = replaceRunningSession(std::move(extended));
        co_await replacing;
        co_return;
    }

    // Stored before the session starts, so a second call during the start, or after a restart of
    // the app, finds the window already handled.
    auto marking = storage().setLastScheduledSessionKey(token);
    co_await marking;
    if (!self)
        co_return;
    // The length counts whole minutes left, but the session runs to the window's end.
    auto starting = startSessionUntil(
        hasTopic(schedule.learningTopic) ? VorezActivityType::aiLearning : VorezActivityType::deepWork, packages,
        int(minutesLeft), phoneOnly ? VorezMode::force : schedule.mode, schedule.learningTopic, false, phoneOnly,
        windowEnd);
    co_await starting;
    if (!self)
        co_return;
    m_scheduleStarted.setValue(ScheduleStart{end, schedule});
}

QCoro::Task<void> VorezController::reconcileNativeScheduledSession()
{
    QPointer<VorezController> self(this);
    auto asking = native().getScheduleSyncState();
    const std::optional<ScheduleSyncState> state = co_await asking;
    if (!self || !state)
        co_return;
    // Skips are applied whether or not a session is reported, and before the adoption looks at the
    // service's schedules.
    if (!state->skipped.isEmpty()) {
        auto skipping = m_scheduleService->applyNativeSkips(state->skipped);
        co_await skipping;
        if (!self)
            co_return;
    }
    if (!state->session)
        co_return;
    const NativeScheduledSession adopted = *state->session;
    const QString token = windowToken(adopted.scheduleId, adopted.fireAt);
    if (storage().getLastScheduledSessionKey() == token)
        co_return;
    auto marking = storage().setLastScheduledSessionKey(token);
    co_await marking;
    if (!self)
        co_return;
    // Marks the window in the service as well; the token covers the callback, this covers the
    // service's own record.
    auto firing = m_scheduleService->markFired(adopted.scheduleId, adopted.fireAt);
    co_await firing;
    if (!self)
        co_return;
    // The schedule may have been deleted since the window fired. The session is then adopted
    // without a topic and in force mode.
    const std::optional<VorezSchedule> schedule = m_scheduleService->byId(adopted.scheduleId);
    const std::optional<QString> topic = schedule ? schedule->learningTopic : std::nullopt;

    VorezSession session;
    // Built from the window's start, so adopting the same window again would give the same id.
    session.id = QStringLiteral("sched_") + QString::number(adopted.fireAt);
    session.startedAt = adopted.startedAt;
    session.expiresAt = adopted.expiresAt;
    session.durationMinutes = std::max(1, roundedMinutes(adopted.expiresAt - adopted.startedAt));
    session.blockedPackageNames = adopted.packages;
    session.mode = adopted.blockAll || !schedule ? VorezMode::force : schedule->mode;
    session.activityType = hasTopic(topic) ? VorezActivityType::aiLearning : VorezActivityType::deepWork;
    session.learningTopic = topic;
    session.status = SessionStatus::active;
    session.blockAllApps = adopted.blockAll;

    // The window ran out before it could be adopted. It is put in m_activeSession because
    // onSessionExpired works on that member, and having no back end id it adds a session and a
    // history entry but no minutes or XP. If another session is held, it is dropped.
    if (!session.isEffectivelyActive()) {
        if (m_activeSession)
            co_return;
        m_activeSession = session;
        auto expiring = onSessionExpired();
        co_await expiring;
        co_return;
    }

    if (isSessionActive()) {
        const VorezSession &running = *m_activeSession;
        VorezSession merged = running;
        // The stricter side wins in each respect: the later end, the union of the packages, force
        // over normal, and a full block over a partial one.
        merged.expiresAt = std::max(running.expiresAt, session.expiresAt);
        merged.durationMinutes = roundedMinutes(merged.expiresAt - running.startedAt);
        appendMissing(merged.blockedPackageNames, session.blockedPackageNames);
        merged.mode = running.mode == VorezMode::force || session.mode == VorezMode::force ? VorezMode::force
                                                                                           : VorezMode::normal;
        merged.blockAllApps = running.blockAllApps || session.blockAllApps;
        auto replacing = replaceRunningSession(std::move(merged));
        co_await replacing;
        co_return;
    }

    // Credit counts from now, not from the window's start: a window from 9:00 to 10:00 adopted at
    // 9:20 has a duration of 60 and a credit of 40. It is at least 1.
    session.creditMinutes = int(std::max(qint64(1), (session.expiresAt - Clock::nowMs()) / minuteMs));
    m_activeSession = session;
    auto storing = storage().saveActiveSession(session);
    co_await storing;
    if (!self)
        co_return;
    syncNative();
    startTicker();
    notifyListeners();
    // Left to the end because it waits for the server; the block and the ticker already run by
    // then. It registers the credited minutes, not the full length.
    auto registering = registerBackendSession(session, *session.creditMinutes);
    co_await registering;
}
