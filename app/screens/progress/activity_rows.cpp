/*
 * Turns feed entries and local session records into the texts, icons and colours of an activity
 * row. A feed entry is sorted by its type, and each known type picks its own fields from the
 * details object, with fallbacks for some of the missing values. Both functions build a new row
 * from their argument and keep nothing between calls, so the same input gives the same row.
 */
#include "screens/progress/activity_rows.h"

#include "models/saturating.h"
#include "ui/material_icons.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

namespace ActivityGlyph {
constexpr char16_t quiz = 0xf04c;
constexpr char16_t gift = 0xe8f6;
constexpr char16_t checkOutline = 0xe92d;
constexpr char16_t cancelOutline = 0xe5c9;
} // namespace ActivityGlyph

// A number or text as it came; none when it is missing or of another kind.
std::optional<QString> activityValueText(const Json &details, std::string_view key)
{
    const Json *value = json::member(details, key);
    if (!value || value->is_null())
        return std::nullopt;
    // The integer test comes first because is_number is also true for integers, and the double
    // form keeps six significant digits: 1234567 would read 1.23457e+06.
    if (value->is_number_integer())
        return QString::number(value->get<qint64>());
    if (value->is_number())
        return QString::number(value->get<double>());
    if (value->is_string())
        return json::qstr(value->get<std::string>());
    if (value->is_boolean())
        return value->get<bool>() ? u"true"_s : u"false"_s;
    // Objects and arrays end here and count as missing, so the callers' fallbacks cover them too.
    return std::nullopt;
}

// An entry without a usable xpEarned shows the fallback: 25 gives "+25 XP".
QString activityXpBadge(const Json &details, qint64 fallback)
{
    return u"+"_s + activityValueText(details, "xpEarned").value_or(QString::number(fallback)) + u" XP"_s;
}

} // namespace

ActivityRow feedEntryRow(const Json &entry)
{
    const QString type = json::readString(entry, "type", u"activity"_s);
    // Stands in when details are missing or not an object, so the branches below can read fields
    // without checking. It is static so that the reference taken from it stays valid.
    static const Json noDetails = Json::object();
    const Json *detailsValue = json::member(entry, "details");
    const Json &details = detailsValue && detailsValue->is_object() ? *detailsValue : noDetails;
    ActivityRow row;
    row.title = json::readOptString(entry, "title").value_or(u"Activity"_s);
    if (type == u"brain_game") {
        row.icon = MaterialIcons::psychology;
        row.color = QColor::fromRgba(0xFF8B5CF6);
        // Accuracy is a share of 1: 0.875 becomes 87.5 and is rounded to 88 %. The fallback of 1.0
        // reads as 100 %.
        const double accuracy = json::readDouble(details, "accuracy", 1.0);
        row.subtitle = u"Score: "_s + activityValueText(details, "score").value_or(u"0"_s) + u" • Acc: "_s
            + QString::number(std::lround(accuracy * 100)) + u"% • "_s
            + activityValueText(details, "reactionTimeMs").value_or(u"0"_s) + u"ms"_s;
        row.badge = activityXpBadge(details, 25);
    } else if (type == u"interception") {
        row.icon = MaterialIcons::shield;
        row.color = QColor::fromRgba(0xFFEF4444);
        // Underscores become spaces for display, so a value such as "app_closed" reads "app
        // closed".
        row.subtitle = u"Action: "_s + json::readString(details, "actionTaken", u"blocked"_s).replace(u'_', u' ');
        row.badge = u"BLOCKED"_s;
    } else if (type == u"vorez_session") {
        row.icon = MaterialIcons::timer;
        row.color = QColor::fromRgba(0xFF10B981);
        row.subtitle = activityValueText(details, "targetGoal").value_or(u"Vorez Session"_s);
        row.badge = activityXpBadge(details, 50);
    } else if (type == u"quiz_attempt") {
        row.icon = ActivityGlyph::quiz;
        row.color = QColor::fromRgba(0xFF06B6D4);
        // The total is added only to a known score: 8 and 10 give "Score: 8/10", 8 alone gives
        // "Score: 8", and a total alone leaves the subtitle empty.
        if (const std::optional<QString> score = activityValueText(details, "score")) {
            row.subtitle = u"Score: "_s + *score;
            if (const std::optional<QString> total = activityValueText(details, "totalQuestions"))
                row.subtitle += u'/' + *total;
        }
        row.badge = activityXpBadge(details, 50);
    } else if (type == u"ad_reward") {
        row.icon = ActivityGlyph::gift;
        row.color = QColor::fromRgba(0xFFEAB308);
        if (const std::optional<QString> reward = activityValueText(details, "rewardType"))
            row.subtitle = u"Reward: "_s + *reward;
        row.badge = u"UNLOCKED"_s;
    } else {
        // A type not handled above still gets a row, without a badge.
        row.icon = ActivityGlyph::checkOutline;
        row.color = QColor::fromRgba(0xFF9E9E9E);
        row.subtitle = u"Event logged"_s;
    }
    // The colour follows the badge's text, so any badge containing "XP" takes the shared XP colour
    // and the others take the row's own. This must run after the branches have set both.
    row.badgeColor = row.badge.contains(u"XP"_s) ? QColor::fromRgba(0xFF00D2FF) : row.color;
    return row;
}

ActivityRow sessionRecordRow(const SessionRecord &record)
{
    ActivityRow row;
    row.icon = record.completed ? ActivityGlyph::checkOutline : ActivityGlyph::cancelOutline;
    row.color = QColor::fromRgba(record.completed ? 0xFF10B981 : 0xFFF43F5E);
    // A missing topic and an empty one are treated alike, and both get the default title.
    const QString topic = record.topic.value_or(QString());
    row.title = topic.isEmpty() ? u"Deep Vorez Session"_s : topic;
    row.subtitle = QString::number(record.durationMinutes) + u" min • "_s + QString::number(record.blockedAttempts)
        + u" distractions intercepted"_s;
    // The XP a session's minutes earn, held within int as the stored total holds it.
    const int xp = saturating::narrowed<int>(2 * qint64(record.durationMinutes) + 10);
    // A session of 25 minutes gives 2 * 25 + 10, shown as "+60 XP". The completed flag changes the
    // icon and its colour but not this amount.
    row.badge = u"+"_s + QString::number(xp) + u" XP"_s;
    row.badgeColor = QColor::fromRgba(0xFF00D2FF);
    return row;
}
