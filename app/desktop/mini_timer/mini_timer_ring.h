#pragma once

#include <QWidget>

// The mini timer's 56-pixel ring: the share of the session left as a thin arc round a lock.
class MiniTimerRing final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int side = 56;

    explicit MiniTimerRing(QWidget *parent = nullptr);

    void setShareLeft(double share);
    double shareLeft() const { return m_share; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_share = 1;
};
