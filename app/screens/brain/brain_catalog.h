#pragma once

#include "models/cognitive_game_type.h"

#include <array>
#include <optional>
#include <QRgb>
#include <QString>

// One card of the hub's game catalogue.
struct BrainCatalogEntry
{
    CognitiveGameType game;
    const char16_t *tag;
    const char16_t *description;
    QRgb accent;
    char16_t icon;
    // Campaign games open their level map, drawn in this colour; the others open the game.
    std::optional<QRgb> mapAccent;
    // Rounds or trials the hub passes, for the games that take a count.
    std::optional<int> count;
};

class BrainCatalog final
{
public:
    BrainCatalog() = delete;

    // In display order.
    static const std::array<BrainCatalogEntry, 12> &entries();
    static const BrainCatalogEntry *of(CognitiveGameType game);
};
