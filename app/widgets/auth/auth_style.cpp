/*
 * Supplies the colours, fonts and label helpers of the account widgets. The palette is looked up
 * on each call, so a widget that asks while painting gets the current mode, whereas one that
 * stores the result keeps the old value. authLabel() combines font, colour and plain-text format,
 * and passes the colour to setLabelColor().
 */
#include "auth_style.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <QAccessible>
#include <QLabel>

QColor AuthColors::withAlpha(QRgb color, double alpha)
{
    // The alpha passed in replaces the one in color rather than multiplying it.
    QColor result = QColor::fromRgba(color);
    result.setAlphaF(static_cast<float>(alpha));
    return result;
}

QColor AuthColors::selectedFill()
{
    return withAlpha(primary, AppColors::isDark() ? 0.14 : 0.08);
}
QColor AuthColors::muted()
{
    return AppColors::pick(0xFF8E9BB0, 0xFF526075);
}
QColor AuthColors::disabledBg()
{
    return AppColors::pick(0xFF16264A, 0xFFCBD5E1);
}
QColor AuthColors::error()
{
    return AppColors::pick(0xFFFCA5A5, 0xFFB91C1C);
}
QColor AuthColors::errorBorder()
{
    return AppColors::pick(0xFFF87171, 0xFFDC2626);
}
QColor AuthColors::hint()
{
    return AppColors::pick(0xFF7D8BA0, 0xFF6B7A90);
}
QColor AuthColors::success()
{
    return AppColors::pick(0xFF6EE7B7, 0xFF047857);
}
QColor AuthColors::link()
{
    return AppColors::pick(0xFF5C9DFF, 0xFF0057D9);
}
QColor AuthColors::label()
{
    return AppColors::pick(0xFFCBD5E1, 0xFF334155);
}
QColor AuthColors::fieldBorder()
{
    return AppColors::pick(0xFF52617A, 0xFF8391A6);
}
QColor AuthColors::secondary()
{
    return AppColors::pick(0xFFA3B1C6, 0xFF475569);
}
QColor AuthColors::titleColor()
{
    return AppColors::pick(0xFFFFFFFF, 0xFF0F172A);
}
QColor AuthColors::fieldFill()
{
    // The two values of titleColor() swapped, so typed text stands out from the field in either
    // mode.
    return AppColors::pick(0xFF0F172A, 0xFFFFFFFF);
}
QColor AuthColors::emptyBorder()
{
    return AppColors::pick(0xFF334155, 0xFFCBD5E1);
}

QFont AuthText::title()
{
    return Fonts::text(30, 800, -0.8);
}
QFont AuthText::subtitle()
{
    return Fonts::text(15);
}
QFont AuthText::label()
{
    return Fonts::text(13, 600);
}

QLabel *authLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel would otherwise guess the format and render text that looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    setLabelColor(label, color);
    return label;
}

void setLabelColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

void announceLive(QWidget *widget)
{
    // The event can live on the stack, as updateAccessibility() does not take ownership of it.
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}
