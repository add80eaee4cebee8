#pragma once

#include "models/cognitive_game_type.h"

#include <optional>
#include <QList>
#include <QRgb>
#include <QString>

// One game of the feed: how its page and card show it, and the game view it plays (taken from the
// game registry with the run size given here; none keeps the view's own).
struct FeedGame
{
    QString name;
    QString code;
    char16_t glyph;
    QRgb accent;
    CognitiveGameType type;
    std::optional<int> count;
};

// The feed's seven games, in their fixed order.
const QList<FeedGame> &feedGamePool();
