#pragma once

#include "json.h"
#include "models/xp_spend_status.h"

#include <optional>

// The outcome of spending XP, with the wallet as the server returned it under "wallet".
struct XpSpendResult
{
    XpSpendStatus status = XpSpendStatus::failed;
    std::optional<Json> wallet;
};
