#include "sheet_layer.h"

#include <QMouseEvent>

namespace {
constexpr int sheetMaxWidth = 640;
// Dragged below this share of its start height, a dismissible sheet closes.
constexpr double dismissShare = 0.25;
} // namespace

SheetLayer::SheetLayer(
    QWidget *content, double heightFactor, double maxHeightFactor, bool draggableAway, QWidget *parent)
    : ModalLayer(content, parent)
    , m_heightFactor(heightFactor)
    , m_maxHeightFactor(maxHeightFactor)
    , m_draggableAway(draggableAway)
{
    setObjectName(QStringLiteral("sheet_layer"));
    content->installEventFilter(this);
}

int SheetLayer::maxHeight() const
{
    return qMax(0, static_cast<int>(height() * qBound(0.0, m_maxHeightFactor, 1.0)));
}

int SheetLayer::startHeight() const
{
    if (m_heightFactor > 0)
        return qMin(static_cast<int>(height() * m_heightFactor), maxHeight());
    const int width = qMin(this->width(), sheetMaxWidth);
    const int wanted
        = content()->hasHeightForWidth() ? content()->heightForWidth(width) : content()->sizeHint().height();
    return qMin(wanted, maxHeight());
}

int SheetLayer::sheetHeight() const
{
    return qBound(0, startHeight() + m_extra, maxHeight());
}

QRect SheetLayer::contentGeometry() const
{
    const int width = qMin(this->width(), sheetMaxWidth);
    const int sheet = sheetHeight();
    return QRect((this->width() - width) / 2, height() - sheet, width, sheet);
}

void SheetLayer::dragBy(int dy)
{
    // Growing stops at the largest height; shrinking may go below the start height only while
    // the sheet can be dragged away.
    const int start = startHeight();
    const int lowest = m_draggableAway ? -start : 0;
    m_extra = qBound(lowest, m_extra - dy, maxHeight() - start);
    placeContent();
}

void SheetLayer::release()
{
    if (m_extra >= 0)
        return;
    const bool away = m_draggableAway && -m_extra > startHeight() * dismissShare;
    m_extra = 0;
    placeContent();
    if (away)
        Q_EMIT dismissRequested();
}

bool SheetLayer::eventFilter(QObject *watched, QEvent *event)
{
    // Presses that no child of the content took arrive here as the content's own.
    if (watched == content()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_dragging = true;
            m_lastY = static_cast<QMouseEvent *>(event)->globalPosition().y();
            return true;
        case QEvent::MouseMove:
            if (m_dragging) {
                const double y = static_cast<QMouseEvent *>(event)->globalPosition().y();
                dragBy(static_cast<int>(y - m_lastY));
                m_lastY = y;
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragging) {
                m_dragging = false;
                release();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return ModalLayer::eventFilter(watched, event);
}
