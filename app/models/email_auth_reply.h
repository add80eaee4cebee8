#pragma once

#include "json.h"

#include <optional>
#include <QString>

// One answer of an e-mail sign-in endpoint; status 0 when no answer arrived.
struct EmailAuthReply
{
    int statusCode = 0;
    Json body = Json::object(); // an empty object when the reply was not a JSON object

    std::optional<QString> message() const { return json::readOptString(body, "error"); }
    std::optional<QString> code() const { return json::readOptString(body, "code"); }
    std::optional<QString> status() const { return json::readOptString(body, "status"); }
    std::optional<Json> user() const;
    std::optional<QString> firebaseToken() const { return json::readOptString(body, "firebaseToken"); }
    // Seconds until another code may be asked for: "retryAfter", else "resendInSeconds".
    std::optional<int> retryAfter() const;
};
