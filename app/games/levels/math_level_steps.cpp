// The worked explanations of MathLevel: each shows its strategy on the question's own numbers.
#include "games/levels/math_level.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Numbers become strings here because QString::arg reads a second int as a field width; with
// strings, one call fills the numbered places, repeats included.
QString stepNum(int value)
{
    return QString::number(value);
}

// The operator's opposite, for "then give back" lines.
QString opposite(const QString &op)
{
    // Callers pass "+" or the true minus sign "−", not a hyphen; whatever is not "+" counts as
    // minus.
    return op == u"+"_s ? u"−"_s : u"+"_s;
}

int apply(int left, const QString &op, int right)
{
    return op == u"+"_s ? left + right : left - right;
}

} // namespace

// Picks a strategy from the ones digits and returns its title and worked lines. The result is
// printed as passed in, not recomputed, so it must match left, op and right or the last line will
// contradict the ones before it.
MathLevel::Steps MathLevel::steps(MathKind kind, int left, const QString &op, int right, int result)
{
    const int d = left % 10;
    const int f = right % 10;
    const QString L = stepNum(left);
    const QString R = stepNum(right);
    const QString A = stepNum(result);
    switch (kind) {
    case MathKind::add1: {
        // Tested first, so 8 + 8 is taught as a double and not as making 10.
        if (left == right) {
            return {u"Doubles"_s, u"Double %1: %1 + %1 = %2."_s.arg(L, A)};
        }
        const int big = std::max(left, right);
        const int small = std::min(left, right);
        // 5 + 8 has big 8 and small 5: 2 moves over to make 10 and 3 is left, giving 13. A sum of
        // exactly 10 counts on instead.
        if (result > 10) {
            return {u"Make 10"_s,
                u"Take %1 from the %2 to make 10:\n%3 + %1 = 10, then 10 + %4 = %5."_s.arg(
                    stepNum(10 - big), stepNum(small), stepNum(big), stepNum(small + big - 10), A)};
        }
        return {u"Count on"_s, u"Start at %1 and count on %2: %3."_s.arg(stepNum(big), stepNum(small), A)};
    }
    case MathKind::sub1:
        // Holds when the subtraction crosses 10: 13 − 5 goes 13 − 3 = 10, then 10 − 2 = 8.
        // Otherwise, as in 17 − 5, the missing addend is asked for.
        if (left > 10 && left - 10 < right) {
            return {u"Back to 10"_s,
                u"%1 − %2 = 10\n10 − %3 = %4."_s.arg(L, stepNum(left - 10), stepNum(right - left + 10), A)};
        }
        return {u"Think addition"_s, u"%1 + ? = %2\n%1 + %3 = %2, so the answer is %3."_s.arg(R, L, A)};
    case MathKind::add2:
        // No carry: 42 + 5 uses 2 + 5 = 7 to reach 47.
        if (d == 0 || d + right < 10) {
            return {
                u"Add the ones"_s, u"%1 + %2 = %3, so %4 + %2 = %5."_s.arg(stepNum(d), R, stepNum(d + right), L, A)};
        }
        if (d + right == 10) {
            return {u"Make the next ten"_s, u"%1 + %2 = 10, so %3 + %2 = %4."_s.arg(stepNum(d), R, L, A)};
        }
        // The ones pass 10, so right is split at the next ten: 47 + 5 becomes 47 + 3 = 50, then 50
        // + 2 = 52.
        return {u"To the next ten"_s,
            u"%1 + %2 = %3\n%3 + %4 = %5."_s.arg(
                L, stepNum(10 - d), stepNum(left - d + 10), stepNum(d + right - 10), A)};
    case MathKind::sub2:
        if (right <= d) {
            return {
                u"Take the ones"_s, u"%1 − %2 = %3, so %4 − %2 = %5."_s.arg(stepNum(d), R, stepNum(d - right), L, A)};
        }
        // Needs its own case, since going back to the ten would start with a pointless "− 0". For
        // 40 − 6 the text uses 10 − 6 = 4 to reach 34.
        if (d == 0) {
            return {u"Take from the ten"_s, u"10 − %1 = %2, so %3 − %1 = %4."_s.arg(R, stepNum(10 - right), L, A)};
        }
        // Here 0 < d < right, so both parts are above zero: 43 − 5 becomes 43 − 3 = 40, then 40 −
        // 2 = 38.
        return {u"Back to the ten"_s,
            u"%1 − %2 = %3\n%3 − %4 = %5."_s.arg(L, stepNum(d), stepNum(left - d), stepNum(right - d), A)};
    case MathKind::table:
        return tableSteps(left, right, result);
    case MathKind::div:
        return {u"Think times table"_s, u"%1 × ? = %2\n%1 × %3 = %2, so the answer is %3."_s.arg(R, L, A)};
    case MathKind::add22: {
        // With ones of at most 6 the second sum stays at 12 or less: 34 + 25 gives 50 and 9, then
        // 59.
        if (f <= 6 && d <= 6) {
            const int tens = left + right - d - f;
            return {u"Tens, then ones"_s,
                u"%1 + %2 = %3 and %4 + %5 = %6\n%3 + %6 = %7."_s.arg(
                    stepNum(left - d), stepNum(right - f), stepNum(tens), stepNum(d), stepNum(f), stepNum(d + f), A)};
        }
        // At least one number ends in 7, 8 or 9 here. That one is rounded, right being preferred
        // when both do: 47 + 25 becomes 25 + 50 = 75, then − 3 = 72.
        const int h = f >= 7 ? right : left;
        const int o = f >= 7 ? left : right;
        const int up = h - h % 10 + 10;
        return {u"Round and adjust"_s,
            u"%1 is close to %2:\n%3 + %2 = %4, then − %5 = %6."_s.arg(
                stepNum(h), stepNum(up), stepNum(o), stepNum(o + up), stepNum(up - h), A)};
    }
    case MathKind::sub22:
        if (f == 0) {
            return {u"Take the tens"_s, u"%1 − %2 = %3."_s.arg(L, R, A)};
        }
        // Splits right alone, so left's ones may be smaller: 72 − 34 goes 72 − 30 = 42, then 42 −
        // 4 = 38.
        if (f <= 6) {
            return {u"Tens, then ones"_s,
                u"%1 − %2 = %3\n%3 − %4 = %5."_s.arg(L, stepNum(right - f), stepNum(left - right + f), stepNum(f), A)};
        }
        // Rounding up takes away too much, so the excess is added back: 72 − 38 becomes 72 − 40 =
        // 32, then 32 + 2 = 34.
        return {u"Round and adjust"_s,
            u"Take away %1, then give back %2:\n%3 − %1 = %4, %4 + %2 = %5."_s.arg(
                stepNum(right - f + 10), stepNum(10 - f), L, stepNum(left - right + f - 10), A)};
    case MathKind::mul21:
        // Comes before the tests on left's digits, so 38 × 5 is half of 380 and not a split.
        if (right == 5) {
            return {u"Half of × 10"_s, u"%1 × 10 = %2\nHalf of %2 = %3."_s.arg(L, stepNum(10 * left), A)};
        }
        // The division by 10 is exact because left ends in 0: 40 × 6 shows 4 × 6 = 24, then 240.
        if (d == 0) {
            return {u"Times the tens"_s,
                u"%1 × %2 = %3, then add a 0: %4."_s.arg(stepNum(left / 10), R, stepNum(right * left / 10), A)};
        }
        if (d <= 7) {
            return {u"Split the tens"_s,
                u"%1 × %2 = %3 and %4 × %2 = %5\n%3 + %5 = %6."_s.arg(
                    stepNum(left - d), R, stepNum(right * (left - d)), stepNum(d), stepNum(right * d), A)};
        }
        // Left ends in 8 or 9, so few multiples come off: 38 × 6 is 40 × 6 = 240, less 2 × 6 = 12,
        // which is 228.
        return {u"Round and adjust"_s,
            u"%1 × %2 = %3\nTake away %4 × %2 = %5: %3 − %5 = %6."_s.arg(stepNum(left - d + 10), R,
                stepNum(right * (left - d + 10)), stepNum(10 - d), stepNum((10 - d) * right), A)};
    case MathKind::big: {
        if (f <= 7) {
            QStringList lines;
            int s = left;
            // The three parts add up to right, so the last running total equals the result. For
            // 468 + 275 they are 200, 70 and 5, giving 668, 738 and 743.
            for (const int part : {right - right % 100, right % 100 - f, f}) {
                // Zero parts get no line; 300 yields a single step.
                if (part != 0) {
                    const int t = apply(s, op, part);
                    lines.append(u"%1 %2 %3 = %4"_s.arg(stepNum(s), op, stepNum(part), stepNum(t)));
                    s = t;
                }
            }
            return {u"Hundreds, tens, ones"_s, lines.join(u'\n') + u'.'};
        }
        // Right ends in 8 or 9. The correction runs against op: 468 + 198 is 668 and then − 2,
        // while 468 − 198 is 268 and then + 2.
        const int rounded = right - f + 10;
        return {u"Round and adjust"_s,
            u"%1 %2 %3 = %4\nThen %5 %6: %7."_s.arg(
                L, op, stepNum(rounded), stepNum(apply(left, op, rounded)), opposite(op), stepNum(10 - f), A)};
    }
    case MathKind::mul22:
        // Must precede the f > 0 test, which 11 would also pass.
        if (right == 11) {
            return {u"× 10 plus once"_s, u"%1 × 10 = %2\n%2 + %1 = %3."_s.arg(L, stepNum(10 * left), A)};
        }
        // 34 × 12 splits into 34 × 10 = 340 and 34 × 2 = 68, then 408.
        if (f > 0) {
            return {u"Split one number"_s,
                u"%1 × %2 = %3 and %1 × %4 = %5\n%3 + %5 = %6."_s.arg(
                    L, stepNum(right - f), stepNum(left * (right - f)), stepNum(f), stepNum(left * f), A)};
        }
        return {u"Times the tens"_s,
            u"%1 × %2 = %3, then add a 0: %4."_s.arg(L, stepNum(right / 10), stepNum(left * right / 10), A)};
    // These kinds have no worked text here and fall through to the empty Steps below.
    case MathKind::order:
    case MathKind::percent:
    case MathKind::squares:
        break;
    }
    return {};
}

// Explains a product through one factor, the anchor, whose trick is then applied to the other
// factor x. One of the two must be from 2 to 9 for an anchor to be found.
MathLevel::Steps MathLevel::tableSteps(int left, int right, int result)
{
    int anchor = 0;
    // The list is a preference order, not a numeric one, and the first match wins: 8 × 6 is
    // anchored on 8, so 6 is doubled to 12, 24 and 48.
    for (const int candidate : {5, 9, 2, 4, 8, 6, 3, 7}) {
        if (candidate == left || candidate == right) {
            anchor = candidate;
            break;
        }
    }
    // With equal factors either choice gives the same x.
    const int x = left == anchor ? right : left;
    const QString X = stepNum(x);
    const QString A = stepNum(result);
    switch (anchor) {
    case 2:
        return {u"Double it"_s, u"× 2 is double:\n%1 + %1 = %2."_s.arg(X, A)};
    case 3:
        return {u"Double, add one more"_s, u"%1 × 2 = %2\n%2 + %1 = %3."_s.arg(X, stepNum(2 * x), A)};
    case 4:
        return {u"Double, then double"_s, u"%1 × 2 = %2\n%2 × 2 = %3."_s.arg(X, stepNum(2 * x), A)};
    case 5:
        return {u"Half of × 10"_s, u"%1 × 10 = %2\nHalf of %2 = %3."_s.arg(X, stepNum(10 * x), A)};
    case 6:
        return {u"× 5, add one more"_s, u"%1 × 5 = %2\n%2 + %1 = %3."_s.arg(X, stepNum(5 * x), A)};
    // Last in the preference order, so 7 × 7 lands here but 7 × 3 is explained by tripling 7.
    case 7:
        return {u"× 5 plus × 2"_s,
            u"%1 × 5 = %2 and %1 × 2 = %3\n%2 + %3 = %4."_s.arg(X, stepNum(5 * x), stepNum(2 * x), A)};
    case 8:
        return {u"Double three times"_s, u"%1 → %2 → %3 → %4."_s.arg(X, stepNum(2 * x), stepNum(4 * x), A)};
    // Handles anchor 9: 7 × 9 is 70 − 7 = 63.
    default:
        return {u"× 10, take one away"_s, u"%1 × 10 = %2\n%2 − %1 = %3."_s.arg(X, stepNum(10 * x), A)};
    }
}
