/*
 * Takes the answers of the onboarding steps, keeps them on the device and then copies them to the
 * cloud store and the back end. submit3StepOnboarding finishes the local saves before it starts
 * the remote sync, which it does not await. The two remote copies run side by side, and the back
 * end's reply may in turn update fields of m_user. Each controller coroutine that touches members
 * after a wait takes a QPointer on entry, since the controller can be destroyed while it is
 * suspended.
 */
#include "debug_log.h"
#include "models/record_json.h"
#include "services/api_service.h"
#include "services/firestore_service.h"
#include "services/storage_service.h"
#include "services/time_limited.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"

#include <chrono>
#include <exception>
#include <QPointer>
#include <string_view>

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds cloudStoreLimit = 5s;

// The result of the update itself is dropped. A true here means no more than that the wait ended
// without an exception.
QCoro::Task<bool> writeCloudOnboarding(QString age, QStringList improvements, QString name, QString uid)
{
    auto writing = FirestoreService::instance().updateOnboarding(age, improvements, name, uid);
    co_await writing;
    co_return true;
}

QCoro::Task<void> updateCloudStore(QString age, QStringList improvements, QString name, std::optional<QString> userId)
{
    // Without a user id there is no account to write under, so the cloud step ends quietly and the
    // back end request is unaffected.
    if (!userId || userId->isEmpty())
        co_return;
    // Abandoned at the limit without a message; it takes effect in the phone form only.
    auto updating = withinTimeLimit(writeCloudOnboarding(age, improvements, name, *userId), cloudStoreLimit);
    co_await updating;
}

} // namespace

QCoro::Task<void> VorezController::submit3StepOnboarding(QString age, QStringList improvements, QString name)
{
    const QPointer<VorezController> self(this);
    // With no profile loaded, the age and improvements are not stored locally; they still travel
    // to the remote sync below, and the name is saved under its own entry.
    if (m_user) {
        m_user->name = name;
        m_user->age = age;
        m_user->improvements = improvements;
        m_user->isOnboarded = true;
        auto storing = storage().saveUserProfile(m_user->toJson());
        co_await storing;
    }
    auto storingName = storage().saveUserName(name);
    co_await storingName;
    if (!self)
        co_return;
    // Not awaited, so the caller's wait ends with the local saves however slow the network is. The
    // account is read at this point, after those saves.
    guarded(syncOnboardingToRemote(age, improvements, name, signedInAccount()),
        QStringLiteral("Parallel remote onboarding sync error: "));
}

QCoro::Task<void> VorezController::completeOnboarding()
{
    const QPointer<VorezController> self(this);
    // Set before the write, so code that runs while the store is busy already sees onboarding as
    // done; listeners hear of it after the write.
    m_onboardingCompleted = true;
    auto storing = storage().setOnboardingCompleted(true);
    co_await storing;
    if (self)
        notifyListeners();
}

QCoro::Task<void> VorezController::syncOnboardingToRemote(
    QString age, QStringList improvements, QString name, std::optional<QString> userId)
{
    // Both requests start before either is awaited.
    auto cloud = updateCloudStore(age, improvements, name, userId);
    auto backend = submitOnboardingToBackend(age, improvements, name);
    // Since both requests are already running, waiting for them in turn takes about as long as the
    // slower one: 2 s and 3 s end after about 3 s, not 5 s.
    co_await cloud;
    co_await backend;
}

QCoro::Task<void> VorezController::submitOnboardingToBackend(QString age, QStringList improvements, QString name)
{
    const QPointer<VorezController> self(this);
    // Noted before the request, so that a reply arriving after a sign-out or a change of account
    // is not merged into the wrong profile.
    const std::optional<QString> account = signedInAccount();
    Json reply;
    try {
        auto submitting = api().submitOnboarding(age, improvements, name);
        reply = co_await submitting;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Backend onboarding API sync note: ") + QString::fromUtf8(error.what()));
        co_return;
    }
    const Json *serverUser = json::member(reply, "user");
    // self comes first because the later tests read members of the controller.
    if (!self || !serverUser || !serverUser->is_object() || !m_user || signedInAccount() != account)
        co_return;
    const UserProfile server = UserProfile::fromJson(*serverUser);
    // A field the reply leaves out (or sends as null) keeps the stored value.
    const auto take = [this, serverUser, &server](std::string_view key, auto UserProfile::*field) {
        if (record::present(*serverUser, key))
            (*m_user).*field = server.*field;
    };
    take("name", &UserProfile::name);
    take("age", &UserProfile::age);
    take("improvements", &UserProfile::improvements);
    take("isOnboarded", &UserProfile::isOnboarded);
    // Totals from the server replace the stored ones and are not added to them: a stored streak of
    // 2 and a reply of 5 give 5. The id is not among the fields taken.
    take("streakDays", &UserProfile::streakDays);
    take("totalVorezMin", &UserProfile::totalVorezMin);
    take("totalXp", &UserProfile::totalXp);
    take("xpSpent", &UserProfile::xpSpent);
    auto storing = storage().saveUserProfile(m_user->toJson());
    co_await storing;
    if (self)
        notifyListeners();
}
