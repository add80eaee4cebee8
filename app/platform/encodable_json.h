#pragma once

#include "channels/encodable_value.h"
#include "json.h"

// Channel values and JSON documents side by side: integers keep their width where it matters.
EncodableValue encodableFromJson(const Json &value);
// Byte and number arrays have no JSON form and read as null; map entries without a text key are dropped.
Json jsonFromEncodable(const EncodableValue &value);
