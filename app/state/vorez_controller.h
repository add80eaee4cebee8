#pragma once

#include "app_lifecycle.h"
#include "change_notifier.h"
#include "json.h"
#include "models/account_removal.h"
#include "models/app_info.h"
#include "models/blocking_rule.h"
#include "models/brain_training_log.h"
#include "models/cognitive_game_result.h"
#include "models/cognitive_game_type.h"
#include "models/daily_budget.h"
#include "models/daily_budget_status.h"
#include "models/day_screen_time.h"
#include "models/essential_apps.h"
#include "models/gate_stats.h"
#include "models/gated_app.h"
#include "models/level_progress.h"
#include "models/progress_stats.h"
#include "models/quick_start_settings.h"
#include "models/reel_stats.h"
#include "models/user_profile.h"
#include "models/vorez_schedule.h"
#include "models/vorez_session.h"
#include "models/xp_item.h"
#include "models/xp_spend_status.h"
#include "models/xp_wallet.h"
#include "services/account_host.h"
#include "services/cognitive_engine.h"
#include "services/intercepted_app_event.h"
#include "services/rule_block_status.h"
#include "services/vorez_schedule_service.h"
#include "state/pending_xp.h"
#include "value_notifier.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <utility>

class ApiService;
class BlockingRulesService;
class FirestoreService;
class NativePlatformService;
class NotesService;
class SharedFlight;
class StepQueue;
class StorageService;

// The one application state object: every screen reads it and refreshes when it notifies.
// Its methods are grouped by concern; each group lives in its own vorez_controller_*.cpp.
class VorezController final : public ChangeNotifier, public AccountHost
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VorezController)

public:
    // A schedule window that started a session: the window's end and its schedule.
    using ScheduleStart = std::pair<QDateTime, VorezSchedule>;

    static VorezController &instance();
    ~VorezController() override;

    // ---- start-up and lifecycle ----
    // Test hook: drops the instance (its timers and subscriptions with it); the next instance()
    // builds a new one over the services in force.
    static void resetForTests();

    // Runs once; a second call returns at once.
    QCoro::Task<void> init();
    void didChangeAppLifecycleState(AppLifecycleState state);
    void dispose();

    // Read accessors of the state.
    VorezScheduleService &scheduleService() const { return *m_scheduleService; }
    NotesService &notes() const { return *m_notes; }
    const std::optional<VorezSession> &activeSession() const { return m_activeSession; }
    const QList<AppInfo> &apps() const { return m_apps; }
    const ProgressStats &stats() const { return m_stats; }
    // Moves on whenever the totals are replaced as a whole (the load at start, the device reset),
    // so a view that caches what it derived from them can tell a new record from an edited one.
    int statsGeneration() const { return m_statsGeneration; }
    bool onboardingCompleted() const { return m_onboardingCompleted; }
    bool isDarkMode() const { return m_isDarkMode; }
    QString learningTrack() const { return m_learningTrack; }
    std::optional<QDateTime> emergencyPassUntil() const { return m_emergencyPassUntil; }
    const QList<GatedApp> &gatedAppList() const { return m_gatedAppList; }
    const DailyBudget &dailyBudget() const { return m_dailyBudget; }
    bool reelCounterEnabled() const { return m_reelCounterEnabled; }
    const std::optional<Json> &weeklyProgress() const { return m_weeklyProgress; }
    bool initStarted() const { return m_initStarted; }
    bool removingAccount() const { return m_removingAccount; }
    const CognitiveEngine &cognitiveEngine() const { return m_cognitiveEngine; }
    const QMap<CognitiveGameType, int> &lastLevelChange() const { return m_lastLevelChange; }
    bool historyRestored() const { return m_historyRestored; }
    const QMap<CognitiveGameType, LevelProgress> &levelProgressByGame() const { return m_levelProgressByGame; }
    const std::optional<XpWallet> &xpWallet() const { return m_xpWallet; }
    // The figure every view shows as the spendable XP: the wallet's balance with what the device
    // has added or taken back since the wallet came; none while no wallet is known.
    std::optional<int> xpBalance() const;
    // The XP ever earned beside that balance: the device's total, which each wallet read holds to
    // the wallet's lifetime with what is still on its way, so the level never lags the balance.
    int xpLifetime() const { return std::max(0, m_stats.totalXp); }

    // The one-shot events the shell turns into screens.
    ValueNotifier<std::optional<InterceptedAppEvent>> &interceptedEvent() { return m_interceptedEvent; }
    ValueNotifier<std::optional<VorezSession>> &completedSession() { return m_completedSession; }
    ValueNotifier<std::optional<QString>> &deepLinkRoute() { return m_deepLinkRoute; }
    ValueNotifier<std::optional<int>> &streakMilestone() { return m_streakMilestone; }
    ValueNotifier<std::optional<ScheduleStart>> &scheduleStarted() { return m_scheduleStarted; }

    // ---- vorez session ----
    QCoro::Task<void> startSession(VorezActivityType activityType, QStringList packages, int minutes, VorezMode mode,
        std::optional<QString> learningTopic = std::nullopt, bool rememberForQuickStart = true,
        bool blockAllApps = false);
    QCoro::Task<void> emergencyExitSession();
    QCoro::Task<bool> addAppsToSession(QStringList packages, int minutes);
    bool isSessionActive() const;
    bool isForceVorezActive() const;
    int remainingSeconds() const;
    double progressFraction() const;
    QStringList sessionLockedPackages() const;
    void syncWidgetState();
    // Test hooks: the ticker's state and one tick of it.
    bool sessionTickerActive() const { return m_sessionTicker.isActive(); }
    void tickSessionForTests() { onSessionTick(); }

    // ---- schedule windows ----
    QCoro::Task<void> syncScheduleAlarms();
    QStringList resolveSchedulePackages(const VorezSchedule &schedule) const;
    QList<VorezSchedule> vorezSchedules() const;
    std::optional<VorezScheduleService::Occurrence> nextScheduledVorez() const;

    // ---- events and routes ----
    QCoro::Task<void> recordBlockedAttempt(
        QString name, QString package, QString actionTaken = QStringLiteral("interception_shown"));
    void clearInterceptedEvent();
    void clearSessionCompletedEvent();
    void clearDeepLinkRoute();
    void clearStreakMilestone();
    QCoro::Task<void> grantEmergencyUnblockPass(QString package);

    // ---- quick start and program selection ----
    QuickStartSettings quickStartSettings() const;
    QCoro::Task<void> updateQuickStart(
        std::optional<VorezActivityType> activityType = std::nullopt, std::optional<VorezMode> mode = std::nullopt);
    QCoro::Task<void> setQuickStartMinutes(int minutes);
    QCoro::Task<bool> toggleAppBlocked(QString value);
    int blockedAppsCount() const;
    int phoneOnlyMinutes() const;
    QStringList phoneOnlyAllowedPackages() const;
    bool isPhoneOnlyActive() const;
    bool canAddPhoneOnlyAllowed() const { return !isPhoneOnlyActive(); }
    QCoro::Task<bool> addPhoneOnlyAllowed(QStringList packages);
    QCoro::Task<void> removePhoneOnlyAllowed(QString package);
    QCoro::Task<void> startPhoneOnlyMode(int minutes);

    // ---- progress and history ----
    // Completed sessions started since today's local midnight.
    int todayVorezMinutes() const;
    int sessionsCompletedToday() const;
    // Oldest first, today last.
    std::array<int, 7> vorezMinutesLast7Days() const;
    QSet<QDate> activeDays() const;
    bool activeToday() const;
    int displayStreakDays() const;
    int bestStreakDays() const;
    // Monday to Sunday of this week.
    std::array<bool, 7> weekActivity() const;
    int blockedTodayCount() const;
    std::optional<std::pair<QString, int>> topDistractionToday() const;
    // Never fails; merges the server's session history.
    QCoro::Task<void> refreshWeeklyProgress();

    // ---- XP wallet ----
    // None without a user; else the wallet held after the request.
    QCoro::Task<std::optional<XpWallet>> refreshXpWallet();
    QCoro::Task<XpSpendStatus> spendXp(QString itemId);
    QCoro::Task<std::optional<int>> claimVideoXp();
    QCoro::Task<std::optional<int>> claimDoubleXpBonus();
    // None: the item can be bought; else whether it is owned and the line under it.
    std::optional<std::pair<bool, QString>> xpItemStatus(const XpItem &item) const;

    // ---- account ----
    std::optional<UserProfile> user() const override { return m_user; }
    ValueNotifier<std::optional<AccountRemoval>> &accountRemoval() { return m_accountRemoval; }
    PendingXp::ReadHandle accountReadStarted() override;
    QCoro::Task<void> loginWithServerAccount(UserProfile profile, Json serverUser, PendingXp::ReadHandle read) override;
    QCoro::Task<void> loginWithFirebaseUser(QString provider, QString idToken, UserProfile profile) override;
    QCoro::Task<void> logout() override;
    // The device reset of a sign-out or a lost account; notes stay on disk.
    QCoro::Task<void> onAccountDeleted();
    // Runs once at a time; an error propagates.
    QCoro::Task<void> handleAccountRemoved(bool byUser = false, bool eraseNotes = true) override;
    QCoro::Task<void> updateUserName(QString name);
    QCoro::Task<void> toggleDarkMode(bool value);
    QCoro::Task<void> ensureNotesOpen();

    // ---- onboarding ----
    QCoro::Task<void> submit3StepOnboarding(QString age, QStringList improvements, QString name);
    QCoro::Task<void> completeOnboarding();

    // ---- brain training ----
    // The new level, level change and totals are in place when this returns; the result is worth
    // what the back end granted, at most its own XP.
    QCoro::Task<int> recordCognitiveGameResult(
        CognitiveGameResult result, bool adjustLevel = true, bool calibrate = true);
    QCoro::Task<void> recordQuizResult(int xp);
    // Posts the daily challenge's log, its XP counted by the device meanwhile, and once it went
    // through counts the day for the streak; true when it went through.
    QCoro::Task<bool> logDailyChallenge(BrainTrainingLog log);
    QCoro::Task<void> onStreakActivityLogged();
    // Once per process after a successful fetch; concurrent callers share one restore.
    QCoro::Task<void> restoreCognitiveHistoryIfEmpty();
    int levelFor(CognitiveGameType game) const;
    LevelProgress levelProgress(CognitiveGameType game) const;
    bool canPlayLevel(CognitiveGameType game, int level) const;
    // A new progress is in place and notified before the first wait.
    QCoro::Task<void> saveLevelResult(
        CognitiveGameType game, int level, int stars, std::optional<qint64> timeMs = std::nullopt);
    bool isDailyChallengeDone() const;
    QCoro::Task<void> markDailyChallengeDone();
    bool isBonusChallengeUnlocked() const;
    QCoro::Task<void> setBonusChallengeUnlocked(bool unlocked);

    // ---- gates, budget and rules ----
    QList<GatedApp> gatedApps() const;
    bool isGated(const QString &programId) const;
    QCoro::Task<bool> saveGatedApp(GatedApp app);
    QCoro::Task<void> removeGatedApp(QString programId);
    QCoro::Task<GateStats> gateStatsToday();
    QCoro::Task<QMap<QString, int>> gatedAppMinutesToday();
    QCoro::Task<bool> unlockGatedAppWithPuzzle(QString programId);
    QCoro::Task<void> saveDailyBudget(DailyBudget budget);
    QCoro::Task<DailyBudgetStatus> dailyBudgetStatusToday();
    QCoro::Task<QList<DayScreenTime>> recentDailyScreenTime();
    QList<BlockingRule> blockingRules() const;
    RuleBlockStatus getRuleBlockStatus(const QString &programId) const;
    bool isAppBlockedByRule(const QString &programId) const;
    QCoro::Task<void> addBlockingRule(BlockingRule rule);
    QCoro::Task<void> updateBlockingRule(BlockingRule rule);
    QCoro::Task<void> deleteBlockingRule(QString ruleId);
    QCoro::Task<void> toggleBlockingRule(QString ruleId, bool enabled);
    static bool isDistractingApp(const AppInfo &app);

    // ---- essential apps and reel statistics ----
    const EssentialApps &essentialApps() const;
    const ReelStats &reelStats() const;
    QCoro::Task<void> refreshReelStats();

private:
    VorezController();

    // The shared services, always the instances in force.
    static StorageService &storage();
    static NativePlatformService &native();
    static ApiService &api();
    static BlockingRulesService &rulesService();
    static FirestoreService &cloudStore();

    // Steps one concern calls in another (each is defined with its own concern).
    void syncNative(); // session push, not awaited by anyone
    QCoro::Task<void> validateAccountOnStartup();
    QCoro::Task<void> openNotes(); // never fails
    // The account's record that the read (begun before its request) gave.
    QCoro::Task<void> applyServerUser(Json serverUser, PendingXp::ReadHandle read);
    QCoro::Task<void> refreshEssentialApps();
    void pushRulesToNative();
    void onRuleBlockingChanged();
    QSet<QString> essentialPackageNames() const; // the essential apps' package names

    // ---- start-up and lifecycle: steps ----
    void installBackendCallbacks();
    void loadBrainTraining();
    QCoro::Task<void> loadStoredUser();
    QCoro::Task<void> restoreStoredSession();
    QCoro::Task<void> initRules();
    void subscribeToNativeEvents();
    void initBackgroundTasks();
    QCoro::Task<void> refreshInstalledApps();
    QCoro::Task<void> onAppResumed();

    // ---- vorez session: steps ----
    // As startSession; a session given an end runs to it whatever its whole minutes say.
    QCoro::Task<void> startSessionUntil(VorezActivityType activityType, QStringList packages, int minutes,
        VorezMode mode, std::optional<QString> learningTopic, bool rememberForQuickStart, bool blockAllApps,
        std::optional<qint64> endsAt);
    QCoro::Task<void> registerBackendSession(VorezSession session, int minutes);
    void startTicker();
    void onSessionTick();
    void restartSessionWatch();
    // Puts a changed copy of the running session in place, stores and pushes it; false when the
    // controller went away during the write.
    QCoro::Task<bool> replaceRunningSession(VorezSession session);
    void followClockChange();
    QCoro::Task<VorezSession> correctForClockChange(VorezSession session);
    QCoro::Task<void> onSessionExpired();
    // Removes the stored session only while it is still the one that ended.
    QCoro::Task<void> forgetEndedSession(QString endedId);
    QCoro::Task<void> revokeSessionCredit(VorezSession session);
    QCoro::Task<void> refreshStreakFromServer();
    // Stores the held session without awaiting (a running session is stored after every change).
    void storeSessionDetached();

    // ---- schedule windows: steps ----
    QCoro::Task<void> initSchedules();
    QCoro::Task<void> onScheduleWindowStart(VorezSchedule schedule, QDateTime start, QDateTime end);
    void onSchedulesChanged();
    QCoro::Task<void> reconcileNativeScheduledSession();

    // ---- events and routes: steps ----
    QCoro::Task<void> deliverPendingInterception();

    // ---- quick start and program selection: steps ----
    QCoro::Task<QStringList> phoneOnlyBlockedPackages();
    QCoro::Task<void> savePhoneOnlyAllowed(QStringList packages);
    QCoro::Task<void> saveQuickStart(QuickStartSettings settings);

    // ---- progress, XP, account, onboarding: steps ----
    QCoro::Task<void> mergeServerSessions();
    // What a wallet request (a read, a reward, a bonus, a purchase) brought back.
    struct WalletAnswer
    {
        PendingXp::ReadHandle read; // begun as the request went out
        std::optional<QString> account; // signed in then
        std::optional<Json> wallet;
        std::optional<PendingXp::Ticket> change; // what the request was to change, expected then
        PendingXp::Figure figure = PendingXp::Figure::earned;
        int delta = 0; // what the change moved its figure by; 0: it did not happen
    };
    // Every wallet answer goes through here: its change is counted on the device and held against
    // older reads, and its wallet is taken unless the one shown came from a read begun later. True
    // when a figure or the wallet moved; the caller notifies.
    QCoro::Task<bool> applyWalletAnswer(WalletAnswer answer);
    // Takes the back end's wallet that the read gave, with a signed-in user; the caller stores.
    void applyXpWallet(const Json &wallet, const PendingXp::ReadHandle &read);
    // The local earned and spent XP once the read gives the back end's: the XP of requests not yet
    // answered, of the wallet's own changes answered since the read began, and of queued logs,
    // stays counted.
    PendingXp::Figures settledXp(const PendingXp::ReadHandle &read, PendingXp::Figures server);
    // Logs replayed from the offline queue stay counted until the wallet read after the replay.
    void followQueueReplays();
    // Takes back XP that the back end granted less of, never below 0.
    QCoro::Task<void> reconcileXp(int localXp, std::optional<int> serverXp);
    // The signed-in user's id: replies that arrive for another account are dropped.
    std::optional<QString> signedInAccount() const;
    QCoro::Task<void> adoptProfile(UserProfile profile);
    QCoro::Task<void> linkBackendAccount(QString provider, QString idToken, UserProfile profile);
    QCoro::Task<void> syncOnboardingToRemote(
        QString age, QStringList improvements, QString name, std::optional<QString> userId);
    QCoro::Task<void> submitOnboardingToBackend(QString age, QStringList improvements, QString name);

    // ---- brain training, gates and rules: steps ----
    // The restore itself; true once the history counts as restored.
    QCoro::Task<bool> restoreCognitiveHistory();
    QCoro::Task<void> persistCognitiveState();
    QCoro::Task<void> saveGatedApps();
    void syncRuleToBackend(const BlockingRule &rule);

    // ---- start-up and lifecycle: state ----
    std::unique_ptr<VorezScheduleService> m_scheduleService;
    std::unique_ptr<NotesService> m_notes;
    QList<AppInfo> m_apps;
    bool m_isDarkMode = true;
    QString m_learningTrack = QStringLiteral("System Design");
    std::optional<QDateTime> m_emergencyPassUntil;
    QMetaObject::Connection m_interceptSubscription;
    QMetaObject::Connection m_deepLinkSubscription;
    ValueNotifier<std::optional<InterceptedAppEvent>> m_interceptedEvent;
    ValueNotifier<std::optional<QString>> m_deepLinkRoute;
    bool m_initStarted = false;
    ValueNotifier<std::optional<ScheduleStart>> m_scheduleStarted;
    QMetaObject::Connection m_lifecycleSubscription;
    QMetaObject::Connection m_schedulesSubscription;
    QList<QMetaObject::Connection> m_rulesSubscriptions;
    // Window starts run one at a time, so a later one sees the session an earlier one started.
    std::unique_ptr<StepQueue> m_windowStarts;

    // ---- vorez session: state ----
    std::optional<VorezSession> m_activeSession;
    QTimer m_sessionTicker;
    ValueNotifier<std::optional<VorezSession>> m_completedSession;
    std::optional<qint64> m_sessionWatchStartedAt; // monotonic ms; none: no watch
    qint64 m_remainingAtWatchStart = 0;
    std::optional<QuickStartSettings> m_quickStart;
    ValueNotifier<std::optional<int>> m_streakMilestone;

    // ---- progress, XP, account: state ----
    std::optional<UserProfile> m_user;
    ProgressStats m_stats;
    int m_statsGeneration = 0;
    bool m_onboardingCompleted = false;
    std::optional<Json> m_weeklyProgress;
    bool m_removingAccount = false;
    std::optional<XpWallet> m_xpWallet;
    quint64 m_xpWalletReadMark = 0; // of the read that gave m_xpWallet
    PendingXp m_pendingXp;
    ValueNotifier<std::optional<AccountRemoval>> m_accountRemoval;

    // ---- brain training: state ----
    CognitiveEngine m_cognitiveEngine;
    QMap<CognitiveGameType, int> m_lastLevelChange;
    std::shared_ptr<SharedFlight> m_historyRestore;
    bool m_historyRestored = false;
    std::optional<QList<CognitiveEngine::Record>> m_resultsDuringRestore;
    QMap<CognitiveGameType, LevelProgress> m_levelProgressByGame;

    // ---- gates, budget, rules, essentials: state ----
    QList<GatedApp> m_gatedAppList;
    DailyBudget m_dailyBudget;
    bool m_reelCounterEnabled = false;
    std::optional<QString> m_lastPushedRules;
    EssentialApps m_essentialApps;
    ReelStats m_reelStats;
};
