/*
 * Turns a number of misses into stars and words the same rule for the player. The texts take their
 * limits from the two allowance methods that starsFor uses, so the shown goals and the scoring
 * agree.
 */
#include "models/miss_stars.h"

#include <algorithm>
#include <cmath>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

QString missText(int count)
{
    return count == 1 ? u"1 miss"_s : QString::number(count) + u" misses"_s;
}

} // namespace

int MissStars::twoStarAllowance(int items) const
{
    // The division drops the fraction: 25 items at 10 percent give 250 / 100 = 2. The minimum
    // keeps two stars within reach after one miss on short rounds.
    return std::max(1, items * m_twoStarPercent / 100);
}

int MissStars::clearAllowance(int items) const
{
    return std::max(2, items * m_clearPercent / 100);
}

int MissStars::starsFor(int items, double misses) const
{
    // Tested from best to worst, so the first limit that holds decides. Misses may be fractional:
    // with an allowance of 2, 2.5 no longer earns two stars.
    if (misses <= 0)
        return 3;
    if (misses <= twoStarAllowance(items))
        return 2;
    if (misses <= clearAllowance(items))
        return 1;
    return 0;
}

QString MissStars::requirement(int items) const
{
    return u"At most "_s + missText(clearAllowance(items));
}

std::optional<QString> MissStars::nextStarHint(int stars, int items) const
{
    if (stars == 1)
        return u"2 stars: up to "_s + missText(twoStarAllowance(items));
    if (stars == 2)
        return u"3 stars: no misses"_s;
    return std::nullopt;
}

QString MissStars::goals(int items) const
{
    return u"Clear: up to "_s + missText(clearAllowance(items)) + u" · 2 stars: up to "_s
        + missText(twoStarAllowance(items)) + u" · 3 stars: no misses"_s;
}

QString MissStars::describe(double misses)
{
    if (misses <= 0)
        return u"No misses"_s;
    if (misses == 1)
        return u"1 miss"_s;
    // Whole numbers are printed as integers, so that large ones do not turn into exponent form;
    // the bound keeps the conversion within qint64. 2.5 gives "2.5 misses".
    const bool whole = misses == std::trunc(misses) && misses < 1e15;
    const QString count
        = whole ? QString::number(qint64(misses)) : QString::number(misses, 'g', QLocale::FloatingPointShortest);
    return count + u" misses"_s;
}
