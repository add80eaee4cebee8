#pragma once

#include <optional>
#include <QPoint>
#include <QSizeF>
#include <QWidget>

class ClockTimer;
class MiniTimerFull;
class MiniTimerPill;
class VorezController;

// The timer that stands for the whole program in mini mode. It asks the host for the pill's size
// once the pointer has stayed away for a while and for the full size when the pointer comes
// back; which form it shows follows only the width it is given, since the window keeps its old
// size until the host has resized it.
class MiniTimerView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSizeF pillSize{124, 44};
    static constexpr int narrowestFullWidth = 220;
    static constexpr int collapseAfterMs = 10'000;

    explicit MiniTimerView(VorezController &controller, QWidget *parent = nullptr);

    void refresh();
    // The collapse timer's step, public so tests need not wait for it.
    void collapse();

    bool isCollapsed() const { return m_collapsed; }
    bool showsPill() const;
    const ClockTimer &collapseTimer() const { return *m_collapseTimer; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    VorezController &m_controller;
    ClockTimer *m_collapseTimer;
    MiniTimerPill *m_pill;
    MiniTimerFull *m_full;
    std::optional<QPoint> m_pressedAt;
    bool m_collapsed = false;
};
