/*
 * Supplies the label, intro rule and member name of a recall mode from one constant table, which
 * its three functions read through textsOf().
 */
#include "games/levels/recall_mode.h"

#include "games/levels/level_enum_texts.h"

namespace {

// Rows stand in the order of the enum, words, pictures, lookalike, and a new mode needs its row at
// the matching place.
constexpr LevelEnumTexts recallModeTexts[] = {
    {u"words", u"Words", u""},
    {u"pictures", u"Pictures", u"Pictures: remember the pictures, then pick them out."},
    {u"lookalike", u"Look-alike words", u"Look-alikes: the wrong words look like the right ones. Read carefully."},
};

} // namespace

QString label(RecallMode member)
{
    return textsOf(recallModeTexts, member).label.toString();
}

QString rule(RecallMode member)
{
    return textsOf(recallModeTexts, member).rule.toString();
}

QString memberName(RecallMode member)
{
    return textsOf(recallModeTexts, member).name.toString();
}
