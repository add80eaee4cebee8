/*
 * Covers a widget with a snapshot of itself while an animation runs its opacity from 1 to 0,
 * repainting at each step. The end of the animation and a resize of the parent both lead to
 * deleteLater, and as a child the overlay also goes with its parent.
 */
#include "ui/theme_fade.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

ThemeFade *ThemeFade::over(QWidget *widget)
{
    return new ThemeFade(widget, widget->grab());
}

ThemeFade::ThemeFade(QWidget *widget, QPixmap before)
    : QWidget(widget)
    , m_before(std::move(before))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("theme_fade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(widget->rect());
    widget->installEventFilter(this);
    m_animation->setStartValue(1.0);
    m_animation->setEndValue(0.0);
    m_animation->setDuration(durationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toReal();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    raise();
    show();
    m_animation->start();
}

void ThemeFade::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.drawPixmap(0, 0, m_before);
}

bool ThemeFade::eventFilter(QObject *watched, QEvent *event)
{
    // A picture of the old size would not fit a resized window: end the fade at once.
    if (watched == parent() && event->type() == QEvent::Resize)
        deleteLater();
    // The event is passed on, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
