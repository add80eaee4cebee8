#pragma once

#include "services/api_service.h"

#include <chrono>

// Within its scope the back-end client gives up on an answer after a short while: for the steps
// about a back end that never answers. Everywhere else tests keep the program's own limits, so a
// slow answer on a busy machine is never taken for a lost one.
class ShortApiLimits final
{
public:
    ShortApiLimits() { ApiService::instance().setTimeLimitsForTests({shortLimit, shortLimit}); }
    ~ShortApiLimits() { ApiService::instance().setTimeLimitsForTests({}); }
    ShortApiLimits(const ShortApiLimits &) = delete;
    ShortApiLimits &operator=(const ShortApiLimits &) = delete;

private:
    static constexpr std::chrono::milliseconds shortLimit{300};
};
