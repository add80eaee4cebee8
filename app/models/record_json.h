#pragma once

#include "json.h"

#include <optional>
#include <QString>
#include <string_view>

// Readers shared by the records: strict ones throw RecordFormatError naming the record and key.
namespace record {

[[noreturn]] void fail(std::string_view recordName, std::string_view key, std::string_view problem);

// The member when present and not null.
const Json *present(const Json &object, std::string_view key);

QString requireString(const Json &object, std::string_view key, std::string_view recordName);
// Integers also accept a whole-valued double.
qint64 requireInt(const Json &object, std::string_view key, std::string_view recordName);

// None when missing or null; a value of another kind fails the read.
std::optional<QString> strictOptString(const Json &object, std::string_view key, std::string_view recordName);
std::optional<qint64> strictOptInt(const Json &object, std::string_view key, std::string_view recordName);
std::optional<bool> strictOptBool(const Json &object, std::string_view key, std::string_view recordName);

// The whole part of any number, saturated to the int range; none for another kind.
std::optional<int> truncatedInt(const Json &value);
std::optional<int> readTruncatedInt(const Json &object, std::string_view key);
std::optional<qint64> truncatedInt64(const Json &value);

int saturatedInt(qint64 value);

// A time in milliseconds since 1970 that a record can hold: up to the last moment of 9999.
constexpr bool isInstant(qint64 ms)
{
    return ms >= 0 && ms <= 253'402'300'799'999;
}

Json textOrNull(const std::optional<QString> &text);
template <typename T> Json valueOrNull(const std::optional<T> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

} // namespace record
