#pragma once

#include "models/schedule_template.h"

#include <QList>

// The eight templates every user has, in their fixed order.
class ScheduleTemplates final
{
public:
    static const QList<ScheduleTemplate> &builtIn();
};
