#pragma once

#include "services/native_scheduled_session.h"

#include <optional>
#include <QStringList>

// What the phone platform did with schedules while the app was away.
struct ScheduleSyncState
{
    std::optional<NativeScheduledSession> session;
    QStringList skipped; // schedule id, "@", occurrence start in ms

    bool operator==(const ScheduleSyncState &) const = default;
};
