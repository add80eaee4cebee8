#pragma once

#include <QWidget>

class ElidedLine;
class MiniTimerRing;
class TabularLabel;
struct MiniTimerReading;

// The expanded mini timer: the ring, the time left over the title and end time, and the buttons
// that park a thought and open the full window.
class MiniTimerFull final : public QWidget
{
    Q_OBJECT

public:
    explicit MiniTimerFull(QWidget *parent = nullptr);

    void setReading(const MiniTimerReading &reading);

private:
    MiniTimerRing *m_ring;
    TabularLabel *m_remaining;
    ElidedLine *m_detail;
};
