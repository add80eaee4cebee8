/*
 * Answers the blocking channel from memory and can send events the other way over the same
 * channel. The constructor registers answer as the handler on the host side and the destructor
 * removes it, so calls are served as long as the object in the slot lives. Pushed values are
 * stored as they come, and the session among them later decides the remaining time. Every reply is
 * a success, an empty one for methods answer does not know.
 */
#include "platform/phone_blocking_stand_in.h"

#include "channels/binary_messenger.h"
#include "clock.h"
#include "platform/desktop/desktop_day_key.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<PhoneBlockingStandIn> &standInSlot()
{
    static std::unique_ptr<PhoneBlockingStandIn> standIn;
    return standIn;
}

QString standInTextOf(const EncodableValue &arguments, QStringView key)
{
    // An argument that is not text reads as empty, so a malformed push overwrites the stored text
    // with an empty one.
    return arguments[key].asString().value_or(QString());
}

} // namespace

PhoneBlockingStandIn &PhoneBlockingStandIn::instance()
{
    if (!standInSlot())
        standInSlot().reset(new PhoneBlockingStandIn());
    return *standInSlot();
}

// Destroying the object also removes its handler; calls go unanswered by it until instance()
// builds a new one with nothing stored.
void PhoneBlockingStandIn::resetForTests()
{
    standInSlot().reset();
}

PhoneBlockingStandIn::PhoneBlockingStandIn()
    : m_channel(QStringLiteral("com.kestrova.app/blocking"), BinaryMessenger::host())
{
    m_channel.setMethodCallHandler([this](const MethodCall &call, MethodReply reply) { reply.success(answer(call)); });
}

PhoneBlockingStandIn::~PhoneBlockingStandIn()
{
    // The handler captures this, so it must not outlive the object.
    m_channel.setMethodCallHandler({});
}

void PhoneBlockingStandIn::raise(const QString &event, const EncodableValue &arguments) const
{
    // A QCoro task starts running at once, so the event goes out although nobody awaits the task;
    // its result is dropped.
    QCoro::Task<MethodResult> sending = m_channel.invokeMethod(event, arguments);
    Q_UNUSED(sending);
}

EncodableValue PhoneBlockingStandIn::answer(const MethodCall &call)
{
    const QString &method = call.method;
    const EncodableValue &arguments = call.arguments;
    if (method == u"isOverlayEnabled" || method == u"isUsageAccessEnabled" || method == u"isBatteryOptimizationIgnored"
        || method == u"canScheduleExactAlarms" || method == u"isReelCounterEnabled")
        return true;
    if (method == u"setBlockedSession") {
        m_session = arguments;
        return {};
    }
    if (method == u"clearBlockedSession") {
        m_session = {};
        // The rules outlast the session unless the caller passes clearRules as true; a missing
        // flag keeps them.
        if (arguments[u"clearRules"].asBool() == true)
            m_rulesJson.clear();
        return {};
    }
    if (method == u"setBlockingRules") {
        m_rulesJson = standInTextOf(arguments, u"rulesJson");
        return {};
    }
    if (method == u"setGateApps") {
        m_gateAppsJson = standInTextOf(arguments, u"appsJson");
        return {};
    }
    if (method == u"setDailyBudget") {
        m_budgetJson = standInTextOf(arguments, u"budgetJson");
        return {};
    }
    if (method == u"scheduleVorezAlarms") {
        m_alarmsJson = standInTextOf(arguments, u"entriesJson");
        return {};
    }
    if (method == u"updateWidgetData") {
        m_widgetData = arguments;
        return {};
    }
    if (method == u"getGateStats")
        return EncodableMap{{QStringLiteral("day"), desktopDayKey(Clock::today())},
            {QStringLiteral("opens"), EncodableMap()}, {QStringLiteral("skips"), EncodableMap()}};
    if (method == u"getDailyBudgetStatus")
        return EncodableMap{
            {QStringLiteral("usedMinutes"), 0}, {QStringLiteral("extraMinutes"), 0}, {QStringLiteral("extensions"), 0}};
    if (method == u"getTodayUsageMinutes") {
        // Each requested id gets an explicit 0, so the caller finds an entry for every package it
        // asked about.
        EncodableMap minutes;
        if (const EncodableList *ids = arguments[u"packages"].asList()) {
            for (const EncodableValue &id : *ids)
                minutes.insert(id, 0);
        }
        return minutes;
    }
    if (method == u"getSessionRemainingMs") {
        // The expiry is an absolute time in milliseconds, so an expiry 90000 ahead of the clock
        // gives 90000. A missing expiry counts as 0 and, like a past one or an inactive session,
        // leads to the empty reply.
        const qint64 remaining = m_session[u"expiresAt"].asInt().value_or(0) - Clock::nowMs();
        if (m_session[u"isSessionActive"].asBool() == true && remaining > 0)
            return EncodableValue::int64(remaining);
        return {};
    }
    if (method == u"getDailyScreenTimeHistory") {
        EncodableList days;
        // Days run from the oldest up to yesterday, without today: 3 gives today minus 3, 2 and 1.
        // A missing count means 7, while 0 is raised to 1 and 90 is cut to 30.
        for (qint64 n = std::clamp<qint64>(arguments[u"days"].asInt().value_or(7), 1, 30); n >= 1; --n)
            days.push_back(EncodableMap{
                {QStringLiteral("day"), desktopDayKey(Clock::today().addDays(-n))}, {QStringLiteral("minutes"), 0}});
        return days;
    }
    // Any named package is granted, but nothing is recorded, so a grant does not change later
    // answers.
    if (method == u"grantGateUnlock" || method == u"grantEmergencyPass")
        return !standInTextOf(arguments, u"packageName").isEmpty();
    if (method == u"setPhoneOnlyAllowed")
        return arguments[u"packages"];
    if (method == u"getAppIcons" || method == u"getReelCounts")
        return EncodableMap();
    // The installed apps (the client falls back to its defaults), pending interceptions, schedule
    // state and essential apps: nothing to report.
    return {};
}
