/*
 * Pairs the outcomes of a code check with their names for the shared enumeration helpers.
 */
#pragma once

#include "models/enum_table.h"

#include <optional>
#include <QString>

enum class EmailCodeCheckStatus { verified, wrong, mustResend, offline, failed };

// Each new status needs an entry here and a larger array size; enumName returns empty text for a
// member without one.
template <> struct EnumTable<EmailCodeCheckStatus>
{
    static constexpr std::array<std::pair<EmailCodeCheckStatus, std::string_view>, 5> entries{{
        {EmailCodeCheckStatus::verified, "verified"},
        {EmailCodeCheckStatus::wrong, "wrong"},
        {EmailCodeCheckStatus::mustResend, "mustResend"},
        {EmailCodeCheckStatus::offline, "offline"},
        {EmailCodeCheckStatus::failed, "failed"},
    }};
};

// The outcome of checking an e-mail code.
struct EmailCodeCheckResult
{
    EmailCodeCheckStatus status = EmailCodeCheckStatus::failed;
    std::optional<QString> error; // a text to show
};
