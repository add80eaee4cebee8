/*
 * Stores templates as JSON and converts between templates and schedules. Reading fills gaps with
 * defaults and decides at the end whether the entry counts at all. The two conversions copy the
 * common fields and build a new id from the clock, and toSchedule() also notes the template it
 * came from. A new common field belongs in all four methods.
 */
#include "schedule_template.h"

#include "clock.h"
#include "data/schedule_icons.h"
#include "models/schedule_json_reader.h"

using namespace Qt::StringLiterals;

std::optional<ScheduleTemplate> ScheduleTemplate::fromJson(const Json &map)
{
    ScheduleJsonReader reader(map);
    const std::optional<QString> id = reader.text("id");
    ScheduleTemplate shape;
    shape.name = reader.text("name").value_or(u"Template"_s);
    // "emoji" is consulted only when "iconKey" gives none. Either value passes through normalize,
    // and toJson writes "iconKey" alone.
    std::optional<QString> icon = reader.text("iconKey");
    if (!icon)
        icon = reader.text("emoji");
    shape.iconKey = ScheduleIcons::normalize(icon);
    shape.tagline = reader.text("tagline").value_or(QString());
    shape.start = VorezSchedule::minutesToTime(reader.number("startMinutes").value_or(540));
    shape.end = VorezSchedule::minutesToTime(reader.number("endMinutes").value_or(660));
    // Text that names no known repeat falls back to weekdays, whereas a value that is not text
    // makes the whole entry unreadable. The mode below follows the same rule.
    if (const auto repeat = reader.text("repeat"))
        shape.repeat = enumFromName<ScheduleRepeat>(json::str(*repeat)).value_or(ScheduleRepeat::weekdays);
    shape.customDays = reader.days("customDays");
    if (const auto mode = reader.text("mode"))
        shape.mode = enumFromName<VorezMode>(json::str(*mode)).value_or(VorezMode::force);
    shape.phoneOnly = reader.flag("phoneOnly").value_or(false);
    shape.learningTopic = reader.text("learningTopic");
    shape.remindBefore = reader.flag("remindBefore").value_or(true);
    // This has to follow the last read, as readable() reflects only the keys read so far. A
    // missing id is refused too, because it has no default.
    if (!id || !reader.readable())
        return std::nullopt;
    shape.id = *id;
    return shape;
}

Json ScheduleTemplate::toJson() const
{
    // Without custom days null is written, which the reader treats as missing, so none survives
    // the round trip.
    Json days = nullptr;
    if (customDays) {
        days = Json::array();
        for (bool day : *customDays)
            days.push_back(day);
    }
    return Json{
        {"id", json::str(id)},
        {"name", json::str(name)},
        {"iconKey", json::str(iconKey)},
        {"tagline", json::str(tagline)},
        {"startMinutes", VorezSchedule::minutesOf(start)},
        {"endMinutes", VorezSchedule::minutesOf(end)},
        {"repeat", enumToJson(repeat)},
        {"customDays", days},
        {"mode", enumToJson(mode)},
        {"phoneOnly", phoneOnly},
        {"learningTopic", learningTopic ? Json(json::str(*learningTopic)) : Json(nullptr)},
        {"remindBefore", remindBefore},
    };
}

ScheduleTemplate ScheduleTemplate::fromSchedule(const VorezSchedule &schedule)
{
    ScheduleTemplate shape;
    shape.id = u"tpl_"_s + QString::number(Clock::nowMs());
    shape.name = schedule.name;
    shape.iconKey = schedule.iconKey;
    // The tagline is plain text fixed at this moment; later changes to the schedule do not reach
    // it.
    shape.tagline = schedule.timeRangeLabel() + u" \u2022 "_s + schedule.daysLabel();
    shape.start = schedule.start;
    shape.end = schedule.end;
    shape.repeat = schedule.repeat;
    // Day flags are taken over only for a custom repeat, so flags left in a schedule with another
    // repeat stay out of the template.
    if (schedule.repeat == ScheduleRepeat::custom)
        shape.customDays = schedule.customDays;
    shape.mode = schedule.mode;
    shape.phoneOnly = schedule.phoneOnly;
    shape.learningTopic = schedule.learningTopic;
    shape.remindBefore = schedule.remindBefore;
    return shape;
}

VorezSchedule ScheduleTemplate::toSchedule() const
{
    VorezSchedule schedule;
    schedule.id = u"sched_"_s + QString::number(Clock::nowMs());
    schedule.name = name;
    schedule.iconKey = iconKey;
    schedule.start = start;
    schedule.end = end;
    schedule.repeat = repeat;
    // A template without day flags gives the schedule all days, since it needs a value here.
    schedule.customDays = customDays.value_or(VorezSchedule::allDays);
    // A template holds no date, so a one-time schedule is set for tomorrow: made on 5 May, it gets
    // 6 May at 0:00, with the time of day kept in start.
    if (repeat == ScheduleRepeat::once)
        schedule.onceDate = VorezSchedule::localDateTime(Clock::today().addDays(1), QTime(0, 0));
    schedule.mode = mode;
    schedule.phoneOnly = phoneOnly;
    schedule.learningTopic = learningTopic;
    schedule.remindBefore = remindBefore;
    schedule.templateId = id;
    return schedule;
}
