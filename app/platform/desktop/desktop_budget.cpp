/*
 * Keeps the daily time budget: which programs count, how much extra time was added today and which
 * warnings have been given. The settings outlast the day, while the extra minutes, extensions and
 * warnings belong to m_day and are reset by rollTo(). Callers pass in the minutes used, get a
 * status back, and ask warningDue() with it; markWarned() then keeps that warning from coming
 * again. The day's part travels through toDayJson() and loadDay().
 */
#include "platform/desktop/desktop_budget.h"

#include "json.h"
#include "models/saturating.h"
#include "platform/desktop/desktop_block_policy.h"
#include "platform/desktop/desktop_day_key.h"

#include <algorithm>

namespace {

// A stored count of the day, truncated and held within 0 and the minutes of a day: a day holds no
// more extra minutes, nor extensions of ten minutes, than that.
int dayCount(const Json &object, std::string_view key)
{
    // A missing value or one that is not a number counts as 0; 12.7 becomes 12 and -5 becomes 0.
    const Json *value = json::member(object, key);
    const std::optional<double> number = value ? json::asDouble(*value) : std::nullopt;
    return number ? std::clamp(saturating::truncated<int>(*number), 0, longestDayMinutes) : 0;
}

} // namespace

std::optional<DailyBudget> DesktopBudget::parseSettings(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const std::optional<Json> object = json::parse(*text);
    if (!object || !object->is_object())
        return std::nullopt;
    const Json *limit = json::member(*object, "limitMinutes");
    const std::optional<double> minutes = limit ? json::asDouble(*limit) : std::nullopt;
    // A limit out of range is refused, not moved to the nearest bound, and so turns the budget off
    // like unreadable text does.
    if (!minutes || *minutes < DailyBudget::minLimit || *minutes > DailyBudget::maxLimit)
        return std::nullopt;
    return DailyBudget::fromJson(*object);
}

QString DesktopBudget::warningTitle(int minutesLeft)
{
    // Names at least one minute, so the title does not speak of 0 minutes left.
    return DailyBudget::format(std::max(1, minutesLeft)) + QStringLiteral(" of computer time left today");
}

void DesktopBudget::setSettings(std::optional<DailyBudget> settings)
{
    m_settings = std::move(settings);
    // Rebuilt from scratch, so programs allowed by the former settings count again. The extra time
    // and warnings of the day are left as they are.
    m_allowed.clear();
    if (m_settings) {
        for (const QString &id : m_settings->allowedPackages)
            m_allowed.insert(id.toLower());
    }
}

void DesktopBudget::loadDay(const std::optional<QString> &stored, const QString &today)
{
    // Rolled first, so that a missing document or one from another day cannot leave yesterday's
    // values behind.
    rollTo(today);
    if (!stored)
        return;
    const std::optional<Json> document = json::parse(*stored);
    if (!document || !document->is_object() || json::readString(*document, "day") != today)
        return;
    m_extraMinutes = dayCount(*document, "extraMinutes");
    m_extensions = dayCount(*document, "extensions");
    m_warned.clear();
    if (const Json *warned = json::member(*document, "warned"); warned && warned->is_array()) {
        for (const Json &element : *warned) {
            if (const std::optional<double> number = json::asDouble(element))
                m_warned.insert(saturating::truncated<int>(*number));
        }
    }
}

QString DesktopBudget::toDayJson() const
{
    QList<int> warned(m_warned.begin(), m_warned.end());
    // A QSet has no dependable order; sorting makes equal states give equal text.
    std::sort(warned.begin(), warned.end());
    Json list = Json::array();
    for (int minutes : warned)
        list.push_back(minutes);
    return json::dump(Json{
        {"day", json::str(m_day)}, {"extraMinutes", m_extraMinutes}, {"extensions", m_extensions}, {"warned", list}});
}

void DesktopBudget::rollTo(const QString &day)
{
    // Any other day resets the state, an earlier one too, as after the clock is set back.
    if (day == m_day)
        return;
    m_day = day;
    m_extraMinutes = 0;
    m_extensions = 0;
    m_warned.clear();
}

// One exempt or allowed id is enough to leave the whole program out. Empty ids are ignored, and a
// list with nothing else does not count.
bool DesktopBudget::counts(const QStringList &ids) const
{
    bool any = false;
    for (const QString &id : ids) {
        if (id.isEmpty())
            continue;
        const QString lower = id.toLower();
        if (DesktopBlockPolicy::isExempt(lower) || m_allowed.contains(lower))
            return false;
        any = true;
    }
    return any;
}

int DesktopBudget::countedMinutes(const QHash<QString, qint64> &usageMs) const
{
    qint64 total = 0;
    for (auto it = usageMs.constBegin(); it != usageMs.constEnd(); ++it) {
        if (counts(it.key()))
            total += it.value();
    }
    // Divided after summing, so parts of minutes add up: three programs with 30,000 ms each give
    // 1, where rounding each one would give 0.
    return int(total / 60'000);
}

DesktopBudgetStatus DesktopBudget::status(int minutesUsed, const QString &today)
{
    rollTo(today);
    // Without settings the limit is that of a default DailyBudget.
    return DesktopBudgetStatus{
        minutesUsed, m_settings ? m_settings->limitMinutes : DailyBudget().limitMinutes, m_extraMinutes, m_extensions};
}

std::optional<int> DesktopBudget::warningDue(const DesktopBudgetStatus &status) const
{
    if (!isEnabled() || status.isUsedUp())
        return std::nullopt;
    const int total = status.limitMinutes + status.extraMinutes;
    for (int threshold : warningThresholds) {
        // The thresholds ascend, so the smallest fitting one wins: with a limit of 60 and 52 used,
        // 8 remain, 5 is not reached yet and 10 is returned. A threshold not below the total is
        // skipped, so a 30-minute budget does not begin with a 30-minute warning.
        if (threshold < total && threshold >= status.remainingMinutes() && !m_warned.contains(threshold))
            return threshold;
    }
    return std::nullopt;
}

void DesktopBudget::markWarned(int minutes)
{
    for (int threshold : warningThresholds) {
        // After the warning at 10, 30 is retired as well; otherwise warningDue() would return it
        // next, with only 8 minutes left.
        if (threshold >= minutes)
            m_warned.insert(threshold);
    }
}

bool DesktopBudget::addTime(int minutesUsed, const QString &today)
{
    // An enabled budget has settings, so this check also guards the access to m_settings below.
    if (!isEnabled() || isStrict())
        return false;
    rollTo(today);
    // Covers any overrun before adding: with a limit of 60, 75 used and no extra, it gives 15 + 10
    // = 25, which makes 85 in all and leaves ten minutes.
    m_extraMinutes = std::max(m_extraMinutes, std::max(0, minutesUsed - m_settings->limitMinutes)) + 10;
    ++m_extensions;
    return true;
}
