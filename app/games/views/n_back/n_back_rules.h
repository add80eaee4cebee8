#pragma once

#include <QList>

class LevelRandom;

int nBackDistance(int level);
int nBackStepMs(int level);
// `count` positions 0 to 8 with exactly round((count - n) * 0.3) matches n steps back and no
// accidental ones.
QList<int> generateNBackSequence(int count, int n, LevelRandom &random);
int nBackScore(int falseAlarms, int hits, int noiseTrials, int signalTrials);
