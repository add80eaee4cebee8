/*
 * Gives each grid mode its name, label and rule by using the enum value as the index into one
 * constant table, so the rows must match the enum's order and number.
 */
#include "games/levels/grid_mode.h"

#include "games/levels/level_enum_texts.h"

namespace {

constexpr LevelEnumTexts gridModeTexts[] = {
    {u"flash", u"", u""},
    {u"sequence", u"In order", u"In order: the tiles light up one at a time. Tap them in the same order."},
    {u"reverse", u"Backwards", u"Backwards: the tiles light up one at a time. Tap them from last to first."},
};

} // namespace

QString label(GridMode member)
{
    return textsOf(gridModeTexts, member).label.toString();
}

QString rule(GridMode member)
{
    return textsOf(gridModeTexts, member).rule.toString();
}

QString memberName(GridMode member)
{
    return textsOf(gridModeTexts, member).name.toString();
}
