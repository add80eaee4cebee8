#pragma once

#include <QColor>
#include <QWidget>

// One icon of the Material icon font, in a square of its size: filled, or outlined where the font
// has only the filled glyph.
class IconView final : public QWidget
{
    Q_OBJECT

public:
    IconView(char16_t icon, double size, QColor color, QWidget *parent = nullptr);

    char16_t icon() const { return m_icon; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Draws only the glyph's contours, as a thin line.
    void setOutlined(bool outlined);
    bool isOutlined() const { return m_outlined; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char16_t m_icon;
    double m_size;
    QColor m_color;
    bool m_outlined = false;
};
