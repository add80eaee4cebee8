#pragma once

#include <QString>
#include <QStringList>

// A schedule occurrence the phone platform started by itself.
struct NativeScheduledSession
{
    QString scheduleId; // not empty
    qint64 fireAt = 0;
    qint64 startedAt = 0;
    qint64 expiresAt = 0;
    QStringList packages;
    bool blockAll = false;

    bool operator==(const NativeScheduledSession &) const = default;
};
