#pragma once

#include <QWidget>

class CellLookFades;

// Bars side by side: those before the current step blue, the rest grey. A bar changes colour over
// 250 ms on the engine's clock.
class StepBars final : public QWidget
{
    Q_OBJECT

public:
    StepBars(int current, int total, int barWidth, QWidget *parent = nullptr);

    void setCurrent(int current);
    int current() const { return m_current; }
    QColor barColor(int index) const; // the colour the bar heads for
    QColor shownBarColor(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_current;
    int m_total;
    int m_barWidth;
    CellLookFades *m_looks;
};
