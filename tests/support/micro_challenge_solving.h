#pragma once

#include "games/views/micro_challenge/micro_challenge_run.h"

// Answers correctly until the run has the given number right, whatever puzzle it drew, then lets
// its time run out.
inline void solveMicroChallenge(MicroChallengeRun &run, int correct)
{
    while (!run.isFinished() && run.correct() < correct) {
        switch (run.kind()) {
        case MicroChallengeKind::colorClash:
            run.tapColor(run.ink());
            break;
        case MicroChallengeKind::quickMath:
            run.tapNumber(run.answer());
            break;
        case MicroChallengeKind::flashRecall:
            if (run.isMemorising())
                run.endMemorising();
            else if (run.isRoundOver())
                run.advanceRound();
            else
                run.tapTile(*(run.targets() - run.found()).begin());
            break;
        }
    }
    while (!run.isFinished())
        run.tick();
}
