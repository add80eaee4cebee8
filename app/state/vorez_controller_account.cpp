/*
 * Signs an account in, keeps its figures in step with the back end and resets the device when the
 * account leaves. A login first adopts the profile locally and then merges the server's record in
 * applyServerUser, either directly or once linkBackendAccount has reached the back end in the
 * background. Sign-out and account loss meet in onAccountDeleted, which empties the state in
 * memory before it clears the stores. m_user decides who is signed in; because it can change or
 * the controller can go away during a wait, steps test a QPointer or compare the account id before
 * they go on.
 */
#include "debug_log.h"
#include "platform/platform_caps.h"
#include "services/api_exception.h"
#include "services/api_service.h"
#include "services/auth_service.h"
#include "services/blocking_rules_service.h"
#include "services/native_platform_service.h"
#include "services/notes/notes_service.h"
#include "services/storage_service.h"
#include "services/vorez_schedule_service.h"
#include "signal_wait.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"

#include <array>
#include <chrono>
#include <exception>
#include <QPointer>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

const QString logTag = QStringLiteral("[VorezController] ");
// Waits before the second and the third attempt of the back-end link.
constexpr std::array<std::chrono::milliseconds, 2> linkRetryWaits{5s, 20s};

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// Awaits one step of the device reset; its failure is logged and the reset goes on.
QCoro::Task<void> resetStep(QCoro::Task<void> step, const char *what)
{
    auto running = guarded(std::move(step), logTag + QLatin1String(what) + QStringLiteral(" error: "));
    co_await running;
}

QCoro::Task<void> clearNativeState(NativePlatformService &native)
{
    // The three calls share one resetStep in onAccountDeleted, so an exception from an earlier
    // call skips the later ones and is logged as a single failure.
    auto alarms = native.scheduleVorezAlarms({});
    co_await alarms;
    auto session = native.clearNativeSession(true);
    co_await session;
    auto allowed = native.setPhoneOnlyAllowed({});
    co_await allowed;
}

// Detached from applyServerUser; the wallet it gives is read from the state.
QCoro::Task<void> refreshWalletOf(VorezController *controller)
{
    auto refreshing = controller->refreshXpWallet();
    co_await refreshing;
}

} // namespace

std::optional<QString> VorezController::signedInAccount() const
{
    // Nobody signed in gives nullopt, which differs from any id, so comparisons with a remembered
    // account also catch a sign-out.
    return m_user ? std::optional<QString>(m_user->id) : std::nullopt;
}

PendingXp::ReadHandle VorezController::accountReadStarted()
{
    // The handle has to be taken before the account is requested: applyServerUser passes it to
    // settledXp together with the figures of the reply.
    return m_pendingXp.readStarted();
}

QCoro::Task<void> VorezController::loginWithServerAccount(
    UserProfile profile, Json serverUser, PendingXp::ReadHandle read)
{
    const QPointer<VorezController> self(this);
    // The profile must be adopted first, because applyServerUser returns at once while m_user is
    // empty.
    auto adopting = adoptProfile(std::move(profile));
    co_await adopting;
    if (!self)
        co_return;
    auto applying = applyServerUser(std::move(serverUser), std::move(read));
    co_await applying;
    if (self)
        notifyListeners();
}

QCoro::Task<void> VorezController::loginWithFirebaseUser(QString provider, QString idToken, UserProfile profile)
{
    const QPointer<VorezController> self(this);
    auto adopting = adoptProfile(profile);
    co_await adopting;
    if (!self)
        co_return;
    // Not awaited: the task starts here and runs on by itself, so the login completes on local
    // data even if the back end takes all its retries to answer.
    guarded(linkBackendAccount(provider, idToken, profile), logTag);
    notifyListeners();
}

QCoro::Task<void> VorezController::adoptProfile(UserProfile profile)
{
    const QPointer<VorezController> self(this);
    // Set before the first wait, so code that runs during the storing already sees the new
    // account.
    m_user = profile;
    auto storingProfile = storage().saveUserProfile(profile.toJson());
    co_await storingProfile;
    // Must precede openNotes, which prefers the stored key over the Firebase uid and the profile
    // id; a key left from another account would otherwise win.
    auto storingKey = storage().saveNotesAccountKey(profile.id);
    co_await storingKey;
    if (!self)
        co_return;
    // Runs detached and logs its own standard exceptions, so a failure to open the notes does not
    // stop the adoption.
    openNotes();
    // These three totals come from the profile; the other statistics keep their values.
    m_stats.totalVorezMinutes = profile.totalVorezMin;
    m_stats.streakDays = profile.streakDays;
    m_stats.totalXp = profile.totalXp;
    m_onboardingCompleted = profile.isOnboarded;
    auto storingFlag = storage().setOnboardingCompleted(m_onboardingCompleted);
    co_await storingFlag;
    if (!self)
        co_return;
    auto storingStats = storage().saveStats(m_stats);
    co_await storingStats;
}

QCoro::Task<void> VorezController::linkBackendAccount(QString provider, QString idToken, UserProfile profile)
{
    const QPointer<VorezController> self(this);
    // Two waits make three attempts: attempt 0 runs at once, attempt 1 after linkRetryWaits[0] (5
    // s) and attempt 2 after linkRetryWaits[1] (20 s). When the last one fails too, the loop ends
    // without changing the account.
    for (std::size_t attempt = 0; attempt <= linkRetryWaits.size(); ++attempt) {
        if (attempt > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            // Set up before the timer starts, so the timeout cannot fire unobserved.
            SignalWait waited(&timer, &QTimer::timeout);
            timer.start(linkRetryWaits[attempt - 1]);
            co_await waited;
        }
        // A sign-out or another account during the wait ends the link.
        if (!self || signedInAccount() != profile.id)
            co_return;
        std::optional<Json> reply;
        bool accountDeleted = false;
        // Taken anew for each attempt and before its request, so the handle belongs to the reply
        // that is finally applied.
        const PendingXp::ReadHandle read = m_pendingXp.readStarted();
        try {
            auto linking = api().firebaseLogin(FirebaseIdentity{
                provider, profile.id, idToken, profile.email, profile.name, profile.avatarUrl, profile.phoneNumber});
            reply = co_await linking;
        } catch (const ApiException &refusal) {
            debugLog(logTag + QStringLiteral("Backend sign-in refused: ") + QString::number(refusal.statusCode) + u' '
                + refusal.code.value_or(QStringLiteral("null")));
            // Only remembered here, since C++ forbids co_await inside a catch handler; the removal
            // runs after the block. Any other refusal is the back end's answer and ends the link
            // without a retry.
            accountDeleted = refusal.isAccountDeleted();
            if (!accountDeleted)
                co_return;
        } catch (const std::exception &error) {
            debugLog(logTag + QStringLiteral("Backend sign-in deferred: ") + errorText(error));
            // Failures other than an ApiException count as temporary and go on to the next
            // attempt.
            continue;
        }
        if (!self)
            co_return;
        if (accountDeleted) {
            auto removing = handleAccountRemoved(false, true);
            co_await removing;
            co_return;
        }
        const Json *serverUser = json::member(*reply, "user");
        if (serverUser && serverUser->is_object()) {
            auto applying = applyServerUser(*serverUser, read);
            co_await applying;
        }
        co_return;
    }
}

// Merges the server's figures into m_user and m_stats, stores both and then starts the follow-up
// reads. The id, name and email of m_user stay as they are.
QCoro::Task<void> VorezController::applyServerUser(Json serverUser, PendingXp::ReadHandle read)
{
    if (!m_user)
        co_return;
    const QPointer<VorezController> self(this);
    // Remembered so that the check after the first wait can tell whether the same account is still
    // signed in.
    const std::optional<QString> account = signedInAccount();
    const UserProfile server = UserProfile::fromJson(serverUser);
    std::optional<QString> avatar = server.avatarUrl;
    // The first picture available wins: the server's, then the one already in the profile, then
    // the sign-in provider's. With an empty server value and none in the profile, photoURL() is
    // used.
    if (!avatar || avatar->isEmpty())
        avatar = m_user->avatarUrl ? m_user->avatarUrl : AuthService::instance().photoURL();
    // Taken with the record, before any wait, as a wallet is.
    const PendingXp::Figures held = settledXp(read, {server.totalXp, server.xpSpent});
    m_user->streakDays = server.streakDays;
    m_user->totalVorezMin = server.totalVorezMin;
    m_user->totalXp = server.totalXp;
    m_user->xpSpent = held.spent;
    m_user->avatarUrl = avatar;
    m_stats.totalXp = held.earned;
    auto storingProfile = storage().saveUserProfile(m_user->toJson());
    co_await storingProfile;
    // A sign-out meanwhile reset the totals, which are nobody's to fill now.
    if (!self || signedInAccount() != account)
        co_return;
    m_stats.totalVorezMinutes = server.totalVorezMin;
    m_stats.streakDays = server.streakDays;
    auto storingStats = storage().saveStats(m_stats);
    co_await storingStats;
    if (!self)
        co_return;
    syncWidgetState();
    notifyListeners();
    // These three run detached, so the caller does not wait for them; each reports under the log
    // tag.
    guarded(refreshWeeklyProgress(), logTag);
    guarded(refreshWalletOf(this), logTag);
    guarded(restoreCognitiveHistoryIfEmpty(), logTag);
}

QCoro::Task<void> VorezController::validateAccountOnStartup()
{
    if (!m_user)
        co_return;
    const QPointer<VorezController> self(this);
    // Without a token the session is renewed first, so that fetchMe can be answered for this
    // account.
    if (!api().token()) {
        auto renewing = AuthService::instance().refreshBackendSession(true);
        co_await renewing;
        // The renewal may have found the account gone and reset the device.
        if (!self || !m_user)
            co_return;
    }
    const PendingXp::ReadHandle read = m_pendingXp.readStarted();
    auto asking = api().fetchMe();
    const MeResult me = co_await asking;
    if (!self)
        co_return;
    if (me.statusCode == 200 && me.body) {
        const Json *serverUser = json::member(*me.body, "user");
        if (serverUser && serverUser->is_object()) {
            auto applying = applyServerUser(*serverUser, read);
            co_await applying;
        }
    } else if (me.statusCode == 401 && !AuthService::instance().hasFirebaseSession()) {
        auto signingOut = AuthService::instance().signOut();
        co_await signingOut;
    }
}

QCoro::Task<void> VorezController::logout()
{
    // Shares the full device reset but does not set m_accountRemoval; only handleAccountRemoved
    // reports a loss.
    auto resetting = onAccountDeleted();
    co_await resetting;
}

QCoro::Task<void> VorezController::onAccountDeleted()
{
    // Resets the device in two stages: the fields in memory go in one stretch without a wait, then
    // the stores are cleared one after another. Coroutines resuming in between find m_user empty
    // and can stop. The clearing steps go through resetStep, so one failing store does not keep
    // the next from being cleared.
    const QPointer<VorezController> self(this);
    auto closing = resetStep(m_notes->close(), "close notes");
    co_await closing;
    if (!self)
        co_return;
    m_sessionTicker.stop();
    m_activeSession.reset();
    m_user.reset();
    m_onboardingCompleted = false;
    m_weeklyProgress.reset();
    m_stats = ProgressStats();
    ++m_statsGeneration;
    m_apps.clear();
    m_xpWallet.reset();
    m_pendingXp.clear();
    m_emergencyPassUntil.reset();
    m_gatedAppList.clear();
    m_dailyBudget = DailyBudget();
    m_quickStart.reset();
    m_lastLevelChange.clear();
    m_cognitiveEngine.load({}, Json::object());
    // Dropping the flight and the flag lets the next account start its own history restore instead
    // of joining the old one.
    m_historyRestore.reset();
    m_historyRestored = false;
    m_levelProgressByGame.clear();
    m_interceptedEvent.setValue(std::nullopt);
    m_completedSession.setValue(std::nullopt);

    auto rules = resetStep(rulesService().clearAll(), "clear rules");
    co_await rules;
    if (!self)
        co_return;
    auto schedules = resetStep(m_scheduleService->clearAll(), "clear schedules");
    co_await schedules;
    if (!self)
        co_return;
    auto nativeState = resetStep(clearNativeState(native()), "clear native state");
    co_await nativeState;
    auto store = resetStep(storage().clearAll(), "clear storage");
    co_await store;
    auto auth = resetStep(api().clearAuth(), "clear auth");
    co_await auth;
    if (!self)
        co_return;
    // m_isDarkMode is not reset above; it is written again after the storage was cleared, so the
    // chosen appearance outlives the account.
    auto darkMode = storage().saveDarkMode(m_isDarkMode);
    co_await darkMode;
    if (!self)
        co_return;
    notifyListeners();
    if (!PlatformCaps::underTest()) {
        m_apps = storage().getApps();
        guarded(refreshInstalledApps(), logTag);
    }
}

QCoro::Task<void> VorezController::handleAccountRemoved(bool byUser, bool eraseNotes)
{
    // Several reports of one loss arriving together make one reset and one event.
    if (m_removingAccount)
        co_return;
    m_removingAccount = true;
    const QPointer<VorezController> self(this);
    try {
        // Read before the reset, because onAccountDeleted clears the storage that holds the key.
        const std::optional<QString> notesKey = storage().getNotesAccountKey();
        auto signingOut = AuthService::instance().signOutProviders();
        co_await signingOut;
        if (eraseNotes && notesKey && self) {
            // Goes through resetStep, so a failed erase is logged and the device reset still
            // follows.
            auto erasing = resetStep(m_notes->deleteAccountData(*notesKey), "erase notes");
            co_await erasing;
        }
        if (self) {
            auto resetting = onAccountDeleted();
            co_await resetting;
        }
    } catch (...) {
        if (self)
            m_removingAccount = false;
        throw;
    }
    if (!self)
        co_return;
    // Set after the reset, so observers of the event find the account already gone.
    m_accountRemoval.setValue(AccountRemoval::next(byUser));
    m_removingAccount = false;
}

QCoro::Task<void> VorezController::updateUserName(QString name)
{
    const QPointer<VorezController> self(this);
    auto storing = storage().saveUserName(name);
    co_await storing;
    if (!self)
        co_return;
    if (m_user) {
        m_user->name = name;
        // The start reads the stored profile, not the display name.
        auto keeping = storage().saveUserProfile(m_user->toJson());
        co_await keeping;
        if (!self)
            co_return;
    } else {
        UserProfile local;
        // Without an account a local profile with a fixed id carries the name, so m_user is filled
        // from here on.
        local.id = QStringLiteral("local_user");
        local.email = QStringLiteral("local@stellwick.invalid");
        local.name = name;
        m_user = local;
    }
    notifyListeners();
}

QCoro::Task<void> VorezController::toggleDarkMode(bool value)
{
    const QPointer<VorezController> self(this);
    m_isDarkMode = value;
    // Colours switch before the wait; listeners are told once the choice is stored.
    AppColors::setDark(value);
    auto storing = storage().saveDarkMode(value);
    co_await storing;
    if (self)
        notifyListeners();
}

QCoro::Task<void> VorezController::openNotes()
{
    const QPointer<VorezController> self(this);
    try {
        std::optional<QString> key = storage().getNotesAccountKey();
        if (!key || key->isEmpty()) {
            // Fallback order is the stored key, the Firebase uid, then the profile id. With an
            // empty stored key, no uid and a profile id of "u1", "u1" is stored and opened;
            // storing it makes later calls pick the same notes. With no key at all nothing is
            // opened.
            key = AuthService::instance().firebaseUidOrNull();
            if ((!key || key->isEmpty()) && m_user)
                key = m_user->id;
            if (!key || key->isEmpty())
                co_return;
            auto storing = storage().saveNotesAccountKey(*key);
            co_await storing;
            if (!self)
                co_return;
        }
        auto opening = m_notes->openAccount(*key);
        co_await opening;
    } catch (const std::exception &error) {
        debugLog(logTag + QStringLiteral("open notes error: ") + errorText(error));
    }
}

QCoro::Task<void> VorezController::ensureNotesOpen()
{
    if (!m_user)
        co_return;
    const NotesStatus status = m_notes->status();
    // Only a closed or failed store is opened again; in any other status the call leaves it alone.
    if (status != NotesStatus::closed && status != NotesStatus::error)
        co_return;
    auto opening = openNotes();
    co_await opening;
}
