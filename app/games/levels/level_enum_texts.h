#pragma once

#include <cstddef>
#include <QStringView>

// The member name and the texts of one member of a level-table enumeration; tables of these are
// written in member order and indexed by the member.
struct LevelEnumTexts
{
    QStringView name;
    QStringView label;
    QStringView rule;
};

template <typename Enum, std::size_t N> const LevelEnumTexts &textsOf(const LevelEnumTexts (&table)[N], Enum member)
{
    return table[static_cast<std::size_t>(member)];
}
