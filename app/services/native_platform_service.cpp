/*
 * Turns native operations into named calls on the blocking channel and converts the loosely typed
 * answers back into models. An operation normally passes through request(), which relies on call()
 * to pick the desktop or phone channel, logs a failure and returns an empty optional that the
 * operation maps to its neutral value. In the other direction one handler receives calls from the
 * native side and re-emits them as queued signals. The form is chosen once, in the constructor, by
 * whether m_channel gets filled, so a change of form needs a new instance.
 */
#include "services/native_platform_service.h"

#include "channels/binary_messenger.h"
#include "debug_log.h"
#include "models/record_json.h"
#include "models/saturating.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "platform/desktop/log_text.h"
#include "platform/encodable_json.h"
#include "platform/phone_blocking_stand_in.h"
#include "platform/platform_caps.h"

#include <cmath>
#include <memory>
#include <QMetaObject>
#include <stdexcept>

namespace {

// Error code that call() substitutes for a not-implemented result. request() compares with it so
// that the log can tell a missing answerer from an operation that really failed.
const QString missingAnswererCode = QStringLiteral("missing-answerer");

// Owns the single instance. The slot is reachable by reference so that instance() can fill it and
// resetForTests() can empty it.
std::unique_ptr<NativePlatformService> &platformSlot()
{
    static std::unique_ptr<NativePlatformService> service;
    return service;
}

// A reading that does not fit the expected shape makes the whole answer neutral.
struct BadAnswer : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Tries the integer form first, because a double holds whole numbers exactly only up to 2^53. NaN
// and the infinities are rejected before the conversion and spoil the answer like a value of
// another kind.
qint64 truncatedValue(const EncodableValue &value)
{
    if (const std::optional<qint64> whole = value.asInt())
        return *whole;
    const std::optional<double> number = value.asDouble();
    if (!number || !std::isfinite(*number))
        throw BadAnswer("not a number");
    return saturating::truncated<qint64>(*number);
}

// Missing counts as 0; another kind than a number spoils the answer.
qint64 numberOrZero(const EncodableValue &value)
{
    return value.isNull() ? 0 : truncatedValue(value);
}

// Times are subtracted from each other later, so one past the years a record can hold spoils the
// answer rather than overflow there.
qint64 instantOrZero(const EncodableValue &value)
{
    const qint64 ms = numberOrZero(value);
    if (!record::isInstant(ms))
        throw BadAnswer("a time is out of range");
    return ms;
}

// Gives a map key of any kind a text form, so 5 becomes "5" and a true flag becomes "true". A key
// that is none of the four tested kinds falls through to "null".
QString keyText(const EncodableValue &key)
{
    if (const std::optional<QString> text = key.asString())
        return *text;
    if (const std::optional<qint64> whole = key.asInt())
        return QString::number(*whole);
    if (const std::optional<double> number = key.asDouble())
        return QString::number(*number);
    if (const std::optional<bool> flag = key.asBool())
        return *flag ? QStringLiteral("true") : QStringLiteral("false");
    return QStringLiteral("null");
}

// A value that is not a map gives no counts, but a count of the wrong kind throws BadAnswer to the
// caller. Keys that end up with the same text, such as 5 and "5", share one entry and the later
// one wins.
QMap<QString, int> countsOf(const EncodableValue &value)
{
    QMap<QString, int> counts;
    if (const EncodableMap *map = value.asMap()) {
        for (const auto &[key, count] : *map)
            counts.insert(keyText(key), record::saturatedInt(numberOrZero(count)));
    }
    return counts;
}

// Lenient on purpose of shape: a value that is not a list gives an empty list, and elements that
// are not text are skipped. Order and duplicates are kept. Callers that must refuse another kind
// test asList() themselves first.
QStringList textsOf(const EncodableValue &value)
{
    QStringList out;
    if (const EncodableList *list = value.asList()) {
        for (const EncodableValue &element : *list) {
            if (const std::optional<QString> text = element.asString())
                out.append(*text);
        }
    }
    return out;
}

EncodableValue encodableTexts(const QStringList &texts)
{
    EncodableList list;
    for (const QString &text : texts)
        list.push_back(text);
    return list;
}

// Folds missing, wrongly typed and empty text into nullopt, so callers have one case to test.
std::optional<QString> nonEmptyText(const EncodableValue &value)
{
    const std::optional<QString> text = value.asString();
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

NativePlatformService &NativePlatformService::instance()
{
    // Built on first use. The constructor is private, so std::make_unique could not reach it and
    // plain new is used here.
    if (!platformSlot())
        platformSlot().reset(new NativePlatformService());
    return *platformSlot();
}

// References obtained from instance() before this call dangle afterwards, so callers must fetch
// the service again.
void NativePlatformService::resetForTests()
{
    platformSlot().reset();
}

// Both forms share one handler that takes just the call. The desktop channel accepts it directly;
// the phone channel also hands over a reply object, so there the handler is wrapped. m_channel
// stays empty on the desktop, and call() uses that as its test for the form.
NativePlatformService::NativePlatformService()
{
    const auto handler = [this](const MethodCall &call) { handleNativeMethodCall(call); };
    if (PlatformCaps::isDesktop()) {
        DesktopBlockingChannel::instance().setMethodCallHandler(handler);
        return;
    }
    PhoneBlockingStandIn::instance();
    m_channel.emplace(DesktopBlockingChannel::channelName, BinaryMessenger::app());
    // The reply goes out as soon as the handler returns, with no value and also for unknown method
    // names. Signals are queued, so the native side gets its answer before any slot has run.
    m_channel->setMethodCallHandler([handler](const MethodCall &call, MethodReply reply) {
        handler(call);
        reply.success();
    });
}

// The phone channel's handler captures this object, so it is taken off before the object goes
// away.
NativePlatformService::~NativePlatformService()
{
    if (m_channel)
        m_channel->setMethodCallHandler({});
}

// Accepts two method names and ignores others. Text that is missing or of the wrong kind is
// replaced by a fallback here, so listeners receive filled fields unless the sender itself gave
// empty text.
void NativePlatformService::handleNativeMethodCall(const MethodCall &call)
{
    const EncodableValue &arguments = call.arguments;
    if (call.method == u"onBlockedAppLaunched") {
        const InterceptedAppEvent event{arguments[u"name"].asString().value_or(QStringLiteral("Distracting App")),
            arguments[u"package"].asString().value_or(QStringLiteral("unknown"))};
        // Queued, so slots do not run inside the native side's call. The event is captured by
        // value because the call's arguments may be gone by then, and using this object as the
        // context drops the delivery if the service is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, event] { Q_EMIT appIntercepted(event); }, Qt::QueuedConnection);
        return;
    }
    if (call.method == u"onDeepLinkNavigate") {
        const QString route = arguments[u"route"].asString().value_or(QString());
        const QString package = arguments[u"package"].asString().value_or(QString());
        QString published;
        // The gate_puzzle route is useless without its package, so that case is left empty and not
        // published. With package "com.example.app" listeners get "gate_puzzle:com.example.app";
        // any other non-empty route passes unchanged and its package is ignored.
        if (route == u"gate_puzzle")
            published = package.isEmpty() ? QString() : QStringLiteral("gate_puzzle:") + package;
        else
            published = route;
        if (!published.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, published] { Q_EMIT deepLink(published); }, Qt::QueuedConnection);
    }
}

// The one place where the two forms part for outgoing calls. Results come back as they are, except
// that on the phone channel a not-implemented result is rewritten as an error.
QCoro::Task<MethodResult> NativePlatformService::call(QString method, EncodableValue arguments)
{
    if (!m_channel) {
        QCoro::Task<MethodResult> answering
            = DesktopBlockingChannel::instance().invokeMethod(std::move(method), std::move(arguments));
        co_return co_await answering;
    }
    // The method name is passed without a move because the error text below still needs it.
    QCoro::Task<MethodResult> calling = m_channel->invokeMethod(method, std::move(arguments));
    MethodResult result = co_await calling;
    if (result.isNotImplemented())
        co_return MethodResult::error(missingAnswererCode,
            QStringLiteral("No answerer for ") + method + QStringLiteral(" on ") + DesktopBlockingChannel::channelName);
    co_return result;
}

// Awaits call() and reduces its result to a value or nothing, so operations never see an error
// code. A non-empty name replaces the method in the log line. Parameters are taken by value
// because the coroutine still uses them after its first suspension, when the caller's temporaries
// may be gone.
QCoro::Task<std::optional<EncodableValue>> NativePlatformService::request(
    QString method, EncodableValue arguments, LogForm form, QString name)
{
    QCoro::Task<MethodResult> calling = call(method, std::move(arguments));
    const MethodResult result = co_await calling;
    if (result.isSuccess())
        co_return result.value();
    // Prefers the message and falls back to the code, so an error without a message still leaves
    // something to read.
    const QString error = result.errorMessage().isEmpty() ? result.errorCode() : result.errorMessage();
    logFailure(form, name.isEmpty() ? method : name, error, result.errorCode() == missingAnswererCode);
    co_return std::nullopt;
}

// Picks the middle of the line from the form. The word "unavailable" needs both that form and a
// missing answerer, as in "Native getGateStats unavailable: "; the same form with a real error is
// written with " error: ". Operations that reject a malformed answer also log through here, with
// the error form.
void NativePlatformService::logFailure(
    LogForm form, const QString &name, const QString &error, bool missingAnswerer) const
{
    QString middle = QStringLiteral(" error: ");
    if (form == LogForm::notGranted)
        middle = QStringLiteral(" failed, treating as not granted: ");
    else if (form == LogForm::unavailable && missingAnswerer)
        middle = QStringLiteral(" unavailable: ");
    debugLog(QStringLiteral("Native ") + name + middle + logText(error));
}

QCoro::Task<bool> NativePlatformService::permission(QString method)
{
    QCoro::Task<std::optional<EncodableValue>> asking = request(method, {}, LogForm::notGranted);
    const std::optional<EncodableValue> answer = co_await asking;
    // Comparing the optional with true makes a missing or non-boolean answer count as not granted,
    // the same as false or a failed call.
    co_return answer && answer->asBool() == true;
}

QCoro::Task<bool> NativePlatformService::checkUsagePermission()
{
    return permission(QStringLiteral("isUsageAccessEnabled"));
}

QCoro::Task<bool> NativePlatformService::checkOverlayPermission()
{
    return permission(QStringLiteral("isOverlayEnabled"));
}

QCoro::Task<bool> NativePlatformService::checkReelCounterEnabled()
{
    return permission(QStringLiteral("isReelCounterEnabled"));
}

// Asks in sequence and stops at the first refusal, so the overlay question is not sent when usage
// access is lacking. A false result does not tell which of the two is missing.
QCoro::Task<bool> NativePlatformService::checkProtectionReady()
{
    QCoro::Task<bool> usage = checkUsagePermission();
    if (!co_await usage)
        co_return false;
    QCoro::Task<bool> overlay = checkOverlayPermission();
    co_return co_await overlay;
}

// The answer is discarded, so completion says nothing about whether the permission was given. A
// caller that needs to know has to use checkOverlayPermission().
QCoro::Task<> NativePlatformService::requestOverlayPermission()
{
    QCoro::Task<std::optional<EncodableValue>> asking
        = request(QStringLiteral("openOverlaySettings"), {}, LogForm::error);
    co_await asking;
}

// As with the overlay request, the outcome has to be asked for separately, here with
// checkUsagePermission().
QCoro::Task<> NativePlatformService::requestUsagePermission()
{
    QCoro::Task<std::optional<EncodableValue>> asking
        = request(QStringLiteral("openUsageSettings"), {}, LogForm::error);
    co_await asking;
}

// Sends the whole session state in one call instead of changes. Failures appear in the log as
// syncBlockedSession although the channel method is setBlockedSession.
QCoro::Task<> NativePlatformService::syncBlockedSession(QStringList packages, qint64 expiresAt, bool isSessionActive,
    bool isStrict, bool blockAll, QHash<QString, qint64> appEarlyEndMs)
{
    EncodableMap earlyEnds;
    for (auto it = appEarlyEndMs.constBegin(); it != appEarlyEndMs.constEnd(); ++it)
        earlyEnds.insert(it.key(), EncodableValue::int64(it.value()));
    // alwaysPackages is sent as an empty list whatever the caller passes. The expiry and the early
    // ends are qint64 values and go through int64() to keep their full width.
    EncodableMap arguments{{QStringLiteral("packages"), encodableTexts(packages)},
        {QStringLiteral("expiresAt"), EncodableValue::int64(expiresAt)},
        {QStringLiteral("isSessionActive"), isSessionActive}, {QStringLiteral("alwaysPackages"), EncodableList()},
        {QStringLiteral("isStrict"), isStrict}, {QStringLiteral("blockAll"), blockAll},
        {QStringLiteral("appEarlyEndMs"), earlyEnds}};
    QCoro::Task<std::optional<EncodableValue>> asking = request(QStringLiteral("setBlockedSession"),
        std::move(arguments), LogForm::unavailable, QStringLiteral("syncBlockedSession"));
    co_await asking;
}

// The flag travels under the key clearRules, and a failure is logged under this method's name
// instead of the channel's.
QCoro::Task<> NativePlatformService::clearNativeSession(bool includeRules)
{
    QCoro::Task<std::optional<EncodableValue>> asking
        = request(QStringLiteral("clearBlockedSession"), EncodableMap{{QStringLiteral("clearRules"), includeRules}},
            LogForm::error, QStringLiteral("clearNativeSession"));
    co_await asking;
}

// The rules travel as one JSON text inside the arguments, not as a list of channel values.
// Starting from an explicit array means that an empty list is sent as an empty array and not as
// null.
QCoro::Task<> NativePlatformService::setBlockingRules(QList<Json> rules)
{
    Json list = Json::array();
    for (const Json &rule : rules)
        list.push_back(rule);
    QCoro::Task<std::optional<EncodableValue>> asking = request(QStringLiteral("setBlockingRules"),
        EncodableMap{{QStringLiteral("rulesJson"), json::dump(list)}}, LogForm::unavailable);
    co_await asking;
}

QCoro::Task<> NativePlatformService::setDailyBudget(DailyBudget budget)
{
    QCoro::Task<std::optional<EncodableValue>> asking = request(QStringLiteral("setDailyBudget"),
        EncodableMap{{QStringLiteral("budgetJson"), json::dump(budget.toJson())}}, LogForm::unavailable);
    co_await asking;
}

QCoro::Task<> NativePlatformService::setGateApps(QList<GatedApp> apps)
{
    Json list = Json::array();
    for (const GatedApp &app : apps) {
        // A limit that is not set is written as null with its key present, which keeps it apart
        // from a limit of 0. An app with 3 opens and no minutes limit gives dailyOpenLimit 3 and
        // dailyMinutesLimit null.
        const auto limit = [](const std::optional<int> &value) { return value ? Json(*value) : Json(nullptr); };
        list.push_back(Json{{"packageName", json::str(app.packageName)}, {"dailyOpenLimit", limit(app.dailyOpenLimit)},
            {"dailyMinutesLimit", limit(app.dailyMinutesLimit)}});
    }
    QCoro::Task<std::optional<EncodableValue>> asking = request(QStringLiteral("setGateApps"),
        EncodableMap{{QStringLiteral("appsJson"), json::dump(list)}}, LogForm::unavailable);
    co_await asking;
}

QCoro::Task<GateStats> NativePlatformService::getGateStats()
{
    QCoro::Task<std::optional<EncodableValue>> asking
        = request(QStringLiteral("getGateStats"), {}, LogForm::unavailable);
    const std::optional<EncodableValue> answer = co_await asking;
    if (!answer)
        co_return GateStats();
    // The two maps stand or fall together. If opens is {"a": 2} and skips is {"a": "x"}, the
    // second conversion throws and the good opens count is dropped too. A null count is no error
    // and becomes 0.
    try {
        co_return GateStats{countsOf((*answer)[u"opens"]), countsOf((*answer)[u"skips"])};
    } catch (const BadAnswer &error) {
        logFailure(LogForm::error, QStringLiteral("getGateStats"), QString::fromUtf8(error.what()));
        co_return GateStats();
    }
}

QCoro::Task<DailyBudgetStatus> NativePlatformService::getDailyBudgetStatus()
{
    QCoro::Task<std::optional<EncodableValue>> asking
        = request(QStringLiteral("getDailyBudgetStatus"), {}, LogForm::unavailable);
    const std::optional<EncodableValue> answer = co_await asking;
    // Without a numeric usedMinutes there is no status to report, so the default is returned with
    // no further log line.
    if (!answer || !(*answer)[u"usedMinutes"].asDouble())
        co_return DailyBudgetStatus();
    try {
        // The value is not used; the call is there for its check. An extensions entry that is
        // present but not a number throws and makes the whole status neutral, while a missing one
        // passes.
        numberOrZero((*answer)[u"extensions"]);
        co_return DailyBudgetStatus{record::saturatedInt(truncatedValue((*answer)[u"usedMinutes"])),
            record::saturatedInt(numberOrZero((*answer)[u"extraMinutes"])), true};
    } catch (const BadAnswer &error) {
        logFailure(LogForm::error, QStringLiteral("getDailyBudgetStatus"), QString::fromUtf8(error.what()));
        co_return DailyBudgetStatus();
    }
}

// An empty request is answered without using the channel. Otherwise each requested id starts at 0,
// so callers find their ids in the map even when the call fails or the answer leaves some out.
QCoro::Task<QMap<QString, int>> NativePlatformService::getTodayUsageMinutes(QStringList packages)
{
    QMap<QString, int> minutes;
    if (packages.isEmpty())
        co_return minutes;
    for (const QString &id : packages)
        minutes.insert(id, 0);
    QCoro::Task<std::optional<EncodableValue>> asking = request(QStringLiteral("getTodayUsageMinutes"),
        EncodableMap{{QStringLiteral("packages"), encodableTexts(packages)}}, LogForm::unavailable);
    const std::optional<EncodableValue> answer = co_await asking;
    if (const EncodableMap *map = answer ? answer->asMap() : nullptr) {
        for (const auto &[key, value] : *map) {
            const std::optional<QString> id = key.asString();
            const std::optional<double> number = value.asDouble();
            // Unusable entries are skipped one by one, so a requested id keeps its 0 and the other
            // readings survive. Ids that were not requested are added as well if the answer
            // contains them.
            if (id && number && std::isfinite(*number))
                minutes.insert(*id, saturating::truncated<int>(*number));
        }
    }
    co_return minutes;
}

QCoro::Task<std::optional<qint64>> NativePlatformService::getSessionRemainingMs()
{
    QCoro::Task<std::optional<EncodableValue>> asking
        = request(QStringLiteral("getSessionRemainingMs"), {}, LogForm::unavailable);
    const std::optional<EncodableValue> answer = co_await asking;
    // None covers a failed call, a null answer and an answer that is not a number, so callers must
    // not read it as 0 milliseconds left. Just the failed call leaves a log line.
    if (!answer || !answer->asDouble())
        co_return std::nullopt;
    try {
        co_return truncatedValue(*answer);
    } catch (const BadAnswer &) {
        co_return std::nullopt;
    }
}

QCoro::Task<QList<DayScreenTime>> NativePlatformService::getDailyScreenTimeHistory()
{
    QCoro::Task<std::optional<EncodableValue>> asking = request(
        QStringLiteral("getDailyScreenTimeHistory"), EncodableMap{{QStringLiteral("days"), 7}}, LogForm::unavailable);
    const std::optional<EncodableValue> answer = co_await asking;
    QList<DayScreenTime> days;
    const EncodableList *list = answer ? answer->asList() : nullptr;
    if (!list)
        co_return days;
    // An entry without a day text is skipped, but a minutes value of the wrong kind spoils the
    // list. If two good days are followed by one with minutes "x", the result is empty and not two
    // days long.
    try {
        for (const EncodableValue &element : *list) {
            const std::optional<QString> day = element[u"day"].asString();
            if (element.asMap() && day)
                days.append(DayScreenTime{*day, record::saturatedInt(numberOrZero(element[u"minutes"]))});
        }
    } catch (const BadAnswer &error) {
        logFailure(LogForm::error, QStringLiteral("getDailyScreenTimeHistory"), QString::fromUtf8(error.what()));
        days.clear();
    }
    co_return days;
}

// Uses call() directly instead of request(), because a failure here has its own log wording and
// leads to the default apps. Failed calls are thrown inside the try block so that they share one
// fallback with malformed entries.
QCoro::Task<QList<AppInfo>> NativePlatformService::getInstalledApps()
{
    QCoro::Task<MethodResult> calling = call(QStringLiteral("getInstalledApps"), {});
    const MethodResult result = co_await calling;
    try {
        if (!result.isSuccess())
            throw std::runtime_error(
                (result.errorMessage().isEmpty() ? result.errorCode() : result.errorMessage()).toStdString());
        const EncodableList *list = result.value().asList();
        // An empty list is treated like no list at all and gives the defaults, without a log line.
        if (!list || list->empty())
            co_return AppInfo::defaultApps();
        QList<AppInfo> apps;
        for (const EncodableValue &element : *list) {
            const EncodableMap *map = element.asMap();
            // One entry that is not a map discards the whole list, including apps already
            // converted.
            if (!map)
                throw std::runtime_error("an entry is not a map");
            // Rebuilds the entry as JSON for AppInfo::fromJson. Text and flags are copied; values
            // of other kinds and keys that are not text are left out silently.
            Json object = Json::object();
            for (const auto &[key, value] : *map) {
                const std::optional<QString> name = key.asString();
                if (!name)
                    continue;
                if (const std::optional<QString> text = value.asString())
                    object[json::str(*name)] = json::str(*text);
                else if (const std::optional<bool> flag = value.asBool())
                    object[json::str(*name)] = *flag;
            }
            apps.append(AppInfo::fromJson(object));
        }
        co_return apps;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Native getInstalledApps error (fallback to defaults): ")
            + logText(QString::fromUtf8(error.what())));
        co_return AppInfo::defaultApps();
    }
}

// No icon is invented for a package: failed calls, wrong kinds and empty byte arrays leave the id
// out. Callers must therefore expect fewer entries than they asked for.
QCoro::Task<QMap<QString, QByteArray>> NativePlatformService::getAppIcons(QStringList packages)
{
    QMap<QString, QByteArray> icons;
    if (packages.isEmpty())
        co_return icons;
    QCoro::Task<std::optional<EncodableValue>> asking = request(QStringLiteral("getAppIcons"),
        EncodableMap{{QStringLiteral("packages"), encodableTexts(packages)}, {QStringLiteral("size"), 96}},
        LogForm::error);
    const std::optional<EncodableValue> answer = co_await asking;
    if (const EncodableMap *map = answer ? answer->asMap() : nullptr) {
        for (const auto &[key, value] : *map) {
            const std::optional<QString> id = key.asString();
            const QByteArray *bytes = value.asBytes();
            if (id && bytes && !bytes->isEmpty())
                icons.insert(*id, *bytes);
        }
    }
    co_return icons;
}

// The unlock length is fixed here at 10 in the minutes argument, so callers cannot choose it.
// False means either a refusal or a failed call.
QCoro::Task<bool> NativePlatformService::grantGateUnlock(QString packageName)
{
    QCoro::Task<std::optional<EncodableValue>> asking = request(QStringLiteral("grantGateUnlock"),
        EncodableMap{{QStringLiteral("packageName"), packageName}, {QStringLiteral("minutes"), 10}},
        LogForm::unavailable);
    const std::optional<EncodableValue> answer = co_await asking;
    co_return answer && answer->asBool() == true;
}

QCoro::Task<bool> NativePlatformService::grantEmergencyPass(QString packageName, QDateTime until)
{
    QCoro::Task<std::optional<EncodableValue>> asking = request(QStringLiteral("grantEmergencyPass"),
        EncodableMap{{QStringLiteral("packageName"), packageName},
            {QStringLiteral("until"), EncodableValue::int64(until.toMSecsSinceEpoch())},
            {QStringLiteral("openApp"), true}},
        LogForm::error);
    const std::optional<EncodableValue> answer = co_await asking;
    co_return answer && answer->asBool() == true;
}

QCoro::Task<std::optional<QStringList>> NativePlatformService::setPhoneOnlyAllowed(QStringList packages)
{
    QCoro::Task<std::optional<EncodableValue>> asking = request(QStringLiteral("setPhoneOnlyAllowed"),
        EncodableMap{{QStringLiteral("packages"), encodableTexts(packages)}}, LogForm::error);
    const std::optional<EncodableValue> answer = co_await asking;
    // None means that the call failed or gave null, which callers can tell from an empty list. An
    // answer of another kind than a list also comes back as an empty list, through textsOf().
    if (!answer || answer->isNull())
        co_return std::nullopt;
    co_return textsOf(*answer);
}

// Entries keep their order and go out as one JSON text. A failure is logged but not reported to
// the caller.
QCoro::Task<> NativePlatformService::scheduleVorezAlarms(QList<Json> entries)
{
    Json list = Json::array();
    for (const Json &entry : entries)
        list.push_back(entry);
    QCoro::Task<std::optional<EncodableValue>> asking = request(QStringLiteral("scheduleVorezAlarms"),
        EncodableMap{{QStringLiteral("entriesJson"), json::dump(list)}}, LogForm::error);
    co_await asking;
}

// Sends all values together, so a caller has to supply the unchanged ones as well. Just the expiry
// needs the 64-bit form; the other numbers are plain ints.
QCoro::Task<> NativePlatformService::updateWidgetData(int streakDays, int todayMinutes, int totalMinutes,
    int distractionsBlocked, bool isSessionActive, qint64 expiresAt, int durationMinutes, QString sessionMode)
{
    EncodableMap arguments{{QStringLiteral("streakDays"), streakDays}, {QStringLiteral("todayMinutes"), todayMinutes},
        {QStringLiteral("totalMinutes"), totalMinutes}, {QStringLiteral("distractionsBlocked"), distractionsBlocked},
        {QStringLiteral("isSessionActive"), isSessionActive},
        {QStringLiteral("expiresAt"), EncodableValue::int64(expiresAt)},
        {QStringLiteral("durationMinutes"), durationMinutes}, {QStringLiteral("sessionMode"), sessionMode}};
    QCoro::Task<std::optional<EncodableValue>> asking
        = request(QStringLiteral("updateWidgetData"), std::move(arguments), LogForm::error);
    co_await asking;
}

QCoro::Task<std::optional<PendingInterception>> NativePlatformService::takePendingInterception()
{
    QCoro::Task<std::optional<EncodableValue>> asking
        = request(QStringLiteral("takePendingInterception"), {}, LogForm::unavailable);
    const std::optional<EncodableValue> answer = co_await asking;
    if (!answer || !answer->asMap())
        co_return std::nullopt;
    PendingInterception pending{nonEmptyText((*answer)[u"packageName"]), nonEmptyText((*answer)[u"appName"]),
        nonEmptyText((*answer)[u"navigateTo"])};
    // An app name alone identifies nothing to act on, so at least a package or a navigation target
    // is required. An answer with just appName "Chat" gives none, while one with just navigateTo
    // is kept.
    if (!pending.packageName && !pending.navigateTo)
        co_return std::nullopt;
    co_return pending;
}

QCoro::Task<std::optional<ScheduleSyncState>> NativePlatformService::getScheduleSyncState()
{
    QCoro::Task<std::optional<EncodableValue>> asking
        = request(QStringLiteral("getScheduleSyncState"), {}, LogForm::error);
    const std::optional<EncodableValue> answer = co_await asking;
    if (!answer || !answer->asMap())
        co_return std::nullopt;
    try {
        ScheduleSyncState state;
        const EncodableValue &session = (*answer)[u"session"];
        // A session that is absent, not a map or without a scheduleId is simply left unset, and
        // the skipped list is still read. This test also makes the later dereference of scheduleId
        // valid.
        if (session.asMap() && nonEmptyText(session[u"scheduleId"])) {
            const EncodableValue &packages = session[u"packages"];
            // Null packages count as an empty list, but another kind is refused here because
            // textsOf() would quietly turn it into an empty list.
            if (!packages.isNull() && !packages.asList())
                throw BadAnswer("packages is not a list");
            state.session = NativeScheduledSession{*session[u"scheduleId"].asString(),
                instantOrZero(session[u"fireAt"]), instantOrZero(session[u"startedAt"]),
                instantOrZero(session[u"expiresAt"]), textsOf(packages), session[u"blockAll"].asBool() == true};
        }
        const EncodableValue &skipped = (*answer)[u"skipped"];
        // A bad skipped value throws after the session may already have been filled, and the whole
        // state is then dropped. The caller gets none, which differs from a state that has no
        // session.
        if (!skipped.isNull() && !skipped.asList())
            throw BadAnswer("skipped is not a list");
        state.skipped = textsOf(skipped);
        co_return state;
    } catch (const BadAnswer &error) {
        logFailure(LogForm::error, QStringLiteral("getScheduleSyncState"), QString::fromUtf8(error.what()));
        co_return std::nullopt;
    }
}

// Outer keys are days and inner keys are apps. Bad entries are skipped singly instead of spoiling
// the answer: {"d1": {"a": 4, "b": "x"}} gives d1 with a = 4. A day whose counts are all unusable
// still appears, with an empty map.
QCoro::Task<QMap<QString, QMap<QString, int>>> NativePlatformService::getReelCounts()
{
    QCoro::Task<std::optional<EncodableValue>> asking
        = request(QStringLiteral("getReelCounts"), EncodableMap{{QStringLiteral("days"), 30}}, LogForm::error);
    const std::optional<EncodableValue> answer = co_await asking;
    QMap<QString, QMap<QString, int>> counts;
    if (const EncodableMap *map = answer ? answer->asMap() : nullptr) {
        for (const auto &[key, value] : *map) {
            const std::optional<QString> day = key.asString();
            const EncodableMap *inner = value.asMap();
            if (!day || !inner)
                continue;
            QMap<QString, int> perApp;
            for (const auto &[appKey, count] : *inner) {
                const std::optional<QString> app = appKey.asString();
                const std::optional<double> number = count.asDouble();
                if (app && number && std::isfinite(*number))
                    perApp.insert(*app, saturating::truncated<int>(*number));
            }
            counts.insert(*day, perApp);
        }
    }
    co_return counts;
}

// A null answer is handled like a failed call. Any other answer is converted to JSON as a whole,
// and EssentialApps::fromMap decides what to take from it.
QCoro::Task<EssentialApps> NativePlatformService::getEssentialApps()
{
    QCoro::Task<std::optional<EncodableValue>> asking = request(QStringLiteral("getEssentialApps"), {}, LogForm::error);
    const std::optional<EncodableValue> answer = co_await asking;
    if (!answer || answer->isNull())
        co_return EssentialApps();
    co_return EssentialApps::fromMap(jsonFromEncodable(*answer));
}
