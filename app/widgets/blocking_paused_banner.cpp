#include "widgets/blocking_paused_banner.h"

#include "models/session_app.h"
#include "services/native_platform_service.h"
#include "services/protection_status.h"
#include "state/vorez_controller.h"
#include "widgets/blocking_permissions.h"

bool isBlockingPaused(const VorezController &controller, const ProtectionStatus &status)
{
    Q_UNUSED(controller);
    Q_UNUSED(status);
    return false;
}

QString sessionPausedAppsText(const VorezController &controller)
{
    const std::optional<VorezSession> &session = controller.activeSession();
    return sessionPausedAppsText(session ? &*session : nullptr, controller.apps());
}

QString sessionPausedAppsText(const VorezSession *session, const QList<AppInfo> &apps)
{
    if (!session)
        return pausedAppsText({});
    if (session->blockAllApps)
        return pausedAppsText({}, true);
    QStringList names;
    for (const SessionApp &app : SessionApp::of(*session, apps)) {
        if (app.remainingMs() > 0)
            names.append(app.displayName());
    }
    return pausedAppsText(names);
}

QCoro::Task<void> showBlockingPaused(QWidget *context, VorezController &controller)
{
    auto showing = ProtectionPermissions::showPaused(
        context, NativePlatformService::instance(), sessionPausedAppsText(controller));
    co_await std::move(showing);
    auto refreshing = ProtectionStatus::instance().refresh();
    co_await std::move(refreshing);
}

BlockingPausedBanner::BlockingPausedBanner(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("blocking_paused_banner_box"));
    connect(&ProtectionStatus::instance(), &ProtectionStatus::changed, this, &BlockingPausedBanner::refresh);
    refresh();
}

QSize BlockingPausedBanner::sizeHint() const
{
    return {0, 0};
}

void BlockingPausedBanner::refresh()
{
    setVisible(isBlockingPaused(m_controller, ProtectionStatus::instance()));
}
