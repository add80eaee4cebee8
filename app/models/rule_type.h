#pragma once

#include "models/enum_table.h"

// What makes a blocking rule block: a time window, a daily minute limit, or either.
enum class RuleType { schedule, usage, both };

template <> struct EnumTable<RuleType>
{
    static constexpr std::array<std::pair<RuleType, std::string_view>, 3> entries{{
        {RuleType::schedule, "schedule"},
        {RuleType::usage, "usage"},
        {RuleType::both, "both"},
    }};
};
