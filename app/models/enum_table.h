#pragma once

#include "json.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

// Enumerations are stored by member name. Each enumeration specialises EnumTable with one
// table of (member, name) pairs, which serves both directions.
template <typename E> struct EnumTable;

template <typename E> std::string_view enumName(E value)
{
    for (const auto &[member, name] : EnumTable<E>::entries) {
        if (member == value)
            return name;
    }
    return {};
}

template <typename E> QString enumText(E value)
{
    const std::string_view name = enumName(value);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Names compare exactly (case-sensitive).
template <typename E> std::optional<E> enumFromName(std::string_view text)
{
    for (const auto &[member, name] : EnumTable<E>::entries) {
        if (name == text)
            return member;
    }
    return std::nullopt;
}

template <typename E> std::optional<E> enumFromJson(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return enumFromName<E>(value.get_ref<const std::string &>());
}

// The member named under key, or the fallback when it is missing, not text or unknown.
template <typename E> E readEnum(const Json &object, std::string_view key, E fallback)
{
    const Json *value = json::member(object, key);
    return value ? enumFromJson<E>(*value).value_or(fallback) : fallback;
}

template <typename E> Json enumToJson(E value)
{
    return std::string(enumName(value));
}
