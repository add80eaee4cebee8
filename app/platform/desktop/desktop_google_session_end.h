#pragma once

#include "models/enum_table.h"

// Why the identity service ended the desktop Google session.
enum class DesktopGoogleSessionEnd { deleted, disabled, expired };

template <> struct EnumTable<DesktopGoogleSessionEnd>
{
    static constexpr std::array<std::pair<DesktopGoogleSessionEnd, std::string_view>, 3> entries{{
        {DesktopGoogleSessionEnd::deleted, "deleted"},
        {DesktopGoogleSessionEnd::disabled, "disabled"},
        {DesktopGoogleSessionEnd::expired, "expired"},
    }};
};
