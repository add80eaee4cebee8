/*
 * Draws a fixed square button with a chevron and turns its click into a call of the function given
 * at construction.
 */
#include "auth_back_button.h"

#include "auth_style.h"
#include "ui/app_colors.h"
#include "ui/material_icons.h"

#include <QPainter>
#include <QPainterPath>

AuthBackButton::AuthBackButton(std::function<void()> onPressed, QWidget *parent)
    : QAbstractButton(parent)
{
    setFixedSize(44, 44);
    setToolTip(QStringLiteral("Back"));
    setAccessibleName(QStringLiteral("Back"));
    setCursor(Qt::PointingHandCursor);
    // The function moves into the connection and lives as long as it does. The test is needed
    // because calling an empty std::function throws.
    connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)]() {
        if (onPressed)
            onPressed();
    });
}

void AuthBackButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Inset by half the outline's width so the stroke is not clipped at the edges.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(shape, AuthColors::fieldFill());
    painter.setPen(QPen(AppColors::overlay(0.14), 1));
    painter.drawPath(shape);
    MaterialIcons::paint(painter, QRectF(rect()), AuthIcons::chevronLeft, 24, AuthColors::titleColor());
}
