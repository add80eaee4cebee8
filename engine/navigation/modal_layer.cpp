/*
 * Covers its parent with a scrim and places the content where the subclass's contentGeometry says,
 * again on each resize or layout request. Presses outside the content become dismissRequested;
 * closing is left to the receiver.
 */
#include "modal_layer.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr QRgb scrim = 0x8A000000; // black at 54 %
}

ModalLayer::ModalLayer(QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
{
    content->setParent(this);
}

void ModalLayer::placeContent()
{
    // The QPointer is null once the content has been deleted.
    if (m_content)
        m_content->setGeometry(contentGeometry());
}

void ModalLayer::resizeEvent(QResizeEvent *)
{
    placeContent();
}

void ModalLayer::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(scrim));
}

void ModalLayer::mousePressEvent(QMouseEvent *event)
{
    if (!m_content || !m_content->geometry().contains(event->position().toPoint()))
        Q_EMIT dismissRequested();
    // Accepted in both cases, so the press does not propagate to the parent.
    event->accept();
}

bool ModalLayer::event(QEvent *event)
{
    // A content that changes its size hint is placed again.
    if (event->type() == QEvent::LayoutRequest)
        placeContent();
    return QWidget::event(event);
}
