/*
 * Lists the desktop systems and gives each its lowercase text through an EnumTable specialization,
 * whose array size must grow with the enum.
 */
#pragma once

#include "models/enum_table.h"

enum class DesktopOs { windows, macos, linux };

template <> struct EnumTable<DesktopOs>
{
    static constexpr std::array<std::pair<DesktopOs, std::string_view>, 3> entries{{
        {DesktopOs::windows, "windows"},
        {DesktopOs::macos, "macos"},
        {DesktopOs::linux, "linux"},
    }};
};
