/*
 * Turns a level number into the settings of a Schulte grid and works out what a try on it needs.
 * of() copies a row of the constant table, and newRules() and randomPool() compare that level with
 * the ones before it. For a try, rollTwists() comes first, because timeLimitMs() takes the twists
 * that were really rolled. The resulting limit is what starsFor() later measures the time against.
 * No state is kept between calls; randomness comes from the source passed in.
 */
#include "games/levels/schulte_level.h"

#include "games/levels/level_table.h"
#include "games/levels/surprise_rule.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// One table row. The rows are filled by position, so changing the order of the fields means
// changing all 100 rows with them.
struct S
{
    int level;
    int size;
    SchulteMode mode;
    SchultePace pace;
    FixedTwists<SchulteTwist, 2> twists;
    int surpriseCount;
};

// Returns the row by position, so level must be 1 to 100; of() clamps before calling. The table is
// static, which keeps the returned reference valid after the call.
const S &schulteRow(int level)
{
    using enum SchulteMode;
    using enum SchultePace;
    using enum SchulteTwist;
    // level, size, mode, pace, fixed twists (in set order), surprise count
    static constexpr std::array<S, 100> rows{{
        {1, 3, numbers, relaxed, {}, 0},
        {2, 3, numbers, fast, {}, 0},
        {3, 4, numbers, relaxed, {}, 0},
        {4, 4, numbers, steady, {}, 0},
        {5, 4, numbers, relaxed, {countDown}, 0},
        {6, 4, numbers, fast, {}, 0},
        {7, 4, letters, relaxed, {}, 0},
        {8, 4, letters, steady, {}, 0},
        {9, 4, numbers, fast, {countDown}, 0},
        {10, 5, numbers, relaxed, {}, 0},
        {11, 4, letters, fast, {}, 0},
        {12, 5, numbers, steady, {}, 0},
        {13, 4, numbers, steady, {colorNoise}, 0},
        {14, 5, letters, relaxed, {}, 0},
        {15, 5, numbers, steady, {countDown}, 0},
        {16, 4, numberLetter, relaxed, {}, 0},
        {17, 4, numberLetter, steady, {}, 0},
        {18, 5, numbers, fast, {}, 0},
        {19, 5, letters, steady, {colorNoise}, 0},
        {20, 5, numberLetter, relaxed, {}, 0},
        {21, 4, numbers, fast, {}, 1},
        {22, 5, numbers, fast, {}, 0},
        {23, 5, numbers, steady, {rotated}, 0},
        {24, 5, letters, fast, {}, 0},
        {25, 5, numberLetter, steady, {}, 0},
        {26, 4, redBlack, relaxed, {}, 0},
        {27, 5, numbers, steady, {}, 1},
        {28, 4, redBlack, steady, {}, 0},
        {29, 5, letters, fast, {}, 1},
        {30, 6, numbers, relaxed, {}, 0},
        {31, 5, numbers, fast, {countDown, rotated}, 0},
        {32, 5, redBlack, relaxed, {}, 0},
        {33, 5, numberLetter, fast, {}, 0},
        {34, 5, numbers, steady, {reshuffle}, 0},
        {35, 6, numbers, steady, {}, 0},
        {36, 5, letters, steady, {}, 1},
        {37, 5, redBlack, steady, {}, 0},
        {38, 6, numbers, fast, {}, 0},
        {39, 5, numberLetter, steady, {}, 1},
        {40, 6, numbers, steady, {}, 1},
        {41, 5, numbers, fast, {}, 2},
        {42, 6, numberLetter, relaxed, {}, 0},
        {43, 5, redBlack, fast, {}, 0},
        {44, 6, numbers, steady, {colorNoise}, 0},
        {45, 5, letters, fast, {}, 1},
        {46, 6, redBlack, relaxed, {}, 0},
        {47, 6, numbers, fast, {}, 1},
        {48, 6, numberLetter, steady, {}, 0},
        {49, 5, redBlack, steady, {}, 1},
        {50, 6, numbers, steady, {}, 2},
        {51, 6, numbers, steady, {}, 1},
        {52, 6, redBlack, steady, {}, 0},
        {53, 7, numbers, relaxed, {}, 0},
        {54, 6, numberLetter, fast, {}, 0},
        {55, 6, numbers, fast, {reshuffle}, 0},
        {56, 5, redBlack, fast, {}, 1},
        {57, 7, numbers, steady, {}, 0},
        {58, 6, numberLetter, steady, {}, 1},
        {59, 6, redBlack, fast, {}, 0},
        {60, 7, numbers, steady, {}, 1},
        {61, 6, numbers, fast, {}, 2},
        {62, 5, letters, fast, {}, 2},
        {63, 7, numbers, steady, {rotated}, 0},
        {64, 6, redBlack, steady, {}, 1},
        {65, 6, numberLetter, fast, {}, 1},
        {66, 7, numbers, fast, {}, 0},
        {67, 5, redBlack, fast, {}, 2},
        {68, 6, numbers, fast, {countDown, colorNoise}, 0},
        {69, 7, numbers, steady, {}, 2},
        {70, 7, numbers, fast, {}, 1},
        {71, 6, numberLetter, steady, {}, 2},
        {72, 7, numbers, fast, {colorNoise}, 0},
        {73, 6, redBlack, fast, {}, 1},
        {74, 5, letters, fast, {countDown, rotated}, 0},
        {75, 7, numbers, steady, {reshuffle, rotated}, 0},
        {76, 6, numberLetter, fast, {}, 2},
        {77, 7, numbers, fast, {}, 2},
        {78, 6, redBlack, steady, {}, 2},
        {79, 7, numbers, fast, {countDown}, 0},
        {80, 7, numbers, fast, {reshuffle}, 1},
        {81, 6, numbers, fast, {}, 2},
        {82, 7, numbers, steady, {}, 2},
        {83, 6, redBlack, fast, {}, 2},
        {84, 6, numberLetter, fast, {}, 2},
        {85, 7, numbers, fast, {reshuffle}, 0},
        {86, 5, letters, fast, {}, 2},
        {87, 7, numbers, fast, {rotated}, 1},
        {88, 6, redBlack, fast, {rotated}, 0},
        {89, 6, numberLetter, fast, {rotated, colorNoise}, 0},
        {90, 7, numbers, fast, {reshuffle}, 2},
        {91, 6, numbers, fast, {countDown}, 1},
        {92, 7, numbers, steady, {reshuffle, colorNoise}, 0},
        {93, 6, redBlack, fast, {rotated, reshuffle}, 0},
        {94, 6, numberLetter, fast, {reshuffle}, 1},
        {95, 7, numbers, fast, {countDown}, 1},
        {96, 5, redBlack, fast, {}, 2},
        {97, 7, numbers, fast, {rotated, colorNoise}, 0},
        {98, 6, redBlack, fast, {reshuffle}, 1},
        {99, 7, numbers, fast, {}, 2},
        {100, 7, numbers, fast, {reshuffle}, 2},
    }};
    // Checked while compiling: the lookup below uses the position and not the level field, so a
    // row out of place would hand out another level's settings.
    static_assert(numberedInOrder(rows));
    return rows[static_cast<std::size_t>(level - 1)];
}

// The numbers mode gets an empty text because it is the starting mode; newRules() doesn't ask for
// it.
QString modeRule(SchulteMode mode)
{
    switch (mode) {
    case SchulteMode::letters:
        return u"Letters: tap them in alphabet order."_s;
    case SchulteMode::numberLetter:
        return u"Numbers and letters take turns: 1 → A → 2 → B …"_s;
    case SchulteMode::redBlack:
        return u"Two colours take turns: plain numbers count up, red numbers count down."_s;
    case SchulteMode::numbers:
        break;
    }
    return {};
}

QString twistRule(SchulteTwist twist)
{
    switch (twist) {
    case SchulteTwist::countDown:
        return u"Count down: start at the last one and work back to the first."_s;
    case SchulteTwist::colorNoise:
        return u"Colour noise: mixed colours and sizes try to pull your eye away."_s;
    case SchulteTwist::rotated:
        return u"Tilted: every label is turned at an angle."_s;
    case SchulteTwist::reshuffle:
        return u"Reshuffle: the whole grid jumbles every few taps."_s;
    }
    return {};
}

// Tells whether a drawn twist makes sense in a mode. Counting down is left out where two sequences
// alternate, and colour noise is left out of redBlack, where red already marks the half that
// counts down. It filters only the random pool; fixed twists in the table are taken as written.
bool suitsMode(SchulteTwist twist, SchulteMode mode)
{
    switch (mode) {
    case SchulteMode::numberLetter:
        return twist != SchulteTwist::countDown;
    case SchulteMode::redBlack:
        return twist != SchulteTwist::countDown && twist != SchulteTwist::colorNoise;
    case SchulteMode::numbers:
    case SchulteMode::letters:
        break;
    }
    return true;
}

// 65 is the code of A, so index 0 gives A and 25 gives Z. The largest letters grid in the table is
// 5×5, which ends at Y; a 6×6 one would run past the alphabet.
QString letter(int index)
{
    return QString(QChar(65 + index));
}

} // namespace

SchulteLevel SchulteLevel::of(int level)
{
    // Level 0 or below becomes 1 and anything above 100 becomes 100, which keeps the table index
    // in range.
    const S &r = schulteRow(std::clamp(level, 1, 100));
    return {r.level, r.size, r.mode, r.pace, r.twists.toVector(), r.surpriseCount};
}

int SchulteLevel::firstLevel(const std::function<bool(const SchulteLevel &)> &test)
{
    return firstLevelPassing<SchulteLevel>(test);
}

// Looks at fixed twists only, not at surprises. With the present table the results are 5 for
// countDown, 13 for colorNoise, 23 for rotated and 34 for reshuffle, so moving a twist to another
// row also shifts when it can turn up as a surprise.
int SchulteLevel::introducedAt(SchulteTwist twist)
{
    return firstLevel([twist](const SchulteLevel &candidate) { return holds(candidate.twists, twist); });
}

// Lists what the player meets here for the first time, in a fixed order: grid size, mode, twists,
// surprises. Nothing is stored about earlier levels; it is derived from the table on each call.
QStringList SchulteLevel::newRules() const
{
    if (level <= 1) {
        return {};
    }
    const auto [largestSize, largestSurprise, modeMet] = earlierGridLevels(*this);

    QStringList rules;
    // Only a new record counts: level 10 announces 5×5, level 11 drops back to 4×4 silently, and
    // level 12 stays silent at 5×5.
    if (largestSize < size) {
        rules << u"Bigger grid: %1×%1."_s.arg(size);
    }
    if (mode != SchulteMode::numbers && !modeMet) {
        rules << modeRule(mode);
    }
    for (const SchulteTwist twist : twists) {
        if (introducedAt(twist) == level) {
            rules << twistRule(twist);
        }
    }
    // Level 21 is the first with one surprise and level 41 the first with two, so these two bring
    // the line.
    if (surpriseCount > 0 && largestSurprise < surpriseCount) {
        rules << trySurpriseRule(surpriseCount);
    }
    return rules;
}

// Collects the twists a surprise may pick from: first fixed in a strictly earlier level, suited to
// the mode and not already fixed here. At level 67 (redBlack, two surprises) this leaves exactly
// rotated and reshuffle, so a row with more surprises than its pool has entries must be avoided.
std::vector<SchulteTwist> SchulteLevel::randomPool() const
{
    std::vector<SchulteTwist> pool;
    for (const SchulteTwist twist : allSchulteTwists) {
        if (introducedAt(twist) < level && suitsMode(twist, mode) && !holds(twists, twist)) {
            pool.push_back(twist);
        }
    }
    return pool;
}

// The pool leaves out the fixed twists, so a drawn one can't repeat them. Level 80 fixes reshuffle
// and draws its one surprise from the other three.
std::vector<SchulteTwist> SchulteLevel::rollTwists(LevelRandom &random) const
{
    return rollFixedThenDrawn(twists, randomPool(), surpriseCount, random);
}

// The base grows with the cube of the grid's side and is then scaled by mode, pace, level range
// and twists. Level 34 (5×5 numbers, steady, reshuffle): 125 * 0.28 * 1.0 * 1.6 * 0.95 = 53.2,
// times 1.4 is 74.48, rounded up to 75 s and returned as 75000.
int SchulteLevel::timeLimitMs(const std::vector<SchulteTwist> &tryTwists) const
{
    const double tierFactor = level <= 20 ? 1.0 : level <= 50 ? 0.95 : level <= 80 ? 0.9 : 0.85;
    // The factors are multiplied in exactly this order; another order tips some limits over a
    // whole second.
    double limit = std::pow(static_cast<double>(size * size), 1.5) * 0.28 * factor(mode) * factor(pace) * tierFactor;
    for (const SchulteTwist twist : tryTwists) {
        limit *= twist == SchulteTwist::reshuffle ? 1.4 : 1.1;
    }
    return static_cast<int>(std::ceil(limit)) * 1000;
}

// Builds the tap order one position at a time; the alternating modes use even i for the plain
// number and odd i for its partner. An odd count therefore begins and ends with a plain number: 25
// cells in numberLetter give 1 to 13 and A to L. A count of 0 gives an empty list.
std::vector<SchulteItem> SchulteLevel::sequence(SchulteMode mode, int count, bool reversed)
{
    std::vector<SchulteItem> items;
    for (int i = 0; i < count; ++i) {
        switch (mode) {
        case SchulteMode::numbers:
            items.push_back({QString::number(i + 1), false});
            break;
        case SchulteMode::letters:
            items.push_back({letter(i), false});
            break;
        case SchulteMode::numberLetter:
            items.push_back({i % 2 == 0 ? QString::number(i / 2 + 1) : letter((i - 1) / 2), false});
            break;
        case SchulteMode::redBlack:
            if (i % 2 == 0) {
                items.push_back({QString::number(i / 2 + 1), false});
            } else {
                // Red starts at half the count and falls to 1. With 16 cells, i = 1 gives 8 and i
                // = 15 gives 1; with 25 cells the integer division starts it at 12.
                items.push_back({QString::number(count / 2 - (i - 1) / 2), true});
            }
            break;
        }
    }
    // Reversing the finished list serves any mode: 16 numbers then run from 16 down to 1.
    if (reversed) {
        std::reverse(items.begin(), items.end());
    }
    return items;
}

// The tests run from strict to mild, and a limit is still met when the time equals it. For a limit
// of 16000 ms, 9600 without a mistake earns 3 stars, the same time with a mistake 2, 12800 still
// 2, and 12801 to 16000 earns 1.
int SchulteLevel::starsFor(int limitMs, int mistakes, qint64 timeMs)
{
    if (timeMs > limitMs) {
        return 0;
    }
    if (timeMs <= std::floor(0.6 * limitMs) && mistakes == 0) {
        return 3;
    }
    if (timeMs <= std::floor(0.8 * limitMs)) {
        return 2;
    }
    return 1;
}

QString SchulteLevel::formatTime(qint64 ms)
{
    const qint64 tenths = ms / 100;
    // The test is on the cut tenths, so 25040 ms has 250 tenths and reads 25 s, not 25.0 s.
    if (tenths % 10 == 0) {
        return QString::number(ms / 1000) + u" s"_s;
    }
    // Cut, not rounded: 25390 ms reads 25.3 s.
    return QString::number(static_cast<double>(tenths) / 10, 'f', 1) + u" s"_s;
}
