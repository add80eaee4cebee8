/*
 * Keeps the settings of the quick start, the blocked flag of each app and the list of apps that
 * phone-only mode leaves open. Changes go to memory or a local copy first, then to storage, and
 * listeners are told after the write. Phone-only mode works by exclusion: phoneOnlyBlockedPackages
 * subtracts the essential and the allowed packages from the known apps, and startPhoneOnlyMode
 * passes the rest to an ordinary session with blockAllApps set.
 */
#include "services/app_icon_service.h"
#include "services/native_platform_service.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

#include <algorithm>
#include <QPointer>

namespace {

constexpr int defaultPhoneOnlyMinutes = 60;

} // namespace

QuickStartSettings VorezController::quickStartSettings() const
{
    return m_quickStart.value_or(QuickStartSettings());
}

QCoro::Task<void> VorezController::saveQuickStart(QuickStartSettings settings)
{
    // Held at once, so quickStartSettings returns the new values while the write is pending.
    // Listeners are not told here; a caller that needs that does it after the wait.
    m_quickStart = settings;
    auto storing = storage().saveLastSessionSettings(settings.toJson());
    co_await storing;
}

QCoro::Task<void> VorezController::updateQuickStart(
    std::optional<VorezActivityType> activityType, std::optional<VorezMode> mode)
{
    QPointer<VorezController> self(this);
    const QuickStartSettings current = quickStartSettings();
    QuickStartSettings next = current;
    // An argument left out keeps the current value, so one of the two can be changed alone.
    next.activityType = activityType.value_or(current.activityType);
    next.mode = mode.value_or(current.mode);
    // A topic goes with aiLearning alone. Switching to another activity drops it, and switching
    // back later starts without one.
    if (next.activityType != VorezActivityType::aiLearning)
        next.learningTopic.reset();
    auto saving = saveQuickStart(next);
    co_await saving;
    if (self)
        notifyListeners();
}

QCoro::Task<void> VorezController::setQuickStartMinutes(int minutes)
{
    QPointer<VorezController> self(this);
    QuickStartSettings next = quickStartSettings();
    next.durationMinutes = std::clamp(minutes, QuickStartSettings::minMinutes, QuickStartSettings::maxMinutes);
    auto saving = saveQuickStart(next);
    co_await saving;
    if (self)
        notifyListeners();
}

QCoro::Task<bool> VorezController::toggleAppBlocked(QString value)
{
    // The value may be an id or a package name; the first app that matches either is the one
    // toggled.
    const auto found = std::find_if(m_apps.begin(), m_apps.end(),
        [&value](const AppInfo &app) { return app.id == value || app.packageName == value; });
    if (found == m_apps.end())
        co_return false;
    // The iterator is used up before the wait below, because m_apps may change while the coroutine
    // is suspended and leave it dangling.
    found->isBlocked = !found->isBlocked;
    QPointer<VorezController> self(this);
    auto storing = storage().saveApps(m_apps);
    co_await storing;
    // Still true when the controller is gone: the app was found and the new flag was handed to
    // storage.
    if (!self)
        co_return true;
    syncNative();
    notifyListeners();
    co_return true;
}

int VorezController::blockedAppsCount() const
{
    return int(std::count_if(m_apps.begin(), m_apps.end(), [](const AppInfo &app) { return app.isBlocked; }));
}

int VorezController::phoneOnlyMinutes() const
{
    return storage().getPhoneOnlyMinutes().value_or(defaultPhoneOnlyMinutes);
}

QStringList VorezController::phoneOnlyAllowedPackages() const
{
    return storage().getPhoneOnlyAllowed();
}

bool VorezController::isPhoneOnlyActive() const
{
    // isSessionActive also proves that a session is held, which makes the dereference after it
    // valid.
    return isSessionActive() && m_activeSession->blockAllApps;
}

QCoro::Task<QStringList> VorezController::phoneOnlyBlockedPackages()
{
    // The essential packages must be loaded before the subtraction; with an empty set those apps
    // would land in the blocked list.
    if (essentialPackageNames().isEmpty()) {
        QPointer<VorezController> self(this);
        auto refreshing = refreshEssentialApps();
        co_await refreshing;
        if (!self)
            co_return QStringList();
    }
    QSet<QString> kept = essentialPackageNames();
    for (const QString &package : storage().getPhoneOnlyAllowed())
        kept.insert(package);
    QStringList blocked;
    for (const AppInfo &app : m_apps) {
        // Two entries with one package name give one result. With apps a, b, b, c, essential a and
        // allowed c, the list is just b.
        if (!kept.contains(app.packageName) && !blocked.contains(app.packageName))
            blocked.append(app.packageName);
    }
    co_return blocked;
}

QCoro::Task<void> VorezController::startPhoneOnlyMode(int minutes)
{
    // A session that is already running is left alone; the request ends without effect.
    if (isSessionActive())
        co_return;
    QPointer<VorezController> self(this);
    auto resolving = phoneOnlyBlockedPackages();
    const QStringList packages = co_await resolving;
    if (!self)
        co_return;
    // The false keeps this session out of the saved quick start settings, and the true asks for
    // all apps to be blocked.
    auto starting
        = startSession(VorezActivityType::silentVorez, packages, minutes, VorezMode::force, std::nullopt, false, true);
    co_await starting;
    if (self)
        notifyListeners();
}

QCoro::Task<bool> VorezController::addPhoneOnlyAllowed(QStringList packages)
{
    // The list cannot grow during a phone-only session, while removePhoneOnlyAllowed has no such
    // condition.
    if (isPhoneOnlyActive() || packages.isEmpty())
        co_return false;
    QStringList allowed = storage().getPhoneOnlyAllowed();
    for (const QString &package : packages) {
        // Empty names and names already listed are skipped. If nothing is left to add, the
        // unchanged list is still saved and the result is true.
        if (!package.isEmpty() && !allowed.contains(package))
            allowed.append(package);
    }
    auto saving = savePhoneOnlyAllowed(allowed);
    co_await saving;
    co_return true;
}

QCoro::Task<void> VorezController::removePhoneOnlyAllowed(QString package)
{
    QStringList allowed = storage().getPhoneOnlyAllowed();
    if (!allowed.contains(package))
        co_return;
    allowed.removeAll(package);
    auto saving = savePhoneOnlyAllowed(allowed);
    co_await saving;
}

QCoro::Task<void> VorezController::savePhoneOnlyAllowed(QStringList packages)
{
    QPointer<VorezController> self(this);
    auto storing = storage().savePhoneOnlyAllowed(packages);
    co_await storing;
    if (!self)
        co_return;
    // Listeners are told once the list is stored and the icons are requested, without waiting for
    // the native side, which receives the list last.
    AppIconService::instance().prefetch(packages);
    notifyListeners();
    auto sending = native().setPhoneOnlyAllowed(packages);
    co_await sending;
}
