#pragma once

#include "change_notifier.h"
#include "models/blocking_rule.h"
#include "services/rule_block_status.h"

#include <functional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QSet>
#include <QTimer>

// Owns the blocking rules and today's minutes per ruled program: refreshes the minutes once a
// minute, works out which programs the rules block now, and starts a new day of usage at local
// midnight. Listeners hear of rule and usage changes; the blocked set has its own signal.
class BlockingRulesService final : public ChangeNotifier
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BlockingRulesService)

public:
    using UsageSource = std::function<QCoro::Task<QMap<QString, int>>(QStringList programs)>;
    static constexpr int evaluationIntervalMs = 60'000;

    static BlockingRulesService &instance();
    static void resetForTests();

    // Set by the state object before init: where today's minutes come from.
    void setUsageSource(UsageSource source);

    QCoro::Task<void> init();
    QList<BlockingRule> rules() const { return m_rules; }
    QSet<QString> blockedByRulePackages() const { return m_blocked; }
    int usedMinutesForApp(const QString &program) const { return m_usage.value(program, 0); }
    RuleBlockStatus checkApp(const QString &program) const;

    QCoro::Task<void> addRule(BlockingRule rule);
    QCoro::Task<void> updateRule(BlockingRule rule);
    QCoro::Task<void> deleteRule(QString ruleId);
    QCoro::Task<void> toggleRule(QString ruleId, bool enabled);
    QCoro::Task<void> mergeNativeUsage(QMap<QString, int> counts);
    QCoro::Task<void> clearAll();
    void dispose();

    // Test hooks: the timers' state and one firing of each.
    bool evaluationTimerActive() const { return m_evaluationTimer.isActive(); }
    std::optional<qint64> midnightDelayMs() const;
    void fireEvaluationForTests() { onEvaluationTick(); }
    void fireMidnightForTests() { onMidnight(); }

Q_SIGNALS:
    void blockedByRulePackagesChanged(const QSet<QString> &programs);

private:
    BlockingRulesService();

    QCoro::Task<void> checkDay();
    void startEvaluationTimer();
    void armMidnightTimer();
    void onEvaluationTick();
    void onMidnight();
    void evaluate();
    void publishBlocked(QSet<QString> programs);
    QCoro::Task<void> refreshUsage();
    QCoro::Task<void> storeAndNotify();

    QList<BlockingRule> m_rules;
    QMap<QString, int> m_usage;
    QSet<QString> m_blocked;
    QTimer m_evaluationTimer;
    QTimer m_midnightTimer;
    UsageSource m_usageSource;
};
