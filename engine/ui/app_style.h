#pragma once

#include <QProxyStyle>

// The application's style: the platform's, except for what it draws with colours taken from the
// window behind it. Its check box is drawn from the theme in force, so that its outline shows on
// the dark surfaces too, where the platform's own outline is darker than the surface; its scroll
// bars are thin thumbs without arrow buttons, the same on every page and in either theme.
class AppStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
        const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
};
