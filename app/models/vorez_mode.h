#pragma once

#include "models/enum_table.h"

// How strict a vorez session is: `normal` allows ending early, `force` does not.
enum class VorezMode { normal, force };

template <> struct EnumTable<VorezMode>
{
    static constexpr std::array<std::pair<VorezMode, std::string_view>, 2> entries{{
        {VorezMode::normal, "normal"},
        {VorezMode::force, "force"},
    }};
};
