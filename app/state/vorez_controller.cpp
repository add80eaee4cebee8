/*
 * Builds the application's single state object and brings it from stored data to a running state.
 * The init() coroutine loads storage, the user, any running session, gates, rules and schedules in
 * a fixed order, then subscribes to lifecycle and native events and starts the background work. A
 * step that fails with a standard exception is logged and the next one still runs, so damaged data
 * costs one concern and not the start. After a wait the code checks that the controller still
 * exists before touching its members. Later, a resume refreshes what may have changed outside, a
 * pause flushes the notes, and dispose() cuts the subscriptions.
 */
#include "state/vorez_controller.h"

#include "debug_log.h"
#include "platform/desktop/step_queue.h"
#include "platform/platform_caps.h"
#include "services/api_service.h"
#include "services/app_icon_service.h"
#include "services/auth_service.h"
#include "services/blocking_rules_service.h"
#include "services/firestore_service.h"
#include "services/native_platform_service.h"
#include "services/notes/notes_service.h"
#include "services/shared_flight.h"
#include "services/storage_service.h"
#include "services/vorez_schedule_service.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"

#include <exception>
#include <QPointer>
#include <QSet>

namespace {

// The one place that holds the instance, shared by instance() and resetForTests(); emptying it
// makes the next instance() build anew.
std::unique_ptr<VorezController> &slot()
{
    static std::unique_ptr<VorezController> instance;
    return instance;
}

const QString initErrorPrefix = QStringLiteral("[VorezController] init error: ");

// One step of init that must not keep the next steps from running.
void runStep(const std::function<void()> &step)
{
    // Covers synchronous code only: a coroutine called inside a step can fail after the step has
    // returned, which is why such calls are wrapped in guarded().
    try {
        step();
    } catch (const std::exception &error) {
        debugLog(initErrorPrefix + QString::fromUtf8(error.what()));
    }
}

QStringList blockedPackagesOf(const QList<AppInfo> &apps)
{
    QStringList packages;
    for (const AppInfo &app : apps) {
        if (app.isBlocked)
            packages.append(app.packageName);
    }
    return packages;
}

} // namespace

VorezController &VorezController::instance()
{
    std::unique_ptr<VorezController> &instance = slot();
    // The slot stays empty until the constructor returns, so nothing the constructor reaches may
    // call instance(): it would find no controller and build a second one.
    if (!instance)
        instance.reset(new VorezController());
    return *instance;
}

void VorezController::resetForTests()
{
    slot().reset();
}

VorezController::VorezController()
    : m_scheduleService(std::make_unique<VorezScheduleService>(StorageService::instance()))
    , m_notes(std::make_unique<NotesService>())
    , m_windowStarts(std::make_unique<StepQueue>(QStringLiteral("[VorezController] ")))
{
    // Taking the client builds the blocking channel; on the desktop its engine starts now.
    native();
    // One tick a second; the timer stands still until startTicker() is called for a running
    // session.
    m_sessionTicker.setInterval(1000);
    connect(&m_sessionTicker, &QTimer::timeout, this, &VorezController::onSessionTick);
    followQueueReplays();
}

// Defined here because the header only forward-declares NotesService and StepQueue, and a
// unique_ptr needs the complete type to delete its object.
VorezController::~VorezController() = default;

StorageService &VorezController::storage()
{
    return StorageService::instance();
}
NativePlatformService &VorezController::native()
{
    return NativePlatformService::instance();
}
ApiService &VorezController::api()
{
    return ApiService::instance();
}
BlockingRulesService &VorezController::rulesService()
{
    return BlockingRulesService::instance();
}
FirestoreService &VorezController::cloudStore()
{
    return FirestoreService::instance();
}

QCoro::Task<void> VorezController::init()
{
    if (m_initStarted)
        co_return;
    // Set before the first wait, so a second call made while the first is suspended returns too;
    // it does not wait for the loading to finish.
    m_initStarted = true;
    // The controller can be destroyed during any wait below. The pointer then reads null, and
    // going on would use a dangling this.
    QPointer<VorezController> self(this);

    runStep([this] { installBackendCallbacks(); });

    try {
        auto loading = storage().init();
        co_await loading;
    } catch (const std::exception &error) {
        debugLog(initErrorPrefix + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;

    // Within a step a failure skips the lines after it, so values that should survive each other's
    // errors belong in separate steps, as the quick start settings and the pass expiry do below.
    runStep([this] {
        m_isDarkMode = storage().isDarkMode();
        AppColors::setDark(m_isDarkMode);
        m_onboardingCompleted = storage().isOnboardingCompleted();
        m_stats = storage().getStats();
        ++m_statsGeneration;
        m_learningTrack = storage().getLearningTrack();
    });
    runStep([this] { loadBrainTraining(); });
    runStep([this] {
        const std::optional<Json> settings = storage().getLastSessionSettings();
        m_quickStart = settings ? std::optional(QuickStartSettings::fromJson(*settings)) : std::nullopt;
    });
    runStep([this] { m_emergencyPassUntil = storage().getEmergencyPassExpiry(); });

    // Runs after the onboarding flag was read, because it may overrule it: with the flag stored as
    // true but no profile, onboarding ends up as not completed.
    auto loadingUser = guarded(loadStoredUser(), initErrorPrefix);
    co_await loadingUser;
    if (!self)
        co_return;

    // Needs the user loaded just above. The task is not awaited, so init goes on while the notes
    // open.
    runStep([this] {
        if (m_user)
            openNotes();
    });
    runStep([this] {
        m_apps = storage().getApps();
        // The source has to be in place before the prefetch asks for icons. Only the blocked
        // programs are fetched here; the rest follow once the installed list arrives.
        AppIconService::instance().setIconSource(
            [](QStringList programs) { return NativePlatformService::instance().getAppIcons(programs); });
        AppIconService::instance().prefetch(blockedPackagesOf(m_apps));
    });

    auto restoring = guarded(restoreStoredSession(), initErrorPrefix);
    co_await restoring;
    if (!self)
        co_return;

    runStep([this] {
        m_gatedAppList = storage().getGatedApps();
        native().setGateApps(m_gatedAppList);
        m_dailyBudget = storage().getDailyBudget();
        native().setDailyBudget(m_dailyBudget);
    });

    auto rules = guarded(initRules(), QStringLiteral("Rules service init error: "));
    co_await rules;
    if (!self)
        co_return;

    // Comes after the session restore and the rules, so a stored running session has had its turn
    // to be put back before schedules come into play.
    auto schedules = guarded(initSchedules(), initErrorPrefix);
    co_await schedules;
    if (!self)
        co_return;

    // Connected only now, so a resume during the loading above cannot run onAppResumed() on
    // half-loaded state.
    runStep([this] {
        m_lifecycleSubscription = connect(
            &AppLifecycle::instance(), &AppLifecycle::stateChanged, this, &VorezController::didChangeAppLifecycleState);
    });
    runStep([this] { subscribeToNativeEvents(); });
    runStep([this] { guarded(deliverPendingInterception(), initErrorPrefix); });
    runStep([this] {
        notifyListeners();
        syncWidgetState();
        initBackgroundTasks();
    });
}

void VorezController::installBackendCallbacks()
{
    api().setTokenRefresher([] {
        // With no token held the refresher may create a backend session; with one held it may only
        // renew.
        const bool createIfMissing = !ApiService::instance().token().has_value();
        return AuthService::instance().refreshBackendSession(createIfMissing);
    });
    // Looks the controller up when called instead of capturing this, so after a test reset it
    // reaches the instance in force.
    api().setOnAccountGone(
        [] { guarded(VorezController::instance().handleAccountRemoved(), QStringLiteral("[VorezController] ")); });
    AuthService::instance().setAccountHost(this);
}

void VorezController::loadBrainTraining()
{
    // The whole history is parsed before the engine gets any of it: an entry that throws leaves
    // the engine and the level progress as they were.
    QList<CognitiveGameResult> history;
    for (const Json &entry : storage().getCognitiveHistory())
        history.append(CognitiveGameResult::fromJson(entry));
    m_cognitiveEngine.load(history, storage().getCognitiveLevels());

    // Cleared before the stored value is checked, so a missing or malformed record leaves no
    // progress rather than the old one. Keys that name no known game are skipped.
    m_levelProgressByGame.clear();
    const Json stored = storage().getLevelProgress();
    if (!stored.is_object())
        return;
    for (const auto &[key, value] : stored.items()) {
        const std::optional<CognitiveGameType> game = cognitiveGameTypeFromName(QString::fromStdString(key));
        if (game)
            m_levelProgressByGame.insert(*game, LevelProgress::fromJson(value));
    }
}

QCoro::Task<void> VorezController::loadStoredUser()
{
    const std::optional<Json> stored = storage().getUserProfile();
    if (!stored) {
        m_user.reset();
        m_onboardingCompleted = false;
        co_return;
    }
    m_user = UserProfile::fromJson(*stored);
    // Either mark is enough: a profile that says false with a stored flag of true counts as
    // onboarded.
    m_onboardingCompleted = m_user->isOnboarded || storage().isOnboardingCompleted();
    const std::optional<QString> photo = AuthService::instance().photoURL();
    // The sign-in photo only fills an absent or empty avatar and never replaces a chosen one; the
    // profile is written back only in that case.
    if (m_user->avatarUrl.value_or(QString()).isEmpty() && photo && !photo->isEmpty()) {
        m_user->avatarUrl = *photo;
        auto saving = storage().saveUserProfile(m_user->toJson());
        co_await saving;
    }
}

QCoro::Task<void> VorezController::restoreStoredSession()
{
    const std::optional<VorezSession> stored = storage().getActiveSession();
    if (!stored || stored->status != SessionStatus::active)
        co_return;
    QPointer<VorezController> self(this);
    // The correction comes before the check for expiry, since that check must judge the corrected
    // times.
    auto correcting = correctForClockChange(*stored);
    VorezSession session = co_await correcting;
    if (!self)
        co_return;
    // Set for an ended session as well, before onSessionExpired() runs, so the expiry path finds
    // it as the held session.
    m_activeSession = session;
    if (session.isEffectivelyActive())
        startTicker();
    else
        guarded(onSessionExpired(), QStringLiteral("[VorezController] "));
}

QCoro::Task<void> VorezController::initRules()
{
    QPointer<VorezController> self(this);
    // Set before init() so that usage figures are available to the rules from their first
    // evaluation.
    rulesService().setUsageSource(
        [](QStringList programs) { return NativePlatformService::instance().getTodayUsageMinutes(programs); });
    auto starting = rulesService().init();
    co_await starting;
    if (!self)
        co_return;
    m_rulesSubscriptions = {
        connect(&rulesService(), &BlockingRulesService::blockedByRulePackagesChanged, this,
            [this] { onRuleBlockingChanged(); }),
        connect(&rulesService(), &ChangeNotifier::changed, this, [this] { pushRulesToNative(); }),
    };
    // The connections above are made after the service's init(), so whatever it signalled while
    // loading was not heard; this push delivers that first state.
    pushRulesToNative();
}

void VorezController::subscribeToNativeEvents()
{
    m_interceptSubscription
        = connect(&native(), &NativePlatformService::appIntercepted, this, [this](const InterceptedAppEvent &event) {
              // Recording is not awaited: the event reaches the shell without waiting for the
              // record to finish, and a failed record does not hold it back.
              guarded(recordBlockedAttempt(event.name, event.package), QStringLiteral("[VorezController] "));
              m_interceptedEvent.setValue(event);
          });
    m_deepLinkSubscription = connect(&native(), &NativePlatformService::deepLink, this,
        [this](const QString &route) { m_deepLinkRoute.setValue(route); });
}

void VorezController::initBackgroundTasks()
{
    if (PlatformCaps::underTest())
        return;
    // Captureless: the closure is gone when the coroutine resumes.
    auto startBackend = [](QPointer<VorezController> self) -> QCoro::Task<void> {
        // Validation needs the client initialised, so a failure there skips it; the error is
        // logged and the app carries on with local data.
        try {
            auto starting = ApiService::instance().init();
            co_await starting;
            if (!self)
                co_return;
            auto validating = self->validateAccountOnStartup();
            co_await validating;
        } catch (const std::exception &error) {
            debugLog(QStringLiteral("Backend offline or not reachable (standalone mode active): ")
                + QString::fromUtf8(error.what()));
        }
    };
    startBackend(QPointer<VorezController>(this));
    refreshInstalledApps();
    guarded(refreshEssentialApps(), QStringLiteral("[VorezController] "));
    guarded(refreshReelStats(), QStringLiteral("[VorezController] "));
}

QCoro::Task<void> VorezController::refreshInstalledApps()
{
    QPointer<VorezController> self(this);
    try {
        auto asking = native().getInstalledApps();
        QList<AppInfo> installed = co_await asking;
        if (!self)
            co_return;
        QStringList names;
        for (const AppInfo &app : installed)
            names.append(app.packageName);
        AppIconService::instance().prefetch(names);

        const bool resetDue = storage().needsAppSelectionReset();
        // Read after the wait for the installed list, so a selection changed meanwhile is kept.
        // When a reset is due the list is empty, and every program comes out unblocked.
        const QList<AppInfo> starting = resetDue ? QList<AppInfo>() : storage().getApps();
        // A list no longer than the defaults is not taken: if the defaults held 10 programs, 10
        // found would leave m_apps alone and 11 would replace it.
        if (!installed.isEmpty() && installed.size() > AppInfo::defaultApps().size()) {
            // The choice is carried over by package name: with a and b blocked and b and c
            // installed, only b is blocked afterwards, and a drops out of the list.
            const QStringList blocked = blockedPackagesOf(starting);
            const QSet<QString> chosen(blocked.begin(), blocked.end());
            for (AppInfo &app : installed)
                app.isBlocked = chosen.contains(app.packageName);
            m_apps = installed;
            auto saving = storage().saveApps(m_apps);
            co_await saving;
            if (!self)
                co_return;
            // Marked only after the cleared selection is saved; if the save fails or the app ends
            // in between, the reset is still due next time.
            if (resetDue) {
                auto marking = storage().markAppSelectionReset();
                co_await marking;
                if (!self)
                    co_return;
            }
            notifyListeners();
        }
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Error getting installed apps: ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    // Outside the try block, so the native side gets its state even when the program list could
    // not be read or was not taken.
    syncNative();
    const QStringList allowed = storage().getPhoneOnlyAllowed();
    if (!allowed.isEmpty()) {
        auto sending = native().setPhoneOnlyAllowed(allowed);
        co_await sending;
    }
}

void VorezController::didChangeAppLifecycleState(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::resumed:
        guarded(onAppResumed(), QStringLiteral("[VorezController] "));
        break;
    case AppLifecycleState::paused:
    case AppLifecycleState::hidden:
        // Flushed on both states, as the process may be ended in the background without another
        // chance to write.
        m_notes->flush();
        break;
    default:
        break;
    }
}

QCoro::Task<void> VorezController::onAppResumed()
{
    QPointer<VorezController> self(this);
    guarded(ensureNotesOpen(), QStringLiteral("[VorezController] "));
    guarded(refreshEssentialApps(), QStringLiteral("[VorezController] "));
    guarded(refreshReelStats(), QStringLiteral("[VorezController] "));
    // Awaited, unlike the refreshes above: the schedule check and the alarm sync must see the
    // session state this leaves behind.
    auto reconciling = reconcileNativeScheduledSession();
    co_await reconciling;
    if (!self)
        co_return;
    m_scheduleService->checkNow();
    auto syncing = syncScheduleAlarms();
    co_await syncing;
}

void VorezController::dispose()
{
    // Disconnecting a handle that was never connected does nothing, so this also works when init()
    // stopped early. It is final for the instance: m_initStarted stays set, and init() will not
    // subscribe again.
    disconnect(m_lifecycleSubscription);
    disconnect(m_schedulesSubscription);
    m_notes->dispose();
    m_sessionTicker.stop();
    disconnect(m_interceptSubscription);
    disconnect(m_deepLinkSubscription);
    for (const QMetaObject::Connection &connection : m_rulesSubscriptions)
        disconnect(connection);
    m_rulesSubscriptions.clear();
}
