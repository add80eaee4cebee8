/*
 * Paints a rounded cell whose colour fades to the one last set, keeping the requested colour apart
 * from the one on screen.
 */
#include "games/views/micro_challenge/micro_grid_tile.h"

#include <QPainter>

MicroGridTile::MicroGridTile(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    m_fade.setDuration(150);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.value<QColor>();
        update();
    });
}

void MicroGridTile::setFill(const QColor &fill)
{
    // Compared with the target, not the shown colour, so repeating a request during a fade does
    // not restart it.
    if (fill == m_target)
        return;
    m_target = fill;
    // A first colour has nothing to fade from and a hidden tile shows no fade, so neither starts
    // one.
    if (!m_shown.isValid() || !isVisible()) {
        m_shown = fill;
        update();
        return;
    }
    m_fade.stop();
    // Starting from the shown colour lets a fade that is cut short go on without a jump.
    m_fade.setStartValue(m_shown);
    m_fade.setEndValue(fill);
    m_fade.start();
}

void MicroGridTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_shown);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}
