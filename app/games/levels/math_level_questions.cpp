// The question generators of MathLevel. Draws follow a fixed order, so a scripted source gives a
// known question.
#include "games/levels/level_random.h"
#include "games/levels/math_level.h"

using namespace Qt::StringLiterals;

namespace {

// These signs are not only printed: the arithmetic below is chosen by comparing an operand set's
// sign with them.
const QString plus = u"+"_s;
const QString minus = u"−"_s; // U+2212
const QString times = u"×"_s;
const QString divided = u"÷"_s;

QString num(int value)
{
    return QString::number(value);
}

// Once drawOperands returns, left, op, right and result form a true equation for the plain kinds.
struct Operands
{
    int left = 0;
    QString op;
    int right = 0;
    int result = 0;
};

// L, R and A of the eleven plain kinds, drawn in the order the kinds' rules list them.
Operands drawOperands(LevelRandom &random, MathKind kind)
{
    Operands o;
    // Sums and products draw both operands. Subtraction and division draw the right operand and
    // the result, and the left one is derived below, so answers are never negative or fractional.
    switch (kind) {
    case MathKind::add1:
        o.left = 2 + random.below(8);
        o.right = 2 + random.below(8);
        o.op = plus;
        break;
    case MathKind::sub1:
        o.right = 2 + random.below(8);
        o.result = 1 + random.below(9);
        o.op = minus;
        break;
    case MathKind::add2:
        // Left is 12 to 89 and right 2 to 9, which keeps the sum at 98 or less.
        o.left = 12 + random.below(78);
        o.right = 2 + random.below(8);
        o.op = plus;
        break;
    case MathKind::sub2:
        o.right = 2 + random.below(8);
        o.result = 10 + random.below(71);
        o.op = minus;
        break;
    case MathKind::table:
        o.left = 2 + random.below(8);
        o.right = 2 + random.below(8);
        o.op = times;
        break;
    case MathKind::div:
        o.right = 2 + random.below(8);
        o.result = 2 + random.below(8);
        o.op = divided;
        break;
    case MathKind::add22:
        o.left = 11 + random.below(79);
        o.right = 11 + random.below(79);
        o.op = plus;
        break;
    case MathKind::sub22:
        o.right = 11 + random.below(49);
        o.result = 11 + random.below(39);
        o.op = minus;
        break;
    case MathKind::mul21:
        o.left = 12 + random.below(38);
        o.right = 3 + random.below(7);
        o.op = times;
        break;
    case MathKind::big:
        // Both forms stay within three digits: the largest sum is 799 + 199 = 998, and the largest
        // left side of a subtraction is 299 + 599 = 898.
        if (random.coin()) {
            o.left = 120 + random.below(680);
            o.right = 25 + random.below(175);
            o.op = plus;
        } else {
            o.right = 25 + random.below(275);
            o.result = 100 + random.below(500);
            o.op = minus;
        }
        break;
    case MathKind::mul22:
        o.left = 11 + random.below(29);
        o.right = 11 + random.below(19);
        o.op = times;
        break;
    // question() sends these kinds to their own generators before it gets here, so there is
    // nothing to draw.
    case MathKind::order:
    case MathKind::percent:
    case MathKind::squares:
        break;
    }
    // Fills in the number that wasn't drawn. For sub1, right 5 and result 8 give left 13; for div,
    // right 8 and result 7 give left 56.
    if (o.op == plus) {
        o.result = o.left + o.right;
    } else if (o.op == minus) {
        o.left = o.right + o.result;
    } else if (o.op == times) {
        o.result = o.left * o.right;
    } else {
        o.left = o.right * o.result;
    }
    return o;
}

// The inverse sum that finds the hidden right operand.
QString workBack(const Operands &o)
{
    if (o.op == plus) {
        return u"%1 − %2 = %3"_s.arg(num(o.result), num(o.left), num(o.right));
    }
    // For subtraction and division the hidden number comes from left and result: 13 − ? = 8 is
    // solved by 13 − 8 = 5, and 56 ÷ ? = 7 by 56 ÷ 7 = 8.
    if (o.op == minus) {
        return u"%1 − %2 = %3"_s.arg(num(o.left), num(o.result), num(o.right));
    }
    if (o.op == times) {
        return u"%1 ÷ %2 = %3"_s.arg(num(o.result), num(o.left), num(o.right));
    }
    return u"%1 ÷ %2 = %3"_s.arg(num(o.left), num(o.result), num(o.right));
}

const QString findMissing = u"Find the missing number"_s;

// percent() picks an entry with below(5), so the length here and that number must change together.
const QList<int> &percentages()
{
    static const QList<int> list{10, 20, 25, 50, 75};
    return list;
}

} // namespace

// Both ends are included, so hi must not be less than lo: 1 and 5 give 1 + below(5), which is 1 to
// 5.
int MathLevel::n(LevelRandom &random, int lo, int hi)
{
    return lo + random.below(hi - lo + 1);
}

// Collects plausible wrong answers, each with the reason shown for it. For a positive value, those
// 1, 2 and 10 above it always remain, so the caller gets at least three.
OrderedTextMap MathLevel::near(LevelRandom &random, int value, int step)
{
    QList<std::pair<int, QString>> candidates{
        {value + 1, u"Off by 1: check the last step."_s},
        {value - 1, u"Off by 1: check the last step."_s},
        {value + 10, u"Off by 10: check the tens."_s},
        {value - 10, u"Off by 10: check the tens."_s},
    };
    // A step of 1 would only repeat the off-by-1 entries, and 0 means that the question has no
    // step.
    if (step >= 2) {
        candidates.append({value + step, u"One %1 too many."_s.arg(step)});
        candidates.append({value - step, u"One %1 too few."_s.arg(step)});
    }
    candidates.append({value + 2, u"Off by 2: check the ones."_s});
    const int tens = value / 10;
    const int ones = value % 10;
    // 47 offers 74. Equal digits are left out because swapping them gives the right answer again.
    if (value >= 10 && value <= 99 && tens != ones) {
        candidates.append({ones * 10 + tens, u"The digits are swapped."_s});
    }
    // Shuffling comes before the insertion because two reasons can claim one number: value 12 with
    // step 2 reaches 14 both as one step too many and as off by 2. The list has 5 to 8 entries, so
    // this takes 4 to 7 draws.
    random.shuffle(candidates);
    OrderedTextMap map;
    for (const auto &[candidate, reason] : candidates) {
        // Small values lose candidates here: 1 would otherwise offer 0 and −9.
        if (candidate > 0 && candidate != value) {
            map.insertIfAbsent(num(candidate), reason);
        }
    }
    return map;
}

// Makes one question of the given kind. Three kinds have generators of their own; the rest share
// drawOperands and differ only in their numbers, sign and explanation. With missing set, the right
// operand is hidden and becomes the answer.
QuizQuestion MathLevel::question(LevelRandom &random, MathKind kind, bool missing)
{
    switch (kind) {
    case MathKind::order:
        return order(random, missing);
    case MathKind::percent:
        return percent(random, missing);
    case MathKind::squares:
        return square(random, missing);
    default:
        break;
    }
    const Operands o = drawOperands(random, kind);
    QuizQuestion q;
    if (missing) {
        q.prompt = u"%1 %2 ? = %3"_s.arg(num(o.left), o.op, num(o.result));
        q.answer = num(o.right);
        q.whyWrong = near(random, o.right);
        q.instruction = findMissing;
        q.strategy = u"Work back"_s;
        q.explanation = u"Work back from %1:\n%2."_s.arg(num(o.result), workBack(o));
    } else {
        q.prompt = u"%1 %2 %3 = ?"_s.arg(num(o.left), o.op, num(o.right));
        q.answer = num(o.result);
        // Only a product passes a step, so its near misses include one group more or less: 34 × 6
        // = 204 also offers 210 and 198.
        q.whyWrong = near(random, o.result, o.op == times ? o.right : 0);
        const Steps worked = steps(kind, o.left, o.op, o.right, o.result);
        q.strategy = worked.strategy;
        q.explanation = worked.explanation;
    }
    q.options = options(random, q.answer, q.whyWrong.keys());
    return q;
}

QuizQuestion MathLevel::square(LevelRandom &random, bool missing)
{
    // The base runs from 11 to 25, so the squares run from 121 to 625.
    const int base = 11 + random.below(15);
    const int a = base * base;
    QuizQuestion q;
    if (missing) {
        q.prompt = u"?² = %1"_s.arg(a);
        q.answer = num(base);
        q.whyWrong = near(random, base);
        q.instruction = findMissing;
        q.strategy = u"Know your squares"_s;
        q.explanation = u"Which number times itself makes %1?\n%2 × %2 = %1, so the missing number is %2."_s.arg(
            num(a), num(base));
        q.options = options(random, q.answer, q.whyWrong.keys());
        return q;
    }
    // joined, not formatted: QString::arg would read the "²" after a placeholder as a digit
    q.prompt = num(base) + u"² = ?"_s;
    q.answer = num(a);
    // The typical mistakes go in before the near misses: for 13 they are 144, 196 and 26.
    q.whyWrong.insert(num((base - 1) * (base - 1)), u"That's "_s + num(base - 1) + u"²."_s);
    q.whyWrong.insert(num((base + 1) * (base + 1)), u"That's "_s + num(base + 1) + u"²."_s);
    q.whyWrong.insert(num(2 * base), u"That doubles %1. Squaring is %1 × %1."_s.arg(base));
    q.whyWrong.insertIfAbsent(near(random, a));
    const int t = base / 10;
    const int b = base % 10;
    // For 25, t is 2, so 2 × 3 = 6 with 25 written after it gives 625.
    if (b == 5) {
        q.strategy = u"Ends in 5"_s;
        q.explanation = u"Multiply %1 by the next number: %1 × %2 = %3\nThen write 25 after it: %4."_s.arg(
            num(t), num(t + 1), num(t * (t + 1)), num(a));
    } else if (b == 0) {
        // Within the range only 20 gets here: a / 100 is 4, which is 2 × 2, and two zeros make
        // 400.
        q.strategy = u"Times the tens"_s;
        q.explanation = u"%1 × %1 = %2, then add two 0s: %3."_s.arg(num(t), num(a / 100), num(a));
    } else {
        // c is the distance to the nearest ten, and base² equals (base − c) × (base + c) + c². For
        // 23, c is 3 and 20 × 26 + 9 = 529; for 18, c is 2 and 16 × 20 + 4 = 324.
        const int c = b <= 4 ? b : 10 - b;
        const int product = (base - c) * (base + c);
        q.strategy = u"Go to a round number"_s;
        q.explanation = u"Go %1 down and %1 up: %2 × %3 = %4\nThen add %1 × %1: %4 + %5 = %6."_s.arg(
            num(c), num(base - c), num(base + c), num(product), num(c * c), num(a));
    }
    QStringList keys = q.whyWrong.keys();
    // The typical mistakes were added in a fixed order, so the keys are mixed before options gets
    // them. These draws belong to the plain form only; the missing form has already returned.
    random.shuffle(keys);
    q.options = options(random, q.answer, keys);
    return q;
}

QuizQuestion MathLevel::percent(LevelRandom &random, bool missing)
{
    const int p = percentages().at(random.below(5));
    // Totals are multiples of 20 from 20 to 400, so each listed percentage gives a whole number,
    // as do the halves and quarters in the explanations: 75% of 20 is 15.
    const int total = 20 * (1 + random.below(20));
    const int c = total * p / 100;
    QList<int> others = percentages();
    others.removeOne(p);
    // Shuffled before the two forms part, so both make the same draws up to here.
    random.shuffle(others);
    QuizQuestion q;
    if (missing) {
        q.prompt = u"?% of %1 = %2"_s.arg(num(total), num(c));
        q.answer = num(p);
        // The wrong answers are the four other percentages, each explained by what it would really
        // give: for 25% of 80 = 20, the reason at 50 says that 50% of 80 is 40.
        for (int other : others) {
            q.whyWrong.insertIfAbsent(
                num(other), u"%1% of %2 is %3."_s.arg(num(other), num(total), num(total * other / 100)));
        }
        q.instruction = findMissing;
        q.strategy = u"Work back"_s;
        q.explanation = u"Work back from %1:\n%1 × 100 ÷ %2 = %3."_s.arg(num(c), num(total), num(p));
    } else {
        q.prompt = u"%1% of %2 = ?"_s.arg(num(p), num(total));
        q.answer = num(c);
        // Here the wrong answers are the amounts the other percentages give: 25% of 80 is 20,
        // against 8, 16, 40 and 60.
        for (int other : others) {
            q.whyWrong.insertIfAbsent(num(total * other / 100), u"That's %1%, not %2%."_s.arg(num(other), num(p)));
        }
        q.whyWrong.insertIfAbsent(near(random, c));
        switch (p) {
        case 10:
            q.strategy = u"Divide by 10"_s;
            q.explanation = u"10% means ÷ 10:\n%1 ÷ 10 = %2."_s.arg(num(total), num(c));
            break;
        case 20:
            q.strategy = u"Use 10%"_s;
            q.explanation
                = u"10% of %1 = %2\n20% is twice that: %2 × 2 = %3."_s.arg(num(total), num(total / 10), num(c));
            break;
        case 25:
            q.strategy = u"Half of a half"_s;
            q.explanation
                = u"25% is a quarter:\n%1 ÷ 2 = %2, then %2 ÷ 2 = %3."_s.arg(num(total), num(total / 2), num(c));
            break;
        case 50:
            q.strategy = u"Half"_s;
            q.explanation = u"50% is half:\n%1 ÷ 2 = %2."_s.arg(num(total), num(c));
            break;
        // Only 75 is left for this case: for 80 the explanation reads 40 + 20 = 60.
        default:
            q.strategy = u"Half plus a quarter"_s;
            q.explanation = u"75% = 50% + 25%:\n%1 + %2 = %3."_s.arg(num(total / 2), num(total / 4), num(c));
            break;
        }
    }
    q.options = options(random, q.answer, q.whyWrong.keys());
    return q;
}

QuizQuestion MathLevel::order(LevelRandom &random, bool missing)
{
    // Both numbers are drawn before the coin, although the subtraction form uses only x, so the
    // draws up to the coin are the same for both forms.
    const int x = 2 + random.below(8);
    const int y = 2 + random.below(8);
    QString plainPrompt;
    QString missingPrompt;
    QString explanation;
    QString trapReason;
    int result = 0;
    int hidden = 0;
    int trap = 0;
    if (random.coin()) {
        const int f = 2 + random.below(19);
        result = f + x * y;
        hidden = y;
        // The trap is the answer from working left to right: 3 + 4 × 5 is 23, but adding first
        // gives 35.
        trap = (f + x) * y;
        plainPrompt = u"%1 + %2 × %3 = ?"_s.arg(num(f), num(x), num(y));
        missingPrompt = u"%1 + %2 × ? = %3"_s.arg(num(f), num(x), num(result));
        explanation = u"Multiply first: %1 × %2 = %3\nThen %4 + %3 = %5."_s.arg(
            num(x), num(y), num(x * y), num(f), num(result));
        trapReason = u"That adds first. Multiply before you add."_s;
    } else {
        const int k = 3 + random.below(7);
        // s stays below the product, so the result is at least 1.
        const int s = n(random, 1, x * k - 1);
        result = x * k - s;
        hidden = x;
        // Taking away first: 6 × 4 − 3 is 21, but 6 × (4 − 3) gives 6. The trap is zero or
        // negative once s reaches x.
        trap = k * (x - s);
        plainPrompt = u"%1 × %2 − %3 = ?"_s.arg(num(k), num(x), num(s));
        missingPrompt = u"%1 × ? − %2 = %3"_s.arg(num(k), num(s), num(result));
        explanation = u"Multiply first: %1 × %2 = %3\nThen %3 − %4 = %5."_s.arg(
            num(k), num(x), num(x * k), num(s), num(result));
        trapReason = u"That takes away first. Multiply before you take away."_s;
    }
    QuizQuestion q;
    q.strategy = u"Multiply first"_s;
    if (missing) {
        q.prompt = missingPrompt;
        q.answer = num(hidden);
        q.whyWrong = near(random, hidden);
        q.instruction = findMissing;
        q.explanation = explanation + u"\nSo the missing number is "_s + num(hidden) + u'.';
    } else {
        q.prompt = plainPrompt;
        q.answer = num(result);
        // A trap that isn't positive is dropped. A usable one goes in before the near misses,
        // which can hit the same number: 10 + 3 × 2 is 16 with the trap 26, also 10 above the
        // result, and the trap's reason is the more helpful one.
        if (trap > 0 && trap != result) {
            q.whyWrong.insert(num(trap), trapReason);
        }
        q.whyWrong.insertIfAbsent(near(random, result));
        q.explanation = explanation;
    }
    q.options = options(random, q.answer, q.whyWrong.keys());
    return q;
}

// Builds a running total in which each answer is the next question's starting number. The total
// never falls below 1, and the kinds decide only the sign and size of each step.
QList<QuizQuestion> MathLevel::chain(LevelRandom &random, const QList<MathKind> &kinds, int count)
{
    const bool twoDigit = kinds.contains(MathKind::add22) || kinds.contains(MathKind::sub22);
    // The start is 30 to 70 when two-digit steps can occur, and 5 to 20 otherwise.
    int a = twoDigit ? 30 + random.below(41) : 5 + random.below(16);
    QList<QuizQuestion> questions;
    for (int i = 0; i < count; ++i) {
        const MathKind kind = kinds.at(random.below(static_cast<int>(kinds.size())));
        int b = 0;
        int c = 0;
        QString op;
        // Multiplying is limited to totals up to 40, with a factor of 3 only up to 15, so a
        // product is at most 80. Above 15 the factor is fixed and takes no draw. A table step on a
        // larger total becomes a subtraction below.
        if (kind == MathKind::table && a <= 40) {
            b = a > 15 ? 2 : 2 + random.below(2);
            c = a * b;
            op = times;
        } else {
            const bool bigStep = kind == MathKind::add22 || kind == MathKind::sub22;
            b = bigStep ? 11 + random.below(29) : 2 + random.below(8);
            const bool takeAway = kind == MathKind::sub1 || kind == MathKind::sub2 || kind == MathKind::sub22
                || kind == MathKind::table;
            // A subtraction that would leave less than 1 turns into an addition: at 5 with a step
            // of 8 the question is 5 + 8 = 13.
            if (takeAway && a - b >= 1) {
                c = a - b;
                op = minus;
            } else {
                c = a + b;
                op = plus;
            }
        }
        QuizQuestion q;
        // Only the first prompt shows the starting number; later ones give just the step, so the
        // total has to be remembered.
        q.prompt = i == 0 ? u"%1 %2 %3 = ?"_s.arg(num(a), op, num(b)) : u"… %1 %2 = ?"_s.arg(op, num(b));
        q.answer = num(c);
        // The step goes in for sums too, so the wrong answers include a step left out or done
        // twice: after 12 + 5 = 17, those are 12 and 22.
        q.whyWrong = near(random, c, b);
        q.instruction = i == 0 ? u"Running total: remember each answer"_s : u"Keep the running total"_s;
        q.strategy = u"Running total"_s;
        q.explanation = u"Carry the last answer in your head:\n%1 %2 %3 = %4."_s.arg(num(a), op, num(b), num(c));
        q.options = options(random, q.answer, q.whyWrong.keys());
        questions.append(q);
        // Carries the correct answer on, so the remaining questions are settled before the player
        // answers the first.
        a = c;
    }
    return questions;
}
