#pragma once

// A wall of an object-tracking round, in arena units (fractions of the arena's width). Balls pass
// behind walls; walls never stop or bounce a ball.
struct TrackingWall
{
    double left;
    double top;
    double right;
    double bottom;
};
