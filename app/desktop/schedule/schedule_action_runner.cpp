#include "desktop/schedule/schedule_action_runner.h"

#include "desktop/schedule/schedule_delete_dialog.h"
#include "navigation/navigator.h"
#include "services/vorez_schedule_service.h"

#include <QPointer>

using namespace Qt::StringLiterals;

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
        if (Navigator *navigator = self ? Navigator::of(self) : nullptr)
            navigator->showSnackBar({.text = u"\""_s + saved.name + u"\" saved to your templates"_s});
        break;
    }
    case ScheduleAction::remove: {
        auto asking = confirmScheduleDelete(context, schedule.name);
        const bool confirmed = co_await std::move(asking);
        if (!confirmed || !self)
            co_return;
        auto removing = service.remove(schedule.id);
        co_await std::move(removing);
        break;
    }
    }
}
