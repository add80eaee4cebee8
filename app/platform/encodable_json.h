#pragma once

#include "channels/encodable_value.h"
#include "json.h"

// Channel values and JSON documents side by side: integers keep their width where it matters.
EncodableValue encodableFromJson(const Json &value);
