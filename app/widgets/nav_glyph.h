#pragma once

// The shapes of the navigation icons, in page order.
enum class NavGlyph { home, schedule, vorez, notes };
