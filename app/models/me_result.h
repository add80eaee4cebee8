#pragma once

#include "json.h"

#include <optional>

// The profile read: the status, and the reply object only with status 200. Empty without either.
struct MeResult
{
    std::optional<int> statusCode;
    std::optional<Json> body;
};
