/*
 * Decides which programs the rules block at the moment, from the rules, the clock and the minutes
 * used today. A repeating timer re-evaluates and asks the usage source for new minutes, while a
 * single-shot timer clears the minutes at the day's end and arms itself again. Edits to the rules
 * are saved first, then evaluated, then announced. The rules, minutes and blocked set live in
 * memory and are filled from storage by init, which has to run before the timers work.
 */
#include "services/blocking_rules_service.h"

#include "clock.h"
#include "debug_log.h"
#include "platform/platform_caps.h"
#include "services/storage_service.h"

#include <exception>
#include <memory>

namespace {

// The static lives inside a function, so it is created at first use and does not depend on the
// start-up order of other files' globals.
std::unique_ptr<BlockingRulesService> &holder()
{
    static std::unique_ptr<BlockingRulesService> service;
    return service;
}

} // namespace

BlockingRulesService &BlockingRulesService::instance()
{
    if (!holder())
        holder().reset(new BlockingRulesService());
    return *holder();
}

void BlockingRulesService::resetForTests()
{
    // Replaces the object, so references obtained from instance() before this call are no longer
    // valid.
    holder().reset(new BlockingRulesService());
}

BlockingRulesService::BlockingRulesService()
{
    // Only wires the timers; neither runs until init starts it.
    m_evaluationTimer.setInterval(evaluationIntervalMs);
    connect(&m_evaluationTimer, &QTimer::timeout, this, &BlockingRulesService::onEvaluationTick);
    // Single-shot because the time to the next midnight differs from day to day; onMidnight works
    // it out afresh each time.
    m_midnightTimer.setSingleShot(true);
    connect(&m_midnightTimer, &QTimer::timeout, this, &BlockingRulesService::onMidnight);
}

void BlockingRulesService::setUsageSource(UsageSource source)
{
    m_usageSource = std::move(source);
}

QCoro::Task<void> BlockingRulesService::init()
{
    StorageService &storage = StorageService::instance();
    m_rules = storage.getRules();
    m_usage = storage.getUsageData();
    // Runs after the stored minutes are loaded, since it may clear them, and before evaluate, so
    // yesterday's minutes cannot block a program today.
    auto day = checkDay();
    co_await std::move(day);
    startEvaluationTimer();
    armMidnightTimer();
    evaluate();
    // Not awaited: init ends without waiting for the usage source, and mergeNativeUsage evaluates
    // again when the counts arrive.
    refreshUsage();
}

QCoro::Task<void> BlockingRulesService::checkDay()
{
    StorageService &storage = StorageService::instance();
    const std::optional<QDateTime> lastReset = storage.getLastUsageResetDate();
    // Both dates are compared in local time, so the day changes at the user's midnight and not at
    // that of UTC.
    if (lastReset && lastReset->toLocalTime().date() == Clock::today())
        co_return;
    // With no date stored there is no previous day to end: the minutes are kept and today is just
    // marked.
    if (lastReset) {
        debugLog(QStringLiteral("[BlockingRulesService] App restarted after midnight — resetting usage"));
        m_usage.clear();
        auto saving = storage.saveUsageData(m_usage);
        co_await std::move(saving);
    }
    auto marking = storage.saveLastUsageResetDate(Clock::now());
    co_await std::move(marking);
}

void BlockingRulesService::startEvaluationTimer()
{
    m_evaluationTimer.stop();
    // Under test the timer stays off, and ticks are fired by hand through the test hooks.
    if (!PlatformCaps::underTest())
        m_evaluationTimer.start();
}

void BlockingRulesService::armMidnightTimer()
{
    m_midnightTimer.stop();
    if (PlatformCaps::underTest())
        return;
    // The next local calendar day, not now plus 24 hours: days are 23 or 25 hours at clock changes.
    const QDateTime now = Clock::now();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0));
    // At 22:30 on an ordinary evening this gives 90 minutes, or 5,400,000 ms. The lower bound of 0
    // keeps a negative interval away from the timer.
    m_midnightTimer.start(std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(midnight))));
}

std::optional<qint64> BlockingRulesService::midnightDelayMs() const
{
    if (!m_midnightTimer.isActive())
        return std::nullopt;
    // This is the interval the timer was started with, not the time still left.
    return m_midnightTimer.interval();
}

void BlockingRulesService::onEvaluationTick()
{
    // Evaluated at once with the minutes already known, so the start or end of a schedule does not
    // wait for the usage source.
    evaluate();
    refreshUsage();
}

void BlockingRulesService::onMidnight()
{
    debugLog(QStringLiteral("[BlockingRulesService] Midnight reset — clearing daily usage"));
    m_usage.clear();
    StorageService &storage = StorageService::instance();
    // This is a plain slot and cannot await, so both saves are started and left to run. The new
    // date keeps checkDay from clearing the minutes again at a restart later the same day.
    storage.saveUsageData(m_usage);
    storage.saveLastUsageResetDate(Clock::now());
    evaluate();
    armMidnightTimer();
    notifyListeners();
}

void BlockingRulesService::evaluate()
{
    const QDateTime now = Clock::now();
    // The set is built anew each time, so a program drops out as soon as no enabled rule holds it.
    // With several rules for one program, a single active one is enough.
    QSet<QString> blocked;
    for (const BlockingRule &rule : std::as_const(m_rules)) {
        if (rule.isEnabled && rule.isActiveNow(now, m_usage.value(rule.appPackageName, 0)))
            blocked.insert(rule.appPackageName);
    }
    // The signal goes out only on a real change; otherwise listeners would be called at every
    // tick.
    if (blocked != m_blocked)
        publishBlocked(std::move(blocked));
}

void BlockingRulesService::publishBlocked(QSet<QString> programs)
{
    // Stored before the signal, so a listener that reads blockedByRulePackages sees the new set.
    m_blocked = std::move(programs);
    Q_EMIT blockedByRulePackagesChanged(m_blocked);
}

QCoro::Task<void> BlockingRulesService::refreshUsage()
{
    if (!m_usageSource)
        co_return;
    QStringList programs;
    for (const BlockingRule &rule : std::as_const(m_rules)) {
        // Pure schedule rules need no minutes and are left out. A program with two usage rules is
        // asked for once.
        if (rule.isEnabled && rule.type != RuleType::schedule && !programs.contains(rule.appPackageName))
            programs.append(rule.appPackageName);
    }
    if (programs.isEmpty())
        co_return;
    try {
        auto asking = m_usageSource(programs);
        const QMap<QString, int> counts = co_await std::move(asking);
        // An empty answer changes nothing, so it causes no save and no notification.
        if (!counts.isEmpty()) {
            auto merging = mergeNativeUsage(counts);
            co_await std::move(merging);
        }
    } catch (const std::exception &error) {
        // After a failure the known minutes stay in force, and the next tick asks again.
        debugLog(QStringLiteral("[BlockingRulesService] usage refresh failed: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> BlockingRulesService::mergeNativeUsage(QMap<QString, int> counts)
{
    // A count never goes down within a day, whatever order two refreshes answer in.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        m_usage.insert(it.key(), std::max(m_usage.value(it.key(), 0), it.value()));
    auto saving = StorageService::instance().saveUsageData(m_usage);
    co_await std::move(saving);
    evaluate();
    notifyListeners();
}

// Explains a block for one program: the first enabled rule that blocks it supplies the reason. It
// works the reason out itself, while evaluate relies on isActiveNow, so a change to what blocks
// has to keep the two in agreement.
RuleBlockStatus BlockingRulesService::checkApp(const QString &program) const
{
    const QDateTime now = Clock::now();
    const int used = m_usage.value(program, 0);
    for (const BlockingRule &rule : m_rules) {
        if (!rule.isEnabled || rule.appPackageName != program)
            continue;
        const bool inWindow = rule.isScheduleActive(now);
        // Reaching the limit is enough: with a limit of 30, 30 used minutes block and 29 do not. A
        // rule without a limit is not exceeded.
        const bool overLimit
            = rule.type != RuleType::schedule && rule.dailyLimitMinutes && used >= *rule.dailyLimitMinutes;
        RuleBlockReason reason = RuleBlockReason::none;
        switch (rule.type) {
        case RuleType::schedule:
            reason = inWindow ? RuleBlockReason::scheduleActive : RuleBlockReason::none;
            break;
        case RuleType::usage:
            reason = overLimit ? RuleBlockReason::usageLimitReached : RuleBlockReason::none;
            break;
        case RuleType::both:
            // A rule of this type blocks on either condition; the reason tells whether the window,
            // the limit or both apply.
            if (inWindow && overLimit)
                reason = RuleBlockReason::both;
            else if (inWindow)
                reason = RuleBlockReason::scheduleActive;
            else if (overLimit)
                reason = RuleBlockReason::usageLimitReached;
            break;
        }
        if (reason != RuleBlockReason::none)
            return RuleBlockStatus{true, reason, rule, used};
    }
    return RuleBlockStatus{false, RuleBlockReason::none, std::nullopt, used};
}

QCoro::Task<void> BlockingRulesService::addRule(BlockingRule rule)
{
    // The id is copied because the rule is moved away below. A rule with the same id is replaced,
    // and the new one goes to the end of the list.
    const QString id = rule.id;
    m_rules.removeIf([&id](const BlockingRule &existing) { return existing.id == id; });
    m_rules.append(std::move(rule));
    auto storing = storeAndNotify();
    co_await std::move(storing);
}

QCoro::Task<void> BlockingRulesService::updateRule(BlockingRule rule)
{
    for (BlockingRule &existing : m_rules) {
        if (existing.id == rule.id) {
            existing = std::move(rule);
            auto storing = storeAndNotify();
            co_await std::move(storing);
            // Leaves the loop right after the await: the list may have changed meanwhile, so its
            // iterators must not be used again. An unknown id changes and saves nothing.
            co_return;
        }
    }
}

QCoro::Task<void> BlockingRulesService::deleteRule(QString ruleId)
{
    m_rules.removeIf([&ruleId](const BlockingRule &existing) { return existing.id == ruleId; });
    // Saves and notifies even when no rule had this id.
    auto storing = storeAndNotify();
    co_await std::move(storing);
}

QCoro::Task<void> BlockingRulesService::toggleRule(QString ruleId, bool enabled)
{
    for (BlockingRule &existing : m_rules) {
        if (existing.id == ruleId) {
            existing.isEnabled = enabled;
            auto storing = storeAndNotify();
            co_await std::move(storing);
            co_return;
        }
    }
}

// The common end of the rule edits. If a save throws, neither evaluate nor the notification is
// reached, though the edit is already in memory.
QCoro::Task<void> BlockingRulesService::storeAndNotify()
{
    StorageService &storage = StorageService::instance();
    auto rules = storage.saveRules(m_rules);
    co_await std::move(rules);
    auto usage = storage.saveUsageData(m_usage);
    co_await std::move(usage);
    evaluate();
    notifyListeners();
}

QCoro::Task<void> BlockingRulesService::clearAll()
{
    m_rules.clear();
    m_usage.clear();
    // Published before the saves, so programs are released without waiting for storage. The signal
    // goes out even if the set was empty already.
    publishBlocked({});
    StorageService &storage = StorageService::instance();
    auto rules = storage.saveRules(m_rules);
    co_await std::move(rules);
    auto usage = storage.saveUsageData(m_usage);
    co_await std::move(usage);
    notifyListeners();
}

void BlockingRulesService::dispose()
{
    m_evaluationTimer.stop();
    m_midnightTimer.stop();
    // Cuts the listeners of this object's signals. The timers' own connections have the timers as
    // senders and remain, which is why both are stopped first.
    disconnect(this, nullptr, nullptr, nullptr);
}
