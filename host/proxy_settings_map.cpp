/*
 * Translates proxy settings between the channel's map and the platform's struct, field by field
 * under the same four keys in both directions. Reading tolerates missing or odd flags by falling
 * back to a direct connection, and texts pass through the host's UTF-8 conversion.
 */
#include "proxy_settings_map.h"

#include "channel_arguments.h"
#include "host_text.h"

#include <cmath>

namespace proxySettingsMap {

namespace {

std::uint32_t readFlags(const EncodableValue *value)
{
    if (!value)
        return ProxySettings::directFlag;
    // The cast keeps the low 32 bits, so -1 becomes 4,294,967,295.
    if (const std::optional<qint64> whole = value->asInt())
        return static_cast<std::uint32_t>(*whole);
    const std::optional<double> number = value->asDouble();
    // Converting a double outside the 64-bit range is undefined: such a value counts as missing.
    if (!number || !std::isfinite(*number) || std::fabs(*number) >= 9.2e18)
        return ProxySettings::directFlag;
    // The fraction is dropped first, then the high bits: 3.9 gives 3.
    return static_cast<std::uint32_t>(static_cast<qint64>(*number));
}

} // namespace

ProxySettings fromValue(const EncodableValue &value)
{
    const ChannelArguments arguments(value);
    ProxySettings settings;
    settings.flags = readFlags(arguments.find(u"flags"));
    settings.server = hostText::toUtf8(arguments.readString(u"server"));
    settings.bypass = hostText::toUtf8(arguments.readString(u"bypass"));
    settings.pac = hostText::toUtf8(arguments.readString(u"pac"));
    return settings;
}

EncodableValue toValue(const ProxySettings &settings)
{
    // A 64-bit integer keeps flags above 2,147,483,647 positive.
    return EncodableMap{
        {u"flags", EncodableValue::int64(settings.flags)},
        {u"server", hostText::fromUtf8(settings.server)},
        {u"bypass", hostText::fromUtf8(settings.bypass)},
        {u"pac", hostText::fromUtf8(settings.pac)},
    };
}

} // namespace proxySettingsMap
