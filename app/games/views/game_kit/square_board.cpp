/*
 * Fits the square to the shorter side: 600 by 400 at share 0.5 gives side 200 at (200, 100).
 */
#include "games/views/game_kit/square_board.h"

#include <algorithm>

QRectF SquareBoard::square(double share) const
{
    const double side = std::min(width(), height()) * share;
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}
