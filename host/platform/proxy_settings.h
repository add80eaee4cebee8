#pragma once

#include <cstdint>
#include <string>

// One per-connection proxy setting of the system. The empty setting is "direct".
struct ProxySettings
{
    static constexpr std::uint32_t directFlag = 1;

    std::uint32_t flags = directFlag;
    std::string server;
    std::string bypass;
    std::string pac;

    bool operator==(const ProxySettings &) const = default;
};
