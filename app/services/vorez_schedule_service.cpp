/*
 * Holds the schedules and user templates in memory and writes the whole list back through
 * StorageService after a change. init loads both lists and starts the timer, and each tick runs
 * checkNow, which compares the enabled schedules with the clock and calls the window-start
 * callback. The mutating coroutines change the list first, then await the write, then notify
 * listeners. Two marks steer a schedule, both a window start in milliseconds since the epoch:
 * lastFiredAt stops a second fire, and skippedFireAt names a start to leave out.
 */
#include "vorez_schedule_service.h"

#include "clock.h"
#include "data/schedule_templates.h"
#include "debug_log.h"
#include "models/enum_table.h"
#include "platform/platform_caps.h"
#include "services/storage_service.h"

#include <algorithm>
#include <exception>
#include <QPointer>

using namespace Qt::StringLiterals;

VorezScheduleService::VorezScheduleService(StorageService &storage, QObject *parent)
    : ChangeNotifier(parent)
    , m_storage(storage)
{
    m_checkTimer.setInterval(checkIntervalMs);
    connect(&m_checkTimer, &QTimer::timeout, this, &VorezScheduleService::checkNow);
}

void VorezScheduleService::setOnWindowStart(WindowStartCallback callback)
{
    m_onWindowStart = std::move(callback);
}

QCoro::Task<void> VorezScheduleService::init()
{
    if (m_loaded)
        co_return;
    // Set before loading, so a second call returns at once even when load threw.
    m_loaded = true;
    try {
        load();
    } catch (const std::exception &error) {
        debugLog(u"Schedule service init error: "_s + QString::fromUtf8(error.what()));
    }
    startCheck();
}

// Replaces both lists with what is stored. An entry that cannot be decoded is set aside in its raw
// form, so that a later save can write it back and does not erase it.
void VorezScheduleService::load()
{
    m_schedules.clear();
    m_unreadableSchedules.clear();
    for (const Json &map : m_storage.getVorezSchedules()) {
        if (std::optional<VorezSchedule> schedule = VorezSchedule::fromJson(map)) {
            m_schedules.append(std::move(*schedule));
        } else {
            m_unreadableSchedules.append(map);
            debugLog(u"Schedule service kept an unreadable schedule entry as stored"_s);
        }
    }
    m_userTemplates.clear();
    m_unreadableTemplates.clear();
    for (const Json &map : m_storage.getUserScheduleTemplates()) {
        if (std::optional<ScheduleTemplate> shape = ScheduleTemplate::fromJson(map)) {
            m_userTemplates.append(std::move(*shape));
        } else {
            m_unreadableTemplates.append(map);
            debugLog(u"Schedule service kept an unreadable template entry as stored"_s);
        }
    }
}

void VorezScheduleService::startCheck()
{
    m_checkTimer.stop();
    // The phone form starts no background work.
    if (PlatformCaps::isDesktop())
        m_checkTimer.start();
}

// Once init has run, this ends the periodic check for good: m_loaded stays set, so another init
// returns before startCheck. A direct call of checkNow still works.
void VorezScheduleService::dispose()
{
    m_checkTimer.stop();
}

// Fires each enabled schedule whose window is open now and whose start has not been handled yet.
// The loop works on copies, so each mark is also written to the stored schedule.
void VorezScheduleService::checkNow()
{
    const QDateTime now = Clock::now();
    bool anyFired = false;
    // A snapshot: the callbacks may change the list while this loop runs.
    for (VorezSchedule schedule : enabledSchedules()) {
        const std::optional<QDateTime> start = schedule.activeWindowStart(now);
        if (!start)
            continue;
        const qint64 startMs = start->toMSecsSinceEpoch();
        // Later checks inside the same window find the same start. A window from 09:00 that fires
        // at 09:00:10 is found again at 09:00:40, but its start equals lastFiredAt and it is
        // passed over.
        if (schedule.lastFiredAt == startMs)
            continue;
        schedule.lastFiredAt = startMs;
        // A one-time schedule turns itself off as it fires.
        if (schedule.repeat == ScheduleRepeat::once)
            schedule.isEnabled = false;
        // Looked up by id, because an earlier callback may have removed the schedule, in which
        // case there is nothing to mark. The marks are set before the callback, so code it runs
        // already sees this window as fired.
        if (VorezSchedule *stored = find(schedule.id)) {
            stored->lastFiredAt = schedule.lastFiredAt;
            stored->isEnabled = schedule.isEnabled;
        }
        anyFired = true;
        // Without a callback the window still counts as fired, so setOnWindowStart has to come
        // before the first check.
        if (m_onWindowStart) {
            const QDateTime end = schedule.endFor(*start);
            // Not awaited: the owner's reaction catches its own failures.
            m_onWindowStart(schedule, *start, end);
        }
    }
    if (!anyFired)
        return;
    // One save and one notification cover all windows fired in this pass. The save is not awaited
    // here, unlike in the coroutines below.
    m_storage.saveVorezSchedules(scheduleMaps());
    notifyListeners();
}

// Leaves the same marks as checkNow, so the next check does not fire the window again. That works
// only if fireAt is exactly the window's start in milliseconds, as the two are compared for
// equality.
QCoro::Task<void> VorezScheduleService::markFired(QString id, qint64 fireAt)
{
    VorezSchedule *schedule = find(id);
    if (!schedule)
        co_return;
    schedule->lastFiredAt = fireAt;
    if (schedule->repeat == ScheduleRepeat::once)
        schedule->isEnabled = false;
    co_await writeSchedulesThenNotify();
}

QCoro::Task<void> VorezScheduleService::applyNativeSkips(QStringList tokens)
{
    bool changed = false;
    for (const QString &token : tokens) {
        // Ids may hold "@" themselves: the instant follows the last one.
        const qsizetype at = token.lastIndexOf(u'@');
        // Drops a token without "@" (-1) and one with an empty id (0).
        if (at <= 0)
            continue;
        bool isNumber = false;
        // For "a@b@1700000000000" the number is 1700000000000 and the id "a@b". A token whose last
        // part is not a number is ignored.
        const qint64 fireAt = token.mid(at + 1).toLongLong(&isNumber);
        VorezSchedule *schedule = isNumber ? find(token.left(at)) : nullptr;
        // A skip that is already recorded changes nothing, so a repeated report causes no write.
        if (!schedule || schedule->skippedFireAt == fireAt)
            continue;
        schedule->skippedFireAt = fireAt;
        changed = true;
    }
    if (changed)
        co_await writeSchedulesThenNotify();
}

QList<VorezSchedule> VorezScheduleService::enabledSchedules() const
{
    QList<VorezSchedule> out;
    std::copy_if(m_schedules.cbegin(), m_schedules.cend(), std::back_inserter(out),
        [](const VorezSchedule &schedule) { return schedule.isEnabled; });
    return out;
}

std::optional<VorezSchedule> VorezScheduleService::byId(const QString &id) const
{
    for (const VorezSchedule &schedule : m_schedules) {
        if (schedule.id == id)
            return schedule;
    }
    return std::nullopt;
}

std::optional<VorezScheduleService::Occurrence> VorezScheduleService::nextOccurrence() const
{
    std::optional<Occurrence> earliest;
    // Taken once, so all schedules are measured against the same moment.
    const QDateTime now = Clock::now();
    for (const VorezSchedule &schedule : enabledSchedules()) {
        const std::optional<QDateTime> next = schedule.nextRun(now);
        if (next && (!earliest || next->toMSecsSinceEpoch() < earliest->start.toMSecsSinceEpoch()))
            earliest = Occurrence{schedule, *next};
    }
    return earliest;
}

QList<ScheduleTemplate> VorezScheduleService::allTemplates() const
{
    return ScheduleTemplates::builtIn() + m_userTemplates;
}

// Builds the entries schedule by schedule and then sorts them together. The packages are resolved
// once for each schedule and repeated in all its occurrences.
Json VorezScheduleService::upcomingAlarmEntries(const PackageResolver &resolvePackages) const
{
    std::vector<Json> entries;
    for (const VorezSchedule &schedule : enabledSchedules()) {
        const Json packages = json::fromStringList(resolvePackages(schedule));
        for (const QDateTime &start : schedule.occurrencesWithin()) {
            entries.push_back(Json{
                {"id", json::str(schedule.id)},
                {"name", json::str(schedule.name)},
                {"fireAt", start.toMSecsSinceEpoch()},
                {"endAt", schedule.endFor(start).toMSecsSinceEpoch()},
                {"packages", packages},
                {"remindBefore", schedule.remindBefore},
                {"mode", enumToJson(schedule.mode)},
                {"phoneOnly", schedule.phoneOnly},
            });
        }
    }
    // The sort is stable, so entries with the same start keep the order of the schedule list.
    std::stable_sort(entries.begin(), entries.end(),
        [](const Json &a, const Json &b) { return a["fireAt"].get<qint64>() < b["fireAt"].get<qint64>(); });
    return Json(std::move(entries));
}

QCoro::Task<void> VorezScheduleService::add(VorezSchedule schedule)
{
    // An older schedule with the same id is taken out first, so ids stay unique and the added one
    // ends up last. This has to come before the move below, which gives up schedule.id.
    m_schedules.removeIf([&schedule](const VorezSchedule &stored) { return stored.id == schedule.id; });
    m_schedules.append(std::move(schedule));
    co_await writeSchedulesThenNotify();
}

// Replaces the schedule at its place in the list, where add would move it to the end. An unknown
// id is appended.
QCoro::Task<void> VorezScheduleService::update(VorezSchedule schedule)
{
    if (VorezSchedule *stored = find(schedule.id)) {
        // The skip names one exact start, which the changed times may no longer have.
        schedule.skippedFireAt.reset();
        *stored = std::move(schedule);
    } else {
        m_schedules.append(std::move(schedule));
    }
    co_await writeSchedulesThenNotify();
}

QCoro::Task<void> VorezScheduleService::remove(QString id)
{
    m_schedules.removeIf([&id](const VorezSchedule &stored) { return stored.id == id; });
    co_await writeSchedulesThenNotify();
}

QCoro::Task<void> VorezScheduleService::setEnabled(QString id, bool enabled)
{
    VorezSchedule *schedule = find(id);
    if (!schedule)
        co_return;
    schedule->isEnabled = enabled;
    // Switching on also drops a pending skip, so the next window runs; switching off leaves the
    // skip in place.
    if (enabled)
        schedule->skippedFireAt.reset();
    co_await writeSchedulesThenNotify();
}

QCoro::Task<void> VorezScheduleService::skipNext(QString id)
{
    VorezSchedule *schedule = find(id);
    // An unknown id and a schedule with no coming run both give none, and nothing is written.
    const std::optional<QDateTime> next = schedule ? schedule->nextRun() : std::nullopt;
    if (!next)
        co_return;
    schedule->skippedFireAt = next->toMSecsSinceEpoch();
    co_await writeSchedulesThenNotify();
}

QCoro::Task<void> VorezScheduleService::clearSkip(QString id)
{
    VorezSchedule *schedule = find(id);
    if (!schedule)
        co_return;
    schedule->skippedFireAt.reset();
    co_await writeSchedulesThenNotify();
}

QCoro::Task<ScheduleTemplate> VorezScheduleService::saveAsTemplate(VorezSchedule schedule)
{
    // A local copy, so it can be returned after the await without touching the member list.
    const ScheduleTemplate shape = ScheduleTemplate::fromSchedule(schedule);
    m_userTemplates.append(shape);
    co_await writeTemplatesThenNotify();
    co_return shape;
}

QCoro::Task<void> VorezScheduleService::removeTemplate(QString id)
{
    m_userTemplates.removeIf([&id](const ScheduleTemplate &stored) { return stored.id == id; });
    co_await writeTemplatesThenNotify();
}

QCoro::Task<void> VorezScheduleService::clearAll()
{
    m_schedules.clear();
    // The unreadable entries must go as well, or the next save would write them back to the store.
    m_unreadableSchedules.clear();
    m_userTemplates.clear();
    m_unreadableTemplates.clear();
    QPointer<VorezScheduleService> self(this);
    auto schedulesWritten = m_storage.saveVorezSchedules({});
    co_await schedulesWritten;
    auto templatesWritten = m_storage.saveUserScheduleTemplates({});
    co_await templatesWritten;
    if (self)
        notifyListeners();
}

// Gives a pointer into m_schedules, or null for an unknown id. Adding or removing schedules can
// make it invalid, so callers finish with it before they await anything.
VorezSchedule *VorezScheduleService::find(const QString &id)
{
    for (VorezSchedule &schedule : m_schedules) {
        if (schedule.id == id)
            return &schedule;
    }
    return nullptr;
}

// Builds the full list for a save. Every save of the schedules has to go through here, except the
// wipe in clearAll, or the unreadable entries would be lost.
QList<Json> VorezScheduleService::scheduleMaps() const
{
    QList<Json> maps;
    for (const VorezSchedule &schedule : m_schedules)
        maps.append(schedule.toJson());
    return maps + m_unreadableSchedules;
}

QList<Json> VorezScheduleService::templateMaps() const
{
    QList<Json> maps;
    for (const ScheduleTemplate &shape : m_userTemplates)
        maps.append(shape.toJson());
    return maps + m_unreadableTemplates;
}

// The common end of the schedule changes. The maps are built before the await, so the write holds
// the state at the time of the call.
QCoro::Task<void> VorezScheduleService::writeSchedulesThenNotify()
{
    // The service may be destroyed while the write is pending; the QPointer is then null and no
    // member is touched.
    QPointer<VorezScheduleService> self(this);
    auto written = m_storage.saveVorezSchedules(scheduleMaps());
    co_await written;
    if (self)
        notifyListeners();
}

// The same steps for the templates, with the same guard against the service having gone during the
// write.
QCoro::Task<void> VorezScheduleService::writeTemplatesThenNotify()
{
    QPointer<VorezScheduleService> self(this);
    auto written = m_storage.saveUserScheduleTemplates(templateMaps());
    co_await written;
    if (self)
        notifyListeners();
}
