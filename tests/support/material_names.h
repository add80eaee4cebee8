#pragma once

#include <optional>

class QString;

// The code point of a glyph of the Material icon font by the name the font's package lists it
// under ("track_changes"), so a test checks a view draws the glyph it means, not a neighbour.
std::optional<char16_t> materialGlyph(const QString &name);
