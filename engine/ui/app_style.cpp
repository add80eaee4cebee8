/*
 * Steps in ahead of the platform's style for check boxes and scroll bars, and passes other
 * requests on to QProxyStyle. The sizes, part rectangles and painting of a scroll bar come from
 * ScrollBarLook, so what is drawn and what the mouse hits agree. Check boxes are painted here from
 * the option's state flags, and the theme picks their outline.
 */
#include "app_style.h"

#include "app_colors.h"
#include "scroll_bar_look.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace {
void drawCheckBox(const QStyleOption &option, QPainter &painter)
{
    const bool on = option.state & QStyle::State_On;
    const bool partly = option.state & QStyle::State_NoChange;
    const QColor accent = QColor::fromRgba(0xFF0066FF);
    const QColor outline = AppColors::pick(0xFF94A3B8, 0xFF64748B);
    // The largest square that fits, centred in the rectangle: 20 by 18 gives a side of 18, moved 1
    // to the right. The inset of 1 leaves room for the smoothed edges.
    const qreal side = std::min(option.rect.width(), option.rect.height());
    const QRectF box = QRectF(0, 0, side, side)
                           .adjusted(1, 1, -1, -1)
                           .translated(option.rect.x() + (option.rect.width() - side) / 2,
                               option.rect.y() + (option.rect.height() - side) / 2);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!(option.state & QStyle::State_Enabled))
        painter.setOpacity(0.38);
    if (on || partly) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawRoundedRect(box, 2.5, 2.5);
        // The stroke grows with the box but stays visible on small ones: a side of 18 gives 2.25,
        // and below 12 the floor of 1.5 applies.
        QPen mark(Qt::white, std::max(1.5, side / 8));
        mark.setCapStyle(Qt::RoundCap);
        mark.setJoinStyle(Qt::RoundJoin);
        painter.setPen(mark);
        painter.setBrush(Qt::NoBrush);
        const QRectF in = box.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2);
        // Tested before the tick, so an option carrying both flags shows the bar.
        if (partly) {
            painter.drawLine(QPointF(in.left(), in.center().y()), QPointF(in.right(), in.center().y()));
        } else {
            QPainterPath tick;
            tick.moveTo(in.left(), in.top() + in.height() * 0.55);
            tick.lineTo(in.left() + in.width() * 0.38, in.bottom() - in.height() * 0.05);
            tick.lineTo(in.right(), in.top() + in.height() * 0.1);
            painter.drawPath(tick);
        }
    } else {
        painter.setPen(QPen(outline, std::max(1.5, side / 9)));
        painter.setBrush(Qt::NoBrush);
        // Half of the stroke falls outside its path, hence the further inset. At a side of 18 the
        // pen is 2 wide and its outer edge stays 0.75 inside the square.
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 2.5, 2.5);
    }
    painter.restore();
}
} // namespace

void AppStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if (element == PE_IndicatorCheckBox && option && painter) {
        drawCheckBox(*option, *painter);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    if (control == CC_ScrollBar && painter) {
        // The cast gives null for a null option or one of another type; the platform's style then
        // draws the bar.
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
            ScrollBarLook::draw(*bar, *painter);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect AppStyle::subControlRect(
    ComplexControl control, const QStyleOptionComplex *option, SubControl part, const QWidget *widget) const
{
    if (control == CC_ScrollBar) {
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option))
            return ScrollBarLook::partRect(*bar, part);
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_ScrollBarExtent)
        return ScrollBarLook::thickness;
    // The same minimum that ScrollBarLook::partRect applies to the thumb, so the two have to stay
    // one constant.
    if (metric == PM_ScrollBarSliderMin)
        return ScrollBarLook::shortestThumb;
    // A box the size of a line of body text, easy to hit with the mouse.
    if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
        return 18;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
