#pragma once

#include <QRgb>

// Accents that read the same in the light and the dark theme.
namespace Accent {
inline constexpr QRgb blue = 0xFF0066FF;
inline constexpr QRgb green = 0xFF10B981;
inline constexpr QRgb amber = 0xFFF59E0B;
inline constexpr QRgb red = 0xFFEF4444;
inline constexpr QRgb sky = 0xFF38BDF8;
inline constexpr QRgb indigo = 0xFF6366F1;
inline constexpr QRgb deepIndigo = 0xFF4F46E5;
inline constexpr QRgb lightIndigo = 0xFFA5B4FC;
} // namespace Accent
