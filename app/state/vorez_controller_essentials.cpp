// The phone's essential apps and reel statistics, as the blocking channel reports them.
#include "state/vorez_controller.h"

#include "services/app_icon_service.h"
#include "services/native_platform_service.h"

#include <QPointer>

QCoro::Task<void> VorezController::refreshEssentialApps()
{
    const QPointer<VorezController> alive(this);
    auto asking = native().getEssentialApps();
    EssentialApps apps = co_await asking;
    // An empty answer is the client's neutral value: what is known stays.
    if (!alive || apps.packages.isEmpty() || apps.sameAs(m_essentialApps))
        co_return;
    m_essentialApps = std::move(apps);
    QStringList icons;
    // Phone and camera may be absent; those present come first in the list, followed by the
    // payment apps.
    for (const std::optional<EssentialApp> &app : {m_essentialApps.phone, m_essentialApps.camera}) {
        if (app)
            icons.append(app->packageName);
    }
    for (const EssentialApp &app : std::as_const(m_essentialApps.payments))
        icons.append(app.packageName);
    AppIconService::instance().prefetch(icons);
    notifyListeners();
}

QCoro::Task<void> VorezController::refreshReelStats()
{
    const QPointer<VorezController> alive(this);
    auto checking = native().checkReelCounterEnabled();
    const bool enabled = co_await checking;
    if (!alive)
        co_return;
    auto counting = native().getReelCounts();
    // Neither answer is stored until both have arrived, so the switch and the counts change
    // together and listeners see a matching pair.
    QMap<QString, QMap<QString, int>> counts = co_await counting;
    ReelStats stats{std::move(counts)};
    // Listeners are told if either part differs: the same counts with the counter newly switched
    // off still pass.
    if (!alive || (enabled == m_reelCounterEnabled && stats.sameAs(m_reelStats)))
        co_return;
    m_reelCounterEnabled = enabled;
    m_reelStats = std::move(stats);
    notifyListeners();
}

QSet<QString> VorezController::essentialPackageNames() const
{
    // Gives the set from the last non-empty answer.
    return m_essentialApps.packages;
}
