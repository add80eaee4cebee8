#pragma once

#include "json.h"

#include <optional>

// Number readers shared by the brain-training records: stored values may come from clients that
// write integers as doubles, so integers are read by truncating toward zero.
namespace cognitive_json {

// A number truncated toward zero and held within the range of int; none for any other value.
std::optional<int> truncatedInt(const Json &value);
std::optional<qint64> truncatedInt64(const Json &value);

} // namespace cognitive_json
