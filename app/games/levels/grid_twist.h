#pragma once

#include <QString>

// Twists of a memory-grid round; the order is also the order of every scan over them.
enum class GridTwist { decoy, rotate, twoColour };

inline constexpr GridTwist allGridTwists[] = {GridTwist::decoy, GridTwist::rotate, GridTwist::twoColour};

QString label(GridTwist twist);
QString rule(GridTwist twist);
QString memberName(GridTwist twist);
