#pragma once

#include <chrono>

// Total time allowed per request attempt; injectable so tests see time-outs quickly.
struct ApiTimeLimits
{
    std::chrono::milliseconds attempt{std::chrono::seconds(20)};
    std::chrono::milliseconds emailAuth{std::chrono::seconds(45)};
};
