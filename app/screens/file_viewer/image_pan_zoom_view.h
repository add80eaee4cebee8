#pragma once

#include <optional>
#include <QImage>
#include <QPointF>
#include <QTransform>
#include <QWidget>

class ClockTimer;

// A picture fitted inside the view and centred, under a pan-and-zoom transform: drag pans,
// Ctrl+wheel and the touchpad's pinch zoom, a double-click zooms in on the clicked point or back
// out. The double-click zoom is animated by the engine's clock, so tests move time.
class ImagePanZoomView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr double doubleTapScale = 2.5;
    static constexpr double zoomedOutBelow = 1.01;
    static constexpr int zoomMs = 220;
    static constexpr double minScale = 1.0;
    static constexpr double maxScale = 5.0;

    explicit ImagePanZoomView(QWidget *parent = nullptr);

    void setImage(QImage image);
    const QImage &image() const { return m_image; }

    QTransform transform() const { return m_transform; }
    // The largest scale factor of the transform on either axis.
    static double scaleOf(const QTransform &transform);
    // Where a double tap at the point leads from the transform.
    static QTransform doubleTapTarget(const QTransform &from, std::optional<QPointF> tapAt);

    // Pinch or Ctrl+wheel: scales by the factor around the point, kept within the scale limits.
    void zoomBy(double factor, QPointF at);
    void doubleTap(QPointF at);
    bool zooming() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setTransformKept(QTransform transform);
    void stepZoom();

    QImage m_image;
    QTransform m_transform;
    std::optional<QPointF> m_doubleTapAt;
    std::optional<QPointF> m_dragFrom;
    ClockTimer *m_zoomTimer;
    QTransform m_zoomFrom;
    QTransform m_zoomTo;
    qint64 m_zoomStartMs = 0;
};
