#pragma once

#include <optional>
#include <QString>
#include <variant>

// Today's minute limit is used up.
struct GateTimeUp
{
    int limitMinutes = 0;
    bool operator==(const GateTimeUp &) const = default;
};

// Today's opens are used up.
struct GateLimitReached
{
    int openLimit = 0;
    bool operator==(const GateLimitReached &) const = default;
};

// The program may open after a pause.
struct GatePause
{
    int openNumber = 1; // opens so far today plus one
    std::optional<int> openLimit;
    std::optional<int> minutesLeft; // present only with a minute limit
    bool operator==(const GatePause &) const = default;
};

// What a gate says of a program; the absence of a decision means it may be used now.
using GateDecision = std::variant<GateTimeUp, GateLimitReached, GatePause>;

// Equal keys mean a prompt for the same program keeps its view.
QString decisionKey(const GateDecision &decision);
