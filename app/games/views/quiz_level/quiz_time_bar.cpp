/*
 * Paints a fraction as a rounded bar over a faint track, repainting only when setFraction() brings
 * a new value.
 */
#include "games/views/quiz_level/quiz_time_bar.h"

#include "games/views/quiz_level/quiz_style.h"
#include "ui/app_colors.h"

#include <QPainter>

QuizTimeBar::QuizTimeBar(QColor accent, QWidget *parent)
    : QWidget(parent)
    , m_accent(accent)
{
    setObjectName(QStringLiteral("quiz_time_bar"));
    setFixedHeight(8);
}

QColor QuizTimeBar::barColor() const
{
    return m_fraction < 0.3 ? QColor::fromRgba(quizWrong) : m_accent;
}

void QuizTimeBar::setFraction(double fraction)
{
    // qFuzzyCompare is relative and unreliable against zero, so both sides are shifted by 1.
    if (qFuzzyCompare(1 + fraction, 1 + m_fraction))
        return;
    m_fraction = fraction;
    update();
}

void QuizTimeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::overlay(0.08));
    const QRectF track(rect());
    painter.drawRoundedRect(track, 4, 4);
    // At zero just the empty track remains.
    if (m_fraction <= 0)
        return;
    painter.setBrush(barColor());
    painter.drawRoundedRect(QRectF(0, 0, track.width() * m_fraction, track.height()), 4, 4);
}
