/*
 * Holds the fixed table of games that the brain training hub lists, and looks up a game's row in
 * it. Table order is meaningful, because the hub addresses rows by index when it builds, refreshes
 * and opens its cards.
 */
#include "screens/brain/brain_catalog.h"

#include "games/views/game_kit/game_glyphs.h"
#include "ui/material_icons.h"

#include <algorithm>

const std::array<BrainCatalogEntry, 12> &BrainCatalog::entries()
{
    using G = CognitiveGameType;
    // Built once on the first call and kept until the program ends, so references and pointers
    // into it stay valid. The last two fields are the map colour and the count: objectTracking has
    // both, flanker has a count of 16 but no map. When adding a row, raise the array size here and
    // in the header too.
    static const std::array<BrainCatalogEntry, 12> catalog{{
        {G::memoryGrid, u"VISUOSPATIAL", u"Pattern flash & spatial retention · 100 levels", 0xFF06B6D4,
            GameGlyphs::grid4x4, 0xFF0E7490, std::nullopt},
        {G::reactionTest, u"SPEED", u"Visual reflex & response speed", 0xFFEF4444, GameGlyphs::speed, std::nullopt,
            std::nullopt},
        {G::stroop, u"VOREZ", u"Inhibitory control under conflict", 0xFFA855F7, MaterialIcons::bolt, std::nullopt,
            std::nullopt},
        {G::digitSpan, u"WORKING MEMORY", u"Forward sequence retention", 0xFF10B981, GameGlyphs::pin, std::nullopt,
            std::nullopt},
        {G::wordRecall, u"WORD RECALL", u"Remember words and pictures · 100 levels", 0xFF14B8A6, GameGlyphs::memory,
            0xFF0F766E, std::nullopt},
        {G::mentalMath, u"MATH", u"Mental maths tricks under pressure · 100 levels", 0xFFF59E0B, GameGlyphs::calculate,
            0xFFB45309, std::nullopt},
        {G::logicPatterns, u"LOGIC", u"Find the rule, spot the mistake · 100 levels", 0xFF3B82F6,
            GameGlyphs::accountTree, 0xFF1D4ED8, std::nullopt},
        {G::schulteTable, u"VOREZ", u"Scan numbers and letters in order · 100 levels", 0xFF22D3EE, MaterialIcons::apps,
            0xFF0891B2, std::nullopt},
        {G::flanker, u"VOREZ", u"Ignore distractions (Flanker test)", 0xFF34D399, GameGlyphs::compareArrows,
            std::nullopt, 16},
        {G::objectTracking, u"DIVIDED ATTENTION", u"Track moving targets · 100 levels", 0xFFFBBF24,
            GameGlyphs::trackChanges, 0xFFD97706, 4},
        {G::sart, u"VIGILANCE", u"Catch your mind on autopilot (SART)", 0xFFF472B6, GameGlyphs::visibility,
            std::nullopt, 45},
        {G::nBack, u"CONCENTRATION", u"Hold the last few squares in mind · 1-back to 4-back", 0xFFA78BFA,
            GameGlyphs::gridView, std::nullopt, 20},
    }};
    return catalog;
}

// Returns the first matching row, or nullptr for a game outside the table, such as
// stellwickConnections, so callers must check the result.
const BrainCatalogEntry *BrainCatalog::of(CognitiveGameType game)
{
    const auto &all = entries();
    const auto it = std::find_if(all.begin(), all.end(), [game](const BrainCatalogEntry &e) { return e.game == game; });
    return it == all.end() ? nullptr : &*it;
}
