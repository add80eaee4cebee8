#pragma once

#include "channels/encodable_value.h"

#include <optional>
#include <QString>
#include <QStringList>

// Readers of blocking-channel arguments in one place. A missing key reads as missing; a number of
// the wrong kind throws, so the call fails as the caller's error.
namespace blocking_arguments {

// A number, truncated; none when missing or null; throws for another kind.
std::optional<qint64> optNumber(const EncodableValue &arguments, QStringView key);
qint64 number(const EncodableValue &arguments, QStringView key, qint64 fallback);
// True only for the boolean true.
bool isTrue(const EncodableValue &arguments, QStringView key);
// The text elements of a list; none when the value is not a list.
std::optional<QStringList> texts(const EncodableValue &arguments, QStringView key);
QString text(const EncodableValue &arguments, QStringView key);

} // namespace blocking_arguments
