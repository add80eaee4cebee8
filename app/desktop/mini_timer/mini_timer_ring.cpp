/*
 * Paints the share of time left as an arc round a lock, repainting when the share changes.
 */
#include "desktop/mini_timer/mini_timer_ring.h"

#include "desktop/session/session_ring.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"

#include <algorithm>
#include <QPainter>

namespace {
constexpr double miniRingDiameter = 52;
constexpr double miniRingStroke = 5;
} // namespace

MiniTimerRing::MiniTimerRing(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
}

void MiniTimerRing::setShareLeft(double share)
{
    share = std::clamp(share, 0.0, 1.0);
    // Compared after the clamp, so 1.2 following 1 causes no repaint.
    if (share == m_share)
        return;
    m_share = share;
    update();
}

void MiniTimerRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    RingPainter ring{m_share, Desk::sunkenFill(), QColor::fromRgba(Accent::sky)};
    ring.strokeWidth = miniRingStroke;
    // This is (56 - 52 + 5) / 2 = 4.5: the 2 pixels that centre a 52-pixel circle, plus half the
    // stroke.
    ring.inset = (side - miniRingDiameter + miniRingStroke) / 2;
    ring.paint(painter, size());
    MaterialIcons::paint(painter, rect(), MaterialIcons::lock, 18, Desk::mutedText());
}
