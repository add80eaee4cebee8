#pragma once

#include <QString>

// How the tiles of a memory-grid round are shown and tapped back.
enum class GridMode { flash, sequence, reverse };

QString label(GridMode mode);
// Shown on the intro card of the level that brings the mode first; empty for flash.
QString rule(GridMode mode);
QString memberName(GridMode mode);
