/*
 * Names icon code points for the game views, which pass them to the icon painter or to a GameChip.
 * Each fits in one char16_t from Unicode's private use area, so it means something only in the
 * icon font and shows no sensible character in a text font. A changed value must match a glyph of
 * that font.
 */
#pragma once

// Code points of the Material icon font that only the brain-training views draw.
namespace GameGlyphs {
// StarRow draws this one for earned stars and starBorder for the rest.
inline constexpr char16_t star = 0xe838;
inline constexpr char16_t starBorder = 0xe83a;
inline constexpr char16_t trendingUp = 0xe8e5;
inline constexpr char16_t trendingDown = 0xe8e3;
inline constexpr char16_t trendingFlat = 0xe8e4;
inline constexpr char16_t replay = 0xe042;
inline constexpr char16_t lightbulb = 0xe0f0;
inline constexpr char16_t gpsFixed = 0xe55c;
inline constexpr char16_t speed = 0xe9e4;
inline constexpr char16_t stars = 0xe8d0;
inline constexpr char16_t arrowForward = 0xe5c8;
inline constexpr char16_t celebration = 0xea65;
inline constexpr char16_t swipeUp = 0xeb2e;
inline constexpr char16_t extension = 0xe87b;
inline constexpr char16_t grid4x4 = 0xf016;
inline constexpr char16_t pin = 0xf045;
inline constexpr char16_t memory = 0xe322;
inline constexpr char16_t calculate = 0xea5f;
inline constexpr char16_t accountTree = 0xe97a;
inline constexpr char16_t compareArrows = 0xe915;
inline constexpr char16_t trackChanges = 0xe8e1;
inline constexpr char16_t visibility = 0xe8f4;
inline constexpr char16_t gridView = 0xe9b0;
inline constexpr char16_t lock = 0xe897;
inline constexpr char16_t share = 0xe80d;
} // namespace GameGlyphs
