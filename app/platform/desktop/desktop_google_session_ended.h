#pragma once

#include "platform/desktop/desktop_google_session_end.h"

#include <stdexcept>
#include <string>

// The identity service refused the stored Google session for good.
class DesktopGoogleSessionEnded : public std::runtime_error
{
public:
    explicit DesktopGoogleSessionEnded(DesktopGoogleSessionEnd reason)
        : std::runtime_error("DesktopGoogleSessionEnded(" + std::string(enumName(reason)) + ")")
        , reason(reason)
    { }

    DesktopGoogleSessionEnd reason;
};
