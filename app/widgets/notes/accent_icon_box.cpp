#include "widgets/notes/accent_icon_box.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <QPainter>

void paintAccentIconBox(QPainter &painter, const QRectF &box, const QString &icon, const QColor &accent)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = accent;
    tint.setAlphaF(0.15F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(box, 10, 10);
    painter.setFont(Fonts::icons(20));
    painter.setPen(accent);
    painter.drawText(box, Qt::AlignCenter, icon);
    painter.restore();
}

AccentIconBox::AccentIconBox(const QString &icon, std::function<QColor()> accent, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_accent(std::move(accent))
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void AccentIconBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintAccentIconBox(painter, QRectF(rect()), m_icon, m_accent());
}
