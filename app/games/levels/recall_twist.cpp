/*
 * Supplies the label, intro rule and member name of a recall twist from one constant table, which
 * its three functions read through textsOf().
 */
#include "games/levels/recall_twist.h"

#include "games/levels/level_enum_texts.h"

namespace {

// Rows stand in the order of the enum, oneByOne, inOrder, interference. Unlike the plain words
// mode, every twist has a rule text.
constexpr LevelEnumTexts recallTwistTexts[] = {
    {u"oneByOne", u"One at a time", u"One at a time: each one shows on its own, then is gone."},
    {u"inOrder", u"In order", u"In order: pick them in the order you saw them. Right one, wrong place: half a miss."},
    {u"interference", u"Distraction", u"Distraction: answer a quick sum before you pick."},
};

} // namespace

QString label(RecallTwist member)
{
    return textsOf(recallTwistTexts, member).label.toString();
}

QString rule(RecallTwist member)
{
    return textsOf(recallTwistTexts, member).rule.toString();
}

QString memberName(RecallTwist member)
{
    return textsOf(recallTwistTexts, member).name.toString();
}
