#pragma once

#include <QColor>
#include <QWidget>

// The share of a trial's time left, as a thin bar in one colour.
class AdaptiveTimeBar final : public QWidget
{
    Q_OBJECT

public:
    explicit AdaptiveTimeBar(QWidget *parent = nullptr);

    double fraction() const { return m_fraction; }
    QColor color() const { return m_color; }
    void set(double fraction, const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction = 1.0;
    QColor m_color;
};
