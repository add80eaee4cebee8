#pragma once

#include <functional>
#include <QColor>
#include <QWidget>

// A thin rounded bar filled to a share in one colour, on a track.
class ShareBar final : public QWidget
{
    Q_OBJECT

public:
    ShareBar(int height, QColor track, QWidget *parent = nullptr);
    // The track read at every paint, so it follows the theme.
    ShareBar(int height, std::function<QColor()> track, QWidget *parent = nullptr);

    void set(double fill, QColor color);
    double fill() const { return m_fill; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override { return {120, m_height}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_height;
    std::function<QColor()> m_track;
    double m_fill = 0;
    QColor m_color;
};
