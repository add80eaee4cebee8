#pragma once

#include "channels/encodable_value.h"
#include "platform/proxy_settings.h"

// The channel form of a proxy setting: {flags, server, bypass, pac}.
namespace proxySettingsMap {

// Flags from a double or an integer of either width, cut to 32 bits; 1 when missing, of
// another kind or not a finite number. Missing texts are empty. A value that is not a map gives
// the empty setting.
ProxySettings fromValue(const EncodableValue &value);
EncodableValue toValue(const ProxySettings &settings);

} // namespace proxySettingsMap
