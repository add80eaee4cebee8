#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

// An icon centred on a rounded square: on a faint tint of its accent and drawn in the accent, or
// on the primary blue gradient and drawn in white. The icon is a glyph or a ligature name of the
// icon font. It marks a dialog's title, an empty state, a sheet's header or a folder; a
// `GlyphButton` draws the same square under its glyph when asked to.
struct IconSquareLook
{
    enum class Fill { tint, blueGradient };

    Fill fill = Fill::tint;
    QColor accent = QColor::fromRgba(0xFF0066FF); // the tint and the icon; unused on the gradient
    double iconSize = 20;
    double radius = 10;
};

void paintIconSquare(QPainter &painter, const QRectF &box, const QString &icon, const IconSquareLook &look);

class IconSquare final : public QWidget
{
    Q_OBJECT

public:
    IconSquare(char16_t glyph, int side, IconSquareLook look, QWidget *parent = nullptr);

    char16_t glyph() const { return m_glyph; }
    const IconSquareLook &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char16_t m_glyph;
    IconSquareLook m_look;
};
