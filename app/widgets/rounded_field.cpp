/*
 * Puts a rounded, themed box behind an ordinary line edit. The constructor switches off the frame
 * and clears the base colour; at each painting the box is drawn first and QLineEdit then adds its
 * text on top. Box colours are fetched during painting, so a theme change needs only a repaint.
 */
#include "widgets/rounded_field.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/themed_color.h"
#include "widgets/desk/desk.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QColor roundedBoxFill(const RoundedFieldLook &look)
{
    return look.outlined ? Desk::controlFill() : Desk::sunkenFill();
}

} // namespace

RoundedField::RoundedField(RoundedFieldLook look, QWidget *parent)
    : QLineEdit(parent)
    , m_look(look)
{
    setFrame(false);
    setFont(Fonts::text(14));
    setTextMargins(12, 0, 12, 0);
    // The box is painted here; Qt's own panel stays clear so no palette's base shows through.
    ThemedColor::fix(this, QPalette::Base, Qt::transparent);
    ThemedColor::follow(this, QPalette::Text, &Desk::text);
    ThemedColor::follow(this, QPalette::PlaceholderText, &Desk::mutedText);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void RoundedField::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QLineEdit opens its own, since a widget can
        // have only one active painter at a time.
        QPainter painter(this);
        paintRoundedFieldBox(painter, QRectF(rect()), m_look, hasFocus());
    }
    QLineEdit::paintEvent(event);
}

void paintRoundedFieldBox(QPainter &painter, const QRectF &rect, const RoundedFieldLook &look, bool focused)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool ringed = look.focusRing && focused;
    // The focus ring wins over the outline, and a field without an outline still gets the ring.
    const qreal border = ringed ? 1.5 : look.outlined ? 1 : 0;
    // The pen straddles its path, so moving in by half the border (0.75 for the ring) keeps the
    // stroke inside rect.
    const QRectF box = rect.adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, look.radius, look.radius);
    painter.fillPath(shape, roundedBoxFill(look));
    if (border > 0) {
        painter.setPen(QPen(ringed ? Desk::primary() : Desk::controlBorder(), border));
        painter.drawPath(shape);
    }
    painter.restore();
}
