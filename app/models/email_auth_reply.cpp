/*
 * Picks typed values out of a reply body, treating wrong kinds as absent.
 */
#include "models/email_auth_reply.h"

#include "models/saturating.h"

std::optional<Json> EmailAuthReply::user() const
{
    const Json *value = json::member(body, "user");
    if (!value || !value->is_object())
        return std::nullopt;
    return *value;
}

std::optional<int> EmailAuthReply::retryAfter() const
{
    // Order sets precedence; a first key that is not a number is passed over for the second.
    for (const char *key : {"retryAfter", "resendInSeconds"}) {
        const Json *value = json::member(body, key);
        if (!value || !value->is_number())
            continue;
        return saturating::truncated<int>(value->get<double>());
    }
    return std::nullopt;
}
