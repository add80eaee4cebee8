#pragma once

#include "models/cognitive_game_type.h"

#include <array>
#include <QColor>
#include <QString>

// The three puzzles of the 30-second challenge, in their fixed order.
enum class MicroChallengeKind { colorClash, quickMath, flashRecall };

struct MicroChallengeKindInfo
{
    QString memberName;
    QString name;
    QString code;
    CognitiveGameType recordedAs;
    QRgb accent;
    QString instruction;
};

const std::array<MicroChallengeKind, 3> &allMicroChallengeKinds();
MicroChallengeKindInfo info(MicroChallengeKind kind);
