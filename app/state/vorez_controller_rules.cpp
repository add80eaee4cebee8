// Gates, the daily budget and the blocking rules as the state object keeps and pushes them.
#include "state/vorez_controller.h"

#include "debug_log.h"
#include "services/api_service.h"
#include "services/blocking_rules_service.h"
#include "services/native_platform_service.h"
#include "services/storage_service.h"

#include <algorithm>
#include <exception>
#include <QPointer>

QList<GatedApp> VorezController::gatedApps() const
{
    return m_gatedAppList;
}

// The id is compared with packageName, the key by which the other gate methods find an entry too.
bool VorezController::isGated(const QString &programId) const
{
    return std::any_of(m_gatedAppList.cbegin(), m_gatedAppList.cend(),
        [&programId](const GatedApp &app) { return app.packageName == programId; });
}

QCoro::Task<bool> VorezController::saveGatedApp(GatedApp app)
{
    // One entry per package: a known package is overwritten in place and keeps its position, a new
    // one goes to the end.
    const auto same = std::find_if(m_gatedAppList.begin(), m_gatedAppList.end(),
        [&app](const GatedApp &entry) { return entry.packageName == app.packageName; });
    if (same != m_gatedAppList.end())
        *same = app;
    else
        m_gatedAppList.append(app);
    auto saving = saveGatedApps();
    co_await saving;
    // Tells that the save ended without an exception, not whether the entry was new or replaced.
    co_return true;
}

QCoro::Task<void> VorezController::removeGatedApp(QString programId)
{
    // Removing an id that is not listed changes nothing here, yet the list is still stored and
    // pushed.
    m_gatedAppList.removeIf([&programId](const GatedApp &app) { return app.packageName == programId; });
    auto saving = saveGatedApps();
    co_await saving;
}

// Shared last step of adding and removing a gate: store, push to the native side, notify.
QCoro::Task<void> VorezController::saveGatedApps()
{
    const QPointer<VorezController> alive(this);
    auto storing = storage().saveGatedApps(m_gatedAppList);
    co_await storing;
    if (!alive)
        co_return;
    // Reads the member again after the store write, so an edit made during that wait is already
    // part of what is pushed.
    auto pushing = native().setGateApps(m_gatedAppList);
    co_await pushing;
    if (alive)
        notifyListeners();
}

QCoro::Task<GateStats> VorezController::gateStatsToday()
{
    // Hands back the service's own task. With no co_await here, nothing of the controller is
    // touched after the wait and no QPointer is needed.
    return native().getGateStats();
}

QCoro::Task<QMap<QString, int>> VorezController::gatedAppMinutesToday()
{
    // With no gated apps the answer is an empty map, and the native side is not asked.
    if (m_gatedAppList.isEmpty())
        co_return QMap<QString, int>();
    QStringList programs;
    for (const GatedApp &app : std::as_const(m_gatedAppList))
        programs.append(app.packageName);
    auto asking = native().getTodayUsageMinutes(programs);
    co_return co_await asking;
}

QCoro::Task<bool> VorezController::unlockGatedAppWithPuzzle(QString programId)
{
    // Passes the request on without a check of its own, so call it once the puzzle has been
    // solved.
    return native().grantGateUnlock(std::move(programId));
}

QCoro::Task<void> VorezController::saveDailyBudget(DailyBudget budget)
{
    const QPointer<VorezController> alive(this);
    // Normalized before anything else, so memory, storage and the native side all receive the same
    // form of the budget.
    m_dailyBudget = budget.normalized();
    auto storing = storage().saveDailyBudget(m_dailyBudget);
    co_await storing;
    if (!alive)
        co_return;
    auto pushing = native().setDailyBudget(m_dailyBudget);
    co_await pushing;
    if (alive)
        notifyListeners();
}

QCoro::Task<DailyBudgetStatus> VorezController::dailyBudgetStatusToday()
{
    return native().getDailyBudgetStatus();
}

QCoro::Task<QList<DayScreenTime>> VorezController::recentDailyScreenTime()
{
    return native().getDailyScreenTimeHistory();
}

QList<BlockingRule> VorezController::blockingRules() const
{
    return rulesService().rules();
}

RuleBlockStatus VorezController::getRuleBlockStatus(const QString &programId) const
{
    return rulesService().checkApp(programId);
}

bool VorezController::isAppBlockedByRule(const QString &programId) const
{
    return rulesService().blockedByRulePackages().contains(programId);
}

QCoro::Task<void> VorezController::addBlockingRule(BlockingRule rule)
{
    const QPointer<VorezController> alive(this);
    // The local rule service comes first. The back end copy is sent once that has finished, and
    // listeners do not wait for the server.
    auto adding = rulesService().addRule(rule);
    co_await adding;
    if (!alive)
        co_return;
    syncRuleToBackend(rule);
    notifyListeners();
}

QCoro::Task<void> VorezController::updateBlockingRule(BlockingRule rule)
{
    const QPointer<VorezController> alive(this);
    auto updating = rulesService().updateRule(rule);
    co_await updating;
    if (!alive)
        co_return;
    // Sends the rule as the caller passed it, not a copy read back from the rule service.
    syncRuleToBackend(rule);
    notifyListeners();
}

QCoro::Task<void> VorezController::deleteBlockingRule(QString ruleId)
{
    const QPointer<VorezController> alive(this);
    auto deleting = rulesService().deleteRule(ruleId);
    co_await deleting;
    if (!alive)
        co_return;
    // The rule is already gone locally at this point. A failed request is logged, and listeners
    // are still told of the removal.
    try {
        auto telling = api().deleteRule(ruleId);
        co_await telling;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Error deleting rule from backend: ") + QString::fromUtf8(error.what()));
    }
    if (alive)
        notifyListeners();
}

QCoro::Task<void> VorezController::toggleBlockingRule(QString ruleId, bool enabled)
{
    const QPointer<VorezController> alive(this);
    // The coroutine owns ruleId as a by-value parameter, so it can be moved on; nothing below uses
    // it.
    auto toggling = rulesService().toggleRule(std::move(ruleId), enabled);
    co_await toggling;
    if (alive)
        notifyListeners();
}

void VorezController::syncRuleToBackend(const BlockingRule &rule)
{
    // The catch covers what is thrown while the request is being built and started. A failure
    // inside the running coroutine stays with its task and does not arrive here.
    try {
        // Started and left to run: the reply is not used, and the client logs its own failures.
        QCoro::Task<std::optional<Json>> saving = api().saveRule(rule.toJson());
        Q_UNUSED(saving)
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Error syncing rule to backend: ") + QString::fromUtf8(error.what()));
    }
}

bool VorezController::isDistractingApp(const AppInfo &app)
{
    const QString category = app.category.toLower();
    // Parts of words, matched anywhere in the lowercased category: "gam" finds both "Games" and
    // "Gaming", and "entertain" finds "Entertainment". An empty category matches none of them.
    for (const char16_t *word : {u"social", u"entertain", u"video", u"gam"}) {
        if (category.contains(QStringView(word)))
            return true;
    }
    return false;
}

void VorezController::pushRulesToNative()
{
    // The same rules are gathered twice: as a list for the native call and as one array whose text
    // can be compared with the last push.
    QList<Json> rules;
    Json list = Json::array();
    for (const BlockingRule &rule : rulesService().rules()) {
        rules.append(rule.toJson());
        list.push_back(rules.last());
    }
    // Equal rule lists render to equal texts: the several notifications of one change send once.
    const QString text = json::dump(list);
    if (m_lastPushedRules == text)
        return;
    // Remembered before the send, so a further call with an unchanged list stops above. The order
    // counts as well: the same rules in another order give another text and are sent again.
    m_lastPushedRules = text;
    native().setBlockingRules(rules);
}

void VorezController::onRuleBlockingChanged()
{
    // Refreshes the native session and the widget before listeners hear of the change. The rules
    // themselves travel through pushRulesToNative, not through this call.
    syncNative();
    notifyListeners();
}
