/*
 * Names the states of a session and pairs each with its record text; a new state needs an entry
 * and a larger array size.
 */
#pragma once

#include "models/enum_table.h"

enum class SessionStatus { active, completed, cancelled };

template <> struct EnumTable<SessionStatus>
{
    static constexpr std::array<std::pair<SessionStatus, std::string_view>, 3> entries{{
        {SessionStatus::active, "active"},
        {SessionStatus::completed, "completed"},
        {SessionStatus::cancelled, "cancelled"},
    }};
};
