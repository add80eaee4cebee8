/*
 * Holds the n-back rules as functions without state: level to distance and pace, the sequence, and
 * the score. Randomness comes in only through the source the caller passes.
 */
#include "games/views/n_back/n_back_rules.h"

#include "games/levels/level_random.h"

#include <algorithm>
#include <cmath>
#include <QSet>

// Five levels share a distance: 1 to 5 give 1, 6 to 10 give 2, and 16 to 20 give 4.
int nBackDistance(int level)
{
    return (std::clamp(level, 1, 20) - 1) / 5 + 1;
}

int nBackStepMs(int level)
{
    // The second remainder keeps the phase in 0 to 4 for levels below 1 too. Level 7 has phase 1
    // and so 2450 ms.
    const int phase = ((level - 1) % 5 + 5) % 5;
    return 2600 - 150 * phase;
}

QList<int> generateNBackSequence(int count, int n, LevelRandom &random)
{
    // For 22 steps at 2-back this is round(20 * 0.3) = 6 targets, drawn from steps 2 to 21.
    const int targets = int(std::lround((count - n) * 0.3));
    QList<int> steps;
    for (int i = n; i < count; ++i)
        steps.append(i);
    random.shuffle(steps);
    const QSet<int> targetSteps(steps.begin(), steps.begin() + std::clamp<qsizetype>(targets, 0, steps.size()));
    QList<int> sequence;
    for (int i = 0; i < count; ++i) {
        if (targetSteps.contains(i)) {
            sequence.append(sequence.at(i - n));
            continue;
        }
        int position = random.below(9);
        // A chance repeat is drawn again, because NBackRun::isTarget() compares positions and
        // would count it as a target.
        while (i >= n && position == sequence.at(i - n))
            position = random.below(9);
        sequence.append(position);
    }
    return sequence;
}

int nBackScore(int falseAlarms, int hits, int noiseTrials, int signalTrials)
{
    const double hitRate = signalTrials == 0 ? 1.0 : double(hits) / signalTrials;
    const double falseAlarmRate = noiseTrials == 0 ? 0.0 : double(falseAlarms) / noiseTrials;
    // Hitting 5 of 6 targets with 1 false alarm in 14 gives 0.833 - 0.071 = 0.762 and a score of
    // 786. Tapping on every step cancels out to 0 and scores 100.
    const double d = std::max(0.0, hitRate - falseAlarmRate);
    return int(std::clamp(std::lround(d * 900 + 100), 100L, 1000L));
}
