#pragma once

#include <QColor>

// How far two colours stand apart to the eye, as the accessibility guidelines measure it.
namespace Contrast {
// The ratio of two opaque colours, 1 (none) to 21 (black on white).
double ratio(const QColor &a, const QColor &b);
// The label of a filled control: white where it reads on the fill (3:1), else black.
QColor labelOn(const QColor &fill);
} // namespace Contrast
