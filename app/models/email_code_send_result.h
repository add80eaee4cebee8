#pragma once

#include "models/enum_table.h"

#include <optional>
#include <QString>

enum class EmailCodeSendStatus { sent, alreadyVerified, tooSoon, offline, failed };

template <> struct EnumTable<EmailCodeSendStatus>
{
    static constexpr std::array<std::pair<EmailCodeSendStatus, std::string_view>, 5> entries{{
        {EmailCodeSendStatus::sent, "sent"},
        {EmailCodeSendStatus::alreadyVerified, "alreadyVerified"},
        {EmailCodeSendStatus::tooSoon, "tooSoon"},
        {EmailCodeSendStatus::offline, "offline"},
        {EmailCodeSendStatus::failed, "failed"},
    }};
};

// The outcome of asking for an e-mail code.
struct EmailCodeSendResult
{
    EmailCodeSendStatus status = EmailCodeSendStatus::failed;
    std::optional<int> retryAfter; // seconds until another code may be asked for
    std::optional<QString> error; // a text to show
};
