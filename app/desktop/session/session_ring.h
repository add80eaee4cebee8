#pragma once

#include "widgets/ring_painter.h"

#include <QWidget>

class DeskTextLabel;
class TabularLabel;

// The 300 x 300 countdown ring of the running-session page, with the countdown and its end
// clock in its middle. Assistive tools read it as one label.
class SessionRing final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int side = 300;

    explicit SessionRing(QWidget *parent = nullptr);

    // The share of the ring to draw, the countdown text and the end clock.
    void set(double progress, const QString &countdown, const QString &endClock);

    const RingPainter &painter() const { return m_painter; }
    QString countdown() const;
    // The countdown's font size: 64 up to five characters, 52 beyond.
    int countdownSize() const { return m_countdownSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RingPainter m_painter;
    RingPicture m_picture;
    int m_countdownSize = 0;
    TabularLabel *m_countdown;
    DeskTextLabel *m_caption;
};
