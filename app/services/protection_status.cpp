/*
 * Runs a refresh each time the application resumes, counting from the first instance() call, whose
 * constructor makes the lifecycle connection.
 */
#include "services/protection_status.h"

#include "app_lifecycle.h"

ProtectionStatus &ProtectionStatus::instance()
{
    static ProtectionStatus status;
    return status;
}

ProtectionStatus::ProtectionStatus()
{
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
        if (state == AppLifecycleState::resumed)
            refresh();
    });
}

QCoro::Task<void> ProtectionStatus::refresh()
{
    co_return;
}
