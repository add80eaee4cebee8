// The enforcement pass of DesktopBlockingChannel: the program in front, use counting, decisions,
// budget warnings, the tray and the Linux process scan.
#include "platform/desktop/desktop_blocking_channel.h"

#include "clock.h"
#include "debug_log.h"
#include "platform/desktop/desktop_programs.h"
#include "platform/desktop/log_text.h"
#include "platform/platform_caps.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace {

// The longest stretch one sample may add to a program's use, so a computer waking after eight
// hours adds one minute at most.
constexpr qint64 maxSampleMs = 60'000;
constexpr qint64 usageSaveEveryMs = 60'000;
// From this many idle seconds on, countUsage still moves its sample time forward but adds no use.
constexpr int idleLimitSeconds = 300;
// The least gap between two block notices for the same first id; enforce and closeBlockedProcesses
// share the stored times.
constexpr qint64 blockNoticeEveryMs = 3000;
constexpr qint64 promptKeepMs = 2000;

// Handles and ids come as either integer width; the same number is the same window.
bool sameValue(const EncodableValue &a, const EncodableValue &b)
{
    if (a.isInt() && b.isInt())
        return a.asInt() == b.asInt();
    return a == b;
}

EncodableValue windowArguments(const EncodableValue &window)
{
    return EncodableMap{{QStringLiteral("hwnd"), window[u"hwnd"]}, {QStringLiteral("pid"), window[u"pid"]}};
}

QString enforcementErrorText(const std::exception &error)
{
    return logText(QString::fromUtf8(error.what()));
}

// Whether the session or a rule names a program it could block now.
bool namesPrograms(const DesktopBlockPolicy &policy, qint64 nowMs)
{
    // A rule counts here by its enabled flag alone; whether it blocks at this moment is left to
    // reasonFor during the scan.
    const DesktopSession &session = policy.session();
    const QList<BlockingRule> &rules = policy.rules();
    return (session.isRunningAt(nowMs) && !session.packages.isEmpty())
        || std::any_of(rules.begin(), rules.end(), [](const BlockingRule &rule) { return rule.isEnabled; });
}

} // namespace

// One pass refreshes the window in front, counts the time since the last sample and then decides
// what to hide. Idle time is read on passes 1, 11, 21 and so on, the process scan falls on even
// passes and the budget warning on every fifth. An exception is logged and ends the rest of the
// pass; the counter was raised first, so the next pass still moves on to its own share of the
// work.
QCoro::Task<> DesktopBlockingChannel::tick()
{
    try {
        const qint64 pass = ++m_tickCount;
        QCoro::Task<MethodResult> asking = callHost(QStringLiteral("getForeground"));
        const MethodResult foreground = co_await asking;
        // A failed answer leaves m_front as it was, and time goes on being counted for the last
        // known window.
        if (foreground.isSuccess()) {
            const EncodableValue &answer = foreground.value();
            const EncodableValue none;
            const EncodableValue &oldWindow = m_front ? *m_front : none;
            if (!sameValue(answer[u"hwnd"], oldWindow[u"hwnd"]) || !sameValue(answer[u"pid"], oldWindow[u"pid"]))
                setFront(answer.asMap() ? std::optional<EncodableValue>(answer) : std::nullopt);
        }
        // Read before countUsage, so the sample taken next already follows the new idle time.
        if (pass % 10 == 1) {
            QCoro::Task<> reading = readIdle();
            co_await reading;
        }
        countUsage();
        QCoro::Task<> deciding = enforce();
        co_await deciding;
        if (pass % 2 == 0 && cannotSeeEveryWindow()) {
            QCoro::Task<> scanning = closeBlockedProcesses();
            co_await scanning;
        }
        if (pass % 5 == 0) {
            QCoro::Task<> warning = checkBudgetWarning();
            co_await warning;
        }
        QCoro::Task<> tray = updateTray();
        co_await tray;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[DesktopBlocking] pass: ") + enforcementErrorText(error));
    }
}

// Acts on a window change as soon as the host reports it, without waiting for the next tick. Other
// methods, and arguments that are not a map, are ignored.
QCoro::Task<> DesktopBlockingChannel::onOsCall(MethodCall call)
{
    if (call.method != u"onForeground" || !call.arguments.asMap())
        co_return;
    try {
        setFront(call.arguments);
        QCoro::Task<> deciding = enforce();
        co_await deciding;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[DesktopBlocking] onForeground: ") + enforcementErrorText(error));
    }
}

// Closes the old window's sample before replacing it. With the two steps swapped, the time spent
// in the old window would be counted for the new one.
void DesktopBlockingChannel::setFront(std::optional<EncodableValue> window)
{
    countUsage();
    m_front = std::move(window);
    m_lastSampleAt = Clock::nowMs();
}

void DesktopBlockingChannel::countUsage()
{
    const std::optional<EncodableValue> previous = m_front;
    const std::optional<qint64> since = m_lastSampleAt;
    // Counted every second: local time is read only for the day, which the clock keeps at hand.
    const qint64 now = Clock::nowMs();
    m_lastSampleAt = now;
    // The day is rolled before the early return, so a new day is noticed even with no window in
    // front or an idle user, and before the sample is added below.
    rollDay(Clock::today());
    if (!previous || !since || m_idleSeconds >= idleLimitSeconds)
        return;
    const QStringList ids = m_catalog.idsOf(*previous);
    if (ids.isEmpty())
        return;
    // Use is kept under the first id only, so one window never counts twice through its aliases. A
    // clock set back gives a negative gap, which the clamp turns into 0.
    m_usageMs[ids.first()] += std::clamp<qint64>(now - *since, 0, maxSampleMs);
    if (now - m_lastUsageSaveAt > usageSaveEveryMs)
        saveUsage();
}

QCoro::Task<> DesktopBlockingChannel::readIdle()
{
    QCoro::Task<MethodResult> asking = callHost(QStringLiteral("getIdleSeconds"));
    const MethodResult result = co_await asking;
    // An answer without an integer counts as 0 seconds, that is, an active user. The clamp comes
    // before the cast, so the value fits an int.
    m_idleSeconds = int(std::clamp<qint64>(result.value().asInt().value_or(0), 0, INT_MAX));
}

// Tries the policy, then the daily budget, then the gate; the first that applies hides the window
// and ends the check. Only a program that passes all three can close a prompt left from another
// one.
QCoro::Task<> DesktopBlockingChannel::enforce()
{
    if (!m_front)
        co_return;
    // A copy, because hide empties m_front and the window is still needed for its name and prompt
    // afterwards.
    const EncodableValue front = *m_front;
    const QStringList ids = m_catalog.idsOf(front);
    if (ids.isEmpty())
        co_return;
    const QString first = ids.first();
    const QDateTime now = Clock::now();
    const qint64 nowMs = now.toMSecsSinceEpoch();

    if (m_policy.reasonFor(first, now, ids.mid(1), usageMinutes())) {
        QCoro::Task<> hiding = hide(front);
        co_await hiding;
        // Only the notice is held back, not the hiding: after a notice at 10,000 ms, a block at
        // 12,999 stays quiet and one at 13,000 raises the event again.
        if (nowMs - m_lastBlockNoticeAt.value(first, 0) >= blockNoticeEveryMs) {
            m_lastBlockNoticeAt.insert(first, nowMs);
            raiseBlockedEvent(first, m_catalog.nameOf(first, front));
        }
        co_return;
    }

    if (budgetUsedUp() && m_budget.counts(ids)) {
        m_hiddenWindows.insert(first, front);
        QCoro::Task<> hiding = hide(front);
        co_await hiding;
        showPrompt(DesktopBudgetPrompt{
            first, m_catalog.nameOf(first, front), m_budget.status(countedMinutes(), today()), m_budget.isStrict()});
        co_return;
    }

    // A pass held by the policy skips the gate alone; the policy and budget checks above have
    // already run.
    if (const std::optional<DesktopGateApp> app = m_gate.appFor(ids); app && !m_policy.isPassed(ids, nowMs)) {
        const QString id = app->packageName;
        if (const std::optional<GateDecision> decision = m_gate.decide(*app, nowMs, today(), minutesOf(id))) {
            // Window and prompt share the gated program's id, which can differ from the first id
            // when another of the ids is the gated one.
            m_hiddenWindows.insert(id, front);
            QCoro::Task<> hiding = hide(front);
            co_await hiding;
            showPrompt(DesktopGatePrompt{id, m_catalog.nameOf(id, front), *decision});
            co_return;
        }
    }

    // An open prompt stays while its own program or an exempt one is in front, and for its first
    // two seconds whatever is in front. Shown at 5,000 ms, it can close from 7,001 on.
    if (m_prompt && promptPackage(*m_prompt) != first && !DesktopBlockPolicy::isExempt(first)
        && nowMs - m_promptShownAt > promptKeepMs) {
        if (std::holds_alternative<DesktopGatePrompt>(*m_prompt))
            gateGoBack();
        else
            setPrompt(std::nullopt);
    }
}

// Takes the window by value, so the coroutine holds its own copy across the wait. The front is
// emptied first: counting stops at once, and if the host still reports this window on the next
// pass, it is taken as new and judged again.
QCoro::Task<> DesktopBlockingChannel::hide(EncodableValue window)
{
    setFront(std::nullopt);
    QCoro::Task<MethodResult> blocking = callHost(QStringLiteral("blockWindow"), windowArguments(window));
    const MethodResult result = co_await blocking;
    if (result.isError())
        debugLog(QStringLiteral("[DesktopBlocking] blockWindow: ") + logText(result.errorMessage()));
}

bool DesktopBlockingChannel::budgetUsedUp()
{
    if (!m_budget.isEnabled())
        return false;
    return m_budget.status(countedMinutes(), today()).isUsedUp();
}

QCoro::Task<> DesktopBlockingChannel::checkBudgetWarning()
{
    if (!m_budget.isEnabled())
        co_return;
    const DesktopBudgetStatus status = m_budget.status(countedMinutes(), today());
    const std::optional<int> due = m_budget.warningDue(status);
    if (!due)
        co_return;
    // Marked and saved before the notification, so the same warning is not repeated when no
    // notifier is set or showing it throws.
    m_budget.markWarned(*due);
    saveBudget();
    if (!m_notify)
        co_return;
    QCoro::Task<> notifying = m_notify(DesktopBudget::warningTitle(status.remainingMinutes()),
        QStringLiteral("You set ") + DailyBudget::format(status.limitMinutes)
            + QStringLiteral(" for today. Stellwick pauses your ") + PlatformCaps::programNoun()
            + QStringLiteral(" when it is used up."));
    co_await notifying;
}

QCoro::Task<> DesktopBlockingChannel::updateTray()
{
    const qint64 now = Clock::nowMs();
    const DesktopSession &session = m_policy.session();
    const bool active = session.isRunningAt(now);
    if (m_publishSession) {
        QStringList packages(session.packages.begin(), session.packages.end());
        // Sorted because companionSitesFor keeps the order of its input; the same session then
        // publishes its sites in the same order each time.
        packages.sort();
        m_publishSession(active, session.expiresAt,
            active ? DesktopPrograms::companionSitesFor(packages) : QStringList(), session.isStrict);
    }
    // Quitting is refused only while a strict session is running; a strict session that is over no
    // longer holds it back.
    const bool quitAllowed = !(active && session.isStrict);
    // Minutes are rounded up, so the tooltip doesn't show 0 during a session: 61,000 ms left gives
    // 120,999 / 60,000 = 2, and 1 ms left gives 1.
    const QString tooltip = active
        ? QStringLiteral("Stellwick · %1 min left").arg((session.expiresAt - now + 59'999) / 60'000)
        : QStringLiteral("Stellwick · running in the background");
    // This and the tooltip below reach the host only on a change. The new value is stored before
    // the wait, so a pass that runs meanwhile does not send it twice.
    if (quitAllowed != m_lastQuitAllowed) {
        m_lastQuitAllowed = quitAllowed;
        QCoro::Task<MethodResult> sending
            = callHost(QStringLiteral("setQuitAllowed"), EncodableMap{{QStringLiteral("allowed"), quitAllowed}});
        co_await sending;
    }
    if (tooltip != m_lastTooltip) {
        m_lastTooltip = tooltip;
        QCoro::Task<MethodResult> sending
            = callHost(QStringLiteral("setTrayTooltip"), EncodableMap{{QStringLiteral("text"), tooltip}});
        co_await sending;
    }
}

bool DesktopBlockingChannel::cannotSeeEveryWindow()
{
    return PlatformCaps::isLinuxDesktop();
}

// Ends only what the user chose to block: a session or rule block, or a gate whose day is over
// (time up or opens used up) without an emergency pass. A used-up budget acts through the window
// in front only, so the session manager, terminals and editors are never ended for it.
QCoro::Task<> DesktopBlockingChannel::closeBlockedProcesses()
{
    const qint64 nowMs = Clock::nowMs();
    // Reading every process costs CPU each time: only while something could be ended.
    if (!namesPrograms(m_policy, nowMs) && m_gate.apps().isEmpty())
        co_return;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs);
    QList<ScannedProcess> ended;
    try {
        // Use and day are read once before the scan, so the policy judges each process by the same
        // figures.
        const QHash<QString, int> usage = usageMinutes();
        const QString day = today();
        ended = m_processScan.endMatching([&](const ScannedProcess &process) {
            const QStringList ids = m_catalog.idsOf(
                EncodableMap{{QStringLiteral("exe"), process.exeName}, {QStringLiteral("original"), process.comm}});
            // One exempt id is enough to spare the process, even when another of its ids is
            // blocked.
            if (ids.isEmpty() || std::any_of(ids.begin(), ids.end(), [](const QString &id) {
                    return DesktopBlockPolicy::isExempt(id);
                }))
                return false;
            if (m_policy.reasonFor(ids.first(), now, ids.mid(1), usage))
                return true;
            const std::optional<DesktopGateApp> app = m_gate.appFor(ids);
            if (!app || m_policy.isPassed(ids, nowMs))
                return false;
            const std::optional<GateDecision> decision = m_gate.decide(*app, nowMs, day, minutesOf(app->packageName));
            // A pause is still the user's choice to make, so it leaves the process running; only
            // the time-up and opens-used-up decisions end it.
            return decision && !std::holds_alternative<GatePause>(*decision);
        });
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[DesktopBlocking] process scan: ") + enforcementErrorText(error));
        co_return;
    }

    for (const ScannedProcess &process : ended) {
        const EncodableValue window
            = EncodableMap{{QStringLiteral("exe"), process.exeName}, {QStringLiteral("original"), process.comm}};
        // The same description that matched in the scan, so there is at least one id and first()
        // is valid.
        const QStringList ids = m_catalog.idsOf(window);
        const QString first = ids.first();
        if (nowMs - m_lastBlockNoticeAt.value(first, 0) < blockNoticeEveryMs)
            continue;
        m_lastBlockNoticeAt.insert(first, nowMs);
        // A policy block raises the event; whatever else was ended was ended by the gate and gets
        // its prompt below.
        if (m_policy.reasonFor(first, now, ids.mid(1), usageMinutes())) {
            raiseBlockedEvent(first, m_catalog.nameOf(first, window));
            continue;
        }
        QCoro::Task<MethodResult> showing = callHost(QStringLiteral("showWindow"));
        co_await showing;
        // Looked up and decided again after the wait, since the gated programs or their counts may
        // have changed while the window was being shown.
        const std::optional<DesktopGateApp> app = m_gate.appFor(ids);
        if (!app)
            continue;
        if (const std::optional<GateDecision> decision
            = m_gate.decide(*app, nowMs, today(), minutesOf(app->packageName)))
            showPrompt(DesktopGatePrompt{app->packageName, m_catalog.nameOf(app->packageName, window), *decision});
    }
}

void DesktopBlockingChannel::raiseBlockedEvent(const QString &id, const QString &name)
{
    // Without a handler the event is dropped, not kept for later.
    if (!m_nativeHandler)
        return;
    m_nativeHandler(MethodCall{QStringLiteral("onBlockedAppLaunched"),
        EncodableMap{{QStringLiteral("package"), id}, {QStringLiteral("name"), name}}});
}
