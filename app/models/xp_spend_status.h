/*
 * Pairs each outcome of spending XP with its text, through a specialization of EnumTable.
 */
#pragma once

#include "models/enum_table.h"

enum class XpSpendStatus { ok, notEnoughXp, alreadyOwned, notForSale, offline, failed };

template <> struct EnumTable<XpSpendStatus>
{
    /* The size is written out: raising it without adding an entry would leave a pair of ok and an
       empty text. */
    static constexpr std::array<std::pair<XpSpendStatus, std::string_view>, 6> entries{{
        {XpSpendStatus::ok, "ok"},
        {XpSpendStatus::notEnoughXp, "notEnoughXp"},
        {XpSpendStatus::alreadyOwned, "alreadyOwned"},
        {XpSpendStatus::notForSale, "notForSale"},
        {XpSpendStatus::offline, "offline"},
        {XpSpendStatus::failed, "failed"},
    }};
};
