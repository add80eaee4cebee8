/*
 * Turns a schedule's menu into service calls. chooseScheduleAction() shows the menu, waits for a
 * choice and passes it to runScheduleAction(), which awaits the matching call. Both take the
 * schedule by value, so it survives the waits, and watch the context widget through a QPointer
 * because it can be destroyed during any of them.
 */
#include "desktop/schedule/schedule_action_runner.h"

#include "clock.h"
#include "desktop/schedule/schedule_delete_dialog.h"
#include "navigation/navigator.h"
#include "navigation/popup_menu.h"
#include "services/vorez_schedule_service.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

QList<MenuItem> scheduleActionItems(const VorezSchedule &schedule, const QDateTime &now)
{
    QList<MenuItem> items;
    for (const ScheduleAction action : ScheduleTileRules::menuActions(schedule, now)) {
        // The action travels through the menu as its integer value and is cast back in
        // chooseScheduleAction().
        items.append({.value = int(action),
            .text = ScheduleTileRules::actionLabel(action),
            .destructive = action == ScheduleAction::remove,
            .key = u"schedule_action_%1"_s.arg(int(action))});
    }
    return items;
}

} // namespace

QCoro::Task<void> chooseScheduleAction(QWidget *context, QWidget *anchor, const QString &menuKey,
    VorezScheduleService &service, VorezSchedule schedule, std::function<void()> shown,
    std::function<void(const VorezSchedule &)> edit)
{
    QPointer<QWidget> self(context);
    auto choosing = PopupMenu::showUnder<int>(anchor, scheduleActionItems(schedule, Clock::now()), menuKey);
    // Must run before the wait, while the menu has just opened and is still the top route.
    if (shown)
        shown();
    const std::optional<int> action = co_await std::move(choosing);
    if (!self || !action)
        co_return;
    auto running = runScheduleAction(context, service, schedule, ScheduleAction(*action), std::move(edit));
    co_await std::move(running);
}

VorezSchedule blankSchedule(const QDateTime &now)
{
    VorezSchedule blank;
    // The id is the prefix plus milliseconds since the epoch, such as sched_1700000000000.
    blank.id = u"sched_"_s + QString::number(now.toMSecsSinceEpoch());
    blank.start = QTime(9, 0);
    blank.end = QTime(11, 0);
    return blank;
}

QCoro::Task<void> runScheduleAction(QWidget *context, VorezScheduleService &service, VorezSchedule schedule,
    ScheduleAction action, std::function<void(const VorezSchedule &)> edit)
{
    QPointer<QWidget> self(context);
    switch (action) {
    case ScheduleAction::skip: {
        auto skipping = service.skipNext(schedule.id);
        co_await std::move(skipping);
        break;
    }
    case ScheduleAction::unskip: {
        auto clearing = service.clearSkip(schedule.id);
        co_await std::move(clearing);
        break;
    }
    case ScheduleAction::edit:
        edit(schedule);
        break;
    case ScheduleAction::saveTemplate: {
        auto saving = service.saveAsTemplate(schedule);
        const ScheduleTemplate saved = co_await std::move(saving);
        // The template is saved even if the context has gone by now; only the notice is left out.
        if (Navigator *navigator = self ? Navigator::of(self) : nullptr)
            navigator->showSnackBar({.text = u"\""_s + saved.name + u"\" saved to your templates"_s});
        break;
    }
    case ScheduleAction::remove: {
        auto asking = confirmScheduleDelete(context, schedule.name);
        const bool confirmed = co_await std::move(asking);
        // Nothing is deleted when the dialog is declined or the context disappeared while it was
        // open.
        if (!confirmed || !self)
            co_return;
        auto removing = service.remove(schedule.id);
        co_await std::move(removing);
        break;
    }
    }
}
