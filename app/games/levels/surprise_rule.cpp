/*
 * Words the intro line for surprise twists: a count of 1 has its own sentence, while a higher one
 * is inserted as a number into the double-surprise text.
 */
#include "games/levels/surprise_rule.h"

using namespace Qt::StringLiterals;

QString trySurpriseRule(int surpriseCount)
{
    return surpriseCount == 1 ? u"Surprise twist: every try brings a random one you have already met."_s
                              : u"Double surprise: every try brings %1 random twists at once."_s.arg(surpriseCount);
}
