#pragma once

#include <cstdint>
#include <QString>
#include <vector>

// A program's icon as PNG bytes of size by size pixels. The source is a .desktop file (its Icon
// key), an icon file, or an executable (the theme icon named after it). Themed icons come from
// the hicolor theme and the pixmaps folders of the XDG data folders, SVG included.
class IconRenderer final
{
public:
    static std::vector<std::uint8_t> renderPng(const QString &source, int size);
    // The file that holds the named icon, preferring scalable or the smallest picture not
    // smaller than size; empty when none.
    static QString findThemeIcon(const QString &name, int size);
};
