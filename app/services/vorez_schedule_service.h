#pragma once

#include "change_notifier.h"
#include "json.h"
#include "models/schedule_template.h"
#include "models/vorez_schedule.h"

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTimer>

class StorageService;

// Owns the user's schedules and schedule templates, keeps them in the local store, and makes
// schedules happen: a check every 30 seconds hands each window that has started and not yet
// fired to the window-start callback, once per window start.
class VorezScheduleService final : public ChangeNotifier
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VorezScheduleService)

public:
    // Arguments by value: the reaction runs on after the check that called it has moved on.
    using WindowStartCallback
        = std::function<QCoro::Task<void>(VorezSchedule schedule, QDateTime start, QDateTime end)>;
    using PackageResolver = std::function<QStringList(const VorezSchedule &schedule)>;

    struct Occurrence
    {
        VorezSchedule schedule;
        QDateTime start;
    };

    static constexpr int checkIntervalMs = 30'000;

    explicit VorezScheduleService(StorageService &storage, QObject *parent = nullptr);

    void setOnWindowStart(WindowStartCallback callback);

    // The first call loads both lists and starts the periodic check outside the phone form; later
    // calls return at once. Never fails. It does not check: the owner calls checkNow once after.
    QCoro::Task<void> init();
    void checkNow();
    // A fire that happened elsewhere (the native side started the session).
    QCoro::Task<void> markFired(QString id, qint64 fireAt);
    // Tokens "<scheduleId>@<start ms>" reported by the native side as skipped.
    QCoro::Task<void> applyNativeSkips(QStringList tokens);
    void dispose();
    bool isCheckRunning() const { return m_checkTimer.isActive(); }

    QList<VorezSchedule> schedules() const { return m_schedules; }
    QList<VorezSchedule> enabledSchedules() const;
    int enabledCount() const { return int(enabledSchedules().size()); }
    std::optional<VorezSchedule> byId(const QString &id) const;
    // The earliest next run among the enabled schedules; on equal starts the earlier in the list.
    std::optional<Occurrence> nextOccurrence() const;
    // The built-in templates in their order, then the user's in the order they were saved.
    QList<ScheduleTemplate> allTemplates() const;
    // One map per occurrence of the next 14 days, sorted by "fireAt".
    Json upcomingAlarmEntries(const PackageResolver &resolvePackages) const;

    // Each change is written to the store and awaited before listeners are told.
    QCoro::Task<void> add(VorezSchedule schedule);
    QCoro::Task<void> update(VorezSchedule schedule);
    QCoro::Task<void> remove(QString id);
    QCoro::Task<void> setEnabled(QString id, bool enabled);
    QCoro::Task<void> skipNext(QString id);
    QCoro::Task<void> clearSkip(QString id);
    QCoro::Task<ScheduleTemplate> saveAsTemplate(VorezSchedule schedule);
    QCoro::Task<void> removeTemplate(QString id);
    QCoro::Task<void> clearAll();

private:
    void load();
    void startCheck();
    VorezSchedule *find(const QString &id);
    QList<Json> scheduleMaps() const;
    QList<Json> templateMaps() const;
    QCoro::Task<void> writeSchedulesThenNotify();
    QCoro::Task<void> writeTemplatesThenNotify();

    StorageService &m_storage;
    QList<VorezSchedule> m_schedules;
    QList<ScheduleTemplate> m_userTemplates;
    // Stored entries that could not be read; written back unchanged after the readable ones.
    QList<Json> m_unreadableSchedules;
    QList<Json> m_unreadableTemplates;
    WindowStartCallback m_onWindowStart;
    QTimer m_checkTimer;
    bool m_loaded = false;
};
