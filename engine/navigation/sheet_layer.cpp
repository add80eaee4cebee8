#include "sheet_layer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>

namespace {
constexpr int sheetMaxWidth = 640;
// Dragged below this share of its start height, a dismissible sheet closes.
constexpr double dismissShare = 0.25;

// A frameless, see-through scroll area around the sheet's content, so the content still paints
// its own shape over the scrim.
QScrollArea *sheetScroll(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sheet_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    const bool filled = content->autoFillBackground();
    scroll->setWidget(content);
    content->setAutoFillBackground(filled); // setWidget turns it on
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}
} // namespace

SheetLayer::SheetLayer(
    QWidget *content, double heightFactor, double maxHeightFactor, bool draggableAway, QWidget *parent)
    : ModalLayer(sheetScroll(content), parent)
    , m_body(content)
    , m_heightFactor(heightFactor)
    , m_maxHeightFactor(maxHeightFactor)
    , m_draggableAway(draggableAway)
{
    setObjectName(QStringLiteral("sheet_layer"));
    content->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { followFocus(now); });
}

SheetLayer::~SheetLayer()
{
    // Deleting the content moves the focus; the handler must not run on a half-destroyed layer.
    disconnect(qApp, nullptr, this, nullptr);
}

QScrollArea *SheetLayer::scroll() const
{
    return static_cast<QScrollArea *>(content());
}

void SheetLayer::followFocus(QWidget *focused)
{
    if (focused && m_body->isAncestorOf(focused))
        scroll()->ensureWidgetVisible(focused);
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
    const int wanted = m_body->hasHeightForWidth() ? m_body->heightForWidth(width) : m_body->sizeHint().height();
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
    if (watched == m_body) {
        switch (event->type()) {
        case QEvent::LayoutRequest:
            // The content's wanted height may have changed; inside the scroll area only this
            // filter hears of it.
            placeContent();
            break;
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
