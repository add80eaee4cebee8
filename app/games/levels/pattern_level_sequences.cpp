// The sequence generators of PatternLevel: each kind draws its parameters in a fixed order and
// lists its decoy rules, of which the first two that differ from the row are kept.
#include "games/levels/level_random.h"
#include "games/levels/pattern_level.h"

using namespace Qt::StringLiterals;

namespace {

QString seqNum(qint64 value)
{
    return QString::number(value);
}

// Positions count from 0, so the step into the second term is an odd one. Kinds that take turns
// therefore use their "odd" step first.
bool odd(qsizetype position)
{
    return position % 2 == 1;
}

qint64 power(qint64 base, int exponent)
{
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

// Built by joining: QString::arg would read a "²" after a placeholder as a digit of its number.
QString powersRule(const QString &name, qint64 from, const QString &exponent)
{
    // "Square", 3 and "²" give "Square numbers, 3² onwards".
    return name + u" numbers, "_s + seqNum(from) + exponent + u" onwards"_s;
}

QString interleaveRule(qint64 up, qint64 down)
{
    return u"Two patterns take turns, one going up by %1 and one going down by %2"_s.arg(seqNum(up), seqNum(down));
}

} // namespace

int PatternLevel::n(LevelRandom &random, int lo, int hi)
{
    // Both ends are included: lo 2 and hi 4 draw from three values, 2, 3 and 4.
    return lo + random.below(hi - lo + 1);
}

// Grows the seed to n terms. The callback gets the terms so far and the index about to be filled;
// with an empty seed it must work from the index alone, because there is no last term to read.
QList<qint64> PatternLevel::build(const QList<qint64> &seed, int n, const Next &next)
{
    QList<qint64> terms = seed;
    while (terms.size() < n) {
        terms.append(next(terms, terms.size()));
    }
    return terms;
}

bool PatternLevel::same(const QList<qint64> &a, const QList<qint64> &b)
{
    return a == b;
}

// Drops decoys that produce the row's own terms, since such a rule would be a right answer marked
// wrong. The first two left are kept, so the order of the list is a ranking and a third entry is a
// spare. Kinds that list just two decoys lose the rule check if either one matches.
PatternRow PatternLevel::row(
    const QList<qint64> &values, const QString &rule, const QList<PatternDecoy> &decoys, bool letters)
{
    PatternRow result;
    result.values = values;
    result.ruleText = rule;
    result.letters = letters;
    for (const PatternDecoy &decoy : decoys) {
        if (result.decoys.size() == 2) {
            break;
        }
        if (!same(decoy.values, values)) {
            result.decoys.append(decoy);
        }
    }
    return result;
}

// Here n is the full length, blanks included. Each case draws its parameters, builds the row and
// builds every decoy at the same length, because row() compares whole lists and lists of unequal
// length would always count as different.
PatternRow PatternLevel::make(LevelRandom &random, PatternKind kind, int n)
{
    // A negative step serves the "take away" kinds.
    const auto adding
        = [](qint64 step) { return [step](const QList<qint64> &t, qsizetype) { return t.last() + step; }; };
    const auto multiplying
        = [](qint64 factor) { return [factor](const QList<qint64> &t, qsizetype) { return t.last() * factor; }; };
    // Reads two terms back, so its seed must hold two terms.
    const auto sumOfTwo = [](qint64 extra) {
        return [extra](const QList<qint64> &t, qsizetype i) { return t.at(i - 1) + t.at(i - 2) + extra; };
    };
    // Term i is (from + i) to the exponent: from 3 with exponent 2 gives 9, 16, 25.
    const auto powers = [n](qint64 from, int exponent) {
        return build({}, n, [from, exponent](const QList<qint64> &, qsizetype i) { return power(from + i, exponent); });
    };

    switch (kind) {
    case PatternKind::add:
    case PatternKind::oddOne: {
        // A step of at least 2 leaves room between neighbours, which oddOne() relies on when it
        // shifts a term by 1. With s = 3 and first = 5 the row is 5, 8, 11, 14; the first decoy
        // gives 5, 9, 13 and the growing gap 5, 8, 12, 17.
        const qint64 s = 2 + random.below(8);
        const qint64 first = 1 + random.below(20);
        return row(build({first}, n, adding(s)), u"Add %1 each time:"_s.arg(seqNum(s)),
            {
                {u"Add %1 each time"_s.arg(seqNum(s + 1)), build({first}, n, adding(s + 1))},
                {u"The gap grows by 1 each time (+%1, +%2, +%3 …)"_s.arg(seqNum(s), seqNum(s + 1), seqNum(s + 2)),
                    build({first}, n, [s](const QList<qint64> &t, qsizetype i) { return t.last() + s + i - 1; })},
                {u"Multiply by 2 each time"_s, build({first}, n, multiplying(2))},
            });
    }
    case PatternKind::sub: {
        const qint64 s = 2 + random.below(8);
        // The s * n part pays for all the steps, so the last term is at least s + 5. With s = 4, n
        // = 6 and a draw of 0, the row runs 29, 25, 21, 17, 13, 9.
        const qint64 first = s * n + random.below(36) + 5;
        return row(build({first}, n, adding(-s)), u"Take away %1 each time:"_s.arg(seqNum(s)),
            {
                {u"Take away %1 each time"_s.arg(seqNum(s + 1)), build({first}, n, adding(-(s + 1)))},
                {u"Take away %1, then %2, taking turns"_s.arg(seqNum(s), seqNum(s + 1)),
                    build({first}, n,
                        [s](const QList<qint64> &t, qsizetype i) { return t.last() - (odd(i) ? s : s + 1); })},
                {u"Take away %1 each time"_s.arg(seqNum(s - 1)), build({first}, n, adding(-(s - 1)))},
            });
    }
    case PatternKind::mul: {
        const bool two = random.coin();
        const qint64 m = two ? 2 : 3;
        // Tripling grows faster, so it starts from 1 to 3 instead of 1 to 5. At six terms the
        // largest values are 3 * 243 = 729 and 5 * 32 = 160.
        const qint64 first = two ? 1 + random.below(5) : 1 + random.below(3);
        // The adding decoy uses the first gap, so it agrees on two terms before it parts: 3, 9, 27
        // against 3, 9, 15.
        return row(build({first}, n, multiplying(m)), u"Multiply by %1 each time:"_s.arg(seqNum(m)),
            {
                {u"Multiply by %1 each time"_s.arg(seqNum(two ? 3 : 2)), build({first}, n, multiplying(two ? 3 : 2))},
                {u"Multiply by %1, then add 1"_s.arg(seqNum(m)),
                    build({first}, n, [m](const QList<qint64> &t, qsizetype) { return t.last() * m + 1; })},
                {u"Add %1 each time"_s.arg(seqNum(first * (m - 1))), build({first}, n, adding(first * (m - 1)))},
            });
    }
    case PatternKind::alt: {
        const qint64 s1 = 1 + random.below(6);
        qint64 s2 = 2 + random.below(8);
        // Equal steps would make this a plain "add" row, and the swapped decoy would be identical
        // to it. A draw of 4 and 4 becomes 4 and 5.
        if (s2 == s1) {
            s2 += 1;
        }
        const qint64 first = 1 + random.below(15);
        const auto turns = [](qint64 oddStep, qint64 evenStep) {
            return [oddStep, evenStep](
                       const QList<qint64> &t, qsizetype i) { return t.last() + (odd(i) ? oddStep : evenStep); };
        };
        // Steps 2 and 5 from 3 give 3, 5, 10, 12, 17; the swapped decoy gives 3, 8, 10, 15, 17 and
        // meets the row again at every second term.
        return row(build({first}, n, turns(s1, s2)), u"Add %1, then %2, taking turns:"_s.arg(seqNum(s1), seqNum(s2)),
            {
                {u"Add %1, then %2, taking turns"_s.arg(seqNum(s2), seqNum(s1)), build({first}, n, turns(s2, s1))},
                {u"Add %1 each time"_s.arg(seqNum(s1)), build({first}, n, adding(s1))},
                {u"Add %1 each time"_s.arg(seqNum(s2)), build({first}, n, adding(s2))},
            });
    }
    case PatternKind::squares: {
        const qint64 c = 1 + random.below(7);
        // 2 * c + 1 is the gap between c² and the next square, so that decoy matches the first two
        // terms. For c = 3 the row is 9, 16, 25 and the decoy 9, 16, 23.
        return row(powers(c, 2), powersRule(u"Square"_s, c, u"²"_s) + u':',
            {
                {u"Add %1 each time"_s.arg(seqNum(2 * c + 1)), build({c * c}, n, adding(2 * c + 1))},
                {u"Multiply by 2 each time"_s, build({c * c}, n, multiplying(2))},
                {powersRule(u"Cube"_s, c, u"³"_s), powers(c, 3)},
            });
    }
    case PatternKind::growing: {
        const qint64 g = 1 + random.below(4);
        const qint64 d = 1 + random.below(3);
        const qint64 first = 1 + random.below(10);
        const auto growingBy = [g](qint64 step) {
            // The step into position 1 is exactly g, and each later one is larger by step. With
            // first = 4, g = 2 and a growth of 3 the row is 4, 6, 11, 19.
            return [g, step](const QList<qint64> &t, qsizetype i) { return t.last() + g + (i - 1) * step; };
        };
        // All three decoys share the first two terms with the row, so the rule can only be told
        // from the third term on.
        return row(build({first}, n, growingBy(d)),
            u"The gap grows by %1 each time (+%2, +%3, +%4 …):"_s.arg(
                seqNum(d), seqNum(g), seqNum(g + d), seqNum(g + 2 * d)),
            {
                {u"The gap grows by %1 each time (+%2, +%3, +%4 …)"_s.arg(
                     seqNum(d + 1), seqNum(g), seqNum(g + d + 1), seqNum(g + 2 * d + 2)),
                    build({first}, n, growingBy(d + 1))},
                {u"Add %1 each time"_s.arg(seqNum(g)), build({first}, n, adding(g))},
                {u"Add the two numbers before"_s, build({first, first + g}, n, sumOfTwo(0))},
            });
    }
    case PatternKind::letters: {
        const qint64 s = 1 + random.below(3);
        // Limits the start so that the last letter is Z at most. For s = 3 and n = 6 the bound is
        // 11, so the start is at most 10 and the last term 10 + 15 = 25. The bound must stay
        // positive, which holds for s = 3 up to nine terms.
        const qint64 first = random.below(static_cast<int>(26 - s * (n - 1)));
        // The closing true makes show() and near() treat the values as letters.
        return row(build({first}, n, adding(s)),
            s == 1 ? u"Next letter each time:"_s : u"Move %1 letters on each time:"_s.arg(seqNum(s)),
            {
                {u"Move %1 letters on each time"_s.arg(seqNum(s + 1)), build({first}, n, adding(s + 1))},
                {u"Move %1, then %2 letters on, taking turns"_s.arg(seqNum(s), seqNum(s + 1)),
                    build({first}, n,
                        [s](const QList<qint64> &t, qsizetype i) { return t.last() + (odd(i) ? s : s + 1); })},
            },
            true);
    }
    case PatternKind::fib: {
        const qint64 a = 1 + random.below(5);
        const qint64 b = 1 + random.below(6);
        // Two seeds are needed because the rule looks two terms back. 2 and 5 give 2, 5, 7, 12,
        // 19, and the "add 1" decoy gives 2, 5, 8, 14, 23.
        return row(build({a, b}, n, sumOfTwo(0)), u"Add the two numbers before:"_s,
            {
                {u"Add the two numbers before, then add 1"_s, build({a, b}, n, sumOfTwo(1))},
                {u"Double the number before"_s, build({a}, n, multiplying(2))},
                {u"Multiply the two numbers before"_s,
                    build({a, b}, n, [](const QList<qint64> &t, qsizetype i) { return t.at(i - 1) * t.at(i - 2); })},
            });
    }
    case PatternKind::interleave: {
        const qint64 u = 1 + random.below(10);
        const qint64 p = 2 + random.below(4);
        const qint64 q = 2 + random.below(5);
        // The falling half starts above q * n but takes only about n / 2 steps, so it stays
        // positive, even in the decoy that falls by q + 1.
        const qint64 w = q * n + random.below(21) + 10;
        const auto woven = [u, w, n](qint64 up, qint64 down) {
            return build({}, n, [u, w, up, down](const QList<qint64> &, qsizetype i) {
                // Even positions rise from u and odd ones fall from w. Multiplying before halving
                // is exact, because the index used is even in both branches. With u = 4, w = 30,
                // up 3 and down 2 the row is 4, 30, 7, 28, 10, 26.
                return odd(i) ? w - down * (i - 1) / 2 : u + up * i / 2;
            });
        };
        return row(woven(p, q), interleaveRule(p, q) + u':',
            {
                {interleaveRule(p + 1, q), woven(p + 1, q)},
                {interleaveRule(p, q + 1), woven(p, q + 1)},
            });
    }
    case PatternKind::mulAdd: {
        const qint64 k = 1 + random.below(3);
        const qint64 first = 1 + random.below(4);
        const auto doubleAdd
            = [](qint64 extra) { return [extra](const QList<qint64> &t, qsizetype) { return t.last() * 2 + extra; }; };
        // From 2 with k = 3 the row is 2, 7, 17, 37, and the k + 1 decoy gives 2, 8, 20, 44.
        return row(build({first}, n, doubleAdd(k)), u"Multiply by 2, then add %1:"_s.arg(seqNum(k)),
            {
                {u"Multiply by 2, then add %1"_s.arg(seqNum(k + 1)), build({first}, n, doubleAdd(k + 1))},
                {u"Multiply by 2 each time"_s, build({first}, n, multiplying(2))},
                {u"Multiply by 3 each time"_s, build({first}, n, multiplying(3))},
            });
    }
    case PatternKind::divide: {
        // Rows longer than six terms always halve, which limits the starting number. The coin is
        // not tossed then, so fewer random draws are used.
        const qint64 v = n > 6 ? 2 : (random.coin() ? 3 : 2);
        // Built backwards from a last term of 1 to 5, so every division is exact. With v = 3, n =
        // 5 and a last term of 2, the start is 2 * 81 = 162 and the row 162, 54, 18, 6, 2.
        const qint64 first = (1 + random.below(5)) * power(v, n - 1);
        const qint64 other = v == 2 ? 3 : 2;
        const auto dividing
            = [](qint64 by) { return [by](const QList<qint64> &t, qsizetype) { return t.last() / by; }; };
        // Dividing by the other number may round down, as in 162, 81, 40, which does no harm to a
        // list that is compared by same().
        return row(build({first}, n, dividing(v)), u"Divide by %1 each time:"_s.arg(seqNum(v)),
            {
                {u"Divide by %1 each time"_s.arg(seqNum(other)), build({first}, n, dividing(other))},
                {u"Take away %1 each time"_s.arg(seqNum(first - first / v)),
                    build({first}, n, adding(-(first - first / v)))},
            });
    }
    case PatternKind::cubes: {
        const qint64 c = 1 + random.below(4);
        const qint64 cube = c * c * c;
        // The adding decoy uses the first gap: for c = 2 the row is 8, 27, 64 and the decoy adds
        // 19 to give 8, 27, 46.
        return row(powers(c, 3), powersRule(u"Cube"_s, c, u"³"_s) + u':',
            {
                {u"Add %1 each time"_s.arg(seqNum((c + 1) * (c + 1) * (c + 1) - cube)),
                    build({cube}, n, adding((c + 1) * (c + 1) * (c + 1) - cube))},
                {u"Multiply by 2 each time"_s, build({cube}, n, multiplying(2))},
                {powersRule(u"Square"_s, c, u"²"_s), powers(c, 2)},
            });
    }
    case PatternKind::mixedOps: {
        const qint64 k = 1 + random.below(4);
        // Starting above k makes the row climb, since doubling x and taking k away gains x - k. A
        // start of exactly k would just repeat k, 2k. The class name is needed because the
        // parameter n hides the function.
        const qint64 first = PatternLevel::n(random, static_cast<int>(k + 1), static_cast<int>(k + 6));
        const auto takingTurns = [](qint64 change) {
            return [change](const QList<qint64> &t, qsizetype i) { return odd(i) ? t.last() * 2 : t.last() + change; };
        };
        // From 5 with k = 3 the row is 5, 10, 7, 14, 11, 22. Both decoys double first as well, so
        // they differ only from the third term on.
        return row(build({first}, n, takingTurns(-k)),
            u"Multiply by 2, then take away %1, taking turns:"_s.arg(seqNum(k)),
            {
                {u"Multiply by 2, then take away %1, taking turns"_s.arg(seqNum(k + 1)),
                    build({first}, n, takingTurns(-(k + 1)))},
                {u"Multiply by 2, then add %1, taking turns"_s.arg(seqNum(k)), build({first}, n, takingTurns(k))},
            });
    }
    }
    // Reached only by a value outside the enumeration; the row is then empty.
    return {};
}
