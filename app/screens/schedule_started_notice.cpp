/*
 * Words the title and body of the notice from a schedule, the names of its programs and an end
 * time that is already formatted.
 */
#include "screens/schedule_started_notice.h"

#include "models/vorez_schedule.h"

namespace {

QString blockedProgramsText(const QStringList &programs, const QString &until)
{
    const QString tail = QStringLiteral(" until ") + until + u'.';
    switch (programs.size()) {
    case 0:
        return QStringLiteral("Websites are blocked") + tail;
    case 1:
        return programs[0] + QStringLiteral(" is blocked") + tail;
    case 2:
        return programs[0] + QStringLiteral(" and ") + programs[1] + QStringLiteral(" are blocked") + tail;
    case 3:
        return programs[0] + QStringLiteral(", ") + programs[1] + QStringLiteral(" and ") + programs[2]
            + QStringLiteral(" are blocked") + tail;
    // From four programs on, two are named and the rest counted: four give "A, B and 2 more are
    // blocked until 17:00." Three are all named, so "1 more" does not occur.
    default:
        return programs[0] + QStringLiteral(", ") + programs[1] + QStringLiteral(" and ")
            + QString::number(programs.size() - 2) + QStringLiteral(" more are blocked") + tail;
    }
}

} // namespace

ScheduleStartedNotice scheduleStartedNotice(
    const VorezSchedule &schedule, const QStringList &programs, const QString &until)
{
    // A name of nothing but spaces counts as missing.
    const QString name = schedule.name.trimmed();
    const QString title = (name.isEmpty() ? QStringLiteral("Your schedule") : name) + QStringLiteral(" started");
    // With phoneOnly set, the program list is ignored.
    const QString body = schedule.phoneOnly
        ? QStringLiteral("Everything but Stellwick is blocked until ") + until + u'.'
        : blockedProgramsText(programs, until);
    return {title, body};
}
