#pragma once

// A rectangle in physical pixels of the desktop.
struct ScreenRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const ScreenRect &) const = default;
};
