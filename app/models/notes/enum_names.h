#pragma once

#include "json.h"

#include <array>
#include <string_view>

// One name table per enumeration, used both to store a member by name and to read it back.
// Members must be numbered 0..N-1 in the order of the table.
template <typename E, std::size_t N> class EnumNames
{
public:
    constexpr EnumNames(std::string_view typeName, std::array<std::string_view, N> names)
        : m_typeName(typeName)
        , m_names(names)
    { }

    std::string_view name(E value) const { return m_names[std::size_t(value)]; }
    Json toJson(E value) const { return std::string(name(value)); }

    // The first member whose name equals the text; anything else gives the fallback.
    E fromJson(const Json *value, E fallback) const
    {
        if (!value || !value->is_string())
            return fallback;
        const auto &text = value->get_ref<const std::string &>();
        for (std::size_t i = 0; i < N; ++i) {
            if (m_names[i] == text)
                return E(i);
        }
        return fallback;
    }

    // "Type.member", the printed form.
    QString describe(E value) const
    {
        return QString::fromLatin1(m_typeName.data(), qsizetype(m_typeName.size())) + u'.'
            + QString::fromLatin1(name(value).data(), qsizetype(name(value).size()));
    }

private:
    std::string_view m_typeName;
    std::array<std::string_view, N> m_names;
};
