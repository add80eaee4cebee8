#pragma once

#include <QString>

// Twists of a Schulte try; the order is also the order of every scan over them.
enum class SchulteTwist { countDown, colorNoise, rotated, reshuffle };

inline constexpr SchulteTwist allSchulteTwists[]
    = {SchulteTwist::countDown, SchulteTwist::colorNoise, SchulteTwist::rotated, SchulteTwist::reshuffle};

QString memberName(SchulteTwist twist);
