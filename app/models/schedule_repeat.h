#pragma once

#include "models/enum_table.h"

// How a schedule recurs; stored by member name. The order is the editor's order of choices.
enum class ScheduleRepeat { daily, weekdays, weekends, custom, once };

template <> struct EnumTable<ScheduleRepeat>
{
    static constexpr std::array<std::pair<ScheduleRepeat, std::string_view>, 5> entries{{
        {ScheduleRepeat::daily, "daily"},
        {ScheduleRepeat::weekdays, "weekdays"},
        {ScheduleRepeat::weekends, "weekends"},
        {ScheduleRepeat::custom, "custom"},
        {ScheduleRepeat::once, "once"},
    }};
};
