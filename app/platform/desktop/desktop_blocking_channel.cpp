/*
 * Answers the calls of the blocking channel inside the process, and keeps and stores the time
 * spent in each program. The first handler registration loads the saved state and starts the
 * one-second timer. From then on invokeMethod() hands each call to answer(), which reads or
 * changes the policy, gate and budget and, where blocking may change, begins a pass through
 * startPass(). Use is held in milliseconds per lower-cased id for the single day in m_usageDay;
 * rollDay() moves a finished day into the screen-time history. Hence readers that must not see
 * yesterday's counts roll the day first.
 */
#include "platform/desktop/desktop_blocking_channel.h"

#include "channels/binary_messenger.h"
#include "clock.h"
#include "debug_log.h"
#include "models/saturating.h"
#include "platform/desktop/blocking_arguments.h"
#include "platform/desktop/desktop_day_key.h"
#include "platform/desktop/log_text.h"
#include "platform/encodable_json.h"
#include "platform/platform_caps.h"
#include "storage/settings_store.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>

namespace args = blocking_arguments;

namespace {

const QString usageKey = QStringLiteral("desktop_usage_v2");
const QString screenTimeKey = QStringLiteral("desktop_screen_time_v1");
const QString gateKey = QStringLiteral("desktop_gate_v1");
const QString budgetDayKey = QStringLiteral("desktop_budget_day_v1");
// Counts stored entries, not calendar days, since days with no counted minutes are not entered. An
// answer reaches back 30 days at most, so this leaves some room beyond it.
constexpr int historyDays = 35;
constexpr qint64 longestDayMs = qint64(longestDayMinutes) * 60'000;

// Owns the one engine. The slot is built on first use, and holding a pointer rather than the
// engine itself lets resetForTests() destroy it.
std::unique_ptr<DesktopBlockingChannel> &channelSlot()
{
    static std::unique_ptr<DesktopBlockingChannel> engine;
    return engine;
}
// Read by the constructor and by start(); once set it stays set for the life of the process.
bool testMode = false;

std::optional<QString> stored(const QString &key)
{
    return SettingsStore::instance().getString(key);
}

// Writes are not awaited and a failed one is ignored: the state in memory stands.
void store(const QString &key, const QString &text)
{
    QCoro::Task<bool> write = SettingsStore::instance().setString(key, text);
    Q_UNUSED(write);
}

} // namespace

DesktopBlockingChannel &DesktopBlockingChannel::instance()
{
    // The constructor is private, so std::make_unique could not reach it.
    if (!channelSlot())
        channelSlot().reset(new DesktopBlockingChannel());
    return *channelSlot();
}

void DesktopBlockingChannel::resetForTests()
{
    // Set before the slot is emptied, so that the next instance() builds its engine in test mode.
    // References from earlier instance() calls dangle after the reset.
    testMode = true;
    channelSlot().reset();
}

DesktopBlockingChannel::DesktopBlockingChannel()
    : m_host(hostChannelName, BinaryMessenger::app())
{
    // Tests never signal anything but their own children: they install their own scan.
    if (testMode)
        m_processScan = LinuxProcessScan(QStringLiteral("/proc"), 0, 0, [](qint64) { return false; });
    // Only configured here; start() sets it running, so an engine that has no handler yet makes no
    // timed passes.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &DesktopBlockingChannel::startPass);
}

DesktopBlockingChannel::~DesktopBlockingChannel()
{
    // The handler registered in start() captures this, so it must be gone before the engine is. An
    // engine that was never started has registered none.
    if (m_started)
        m_host.setMethodCallHandler({});
}

void DesktopBlockingChannel::setMethodCallHandler(NativeHandler handler)
{
    // Later registrations replace the handler and stop here, so the state is loaded only once.
    m_nativeHandler = std::move(handler);
    if (m_started)
        return;
    m_started = true;
    // QCoro runs a task at once up to its first suspension, and start() never suspends. The stored
    // state is therefore in memory when this call returns.
    QCoro::Task<> starting = start();
    Q_UNUSED(starting);
}

QCoro::Task<> DesktopBlockingChannel::start()
{
    m_host.setMethodCallHandler([this](const MethodCall &call, MethodReply reply) {
        // Replied before the work begins, so the host does not wait for the handling. onOsCall()
        // takes the call by value, because the reference may be gone by the time it resumes.
        reply.success();
        QCoro::Task<> handling = onOsCall(call);
        Q_UNUSED(handling);
    });
    // Loaded before the timer starts, so the first timed pass already sees the restored state.
    loadState();
    if (!testMode)
        m_timer.start();
    co_return;
}

// The order matters: the history is read first because a leftover usage day is archived into it,
// and archiveDay() writes the whole history back. An unreadable history or usage document throws,
// which also skips the documents after it.
void DesktopBlockingChannel::loadState()
{
    try {
        const QString day = today();
        if (const std::optional<QString> text = stored(screenTimeKey)) {
            const std::optional<Json> history = json::parse(*text);
            if (!history || !history->is_object())
                throw std::runtime_error("unreadable screen time");
            m_screenTimeHistory.clear();
            for (const auto &[key, value] : history->items()) {
                // Values that are not numbers are skipped, the others are cut to whole minutes and
                // held in range: 12.9 becomes 12 and -3 becomes 0.
                if (const std::optional<double> minutes = json::asDouble(value))
                    m_screenTimeHistory.insert(
                        json::qstr(key), std::clamp(saturating::truncated<int>(*minutes), 0, longestDayMinutes));
            }
        }
        if (const std::optional<QString> text = stored(usageKey)) {
            const std::optional<Json> usage = json::parse(*text);
            if (!usage || !usage->is_object())
                throw std::runtime_error("unreadable usage");
            const QString usageDay = json::readString(*usage, "day");
            // Filled aside, because the document's day decides whether these counts become today's
            // or go to the history.
            QHash<QString, qint64> ms;
            if (const Json *map = json::member(*usage, "ms"); map && map->is_object()) {
                for (const auto &[key, value] : map->items()) {
                    if (const std::optional<double> number = json::asDouble(value))
                        ms.insert(json::qstr(key),
                            std::clamp(saturating::truncated<qint64>(*number), qint64(0), longestDayMs));
                }
            }
            // Counts of today are carried on. Those of another day are archived, unless the
            // history already has that day. In that case m_usageDay stays empty, so the next
            // rollDay() takes up today without archiving again.
            if (usageDay == day) {
                m_usageDay = usageDay;
                m_usageMs = ms;
            } else if (!usageDay.isEmpty() && !m_screenTimeHistory.contains(usageDay)) {
                archiveDay(usageDay, ms);
            }
        }
        m_gate.loadState(stored(gateKey), Clock::nowMs(), day);
        m_budget.loadDay(stored(budgetDayKey), day);
    } catch (const std::exception &) {
        // What was read up to here stays; the next save of each document overwrites it.
    }
}

void DesktopBlockingChannel::startPass()
{
    // The pass runs up to its first suspension inside this call, so callers must change the state
    // before they call it.
    QCoro::Task<> pass = tick();
    Q_UNUSED(pass);
}

QCoro::Task<MethodResult> DesktopBlockingChannel::invokeMethod(QString method, EncodableValue arguments)
{
    // Anything but a map, such as the default empty value, becomes an empty map, so the handlers
    // below can look up their arguments by name.
    if (!arguments.asMap())
        arguments = EncodableMap();
    // An exception thrown inside answer() is kept in its task and rethrown at the co_await, which
    // is why the await has to stay inside the try.
    try {
        QCoro::Task<EncodableValue> answering = answer(method, std::move(arguments));
        EncodableValue value = co_await answering;
        co_return MethodResult::success(std::move(value));
    } catch (const std::exception &error) {
        const QString text = QString::fromUtf8(error.what());
        debugLog(QStringLiteral("[DesktopBlocking] ") + method + QStringLiteral(": ") + logText(text));
        co_return MethodResult::error(QStringLiteral("error"), text);
    }
}

// Picks the handler by method name. A name that matches none gets an empty value, not an error.
QCoro::Task<EncodableValue> DesktopBlockingChannel::answer(QString method, EncodableValue arguments)
{
    // Fixed answers that consult no state.
    if (method == u"isOverlayEnabled" || method == u"isUsageAccessEnabled" || method == u"isBatteryOptimizationIgnored"
        || method == u"canScheduleExactAlarms")
        co_return true;
    if (method == u"isReelCounterEnabled")
        co_return false;
    if (method == u"getInstalledApps") {
        QCoro::Task<EncodableValue> listing = installedApps();
        co_return co_await listing;
    }
    if (method == u"getAppIcons") {
        QCoro::Task<EncodableValue> fetching = icons(std::move(arguments));
        co_return co_await fetching;
    }
    if (method == u"getReelCounts")
        co_return EncodableMap();
    if (method == u"setBlockedSession") {
        // Built from the arguments alone, with nothing taken over from the session before: no
        // package list means no packages, and no end time means 0. Ids are lower-cased, the form
        // in which use is looked up too.
        DesktopSession session;
        for (const QString &id : args::texts(arguments, u"packages").value_or(QStringList())) {
            if (!id.isEmpty())
                session.packages.insert(id.toLower());
        }
        session.expiresAt = args::number(arguments, u"expiresAt", 0);
        session.isSessionActive = args::isTrue(arguments, u"isSessionActive");
        session.isStrict = args::isTrue(arguments, u"isStrict");
        if (const EncodableMap *early = arguments[u"appEarlyEndMs"].asMap()) {
            for (const auto &[key, value] : *early) {
                // Entries without a text key or a finite number are skipped, as infinity and NaN
                // have no whole millisecond value.
                const std::optional<QString> id = key.asString();
                const std::optional<double> ms = value.asDouble();
                if (id && ms && std::isfinite(*ms))
                    session.appEarlyEndMs.insert(id->toLower(), saturating::truncated<qint64>(*ms));
            }
        }
        m_policy.applySession(std::move(session));
        startPass();
        co_return EncodableValue();
    }
    if (method == u"setBlockingRules")
        co_return setBlockingRules(arguments);
    if (method == u"clearBlockedSession") {
        m_policy.clearSession(args::isTrue(arguments, u"clearRules"));
        startPass();
        co_return EncodableValue();
    }
    if (method == u"getTodayUsageMinutes")
        co_return todayUsageMinutes(arguments);
    if (method == u"getSessionRemainingMs") {
        const qint64 now = Clock::nowMs();
        // With an end at 1,000,000 and now at 940,000 the answer is 60,000; without a running
        // session it is an empty value. The saturating subtraction keeps an extreme end time from
        // overflowing.
        if (m_policy.session().isRunningAt(now))
            co_return EncodableValue::int64(saturating::sub(m_policy.session().expiresAt, now));
        co_return EncodableValue();
    }
    if (method == u"grantEmergencyPass") {
        QCoro::Task<EncodableValue> granting = grantEmergencyPass(std::move(arguments));
        co_return co_await granting;
    }
    // Hands the given list back and stores nothing.
    if (method == u"setPhoneOnlyAllowed")
        co_return arguments[u"packages"];
    if (method == u"setGateApps") {
        m_gate.setApps(DesktopGate::parseApps(arguments[u"appsJson"].asString()));
        // Looked up after the new apps are set: a gate prompt for a program that is no longer
        // gated goes away, while a budget prompt is left alone.
        if (const auto *gatePrompt = m_prompt ? std::get_if<DesktopGatePrompt>(&*m_prompt) : nullptr;
            gatePrompt && !m_gate.apps().contains(gatePrompt->package))
            setPrompt(std::nullopt);
        startPass();
        co_return EncodableValue();
    }
    if (method == u"getGateStats")
        co_return encodableFromJson(m_gate.stats(today()));
    if (method == u"grantGateUnlock") {
        QCoro::Task<EncodableValue> unlocking = grantGateUnlock(std::move(arguments));
        co_return co_await unlocking;
    }
    if (method == u"setDailyBudget") {
        m_budget.setSettings(DesktopBudget::parseSettings(arguments[u"budgetJson"].asString()));
        // Judged by the new settings, so a raised limit can take the budget prompt down at once.
        if (m_prompt && std::holds_alternative<DesktopBudgetPrompt>(*m_prompt) && !budgetUsedUp())
            setPrompt(std::nullopt);
        startPass();
        co_return EncodableValue();
    }
    if (method == u"getDailyBudgetStatus") {
        // countedMinutes() rolls the usage day and status() the budget day, so asking after
        // midnight also starts both afresh.
        const DesktopBudgetStatus status = m_budget.status(countedMinutes(), today());
        co_return EncodableMap{{QStringLiteral("usedMinutes"), status.usedMinutes},
            {QStringLiteral("extraMinutes"), status.extraMinutes}, {QStringLiteral("extensions"), status.extensions}};
    }
    if (method == u"getDailyScreenTimeHistory")
        co_return screenTimeHistoryAnswer(arguments);
    co_return EncodableValue();
}

// A failing host is logged and answered with an empty list, so the caller sees no error. The list
// passes through m_catalog, the same catalog that icons() searches.
QCoro::Task<EncodableValue> DesktopBlockingChannel::installedApps()
{
    QCoro::Task<MethodResult> asking = callHost(QStringLiteral("listApps"));
    const MethodResult result = co_await asking;
    if (result.isError()) {
        debugLog(QStringLiteral("[DesktopBlocking] listApps: ") + logText(result.errorMessage()));
        co_return EncodableList();
    }
    co_return m_catalog.takeList(result.value());
}

QCoro::Task<EncodableValue> DesktopBlockingChannel::icons(EncodableValue arguments)
{
    EncodableMap items;
    for (const QString &id : args::texts(arguments, u"packages").value_or(QStringList())) {
        // The catalog is searched by the lower-cased id, while the request to the host keeps the
        // caller's spelling as its key. Unknown programs and those without an icon are left out.
        const DesktopProgramCatalog::Program *program = m_catalog.find(id.toLower());
        if (program && !program->icon.isEmpty())
            items.insert(id, program->icon);
    }
    // With nothing to fetch the host is not asked.
    if (items.isEmpty())
        co_return EncodableMap();
    const qint64 size = args::number(arguments, u"size", 96);
    QCoro::Task<MethodResult> asking = callHost(
        QStringLiteral("getIcons"), EncodableMap{{QStringLiteral("items"), items}, {QStringLiteral("size"), size}});
    const MethodResult result = co_await asking;
    if (result.isError()) {
        debugLog(QStringLiteral("[DesktopBlocking] getIcons: ") + logText(result.errorMessage()));
        co_return EncodableMap();
    }
    // The caller gets a map even if the host replied with something else.
    co_return result.value().asMap() ? result.value() : EncodableValue(EncodableMap());
}

// Replaces the rules as a whole or not at all. Without a text argument the list counts as empty
// and so removes the rules, whereas text that is not a JSON list leaves the present ones in force.
EncodableValue DesktopBlockingChannel::setBlockingRules(const EncodableValue &arguments)
{
    const std::optional<QString> text = arguments[u"rulesJson"].asString();
    const std::optional<Json> list = text ? json::parse(*text) : std::optional<Json>(Json::array());
    if (!list || !list->is_array()) {
        debugLog(QStringLiteral("[DesktopBlocking] bad rules: ")
            + (list ? QStringLiteral("not a list") : QStringLiteral("not JSON")));
    } else {
        // Collected aside, so a rule that throws while being read leaves the rules in force
        // untouched. Elements that are not objects are passed over without rejecting the rest.
        QList<BlockingRule> rules;
        try {
            for (const Json &element : *list) {
                if (element.is_object())
                    rules.append(BlockingRule::fromJson(element));
            }
            m_policy.setRules(std::move(rules));
        } catch (const std::exception &error) {
            debugLog(QStringLiteral("[DesktopBlocking] bad rules: ") + logText(QString::fromUtf8(error.what())));
        }
    }
    startPass();
    return {};
}

EncodableValue DesktopBlockingChannel::todayUsageMinutes(const EncodableValue &arguments)
{
    EncodableMap answer;
    const std::optional<QStringList> ids = args::texts(arguments, u"packages");
    if (!ids)
        return answer;
    // Rolled before reading, otherwise the first question after midnight would get yesterday's
    // minutes.
    rollDay(Clock::today());
    // Answers keep the caller's spelling of each id. A program without any use today gets 0.
    for (const QString &id : *ids)
        answer.insert(id, minutesOf(id.toLower()));
    return answer;
}

EncodableValue DesktopBlockingChannel::screenTimeHistoryAnswer(const EncodableValue &arguments)
{
    // Gives the days before today, oldest first: 3 days asked on the 10th gives the 7th, 8th and
    // 9th. Days without an entry are listed with 0 minutes.
    const int days = int(std::clamp<qint64>(args::number(arguments, u"days", 7), 1, 30));
    const QDate date = Clock::today();
    EncodableList answer;
    for (int n = days; n >= 1; --n) {
        const QString key = desktopDayKey(date.addDays(-n));
        answer.push_back(
            EncodableMap{{QStringLiteral("day"), key}, {QStringLiteral("minutes"), m_screenTimeHistory.value(key, 0)}});
    }
    return answer;
}

// Answers false for a program that is not gated or an unlock the gate refuses; nothing is saved or
// reopened then.
QCoro::Task<EncodableValue> DesktopBlockingChannel::grantGateUnlock(EncodableValue arguments)
{
    const QString id = args::text(arguments, u"packageName").toLower();
    const auto app = m_gate.apps().constFind(id);
    if (app == m_gate.apps().constEnd())
        co_return false;
    const int used = minutesOf(id);
    const qint64 now = Clock::nowMs();
    const std::optional<GateDecision> decision = m_gate.decide(*app, now, today(), used);
    qint64 minutes = 0;
    // During a pause the gate sets the length and the caller's number is ignored: 4 minutes left
    // gives 4, 25 gives 10, 0 gives 1, and no value gives 10.
    if (const auto *pause = decision ? std::get_if<GatePause>(&*decision) : nullptr)
        minutes = std::clamp(pause->minutesLeft.value_or(10), 1, 10);
    else
        minutes = args::number(arguments, u"minutes", 10);
    // Held within the range of int before the cast, so that a huge number cannot wrap into a
    // different one.
    if (!m_gate.unlock(id, int(std::clamp<qint64>(minutes, INT_MIN, INT_MAX)), now, today(), used))
        co_return false;
    saveGate();
    // A prompt about another program stays up.
    if (m_prompt && promptPackage(*m_prompt) == id)
        setPrompt(std::nullopt);
    // The result is dropped: true reports the unlock, not that the program came back.
    QCoro::Task<bool> reopening = reopen(id);
    co_await reopening;
    co_return true;
}

// The answer tells whether the program was reopened, not whether the pass was granted: without
// "openApp" it is false although the pass stands.
QCoro::Task<EncodableValue> DesktopBlockingChannel::grantEmergencyPass(EncodableValue arguments)
{
    const QString id = args::text(arguments, u"packageName").toLower();
    const qint64 until = args::number(arguments, u"until", 0);
    if (id.isEmpty())
        co_return false;
    m_policy.grantPass(id, until);
    if (!args::isTrue(arguments, u"openApp"))
        co_return false;
    QCoro::Task<bool> reopening = reopen(id);
    co_return co_await reopening;
}

// Does nothing within the same day, so it can be called before each read. The old counts are
// archived before they are cleared. An empty m_usageDay means no day has been taken up yet.
void DesktopBlockingChannel::rollDay(const QDate &today)
{
    const QString key = desktopDayKey(today);
    if (key == m_usageDay)
        return;
    if (!m_usageDay.isEmpty())
        archiveDay(m_usageDay, m_usageMs);
    m_usageDay = key;
    m_usageMs.clear();
}

void DesktopBlockingChannel::archiveDay(const QString &day, const QHash<QString, qint64> &usageMs)
{
    // Only time that counts toward the budget goes into the history, by the allowed programs set
    // at this moment. A day with less than one full minute adds no entry.
    if (const int minutes = m_budget.countedMinutes(usageMs); minutes > 0)
        m_screenTimeHistory.insert(day, minutes);
    // The map is sorted by day, so its first entry is the oldest.
    while (m_screenTimeHistory.size() > historyDays)
        m_screenTimeHistory.erase(m_screenTimeHistory.begin());
    Json history = Json::object();
    for (auto it = m_screenTimeHistory.constBegin(); it != m_screenTimeHistory.constEnd(); ++it)
        history[json::str(it.key())] = it.value();
    store(screenTimeKey, json::dump(history));
}

void DesktopBlockingChannel::saveUsage()
{
    // Marks when the write was begun; whether it succeeded is not known here.
    m_lastUsageSaveAt = Clock::nowMs();
    Json ms = Json::object();
    for (auto it = m_usageMs.constBegin(); it != m_usageMs.constEnd(); ++it)
        ms[json::str(it.key())] = it.value();
    // The same shape loadState() reads: the day beside the counts, so that a later start can tell
    // whether they are still today's.
    store(usageKey, json::dump(Json{{"day", json::str(m_usageDay)}, {"ms", ms}}));
}

void DesktopBlockingChannel::saveGate()
{
    store(gateKey, m_gate.toStateJson());
}

void DesktopBlockingChannel::saveBudget()
{
    store(budgetDayKey, m_budget.toDayJson());
}

// Rolls the day first, so it can archive and clear counts and is not const.
int DesktopBlockingChannel::countedMinutes()
{
    rollDay(Clock::today());
    return m_budget.countedMinutes(m_usageMs);
}

// Each program is rounded down by itself, so the sum can fall short of countedMinutes(): two
// programs with 90,000 ms give 1 and 1 here, but 3 together there.
QHash<QString, int> DesktopBlockingChannel::usageMinutes() const
{
    QHash<QString, int> minutes;
    for (auto it = m_usageMs.constBegin(); it != m_usageMs.constEnd(); ++it)
        minutes.insert(it.key(), int(it.value() / 60'000));
    return minutes;
}

// Expects a lower-cased id and does not roll the day; that is left to the caller.
int DesktopBlockingChannel::minutesOf(const QString &id) const
{
    return int(m_usageMs.value(id, 0) / 60'000);
}

QString DesktopBlockingChannel::today() const
{
    return desktopDayKey(Clock::today());
}

// Takes its arguments by value, as references could dangle while the coroutine is suspended.
QCoro::Task<MethodResult> DesktopBlockingChannel::callHost(QString method, EncodableValue arguments)
{
    QCoro::Task<MethodResult> calling = m_host.invokeMethod(std::move(method), std::move(arguments));
    co_return co_await calling;
}

QCoro::Task<bool> DesktopBlockingChannel::getLaunchAtStartup()
{
    // The function is static and needs no engine, so it opens its own channel, which lives in the
    // coroutine until the reply is in. A reply that holds no bool counts as false.
    const MethodChannel host(hostChannelName, BinaryMessenger::app());
    QCoro::Task<MethodResult> asking = host.invokeMethod(QStringLiteral("getLaunchAtStartup"));
    const MethodResult result = co_await asking;
    co_return result.value().asBool().value_or(false);
}

QCoro::Task<bool> DesktopBlockingChannel::setLaunchAtStartup(bool enabled)
{
    const MethodChannel host(hostChannelName, BinaryMessenger::app());
    QCoro::Task<MethodResult> asking
        = host.invokeMethod(QStringLiteral("setLaunchAtStartup"), EncodableMap{{QStringLiteral("enabled"), enabled}});
    const MethodResult result = co_await asking;
    // The host's reply, not the requested value, is what the caller gets.
    co_return result.value().asBool().value_or(false);
}

QCoro::Task<bool> DesktopBlockingChannel::isStoreInstall()
{
    // Other platforms get false without the host being asked.
    if (!PlatformCaps::isDesktop())
        co_return false;
    const MethodChannel host(hostChannelName, BinaryMessenger::app());
    QCoro::Task<MethodResult> asking = host.invokeMethod(QStringLiteral("isPackaged"));
    const MethodResult result = co_await asking;
    co_return result.value().asBool().value_or(false);
}
