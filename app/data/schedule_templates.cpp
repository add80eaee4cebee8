/*
 * Defines the ready-made schedules a user can start from, as one list built on first use and
 * shared by reference. A helper fills the fields every template sets, and the two templates that
 * need more are completed before the list is assembled in display order.
 */
#include "schedule_templates.h"

using namespace Qt::StringLiterals;

namespace {

ScheduleTemplate builtInTemplate(const QString &id, const QString &name, const QString &iconKey, const QString &tagline,
    QTime start, QTime end, ScheduleRepeat repeat, VorezMode mode, bool remindBefore)
{
    ScheduleTemplate shape;
    shape.id = id;
    shape.name = name;
    shape.iconKey = iconKey;
    shape.tagline = tagline;
    shape.start = start;
    shape.end = end;
    shape.repeat = repeat;
    shape.mode = mode;
    shape.remindBefore = remindBefore;
    // Marks every template made here as built in, so no caller has to remember it.
    shape.builtIn = true;
    return shape;
}

QList<ScheduleTemplate> makeBuiltIn()
{
    using R = ScheduleRepeat;
    using M = VorezMode;
    ScheduleTemplate study = builtInTemplate(u"tpl_study_block"_s, u"Study Block"_s, u"book"_s,
        u"Evening study with a learning track"_s, {18, 0}, {19, 30}, R::weekdays, M::force, true);
    // Must repeat a title from the learning topics exactly, as the text is the only link.
    study.learningTopic = u"System Design"_s;
    ScheduleTemplate gym = builtInTemplate(u"tpl_gym_hour"_s, u"Gym Hour"_s, u"gym"_s,
        u"Train, don't scroll between sets"_s, {7, 0}, {8, 0}, R::custom, M::normal, true);
    // The flags belong to the custom repeat and switch on entries 0, 2 and 4.
    gym.customDays = VorezSchedule::DayFlags{true, false, true, false, true, false, false};
    // Digital Sunset runs from 22:00 to 7:00, so an end earlier than the start means the next
    // morning and must not be rejected or swapped.
    return {
        builtInTemplate(u"tpl_morning_deep_work"_s, u"Morning Deep Work"_s, u"brain"_s,
            u"Two protected hours before the day gets noisy"_s, {9, 0}, {11, 0}, R::weekdays, M::force, true),
        study,
        builtInTemplate(u"tpl_digital_sunset"_s, u"Digital Sunset"_s, u"moon"_s,
            u"No feeds from bedtime until morning"_s, {22, 0}, {7, 0}, R::daily, M::normal, false),
        builtInTemplate(u"tpl_lunch_unplug"_s, u"Lunch Unplug"_s, u"salad"_s, u"Eat without a screen"_s, {13, 0},
            {13, 45}, R::weekdays, M::normal, true),
        builtInTemplate(u"tpl_family_dinner"_s, u"Family Dinner"_s, u"dinner"_s, u"Phones down at the table"_s,
            {19, 30}, {20, 30}, R::daily, M::force, true),
        gym,
        builtInTemplate(u"tpl_weekend_detox"_s, u"Weekend Detox"_s, u"leaf"_s,
            u"Saturday and Sunday mornings offline"_s, {8, 0}, {12, 0}, R::weekends, M::force, true),
        builtInTemplate(u"tpl_exam_day"_s, u"Exam Day"_s, u"graduation"_s, u"One-off lockdown on a date you choose"_s,
            {8, 0}, {13, 0}, R::once, M::force, true),
    };
}

} // namespace

const QList<ScheduleTemplate> &ScheduleTemplates::builtIn()
{
    static const QList<ScheduleTemplate> templates = makeBuiltIn();
    return templates;
}
