/*
 * Finds the name, label and rule of a grid twist by indexing one constant table with the enum
 * value. A twist added or moved in the enum needs the same change here, as the lookup checks no
 * bounds.
 */
#include "games/levels/grid_twist.h"

#include "games/levels/level_enum_texts.h"

namespace {

constexpr LevelEnumTexts texts[] = {
    {u"decoy", u"Decoy flash", u"Decoy flash: other tiles flash orange after the pattern. Ignore them."},
    {u"rotate", u"Turning grid", u"Turning grid: the grid turns a quarter after the pattern. Follow your tiles."},
    {u"twoColour", u"Two colours",
        u"Two colours: tiles light up in two colours. Remember both; you are told which to tap."},
};

} // namespace

QString label(GridTwist member)
{
    return textsOf(texts, member).label.toString();
}

QString rule(GridTwist member)
{
    return textsOf(texts, member).rule.toString();
}

QString memberName(GridTwist member)
{
    return textsOf(texts, member).name.toString();
}
