#pragma once

#include "widgets/icon_square.h"

#include <functional>
#include <optional>
#include <QAbstractButton>
#include <QColor>

// A round button showing one glyph, named by its tooltip for assistive tools. Disabled, it
// shows the glyph faded.
class GlyphButton final : public QAbstractButton
{
    Q_OBJECT

public:
    GlyphButton(char16_t glyph, const QString &tooltip, std::function<void()> onPressed, int size = 36,
        std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {m_size, m_size}; }
    // The glyph is 60 % of the button's side unless set here.
    void setGlyphSize(double size);
    // Draws the glyph on a rounded square of that look (its icon size is the glyph's) instead of
    // on the bare page.
    void setSquare(IconSquareLook look);
    std::optional<IconSquareLook> square() const { return m_square; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char16_t m_glyph;
    int m_size;
    double m_glyphSize;
    std::optional<QColor> m_color;
    std::optional<IconSquareLook> m_square;
};
