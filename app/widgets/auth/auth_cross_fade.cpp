/*
 * Switches the stack to a view immediately and animates an opacity effect on it, with at most one
 * fade running.
 */
#include "auth_cross_fade.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

AuthCrossFade::AuthCrossFade(QWidget *parent)
    : QStackedWidget(parent)
{ }

void AuthCrossFade::fadeTo(QWidget *view)
{
    if (view == currentWidget())
        return;
    // Finishes a running fade first, so the view being left gets its full opacity back.
    endFade();
    setCurrentWidget(view);
    auto *effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(0);
    view->setGraphicsEffect(effect);
    m_fading = view;
    m_fade = new QPropertyAnimation(effect, "opacity", this);
    m_fade->setDuration(220);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QPropertyAnimation::finished, this, &AuthCrossFade::endFade);
    m_fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void AuthCrossFade::endFade()
{
    if (m_fade) {
        // Disconnected before the stop so that finished cannot call this method again. The stop
        // comes before the effect is removed, because removal deletes the object being animated.
        // Both pointers turn null if their object is deleted elsewhere.
        m_fade->disconnect(this);
        m_fade->stop();
    }
    // Without the effect the view paints directly again (and its own effects keep working).
    if (m_fading)
        m_fading->setGraphicsEffect(nullptr);
    m_fading = nullptr;
}
