#include "desktop/mini_timer/desktop_mini_host.h"

#include "desktop/desktop_window.h"
#include "desktop/mini_timer/mini_timer_view.h"

#include <QApplication>

using namespace Qt::StringLiterals;

DesktopMiniHost::DesktopMiniHost(VorezController &controller, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_content(content)
{
    setObjectName(u"mini_timer_host"_s);
    m_content->setParent(this);
    connect(&DesktopWindow::instance(), &DesktopWindow::miniModeChanged, this, &DesktopMiniHost::follow);
    follow(DesktopWindow::instance().miniMode());
}

void DesktopMiniHost::follow(bool mini)
{
    if (mini == (m_timer != nullptr))
        return;
    if (mini) {
        QWidget *focus = QApplication::focusWidget();
        m_focus = focus && m_content->isAncestorOf(focus) ? focus : nullptr;
        m_content->hide();
        // Hiding does not always move the focus out, and keys must not reach hidden fields.
        if (QWidget *stayed = QApplication::focusWidget(); stayed && m_content->isAncestorOf(stayed))
            stayed->clearFocus();
        m_timer = new MiniTimerView(m_controller, this);
        place();
        m_timer->show();
        return;
    }
    // The timer may be the sender of what ended mini mode: it goes on a later turn.
    m_timer->hide();
    m_timer->deleteLater();
    m_timer = nullptr;
    place();
    m_content->show();
    if (m_focus)
        m_focus->setFocus(Qt::OtherFocusReason);
    m_focus.clear();
}

void DesktopMiniHost::resizeEvent(QResizeEvent *)
{
    // In mini mode the window is the timer's size, which the interface must not take.
    if (!m_timer)
        m_fullSize = size();
    place();
}

void DesktopMiniHost::place()
{
    if (!m_timer) {
        m_content->setGeometry(rect());
        return;
    }
    m_content->setGeometry(QRect(QPoint(0, 0), m_fullSize.value_or(assumedFullSize)));
    m_timer->setGeometry(rect());
}
