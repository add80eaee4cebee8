/*
 * Paints the shared icon box through paintIconSquare, either onto a caller's painter or as a
 * fixed-size widget that repaints on each AppColors change.
 */
#include "widgets/notes/accent_icon_box.h"

#include "ui/app_colors.h"
#include "widgets/icon_square.h"

#include <QPainter>

void paintAccentIconBox(QPainter &painter, const QRectF &box, const QString &icon, const QColor &accent)
{
    paintIconSquare(painter, box, icon, {.accent = accent});
}

AccentIconBox::AccentIconBox(const QString &icon, std::function<QColor()> accent, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_accent(std::move(accent))
{
    setFixedSize(side, side);
    // Mouse events pass to the widget beneath, so the box takes no clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void AccentIconBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintAccentIconBox(painter, QRectF(rect()), m_icon, m_accent());
}
