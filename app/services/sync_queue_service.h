#pragma once

#include "json.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

class ApiService;
class SettingsStore;

// Log posts that failed to reach the back end, kept in the settings store and sent again at the
// next start. Holds at most maxEntries (the newest); an entry goes at its sixth failed resend.
class SyncQueueService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SyncQueueService)

public:
    static inline const QString queueKey = QStringLiteral("pending_sync_events_queue");
    static constexpr int maxEntries = 300;
    static constexpr int maxAttempts = 6;

    static SyncQueueService &instance();
    static void resetForTests();

    // Neither ever fails into the caller.
    QCoro::Task<void> enqueue(QString endpoint, Json payload);
    QCoro::Task<void> flushQueue(ApiService &api);
    // The XP that the brain-training logs waiting here carry.
    int queuedXp() const;

Q_SIGNALS:
    // A queued brain-training log reached the back end, which now counts its XP.
    void xpLogReplayed(int xp);
    // A flush ended that sent at least one entry.
    void replayed();

private:
    SyncQueueService() = default;
    static QCoro::Task<bool> send(ApiService &api, QString endpoint, Json payload);
    static QCoro::Task<void> settle(SettingsStore &settings, QString entry, bool sent);

    bool m_flushing = false;
};
