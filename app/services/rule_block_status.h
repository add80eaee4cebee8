#pragma once

#include "models/blocking_rule.h"

#include <optional>

enum class RuleBlockReason { none, scheduleActive, usageLimitReached, both };

// Whether the rules block a program now, why, and by which rule.
struct RuleBlockStatus
{
    bool isBlocked = false;
    RuleBlockReason reason = RuleBlockReason::none;
    std::optional<BlockingRule> rule;
    int usedMinutes = 0;
};
