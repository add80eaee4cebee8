#pragma once

// A press held this long, without moving away, is a long press, as on a touch screen; with a
// mouse it is the left button held down.
namespace LongPress {
constexpr int holdMs = 500;
}
