#pragma once

#include <optional>

class LevelRandom;

// How the level shapes a reaction run: its length, its stages and the waits before the signal.
struct ReactionStage
{
    int radius; // 0: the whole play area is the signal
    double decoyChance;
    int timeBonusMs;
};

namespace ReactionDifficulty {
int trialsFor(int level);
std::optional<int> targetWindowMs(int stage, int level);
// The wait before the next signal, at least 500 ms from the last one where eight draws allow.
int nextDelayMs(LevelRandom &random, std::optional<int> lastDelayMs);
// The stage of trial `trial` (from 1) of a run of `total` trials.
int stageFor(int level, int trial, int total);
const ReactionStage &stage(int stage);
} // namespace ReactionDifficulty
