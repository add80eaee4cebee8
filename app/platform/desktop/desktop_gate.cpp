/*
 * Decides whether a gated program may open now, must pause first or is done for the day. Parsed
 * settings give the limits, while opens, skips and unlock end times form the state that is saved
 * and loaded as JSON. decide turns both into a decision, unlock accepts only a pause decision and
 * then counts an open, and caption puts a decision into words. Methods that are given today's key
 * roll the counts to it first, so yesterday's numbers don't weigh on a new day.
 */
#include "platform/desktop/desktop_gate.h"

#include "models/daily_budget.h"
#include "models/gated_app.h"
#include "models/saturating.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A number within [low, high], truncated; anything else none.
std::optional<int> limitIn(const Json &object, std::string_view key, int low, int high)
{
    const Json *value = json::member(object, key);
    const std::optional<double> number = value ? json::asDouble(*value) : std::nullopt;
    // The range is checked before truncating: with a high of 100, 100.5 is refused, while 7.9
    // becomes 7. None later means that the program has no such limit.
    if (!number || *number < low || *number > high)
        return std::nullopt;
    return int(std::trunc(*number));
}

// Every numeric entry of a map, truncated and held at or above lowest; a value that is not a map
// gives none.
template <typename T> InsertionOrderedMap<QString, T> numbersOf(const Json *value, T lowest)
{
    InsertionOrderedMap<QString, T> out;
    if (!value || !value->is_object())
        return out;
    for (const auto &[key, entry] : value->items()) {
        // An entry that is not a number is skipped and the others are kept; with a lowest of 0, -3
        // becomes 0.
        if (const std::optional<double> number = json::asDouble(entry))
            out.set(json::qstr(key), std::max(lowest, saturating::truncated<T>(*number)));
    }
    return out;
}

template <typename T> Json toObject(const InsertionOrderedMap<QString, T> &map)
{
    Json out = Json::object();
    for (const auto &[key, value] : map)
        out[json::str(key)] = value;
    return out;
}

} // namespace

QHash<QString, DesktopGateApp> DesktopGate::parseApps(const std::optional<QString> &text)
{
    QHash<QString, DesktopGateApp> apps;
    if (!text || text->isEmpty())
        return apps;
    const std::optional<Json> list = json::parse(*text);
    if (!list || !list->is_array())
        return apps;
    for (const Json &element : *list) {
        if (!element.is_object())
            continue;
        // Lower-cased to match the ids that DesktopProgramCatalog::idsOf gives.
        const QString id = json::readString(element, "packageName").toLower();
        if (id.isEmpty())
            continue;
        // A limit out of range drops only that limit, not the program. If an id appears twice, the
        // later element replaces the earlier.
        apps.insert(id,
            DesktopGateApp{id, limitIn(element, "dailyOpenLimit", 1, 100),
                limitIn(element, "dailyMinutesLimit", 1, GatedApp::maxMinutesLimit)});
    }
    return apps;
}

void DesktopGate::loadState(const std::optional<QString> &stored, qint64 nowMs, const QString &today)
{
    // Rolled before parsing, so missing or unreadable text still leaves the state on today's key.
    rollTo(today);
    if (!stored)
        return;
    const std::optional<Json> document = json::parse(*stored);
    if (!document || !document->is_object())
        return;
    if (json::readString(*document, "day") == today) {
        m_opens = numbersOf(json::member(*document, "opens"), 0);
        m_skips = numbersOf(json::member(*document, "skips"), 0);
    }
    // Unlocks load whatever day was saved, as they are end times: one given at 23:50 for 30
    // minutes still holds after a restart at 00:10. Those already over are dropped.
    m_unlocks.clear();
    for (const auto &[id, end] : numbersOf(json::member(*document, "unlocks"), std::numeric_limits<qint64>::min())) {
        if (end > nowMs)
            m_unlocks.set(id, end);
    }
}

QString DesktopGate::toStateJson() const
{
    return json::dump(Json{{"day", json::str(m_day)}, {"opens", toObject(m_opens)}, {"skips", toObject(m_skips)},
        {"unlocks", toObject(m_unlocks)}});
}

void DesktopGate::rollTo(const QString &day)
{
    // Any other key clears the counts, an earlier day included; the same key must keep them, since
    // this runs on nearly every call.
    if (day == m_day)
        return;
    m_day = day;
    m_opens.clear();
    m_skips.clear();
}

std::optional<DesktopGateApp> DesktopGate::appFor(const QStringList &ids) const
{
    for (const QString &id : ids) {
        if (const auto it = m_apps.constFind(id); it != m_apps.constEnd())
            return *it;
    }
    return std::nullopt;
}

std::optional<GateDecision> DesktopGate::decide(
    const DesktopGateApp &app, qint64 nowMs, const QString &today, int minutesUsed)
{
    rollTo(today);
    const QString &id = app.packageName;
    // Checked before the unlock, so a running unlock ends once the day's minutes are used: with a
    // limit of 30, the 30th minute gives time up.
    if (app.dailyMinutesLimit && minutesUsed >= *app.dailyMinutesLimit)
        return GateTimeUp{*app.dailyMinutesLimit};
    // Checked before the open limit, so the last allowed open can run its full time: with a limit
    // of 3, the third unlock raises opens to 3 and the limit applies only after it ends.
    if (nowMs < m_unlocks.value(id).value_or(0))
        return std::nullopt;
    const int opens = m_opens.value(id).value_or(0);
    if (app.dailyOpenLimit && opens >= *app.dailyOpenLimit)
        return GateLimitReached{*app.dailyOpenLimit};
    std::optional<int> minutesLeft;
    if (app.dailyMinutesLimit)
        minutesLeft = *app.dailyMinutesLimit - minutesUsed;
    return GatePause{saturating::add(opens, 1), app.dailyOpenLimit, minutesLeft};
}

bool DesktopGate::unlock(const QString &id, int minutes, qint64 nowMs, const QString &today, int minutesUsed)
{
    const auto app = m_apps.constFind(id);
    if (app == m_apps.constEnd())
        return false;
    // With the old unlock still in place, decide would answer none and a renewed unlock would be
    // refused.
    m_unlocks.remove(id);
    const std::optional<GateDecision> decision = decide(*app, nowMs, today, minutesUsed);
    if (!decision || !std::holds_alternative<GatePause>(*decision))
        return false;
    // The length is held to 1 to 60 minutes: 0 gives 1 and 90 gives 60. Opens are counted here
    // only, so a pause that is shown but not taken uses none up.
    m_unlocks.set(id, nowMs + qint64(std::clamp(minutes, 1, 60)) * 60'000);
    m_opens.set(id, saturating::add(m_opens.value(id).value_or(0), 1));
    return true;
}

void DesktopGate::recordSkip(const QString &id, const QString &today)
{
    rollTo(today);
    m_skips.set(id, saturating::add(m_skips.value(id).value_or(0), 1));
}

Json DesktopGate::stats(const QString &today)
{
    rollTo(today);
    return Json{{"day", json::str(m_day)}, {"opens", toObject(m_opens)}, {"skips", toObject(m_skips)}};
}

QString DesktopGate::caption(const GateDecision &decision)
{
    if (const auto *timeUp = std::get_if<GateTimeUp>(&decision))
        return QStringLiteral("You've used your %1 for today. It opens again tomorrow.")
            .arg(DailyBudget::format(timeUp->limitMinutes));
    if (const auto *limit = std::get_if<GateLimitReached>(&decision))
        return QStringLiteral("You've used all %1 opens for today. It opens again tomorrow.").arg(limit->openLimit);
    // The alternative left over after the two checks above. A new kind of decision needs its own
    // branch before this line, or std::get throws.
    const auto &pause = std::get<GatePause>(decision);
    QString text = ordinal(pause.openNumber) + QStringLiteral(" open today");
    if (pause.openLimit)
        text += QStringLiteral(" (limit %1)").arg(*pause.openLimit);
    if (pause.minutesLeft)
        text += QStringLiteral(" · %1 left today").arg(DailyBudget::format(std::max(1, *pause.minutesLeft)));
    return text;
}

QString DesktopGate::ordinal(int number)
{
    const int lastTwo = number % 100;
    QString suffix = QStringLiteral("th");
    // 11, 12 and 13 take "th" despite their last digit: 112 leaves 12 and stays "112th", while 21
    // goes on to its last digit 1 and gives "21st".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (number % 10) {
        case 1:
            suffix = QStringLiteral("st");
            break;
        case 2:
            suffix = QStringLiteral("nd");
            break;
        case 3:
            suffix = QStringLiteral("rd");
            break;
        default:
            break;
        }
    }
    return QString::number(number) + suffix;
}
