#pragma once

#include <QFont>
#include <QString>

// The program's two faces: Inter for text and the Material icon font for icons. Sizes are
// logical pixels and weights are on the 100-900 scale.
class Fonts final
{
public:
    Fonts() = delete;

    static QString textFamily() { return QStringLiteral("Inter"); }
    static QString iconFamily() { return QStringLiteral("Material Icons"); }

    // Registers the bundled or system font files when the font database lacks a face.
    static void load();

    static QFont text(double pixelSize, int weight = 400, double letterSpacing = 0);
    static QFont icons(double pixelSize);
};
