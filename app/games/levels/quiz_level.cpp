/*
 * Scores a finished quiz and fills up its answer choices.
 */
#include "games/levels/quiz_level.h"

#include "games/levels/level_random.h"

namespace {

constexpr int optionCount = 4;

// Rounds up, so a share is never met early: 80 percent of 7 is 5.6 and needs 6 right, 65 percent
// is 4.55 and needs 5.
int mark(int total, int percent)
{
    return (total * percent + 99) / 100;
}

} // namespace

int QuizLevel::starsFor(int correct, int total)
{
    if (correct >= total) {
        return 3;
    }
    if (correct >= mark(total, 80)) {
        return 2;
    }
    if (correct >= mark(total, 65)) {
        return 1;
    }
    return 0;
}

QStringList QuizLevel::options(LevelRandom &random, const QString &answer, const QStringList &candidates)
{
    QStringList list{answer};
    for (const QString &candidate : candidates) {
        if (list.size() >= optionCount) {
            break;
        }
        // Duplicates would show the same choice twice, and a minus sign would give a wrong number
        // away.
        if (candidate.isEmpty() || candidate.startsWith(u'-') || list.contains(candidate)) {
            continue;
        }
        list.append(candidate);
    }
    bool isNumber = false;
    // Letters and number pairs do not parse, so they get no fillers and may end with fewer than
    // four choices. A lone answer of 2 gains 3, 1 and 4.
    const int base = answer.toInt(&isNumber);
    // Fillers stay above zero; they are only needed when the candidates run short.
    for (int step = 1; isNumber && list.size() < optionCount; ++step) {
        const QString above = QString::number(base + step);
        if (!list.contains(above)) {
            list.append(above);
        }
        const QString below = QString::number(base - step);
        if (list.size() < optionCount && base - step > 0 && !list.contains(below)) {
            list.append(below);
        }
    }
    random.shuffle(list);
    return list;
}
