/*
 * Shows one picture fitted and centred in the widget, then moved by a single transform in widget
 * coordinates. Drags, Ctrl+wheel and native zoom gestures build a new transform and pass it to
 * setTransformKept, which ends a running animation and clamps the result. A double-click instead
 * records a start, an end and a start time, and stepZoom interpolates between them on a timer it
 * re-arms for each frame. The transform stays a uniform scale plus an offset, and the fitted
 * rectangle is worked out afresh at each paint.
 */
#include "screens/file_viewer/image_pan_zoom_view.h"

#include "clock.h"
#include "clock_timer.h"

#include <cmath>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr int zoomFrameMs = 16;

double lerpValue(double from, double to, double t)
{
    return from + (to - from) * t;
}

} // namespace

ImagePanZoomView::ImagePanZoomView(QWidget *parent)
    : QWidget(parent)
    , m_zoomTimer(new ClockTimer(this))
{
    setObjectName(QStringLiteral("image_viewer_picture"));
    setFocusPolicy(Qt::StrongFocus);
    m_zoomTimer->setSingleShot(true);
    connect(m_zoomTimer, &ClockTimer::timeout, this, &ImagePanZoomView::stepZoom);
}

void ImagePanZoomView::setImage(QImage image)
{
    m_image = std::move(image);
    update();
}

double ImagePanZoomView::scaleOf(const QTransform &transform)
{
    // The lengths to which the two unit vectors are stretched, so a rotation would not change the
    // result.
    return qMax(std::hypot(transform.m11(), transform.m12()), std::hypot(transform.m21(), transform.m22()));
}

QTransform ImagePanZoomView::doubleTapTarget(const QTransform &from, std::optional<QPointF> tapAt)
{
    // The slack above 1 lets a view left at scale 1.005 still zoom in; at 1.5 the target is the
    // identity, the fitted picture.
    if (scaleOf(from) > zoomedOutBelow)
        return {};
    // A point p goes to 2.5 p - 1.5 tap: the tapped point stays where it was.
    const QPointF tap = tapAt.value_or(QPointF());
    // A tap at (100, 40) gives the offset (-150, -60), and 100 * 2.5 - 150 = 100. For a tap inside
    // the view the offset already lies within setTransformKept's limits.
    const double shift = doubleTapScale - 1;
    return QTransform(doubleTapScale, 0, 0, doubleTapScale, -shift * tap.x(), -shift * tap.y());
}

void ImagePanZoomView::zoomBy(double factor, QPointF at)
{
    const double scale = scaleOf(m_transform);
    // The factor that is really applied: at scale 4 a factor of 2 is cut to 5 / 4 = 1.25, and at a
    // limit it becomes 1.
    const double kept = std::clamp(scale * factor, minScale, maxScale) / scale;
    // QTransform products apply from left to right: the current transform, then the point moved to
    // the origin, the scaling, and the way back.
    setTransformKept(m_transform * QTransform::fromTranslate(-at.x(), -at.y()) * QTransform::fromScale(kept, kept)
        * QTransform::fromTranslate(at.x(), at.y()));
}

void ImagePanZoomView::doubleTap(QPointF at)
{
    m_doubleTapAt = at;
    // A double-click during an animation starts from the frame on screen, so the picture does not
    // jump.
    m_zoomFrom = m_transform;
    m_zoomTo = doubleTapTarget(m_transform, m_doubleTapAt);
    m_zoomStartMs = Clock::monotonicMs();
    m_zoomTimer->start(zoomFrameMs);
}

bool ImagePanZoomView::zooming() const
{
    return m_zoomTimer->isActive();
}

void ImagePanZoomView::stepZoom()
{
    // Progress follows the clock, not a count of frames: a late frame skips ahead and the
    // animation keeps its length.
    const double elapsed = double(Clock::monotonicMs() - m_zoomStartMs);
    const double progress = std::clamp(elapsed / zoomMs, 0.0, 1.0);
    const double t = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress);
    m_transform = QTransform(lerpValue(m_zoomFrom.m11(), m_zoomTo.m11(), t), 0, 0,
        lerpValue(m_zoomFrom.m22(), m_zoomTo.m22(), t), lerpValue(m_zoomFrom.dx(), m_zoomTo.dx(), t),
        lerpValue(m_zoomFrom.dy(), m_zoomTo.dy(), t));
    // The single-shot timer is armed anew by each frame. At 210 ms the wait is min(16, 10) = 10
    // ms.
    if (progress >= 1)
        m_transform = m_zoomTo;
    else
        m_zoomTimer->start(qMin(zoomFrameMs, int(zoomMs - elapsed))); // the last frame lands on the end
    update();
}

// A zoomed picture still covers the whole view: it pans up to its edges and no further.
void ImagePanZoomView::setTransformKept(QTransform transform)
{
    // A running animation would overwrite this transform at its next frame.
    m_zoomTimer->stop();
    const double scale = scaleOf(transform);
    // In a view 800 wide at scale 2, dx stays within -800 and 0; at scale 1 it can only be 0. The
    // scale must be at least 1, or the lower bound would exceed the upper.
    const double dx = std::clamp(transform.dx(), width() * (1 - scale), 0.0);
    const double dy = std::clamp(transform.dy(), height() * (1 - scale), 0.0);
    m_transform = QTransform(scale, 0, 0, scale, dx, dy);
    update();
}

void ImagePanZoomView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(m_transform);
    const QSizeF picture = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    const QSizeF fitted = picture.scaled(QSizeF(size()), Qt::KeepAspectRatio);
    // A 1600 x 900 picture in an 800 x 600 view is fitted to 800 x 450 and starts 75 down.
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, m_image);
}

void ImagePanZoomView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // During an animation the clamp is left out, as it would stop the zoom halfway.
    if (!zooming())
        setTransformKept(m_transform);
}

void ImagePanZoomView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragFrom = event->position();
}

void ImagePanZoomView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom)
        return;
    const QPointF delta = event->position() - *m_dragFrom;
    // Measured from the last event, not from the press: after pulling past an edge, the picture
    // follows as soon as the drag turns back.
    m_dragFrom = event->position();
    setTransformKept(m_transform * QTransform::fromTranslate(delta.x(), delta.y()));
}

void ImagePanZoomView::mouseReleaseEvent(QMouseEvent *)
{
    m_dragFrom.reset();
}

void ImagePanZoomView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        doubleTap(event->position());
}

void ImagePanZoomView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Leaves plain scrolling to the parent widget.
        event->ignore();
        return;
    }
    // One usual wheel notch of 120 scales by about 1.2, and a notch back by the inverse.
    zoomBy(std::pow(1.0015, event->angleDelta().y()), event->position());
}

bool ImagePanZoomView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture reports a change, not a scale: 0.1 means a factor of 1.1.
            zoomBy(1 + gesture->value(), mapFromGlobal(gesture->globalPosition()));
            return true;
        }
    }
    return QWidget::event(event);
}
